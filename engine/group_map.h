#pragma once
// A grouping map of a chunk's run manager: loan groups by key text. Groups
// are kept in the order in which their keys were first filed, so the phases
// visit them in the same order whatever the number of threads, and result
// files and report figures are reproducible.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/algo_country_base_super.h"

class GroupMap {
public:
    // Appends `row` to the group of `key`, creating the group at the end.
    void Add(const std::string& key, int row);
    void Clear();
    // Room for that many groups, so that filing a chunk never rehashes.
    void Reserve(std::size_t groups);

    std::size_t size() const { return groups_.size(); }
    bool empty() const { return groups_.empty(); }
    // The group of a key; null when the key has none.
    const LoanGroup* Find(const std::string& key) const;
    const std::string& KeyAt(std::size_t position) const { return keys_[position]; }
    const LoanGroup& GroupAt(std::size_t position) const { return groups_[position]; }
    const std::vector<LoanGroup>& Groups() const { return groups_; }

    auto begin() const { return groups_.begin(); }
    auto end() const { return groups_.end(); }

private:
    // The slot of a key in `slots_`: where its group's position is, or the
    // empty slot where it goes.
    std::size_t SlotOf(std::string_view key, std::size_t hash) const;
    void Rehash(std::size_t slotCount);

    // An open-addressed table of group positions (+1; 0 is an empty slot),
    // a power of two in size and at most half full. A chunk files every row
    // into four maps, mostly under keys of their own, so a table without a
    // node per key is much cheaper to fill and to empty.
    std::vector<std::uint32_t> slots_;
    std::vector<std::size_t> hashes_;
    std::vector<std::string> keys_;
    std::vector<LoanGroup> groups_;
};
