#pragma once
// Reads that fail with the texts the analysts know from the original runtime,
// whatever this platform's standard library says.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A read outside a vector's elements: what() is "invalid vector<T> subscript",
// and Vector() the address of the vector read, when the reader knew it, so
// that whoever holds the tables can tell which one was too short (an
// assumption table the configuration did not give, say).
class VectorSubscriptError : public std::out_of_range {
public:
    explicit VectorSubscriptError(const void* vector = nullptr)
        : std::out_of_range("invalid vector<T> subscript"), vector_(vector) {}
    const void* Vector() const { return vector_; }

private:
    const void* vector_;
};

// Throws VectorSubscriptError: every read outside a vector's elements goes
// through here. `vector` is the vector read, when known.
[[noreturn]] void ThrowVectorSubscriptError(const void* vector = nullptr);

// Element `index` of a vector; VectorSubscriptError for one outside it.
template <class T, class A>
const T& CheckedAt(const std::vector<T, A>& values, std::size_t index) {
    if (index >= values.size()) ThrowVectorSubscriptError(&values);
    return values[index];
}
template <class T, class A>
T& CheckedAt(std::vector<T, A>& values, std::size_t index) {
    if (index >= values.size()) ThrowVectorSubscriptError(&values);
    return values[index];
}

// The value of `key` in a map; std::out_of_range "invalid map<K, T> key".
template <class Map, class Key>
    requires requires(Map& m, const Key& k) { m.find(k) != m.end(); typename Map::mapped_type; }
auto& CheckedAt(Map& map, const Key& key) {
    auto it = map.find(key);
    if (it == map.end()) throw std::out_of_range("invalid map<K, T> key");
    return it->second;
}

// std::stoi with the original texts: std::invalid_argument "invalid stoi
// argument", std::out_of_range "stoi argument out of range". Leading white
// space and a sign are allowed, trailing characters ignored; `pos` receives
// the number of characters used.
int Stoi(std::string_view text, std::size_t* pos = nullptr, int base = 10);
// The same for long: "invalid stol argument", "stol argument out of range".
// The range is the 32-bit one of the original platform's long.
long Stol(std::string_view text, std::size_t* pos = nullptr, int base = 10);
