#include "core/growth_powers.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

// Open addressing with linear probing over a fixed table, at most half full,
// and no removal: a rate is absent once the probe meets an empty slot.
//
// A writer (one at a time, under the mutex) fills a slot's key before it
// stores the address of the rate's powers with release; a reader loads the
// address with acquire, so when it sees the address it also sees the key.
// A rate's powers grow the same way: the writer computes the periods past
// `filled` and then stores the new `filled` with release; a reader that
// loads `filled` with acquire sees every power up to it. Powers once
// published are never written again, so a reader never races a writer.

namespace {

struct Powers {
    std::atomic<int> filled{0};
    std::array<double, kGrowthPeriods + 1> byPeriod{};
};

struct Slot {
    std::atomic<std::uint64_t> key{0};
    std::atomic<Powers*> powers{nullptr};
};

constexpr std::size_t kSlots = 8192;
constexpr std::size_t kMostRates = kSlots / 2;

struct Table {
    std::array<Slot, kSlots> slots;
    std::array<std::unique_ptr<Powers>, kMostRates> owned;
    std::size_t rates = 0;  // under the mutex
    std::mutex mutex;
};

Table& Shared() {
    static Table table;
    return table;
}

std::size_t FirstSlot(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 40) & (kSlots - 1);
}

void Fill(const PrincipalSchedule& schedule, Powers& powers, int last) {
    int filled = powers.filled.load(std::memory_order_relaxed);
    while (filled < last) {
        ++filled;
        powers.byPeriod[static_cast<std::size_t>(filled)] = schedule.Growth(filled);
    }
    powers.filled.store(filled, std::memory_order_release);
}

// The powers of `key`, or null when the table has no slot for it.
Powers* FindOrMake(Table& table, std::uint64_t key, std::size_t slot) {
    for (;; slot = (slot + 1) & (kSlots - 1)) {
        Slot& s = table.slots[slot];
        Powers* powers = s.powers.load(std::memory_order_relaxed);
        if (powers == nullptr) break;
        if (s.key.load(std::memory_order_relaxed) == key) return powers;
    }
    if (table.rates == kMostRates) return nullptr;
    auto& owned = table.owned[table.rates++];
    owned = std::make_unique<Powers>();
    Slot& s = table.slots[slot];
    s.key.store(key, std::memory_order_relaxed);
    s.powers.store(owned.get(), std::memory_order_release);
    return owned.get();
}

}  // namespace

const double* GrowthPowers(const PrincipalSchedule& schedule, double rate, int periods) {
    std::uint64_t key;
    std::memcpy(&key, &rate, sizeof key);
    const int last = std::clamp(periods, 0, kGrowthPeriods);
    Table& table = Shared();
    const std::size_t first = FirstSlot(key);
    for (std::size_t slot = first;; slot = (slot + 1) & (kSlots - 1)) {
        const Slot& s = table.slots[slot];
        Powers* powers = s.powers.load(std::memory_order_acquire);
        if (powers == nullptr) break;
        if (s.key.load(std::memory_order_relaxed) != key) continue;
        if (powers->filled.load(std::memory_order_acquire) >= last) return powers->byPeriod.data();
        break;
    }
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        if (Powers* powers = FindOrMake(table, key, first)) {
            if (powers->filled.load(std::memory_order_relaxed) < last) Fill(schedule, *powers, last);
            return powers->byPeriod.data();
        }
    }
    thread_local Powers own;
    own.filled.store(0, std::memory_order_relaxed);
    Fill(schedule, own, last);
    return own.byPeriod.data();
}
