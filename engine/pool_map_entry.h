#pragma once
// The entry of a key in a map of pool figures (sums by year, by month, by
// area), made when missing, from inside the parallel loops. A key present
// is found under a reader's lock that readers on different threads take
// without touching one another's counters; only a missing key takes the
// lock alone, so that the loans of a pool, which meet a few keys again and
// again, wait for no one. The entry keeps its address (a node map), so the
// caller adds to it through the ordered sums. Which entries the map holds
// does not depend on the order of the loans, nor on the number of threads.
//
// Every step that may add a key to such a map from inside a parallel loop
// goes through here; outside the loops the map is read and written directly.

#include <mutex>
#include <shared_mutex>

#include "core/read_mostly_mutex.h"

// The lock of every pool map's keys.
inline ReadMostlyMutex& PoolMapKeysLock() {
    static ReadMostlyMutex lock;
    return lock;
}

template <class Map>
typename Map::mapped_type& PoolMapEntry(Map& map, const typename Map::key_type& key) {
    ReadMostlyMutex& lock = PoolMapKeysLock();
    {
        std::shared_lock reading(lock);
        const auto found = map.find(key);
        if (found != map.end()) return found->second;
    }
    std::unique_lock adding(lock);
    return map[key];
}
