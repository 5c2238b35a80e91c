/*
 * Builds hashed keys from typed values and stores them in the shards of a set that reports whether
 * a key is new. Each MakeUniqueKey brings equal values to equal bits or text and then mixes them
 * into a hash that is never 0. Insert probes from the hash's low bits and compares the full value
 * when hashes agree, so a collision cannot pass for a duplicate.
 */
#include "tapevet/unique_values.h"

#include <cstring>
#include <functional>

namespace {

// Spreads every input bit over the whole word (the finaliser of SplitMix64),
// so that both the shard (top bits) and the slot (low bits) are well mixed.
std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return x == 0 ? 1 : x;  // 0 marks an empty slot
}

}  // namespace

UniqueKey MakeUniqueKey(int value) {
    UniqueKey key;
    key.bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
    key.hash = Mix(key.bits);
    return key;
}

UniqueKey MakeUniqueKey(double value) {
    if (value == 0.0) value = 0.0;  // -0.0 equals 0.0
    UniqueKey key;
    std::memcpy(&key.bits, &value, sizeof value);
    key.hash = Mix(key.bits);
    return key;
}

UniqueKey MakeUniqueKey(const std::string& value) {
    UniqueKey key;
    // This is a view, so the caller's string must outlive the key.
    key.text = value;
    key.hash = Mix(std::hash<std::string_view>()(key.text));
    return key;
}

bool UniqueValueSet::Shard::Insert(const UniqueKey& key, bool texts) {
    // Keeping a quarter of the slots free guarantees that the probe below ends. With 64 slots, the
    // 49th value triggers growth, as 49 * 4 exceeds 192.
    if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = key.hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.hash == 0) {
            slot.hash = key.hash;
            if (texts) {
                // An offset stays valid when the text block is reallocated, where a pointer would
                // not.
                slot.bits = texts_.size();
                slot.length = key.text.size();
                texts_.append(key.text);
            } else {
                slot.bits = key.bits;
            }
            ++used_;
            return true;
        }
        if (slot.hash != key.hash) continue;
        if (!texts) {
            if (slot.bits == key.bits) return false;
        } else if (slot.length == key.text.size() &&
                   std::string_view(texts_).substr(slot.bits, slot.length) == key.text) {
            return false;
        }
    }
}

void UniqueValueSet::Shard::Grow() {
    std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2, Slot{0, 0, 0});
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.hash == 0) continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].hash != 0) i = (i + 1) & mask;
        // Stored values are already distinct, so no comparison is needed.
        slots_[i] = slot;
    }
}
