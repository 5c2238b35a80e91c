#include "engine/group_map.h"

void GroupMap::Add(const std::string& key, int row) {
    const auto [position, isNew] = positions_.Insert(key);
    if (isNew) {
        if (spare_.empty()) {
            groups_.emplace_back();
        } else {
            groups_.push_back(std::move(spare_.back()));
            spare_.pop_back();
        }
    }
    groups_[position].push_back(row);
}

void GroupMap::TakeStorage(GroupMap& other) {
    other.Clear();
    if (spare_.empty()) {
        spare_.swap(other.spare_);
    } else {
        for (LoanGroup& group : other.spare_) spare_.push_back(std::move(group));
        other.spare_.clear();
    }
}

void GroupMap::Reserve(std::size_t groups) {
    positions_.Reserve(groups);
    groups_.reserve(groups);
}

void GroupMap::Clear() {
    positions_.Clear();
    spare_.reserve(spare_.size() + groups_.size());
    for (LoanGroup& group : groups_) {
        group.clear();
        spare_.push_back(std::move(group));
    }
    groups_.clear();
}

const LoanGroup* GroupMap::Find(const std::string& key) const {
    const std::size_t position = positions_.Find(key);
    return position == KeyNumbering::npos ? nullptr : &groups_[position];
}
