#include "engine/key_numbering.h"

#include <algorithm>
#include <functional>

std::size_t KeyNumbering::Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

std::size_t KeyNumbering::SlotOf(std::string_view key, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t high = static_cast<std::uint64_t>(hash) >> 32 << 32;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = slots_[slot];
        if (entry == 0) return slot;
        if ((entry >> 32 << 32) != high) continue;
        const std::size_t number = static_cast<std::uint32_t>(entry) - 1;
        if (hashes_[number] == hash && keys_[number] == key) return slot;
    }
}

void KeyNumbering::Rehash(std::size_t slotCount) {
    std::size_t size = 16;
    while (size < slotCount) size *= 2;
    slots_.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t number = 0; number < hashes_.size(); ++number) {
        std::size_t slot = hashes_[number] & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = Entry(number, hashes_[number]);
    }
}

std::pair<std::size_t, bool> KeyNumbering::Insert(std::string_view key, std::size_t hash) {
    if ((keys_.size() + 1) * 2 > slots_.size()) Rehash((keys_.size() + 1) * 4);
    const std::size_t slot = SlotOf(key, hash);
    if (slots_[slot] != 0) return {static_cast<std::uint32_t>(slots_[slot]) - 1, false};
    slots_[slot] = Entry(keys_.size(), hash);
    hashes_.push_back(hash);
    keys_.emplace_back(key);
    return {keys_.size() - 1, true};
}

std::size_t KeyNumbering::Find(std::string_view key) const {
    if (slots_.empty()) return npos;
    const std::uint64_t entry = slots_[SlotOf(key, Hash(key))];
    return entry == 0 ? npos : static_cast<std::uint32_t>(entry) - 1;
}

void KeyNumbering::Reserve(std::size_t keys) {
    if (keys * 2 > slots_.size()) Rehash(keys * 2);
    hashes_.reserve(keys);
    keys_.reserve(keys);
}

void KeyNumbering::Clear() {
    std::fill(slots_.begin(), slots_.end(), 0);
    hashes_.clear();
    keys_.clear();
}
