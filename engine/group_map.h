#pragma once
// A grouping map of a chunk's run manager: loan groups by key text. Groups
// are kept in the order in which their keys were first filed, so the phases
// visit them in the same order whatever the number of threads, and result
// files and report figures are reproducible.

#include <cstddef>
#include <string>
#include <vector>

#include "results/algo_country_base_super.h"
#include "engine/key_numbering.h"

class GroupMap {
public:
    // Appends `row` to the group of `key`, creating the group at the end.
    void Add(const std::string& key, int row);
    // Empties the map. The groups' storage is kept for the groups to come.
    void Clear();
    // Takes over the groups' storage of another map (its groups included),
    // which is left empty: the next chunk's maps file their rows into the
    // storage of the last chunk's instead of allocating every group anew.
    void TakeStorage(GroupMap& other);
    // Room for that many groups, so that filing a chunk never rehashes.
    void Reserve(std::size_t groups);

    std::size_t size() const { return groups_.size(); }
    bool empty() const { return groups_.empty(); }
    // The group of a key; null when the key has none.
    const LoanGroup* Find(const std::string& key) const;
    const std::string& KeyAt(std::size_t position) const { return positions_.KeyAt(position); }
    const LoanGroup& GroupAt(std::size_t position) const { return groups_[position]; }
    const std::vector<LoanGroup>& Groups() const { return groups_; }

    auto begin() const { return groups_.begin(); }
    auto end() const { return groups_.end(); }

private:
    // Group positions by key, numbered as the groups are created: a chunk
    // files every row into four maps, mostly under keys of their own.
    KeyNumbering positions_;
    std::vector<LoanGroup> groups_;
    std::vector<LoanGroup> spare_;  // emptied groups whose storage is taken again
};
