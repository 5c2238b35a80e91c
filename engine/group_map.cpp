#include "engine/group_map.h"

void GroupMap::Add(const std::string& key, int row) {
    const auto [position, isNew] = positions_.Insert(key);
    if (isNew) groups_.emplace_back();
    groups_[position].push_back(row);
}

void GroupMap::Reserve(std::size_t groups) {
    positions_.Reserve(groups);
    groups_.reserve(groups);
}

void GroupMap::Clear() {
    positions_.Clear();
    groups_.clear();
}

const LoanGroup* GroupMap::Find(const std::string& key) const {
    const std::size_t position = positions_.Find(key);
    return position == KeyNumbering::npos ? nullptr : &groups_[position];
}
