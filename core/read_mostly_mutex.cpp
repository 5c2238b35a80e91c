#include "core/read_mostly_mutex.h"

#include <thread>

std::size_t ReadMostlyMutex::ThreadSlot() {
    static std::atomic<std::size_t> next{0};
    thread_local const std::size_t slot = next.fetch_add(1, std::memory_order_relaxed) % kSlots;
    return slot;
}

// A reader counts itself in, then looks for a writer; a writer announces
// itself, then looks for readers. Both steps are sequentially consistent, so
// at least one of the two sees the other: the reader steps back and waits,
// or the writer waits for the reader to leave.
void ReadMostlyMutex::lock_shared() {
    std::atomic<int>& readers = slots_[ThreadSlot()].readers;
    for (;;) {
        readers.fetch_add(1, std::memory_order_seq_cst);
        if (!writing_.load(std::memory_order_seq_cst)) return;
        readers.fetch_sub(1, std::memory_order_seq_cst);
        // Held by the writer until it has finished.
        std::lock_guard<std::mutex> wait(writer_);
    }
}

void ReadMostlyMutex::unlock_shared() { slots_[ThreadSlot()].readers.fetch_sub(1, std::memory_order_release); }

void ReadMostlyMutex::lock() {
    writer_.lock();
    writing_.store(true, std::memory_order_seq_cst);
    for (Slot& slot : slots_)
        while (slot.readers.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
}

void ReadMostlyMutex::unlock() {
    writing_.store(false, std::memory_order_seq_cst);
    writer_.unlock();
}
