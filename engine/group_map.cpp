#include "engine/group_map.h"

#include <algorithm>
#include <functional>

std::size_t GroupMap::SlotOf(std::string_view key, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = slots_[slot];
        if (entry == 0) return slot;
        const std::size_t position = entry - 1;
        if (hashes_[position] == hash && keys_[position] == key) return slot;
    }
}

void GroupMap::Rehash(std::size_t slotCount) {
    std::size_t size = 16;
    while (size < slotCount) size *= 2;
    slots_.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t position = 0; position < hashes_.size(); ++position) {
        std::size_t slot = hashes_[position] & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = static_cast<std::uint32_t>(position + 1);
    }
}

void GroupMap::Add(const std::string& key, int row) {
    if ((keys_.size() + 1) * 2 > slots_.size()) Rehash((keys_.size() + 1) * 4);
    const std::size_t hash = std::hash<std::string_view>{}(key);
    const std::size_t slot = SlotOf(key, hash);
    if (slots_[slot] == 0) {
        slots_[slot] = static_cast<std::uint32_t>(groups_.size() + 1);
        hashes_.push_back(hash);
        keys_.push_back(key);
        groups_.emplace_back();
    }
    groups_[slots_[slot] - 1].push_back(row);
}

void GroupMap::Reserve(std::size_t groups) {
    if (groups * 2 > slots_.size()) Rehash(groups * 2);
    hashes_.reserve(groups);
    keys_.reserve(groups);
    groups_.reserve(groups);
}

void GroupMap::Clear() {
    std::fill(slots_.begin(), slots_.end(), 0);
    hashes_.clear();
    keys_.clear();
    groups_.clear();
}

const LoanGroup* GroupMap::Find(const std::string& key) const {
    if (slots_.empty()) return nullptr;
    const std::uint32_t entry = slots_[SlotOf(key, std::hash<std::string_view>{}(key))];
    return entry == 0 ? nullptr : &groups_[entry - 1];
}
