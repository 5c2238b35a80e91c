#pragma once
// A grouping map of a chunk's run manager: loan groups by key text. Groups
// are kept in the order in which their keys were first filed, so the phases
// visit them in the same order whatever the number of threads, and result
// files and report figures are reproducible.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "results/algo_country_base_super.h"
#include "engine/key_numbering.h"
#include "engine/loan_group_array.h"

class GroupMap {
public:
    // Appends `row` to the group of `key`, creating the group at the end.
    void Add(const std::string& key, int row) { Add(key, KeyNumbering::Hash(key), row); }
    // The same with the key's KeyNumbering::Hash, worked out ahead.
    void Add(std::string_view key, std::size_t hash, int row);
    // Add of rows[i] under keys[i] for every i, in that order, with the same
    // groups as a result. Into an empty map the keys are numbered, and the
    // groups filled, on all threads (KeyNumbering::InsertAll); a map that
    // holds rows files them one after the other.
    void AddAll(std::span<const KeyNumbering::KeyText> keys, std::span<const int> rows);
    // Brings the table's place for a key of that hash into the cache, a
    // few rows before that key is filed.
    void Prefetch(std::size_t hash) const { __builtin_prefetch(positions_.SlotAddress(hash)); }
    // Empties the map. The groups' storage is kept for the groups to come.
    void Clear();
    // Takes over the groups' storage of another map (its groups included),
    // which is left empty: the next chunk's maps file their rows into the
    // storage of the last chunk's instead of allocating every group anew.
    void TakeStorage(GroupMap& other);
    // Room for that many groups, so that filing a chunk never rehashes.
    void Reserve(std::size_t groups);

    // Serves the groups of `other` as this map's own, without a copy: a
    // chunk whose maps would file the same rows under the same keys keeps
    // them once. `other` must outlive the sharing and file no more rows
    // while it lasts. This map is emptied first and hands its spare group
    // storage to `other`, which files the rows. `Clear` ends the sharing.
    void ShareGroupsOf(GroupMap& other);
    bool SharesGroups() const { return shared_ != nullptr; }
    // Ends the sharing with a copy of the shared groups, so that rows can be
    // filed into this map again.
    void CopySharedGroups() {
        if (shared_ != nullptr) CopyOwnersGroups();
    }
    // When this map shares the groups of `other`, takes them over: `other`
    // is left empty, as after `Clear`, and this map keeps the groups.
    void TakeSharedGroups(GroupMap& other);

    std::size_t size() const { return Own().groups_.size(); }
    bool empty() const { return Own().groups_.empty(); }
    // The group of a key; null when the key has none.
    const LoanGroup* Find(const std::string& key) const;
    std::string_view KeyAt(std::size_t position) const { return Own().positions_.KeyAt(position); }
    const LoanGroup& GroupAt(std::size_t position) const { return Own().groups_[position]; }
    const LoanGroupArray& Groups() const { return Own().groups_; }

    auto begin() const { return Own().groups_.begin(); }
    auto end() const { return Own().groups_.end(); }

private:
    // The map whose groups these are: this one or the one it shares.
    const GroupMap& Own() const { return shared_ != nullptr ? *shared_ : *this; }
    void CopyOwnersGroups();
    // Moves the spare group storage of `other` to this map.
    void TakeSpare(GroupMap& other);

    // Group positions by key, numbered as the groups are created: a chunk's
    // maps hold about one group a row, mostly under keys of their own.
    KeyNumbering positions_;
    LoanGroupArray groups_;
    LoanGroupArray spare_;  // emptied groups whose storage is taken again
    GroupMap* shared_ = nullptr;
};
