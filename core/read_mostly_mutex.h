#pragma once
// A reader-writer lock for data that many threads read at once and that
// changes rarely (the keys of the pool maps). A reader marks itself
// in one of several counters, picked by its thread, so that readers on
// different threads do not fight over one shared counter as they do with
// std::shared_mutex; a writer waits until every counter is back at zero.
// It meets the SharedMutex requirements of std::shared_lock and
// std::unique_lock. Not re-entrant: a thread that holds it must not take it
// again.

#include <array>
#include <atomic>
#include <mutex>

class ReadMostlyMutex {
public:
    ReadMostlyMutex() = default;
    ReadMostlyMutex(const ReadMostlyMutex&) = delete;
    ReadMostlyMutex& operator=(const ReadMostlyMutex&) = delete;

    void lock_shared();
    void unlock_shared();
    void lock();
    void unlock();

private:
    static constexpr std::size_t kSlots = 16;
    struct alignas(64) Slot {
        std::atomic<int> readers{0};
    };
    static std::size_t ThreadSlot();

    std::array<Slot, kSlots> slots_;
    std::atomic<bool> writing_{false};
    std::mutex writer_;
};
