#include "engine/group_map.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/parallel_groups.h"

void GroupMap::Add(std::string_view key, std::size_t hash, int row) {
    CopySharedGroups();
    const auto [position, isNew] = positions_.Insert(key, hash);
    if (isNew) {
        if (spare_.empty()) {
            groups_.push_back(LoanGroup());
        } else {
            groups_.push_back(std::move(spare_.back()));
            spare_.pop_back();
            // The list of spare groups would only hold its room from now on.
            if (spare_.empty()) LoanGroupArray().swap(spare_);
        }
    }
    groups_[position].push_back(row);
}

void GroupMap::AddAll(std::span<const KeyNumbering::KeyText> keys, std::span<const int> rows) {
    CopySharedGroups();
    if (!groups_.empty()) {
        for (std::size_t i = 0; i < keys.size(); ++i) Add(keys[i].Text(), keys[i].hash, rows[i]);
        return;
    }
    KeyNumbering::Numbered numbered;
    positions_.InsertAll(keys, numbered);
    // The new groups take the spare storage as Add takes it, from the back:
    // new group k takes spare group S - 1 - k of S.
    const std::size_t newGroups = numbered.firstOfNew.size();
    const std::size_t spares = spare_.size();
    const std::size_t taken = std::min(spares, newGroups);
    // The groups are made, and their fresh pages first touched, on all
    // threads.
    groups_.AppendEmptyOnAllThreads(newGroups);
    // A group's rows follow the list of places of its key; the blocks of
    // groups lie apart, so that no two threads write the same group (nor
    // take the same spare one).
    parallel_groups::ForEachGroupInBlocks(static_cast<int>(newGroups), 64, [&](int number) {
        const auto at = static_cast<std::size_t>(number);
        LoanGroup& group = groups_[at];
        if (at < taken) group = std::move(spare_[spares - 1 - at]);
        for (std::int32_t place = numbered.firstOfNew[at]; place >= 0;
             place = numbered.nextSame[static_cast<std::size_t>(place)])
            group.push_back(rows[static_cast<std::size_t>(place)]);
    });
    spare_.TruncateTo(spares - taken);
    // The list of spare groups would only hold its room from now on.
    if (taken > 0 && spare_.empty()) LoanGroupArray().swap(spare_);
}

void GroupMap::TakeStorage(GroupMap& other) {
    other.Clear();
    TakeSpare(other);
}

void GroupMap::Reserve(std::size_t groups) {
    positions_.Reserve(groups);
    groups_.reserve(groups);
}

void GroupMap::ShareGroupsOf(GroupMap& other) {
    Clear();
    GroupMap* owner = other.shared_ != nullptr ? other.shared_ : &other;
    if (owner == this) return;
    shared_ = owner;
    owner->TakeSpare(*this);
}

void GroupMap::CopyOwnersGroups() {
    const GroupMap& owner = *shared_;
    shared_ = nullptr;
    positions_ = owner.positions_;
    groups_ = owner.groups_;
}

void GroupMap::TakeSharedGroups(GroupMap& other) {
    if (shared_ != &other) return;
    shared_ = nullptr;
    // This map's own groups are empty while it shares: they change hands whole.
    std::swap(positions_, other.positions_);
    groups_.swap(other.groups_);
}

void GroupMap::TakeSpare(GroupMap& other) {
    if (spare_.empty()) {
        spare_.swap(other.spare_);
    } else {
        spare_.reserve(spare_.size() + other.spare_.size());
        for (LoanGroup& group : other.spare_) spare_.push_back(std::move(group));
        other.spare_.clear();
    }
}

void GroupMap::Clear() {
    shared_ = nullptr;
    positions_.Clear();
    for (LoanGroup& group : groups_) group.clear();
    if (spare_.empty()) {
        // The groups become the spare ones where they lie, in their order,
        // and the map takes room for as many groups to come as it held.
        const std::size_t room = groups_.capacity();
        spare_.swap(groups_);
        groups_.reserve(room);
        return;
    }
    spare_.reserve(spare_.size() + groups_.size());
    for (LoanGroup& group : groups_) spare_.push_back(std::move(group));
    groups_.clear();
}

const LoanGroup* GroupMap::Find(const std::string& key) const {
    const GroupMap& own = Own();
    const std::size_t position = own.positions_.Find(key);
    return position == KeyNumbering::npos ? nullptr : &own.groups_[position];
}
