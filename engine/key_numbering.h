#pragma once
// Numbers key texts in the order of their first occurrence: 0, 1, 2, ...
// An open-addressed table of numbers (a power of two in size, at most half
// full) over the keys kept in order, so that numbering a chunk's or a tape's
// keys, mostly one of their own, allocates no node per key.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class KeyNumbering {
public:
    // The number of the key and whether it was new (then it is numbered
    // next).
    std::pair<std::size_t, bool> Insert(std::string_view key);
    // The number of the key; `npos` when it has none.
    std::size_t Find(std::string_view key) const;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    void Clear();
    // Room for that many keys without growing.
    void Reserve(std::size_t keys);

    std::size_t size() const { return keys_.size(); }
    const std::string& KeyAt(std::size_t number) const { return keys_[number]; }

private:
    // The slot of the key: where its number is, or the empty slot where it goes.
    std::size_t SlotOf(std::string_view key, std::size_t hash) const;
    void Rehash(std::size_t slotCount);

    std::vector<std::uint32_t> slots_;  // number + 1; 0 is an empty slot
    std::vector<std::size_t> hashes_;
    std::vector<std::string> keys_;
};
