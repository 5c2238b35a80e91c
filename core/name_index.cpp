#include "core/name_index.h"

#include <functional>

// Open addressing with linear probing, at most half full, and no removal:
// a name is absent once the probe meets an empty slot.
//
// A writer fills a slot's tag and item before it stores the key's address
// with release; a reader loads the address with acquire, so when it sees the
// address it also sees the tag, the item and the key's text behind it. A
// larger table is filled completely before it is published the same way.
// The item of a present key may change later (Put on a known name), which a
// reader sees as either value: both are atomics, so there is no data race.

namespace {
// The low bits of the hash pick the slot, the high ones are compared first.
std::size_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }
std::uint32_t TagOf(std::size_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
}  // namespace

NameIndex::Table::Table(std::size_t capacity) : mask(capacity - 1), slots(new Slot[capacity]) {}

std::size_t NameIndex::CapacityFor(std::size_t names) {
    std::size_t capacity = 8;
    while (capacity < 2 * names) capacity *= 2;
    return capacity;
}

bool NameIndex::Find(std::string_view name, int& item) const {
    const Table* table = current_.load(std::memory_order_acquire);
    if (table == nullptr) return false;
    const std::size_t hash = HashOf(name);
    const std::uint32_t tag = TagOf(hash);
    for (std::size_t i = hash & table->mask;; i = (i + 1) & table->mask) {
        const Slot& slot = table->slots[i];
        const std::string* key = slot.key.load(std::memory_order_acquire);
        if (key == nullptr) return false;
        if (slot.tag.load(std::memory_order_relaxed) == tag && *key == name) {
            item = slot.item.load(std::memory_order_relaxed);
            return true;
        }
    }
}

NameIndex::Slot& NameIndex::Probe(Table& table, std::size_t hash, std::string_view key) {
    const std::uint32_t tag = TagOf(hash);
    for (std::size_t i = hash & table.mask;; i = (i + 1) & table.mask) {
        Slot& slot = table.slots[i];
        // Only the writer stores, so its own loads need no ordering.
        const std::string* present = slot.key.load(std::memory_order_relaxed);
        if (present == nullptr || (slot.tag.load(std::memory_order_relaxed) == tag && *present == key)) return slot;
    }
}

void NameIndex::Insert(Table& table, std::size_t hash, const std::string& key, int item) {
    Slot& slot = Probe(table, hash, key);
    slot.tag.store(TagOf(hash), std::memory_order_relaxed);
    slot.item.store(item, std::memory_order_relaxed);
    slot.key.store(&key, std::memory_order_release);
}

void NameIndex::Put(const std::string& key, int item) {
    const std::size_t hash = HashOf(key);
    if (!tables_.empty()) {
        Slot& slot = Probe(*tables_.back(), hash, key);
        if (slot.key.load(std::memory_order_relaxed) != nullptr) {
            // Storing the same item again would still take the line from the readers.
            if (slot.item.load(std::memory_order_relaxed) != item) slot.item.store(item, std::memory_order_relaxed);
            return;
        }
    }
    ++count_;
    if (tables_.empty() || CapacityFor(count_) > tables_.back()->mask + 1) {
        // The old table stays readable (and stays in tables_) until the new
        // one, holding all its names, replaces it for the readers.
        auto grown = std::make_unique<Table>(CapacityFor(count_));
        if (!tables_.empty()) {
            const Table& old = *tables_.back();
            for (std::size_t i = 0; i <= old.mask; ++i) {
                const Slot& slot = old.slots[i];
                if (const std::string* present = slot.key.load(std::memory_order_relaxed))
                    Insert(*grown, HashOf(*present), *present, slot.item.load(std::memory_order_relaxed));
            }
        }
        Insert(*grown, hash, key, item);
        tables_.push_back(std::move(grown));
        current_.store(tables_.back().get(), std::memory_order_release);
        return;
    }
    Insert(*tables_.back(), hash, key, item);
}

void NameIndex::Clear(std::size_t expected) {
    current_.store(nullptr, std::memory_order_relaxed);
    tables_.clear();
    count_ = 0;
    if (expected == 0) return;
    tables_.push_back(std::make_unique<Table>(CapacityFor(expected)));
    current_.store(tables_.back().get(), std::memory_order_release);
}
