#pragma once
// Reads that fail with the texts the analysts know from the original runtime,
// whatever this platform's standard library says.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Throws std::out_of_range "invalid vector<T> subscript", the text of a read
// outside a vector's elements: every such failure goes through here.
[[noreturn]] void ThrowVectorSubscriptError();

// Element `index` of a vector; std::out_of_range "invalid vector<T> subscript".
template <class T, class A>
const T& CheckedAt(const std::vector<T, A>& values, std::size_t index) {
    if (index >= values.size()) ThrowVectorSubscriptError();
    return values[index];
}
template <class T, class A>
T& CheckedAt(std::vector<T, A>& values, std::size_t index) {
    if (index >= values.size()) ThrowVectorSubscriptError();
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
