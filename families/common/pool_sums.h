#pragma once
// How the family steps add to the pool figures of the run state from inside
// the parallel loops of the run drivers, so that every figure is the one a
// loop over the groups one after the other gives, whatever the number of
// threads: sums go through OrderedPoolSum (added in group order when the
// loop ends), an entry of a pool map is made (engine/pool_map_entry.h) before
// its sum is added in order, and a largest or smallest value is raised or
// lowered atomically (its result does not depend on the order: it takes a
// value only when it is strictly beyond the one held, so a value that is
// not a number never enters). A count goes up atomically, and a figure that
// the last loan sets is set when the loop ends, in group order.

#include <atomic>
#include <span>

#include "core/dates.h"
#include "core/parallel_groups.h"
#include "engine/pool_map_entry.h"

namespace pool_sums {

inline void Add(double& target, double value) { OrderedPoolSum::Add(target, value); }

// targets[k] += values[k] for every k, in group order: a loan's whole
// profile in one call, at half the memory of one call per figure while the
// loop keeps it.
inline void Add(std::span<double> targets, std::span<const double> values) { OrderedPoolSum::Add(targets, values); }

// ++count; the order does not matter.
inline void Count(int& count) { std::atomic_ref<int>(count).fetch_add(1, std::memory_order_relaxed); }

// date = the day `day`, as the last call in group order leaves it.
inline void SetLast(Date& date, int day) {
    OrderedPoolSum::DeferSet(
        &date, [](void* target, long long value) { static_cast<Date*>(target)->SetDayNumber(static_cast<int>(value)); },
        day);
}

// The entry of `key`, made (with 0) when missing.
template <class Map>
typename Map::mapped_type& EntryOf(Map& map, const typename Map::key_type& key) {
    return PoolMapEntry(map, key);
}

template <class Map>
void AddToEntry(Map& map, const typename Map::key_type& key, double value) {
    Add(EntryOf(map, key), value);
}

// target = value when target < value.
template <class T>
void RaiseTo(T& target, T value) {
    std::atomic_ref<T> held(target);
    T current = held.load(std::memory_order_relaxed);
    while (current < value && !held.compare_exchange_weak(current, value, std::memory_order_relaxed)) {
    }
}

// target = value when value < target.
template <class T>
void LowerTo(T& target, T value) {
    std::atomic_ref<T> held(target);
    T current = held.load(std::memory_order_relaxed);
    while (value < current && !held.compare_exchange_weak(current, value, std::memory_order_relaxed)) {
    }
}

}  // namespace pool_sums
