#include "engine/group_map.h"

void GroupMap::Add(const std::string& key, int row) {
    auto [it, inserted] = positions_.try_emplace(key, groups_.size());
    if (inserted) {
        keys_.push_back(key);
        groups_.emplace_back();
    }
    groups_[it->second].push_back(row);
}

void GroupMap::Reserve(std::size_t groups) {
    positions_.reserve(groups);
    keys_.reserve(groups);
    groups_.reserve(groups);
}

void GroupMap::Clear() {
    positions_.clear();
    keys_.clear();
    groups_.clear();
}

const LoanGroup* GroupMap::Find(const std::string& key) const {
    auto it = positions_.find(key);
    return it == positions_.end() ? nullptr : &groups_[it->second];
}
