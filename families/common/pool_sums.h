#pragma once
// How the family steps add to the pool figures of the run state from inside
// the parallel loops of the run drivers, so that every figure is the one a
// loop over the groups one after the other gives, whatever the number of
// threads: sums go through OrderedPoolSum (added in group order when the
// loop ends), an entry of a pool map is made under the program lock before
// its sum is added in order, and a largest or smallest value is raised or
// lowered atomically (its result does not depend on the order: it takes a
// value only when it is strictly beyond the one held, so a value that is
// not a number never enters).

#include <atomic>

#include "core/parallel_groups.h"
#include "engine/program_lock.h"

namespace pool_sums {

inline void Add(double& target, double value) { OrderedPoolSum::Add(target, value); }

// The entry of `key`, made (with 0) under the program lock when missing.
template <class Map>
double& EntryOf(Map& map, const typename Map::key_type& key) {
    ProgramLock::Guard guard;
    return map[key];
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
