#include "core/parallel_groups.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/thread_team.h"

namespace {

struct Contribution {
    double* target;  // null for the run of index `value` in BlockRecord::orderedRuns
    double value;
};

// A run of targets whose partial sums a block keeps side by side.
struct PartialRun {
    double* targets;
    std::size_t count;
    std::size_t offset;  // of the first partial in BlockRecord::partials
};

// A run of values to add to (or assign to) targets in order, kept from
// `offset` on in BlockRecord::orderedValues.
struct OrderedRun {
    double* targets;
    std::size_t count;
    std::size_t offset;
    bool assign;
};

// Work that OrderedPoolSum::Defer or DeferSet left, in call order: `work`,
// or set(target, value) when `set` is not null.
struct DeferredWork {
    std::function<void()> work;
    void* target = nullptr;
    OrderedPoolSum::SetFromValue set = nullptr;
    long long value = 0;

    void Run() const {
        if (set != nullptr)
            set(target, value);
        else
            work();
    }
};

// Appends `next` to work kept in order; a DeferSet right after one of the
// same target and setter replaces it.
void AppendDeferred(std::vector<DeferredWork>& list, DeferredWork&& next) {
    if (next.set != nullptr && !list.empty() && list.back().set == next.set && list.back().target == next.target) {
        list.back().value = next.value;
        return;
    }
    list.push_back(std::move(next));
}

// The storage of ordered additions that blocks already taken gave back, for
// the blocks that start later: a loop keeps about as much as the blocks in
// flight hold, and allocates it once.
struct OrderedStorage {
    std::vector<Contribution> ordered;
    std::vector<OrderedRun> runs;
    std::vector<double> values;
};
class SpareStorage {
public:
    OrderedStorage Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (spares_.empty()) return {};
        OrderedStorage storage = std::move(spares_.back());
        spares_.pop_back();
        return storage;
    }
    void Give(OrderedStorage storage) {
        storage.ordered.clear();
        storage.runs.clear();
        storage.values.clear();
        std::lock_guard<std::mutex> lock(mutex_);
        spares_.push_back(std::move(storage));
    }

private:
    std::mutex mutex_;
    std::vector<OrderedStorage> spares_;
};

// What the iterations of one block left to add. Records of neighbouring
// blocks, filled by different threads, share no cache line.
struct alignas(64) BlockRecord {
    std::vector<Contribution> ordered;     // OrderedPoolSum, in call order
    std::vector<OrderedRun> orderedRuns;   // the runs that `ordered` names
    std::vector<double> orderedValues;     // their values
    std::vector<DeferredWork> deferred;    // OrderedPoolSum::Defer and DeferSet, in call order
    std::vector<PartialRun> runs;          // BlockPoolSum, in order of first use
    std::vector<double> partials;
    SpareStorage* spares = nullptr;        // the loop's, for the ordered additions
    bool hasStorage = false;

    // Takes storage given back by an earlier block, before the first
    // ordered addition.
    void FindStorage() {
        hasStorage = true;
        if (spares == nullptr) return;
        OrderedStorage storage = spares->Take();
        ordered = std::move(storage.ordered);
        orderedRuns = std::move(storage.runs);
        orderedValues = std::move(storage.values);
    }
    // As a record a loop makes, keeping what its vectors had allocated.
    void Reset() {
        ordered.clear();
        orderedRuns.clear();
        orderedValues.clear();
        deferred.clear();
        runs.clear();
        partials.clear();
        spares = nullptr;
        hasStorage = false;
    }
    // Gives the ordered additions' storage back once they are taken. A
    // block that never added in order has none: handing back its empty
    // vectors would only grow the spares by one useless entry per block.
    void ReleaseOrdered() {
        if (spares != nullptr && hasStorage)
            spares->Give({std::move(ordered), std::move(orderedRuns), std::move(orderedValues)});
        std::vector<Contribution>().swap(ordered);
        std::vector<OrderedRun>().swap(orderedRuns);
        std::vector<double>().swap(orderedValues);
    }
};

// The loop's copy of the figures that OrderedPoolSum adds to: a target's
// copy starts at the target's value when the loop first adds to it (nothing
// else writes the target meanwhile) and is written back when the loop ends
// without failure. Copies are kept as intervals of memory, so that runs of
// any length over one array share the elements they overlap.
class ShadowMemory {
public:
    // The copy of targets[0], with copies for targets[0, count).
    double* Locate(double* targets, std::size_t count) {
        const auto begin = reinterpret_cast<std::uintptr_t>(targets);
        const std::uintptr_t end = begin + count * sizeof(double);
        // Made at the first addition: most loops add to no pool figure.
        if (!recent_) recent_ = std::make_unique<Recent[]>(kRecent);
        Recent& recent = recent_[(begin / sizeof(double)) % kRecent];
        if (begin >= recent.begin && end <= recent.end) return recent.sums + (begin - recent.begin) / sizeof(double);
        auto it = intervals_.upper_bound(begin);
        if (it != intervals_.begin()) {
            auto before = std::prev(it);
            if (before->second.end >= end) return Remember(recent, before, begin);
            if (before->second.end > begin) it = before;
        }
        // A new interval over [begin, end) and every interval it overlaps.
        std::uintptr_t from = begin;
        std::uintptr_t to = end;
        auto last = it;
        while (last != intervals_.end() && last->first < end) {
            from = std::min(from, last->first);
            to = std::max(to, last->second.end);
            ++last;
        }
        Interval merged{to, std::vector<double>((to - from) / sizeof(double))};
        double* const memory = reinterpret_cast<double*>(from);
        for (std::size_t k = 0; k < merged.sums.size(); ++k) merged.sums[k] = memory[k];
        for (auto old = it; old != last; ++old)
            std::copy(old->second.sums.begin(), old->second.sums.end(),
                      merged.sums.begin() + static_cast<std::ptrdiff_t>((old->first - from) / sizeof(double)));
        if (it != last) {
            intervals_.erase(it, last);
            std::fill_n(recent_.get(), kRecent, Recent{});  // the intervals they name may be gone
        }
        return Remember(recent, intervals_.emplace(from, std::move(merged)).first, begin);
    }

    // Writes every copy back to its targets.
    void Commit() {
        for (const auto& [begin, interval] : intervals_)
            std::copy(interval.sums.begin(), interval.sums.end(), reinterpret_cast<double*>(begin));
    }

private:
    struct Interval {
        std::uintptr_t end;
        std::vector<double> sums;
    };
    using Intervals = std::map<std::uintptr_t, Interval>;

    // The intervals found last, by the address looked up: a loop adds to the
    // same figures over and over, often hundreds of them (a pool map's
    // entries, a profile's months), so the table is large enough that they
    // seldom push each other out. A new interval leaves the others where
    // they are; only joining intervals forgets what was found.
    struct Recent {
        std::uintptr_t begin = 1;
        std::uintptr_t end = 0;
        double* sums = nullptr;
    };
    static constexpr std::size_t kRecent = 4096;

    static double* Remember(Recent& recent, Intervals::iterator found, std::uintptr_t begin) {
        recent = {found->first, found->second.end, found->second.sums.data()};
        return recent.sums + (begin - recent.begin) / sizeof(double);
    }

    Intervals intervals_;
    std::unique_ptr<Recent[]> recent_;
};

// The block a thread is running, and where it finds the partial sums of the
// block's targets: an open-addressed table from a run's first target and
// length to its place in the block's record, emptied between blocks. One
// cache line or more of its own per thread.
struct alignas(64) ThreadState {
    BlockRecord* record = nullptr;
    std::vector<std::int32_t> slots = std::vector<std::int32_t>(256, -1);
    std::vector<std::size_t> usedSlots;

    void StartBlock(BlockRecord* next) {
        for (const std::size_t slot : usedSlots) slots[slot] = -1;
        usedSlots.clear();
        record = next;
    }

    // The offset of the partials of the run, added (at 0.0) when the block
    // has none yet.
    std::size_t PartialsOf(double* targets, std::size_t count) {
        BlockRecord& block = *record;
        if (usedSlots.size() * 2 >= slots.size()) Grow();
        const std::size_t mask = slots.size() - 1;
        std::size_t slot = Hash(targets, count) & mask;
        while (slots[slot] >= 0) {
            const PartialRun& run = block.runs[static_cast<std::size_t>(slots[slot])];
            if (run.targets == targets && run.count == count) return run.offset;
            slot = (slot + 1) & mask;
        }
        const std::size_t offset = block.partials.size();
        block.partials.resize(offset + count, 0.0);
        slots[slot] = static_cast<std::int32_t>(block.runs.size());
        usedSlots.push_back(slot);
        block.runs.push_back({targets, count, offset});
        return offset;
    }

private:
    static std::size_t Hash(const double* targets, std::size_t count) {
        auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(targets)) ^ (count << 48);
        key *= 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>(key >> 32);
    }
    void Grow() {
        slots.assign(slots.size() * 2, -1);
        usedSlots.clear();
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = 0; i < record->runs.size(); ++i) {
            std::size_t slot = Hash(record->runs[i].targets, record->runs[i].count) & mask;
            while (slots[slot] >= 0) slot = (slot + 1) & mask;
            slots[slot] = static_cast<std::int32_t>(i);
            usedSlots.push_back(slot);
        }
    }
};

thread_local ThreadState* currentState = nullptr;

int requestedThreads = 0;

// The runtime's maximum before anything changed it.
int RuntimeMaximum() {
    static const int maximum = omp_get_max_threads();
    return maximum;
}

}  // namespace

namespace parallel_groups {

void SetThreadCount(int threads) {
    RuntimeMaximum();
    requestedThreads = threads;
    omp_set_num_threads(threads > 0 ? threads : RuntimeMaximum());
}

int ThreadCount() { return requestedThreads > 0 ? requestedThreads : RuntimeMaximum(); }

namespace {

long long SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::atomic<CostClock> costClock{SteadyNanoseconds};

}  // namespace

void SetCostClock(CostClock clock) { costClock.store(clock ? clock : SteadyNanoseconds); }

namespace {

// Below this estimate of what is left of a loop, the calling thread finishes
// the loop alone: waking the other threads, and waiting for the last of
// them, would cost more. Loops whose steps do little or nothing (a step a
// model leaves empty) then never start the team.
constexpr long long kWorthTheTeamNanoseconds = 500000;

// The block records of the last loop a thread ran, for its next one: a run
// makes thousands of loops of hundreds of blocks each, and making the
// records anew each time was a good part of a small run's allocations.
thread_local std::vector<BlockRecord> spareRecords;

std::vector<BlockRecord> TakeRecords(std::size_t blocks) {
    std::vector<BlockRecord> records;
    records.swap(spareRecords);
    records.resize(blocks);
    return records;
}

// One loop over blocks of consecutive indexes.
class BlockLoop {
public:
    BlockLoop(int count, int groupsPerBlock, const std::function<void(int)>& body)
        : count_(std::max(count, 0)),
          perBlock_(std::max(groupsPerBlock, 1)),
          blocks_(static_cast<int>((count_ + perBlock_ - 1) / perBlock_)),
          body_(body),
          records_(TakeRecords(static_cast<std::size_t>(blocks_))),
          done_(std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(blocks_))),
          nested_(currentState != nullptr) {
        for (BlockRecord& record : records_) record.spares = &spares_;
    }
    ~BlockLoop() {
        if (!spareRecords.empty()) return;
        // What the records still hold (deferred work left by a failed loop)
        // goes now, not at the next loop.
        for (BlockRecord& record : records_) record.Reset();
        spareRecords.swap(records_);
    }
    BlockLoop(const BlockLoop&) = delete;
    BlockLoop& operator=(const BlockLoop&) = delete;

    enum class Start {
        kTeam,            // the team runs every block
        kAloneWhileCheap, // the calling thread begins alone and calls the team
                          // only when the rest of the loop promises to be worth it
        kAlone,           // the calling thread runs every block
    };

    void Run(Start start) {
        ThreadState* const outerState = currentState;
        int next = 0;
        if (start == Start::kAlone || (start == Start::kAloneWhileCheap && ThreadCount() > 1)) {
            ThreadState alone;
            const parallel_groups::CostClock clock = costClock.load();
            const long long begun = clock();
            while (next < blocks_ && !Failed(next)) {
                RunBlock(alone, next++, outerState);
                if (start == Start::kAlone) continue;
                const long long spent = clock() - begun;
                if (spent * (blocks_ - next) > kWorthTheTeamNanoseconds * next) break;
            }
        }
        const int remaining = Failed(next) ? 0 : blocks_ - next;
        if (remaining > 0) {
            const int threads = std::max(1, std::min(ThreadCount(), remaining));
            std::vector<ThreadState> states(static_cast<std::size_t>(threads));
            nextBlock_.store(next, std::memory_order_relaxed);
            thread_team::Run(threads, [&](int thread) {
                ThreadState& state = states[static_cast<std::size_t>(thread)];
                ThreadState* const enclosing = currentState;
                for (int block = nextBlock_.fetch_add(1, std::memory_order_relaxed); block < blocks_;
                     block = nextBlock_.fetch_add(1, std::memory_order_relaxed))
                    RunBlock(state, block, enclosing);
            });
        }
        currentState = outerState;
        if (failure_) std::rethrow_exception(failure_);
        Finish();
    }

private:
    int First(int block) const { return static_cast<int>(block * perBlock_); }
    // True when an index below the block's first has failed: the block and
    // every later one are skipped.
    bool Failed(int block) const { return block < blocks_ && First(block) > failedFrom_.load(std::memory_order_relaxed); }

    void RunBlock(ThreadState& state, int block, ThreadState* enclosing) {
        const int first = First(block);
        if (first > failedFrom_.load(std::memory_order_relaxed)) return;
        const int last = static_cast<int>(std::min<long long>(count_, first + perBlock_));
        state.StartBlock(&records_[static_cast<std::size_t>(block)]);
        currentState = &state;
        for (int i = first; i < last; ++i) {
            if (i > failedFrom_.load(std::memory_order_relaxed)) break;
            try {
                body_(i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(failureMutex_);
                if (i < failureIndex_) {
                    failureIndex_ = i;
                    failure_ = std::current_exception();
                }
                failedFrom_.store(failureIndex_, std::memory_order_relaxed);
            }
        }
        currentState = enclosing;
        if (nested_) return;
        // A block without ordered additions is passed over by the next
        // block that has some, or by the end of the loop. Whether it has
        // some is read before it is marked done: from then on its record
        // belongs to whichever thread takes it.
        const BlockRecord& record = records_[static_cast<std::size_t>(block)];
        const bool leftSome = !record.ordered.empty() || !record.deferred.empty();
        done_[static_cast<std::size_t>(block)].store(true, std::memory_order_release);
        if (leftSome) TakeDoneBlocks();
    }

    // Takes the ordered additions of the blocks done so far, up to the first
    // block not done, unless another thread is taking them. Whether a loop
    // failed is only known at its end, so the sums go to the shadow copies.
    void TakeDoneBlocks() {
        for (;;) {
            std::unique_lock<std::mutex> lock(takeMutex_, std::try_to_lock);
            if (!lock.owns_lock()) return;
            int next = taken_.load(std::memory_order_relaxed);
            while (next < blocks_ && done_[static_cast<std::size_t>(next)].load(std::memory_order_acquire))
                Take(records_[static_cast<std::size_t>(next++)]);
            taken_.store(next, std::memory_order_relaxed);
            lock.unlock();
            // A block done while the lock was held may have found it taken.
            if (next >= blocks_ || !done_[static_cast<std::size_t>(next)].load(std::memory_order_acquire)) return;
        }
    }

    void Take(BlockRecord& block) {
        for (const Contribution& c : block.ordered) {
            if (c.target != nullptr) {
                *shadow_.Locate(c.target, 1) += c.value;
                continue;
            }
            const OrderedRun& run = block.orderedRuns[static_cast<std::size_t>(c.value)];
            double* const sums = shadow_.Locate(run.targets, run.count);
            const double* const values = block.orderedValues.data() + run.offset;
            if (run.assign)
                std::copy(values, values + run.count, sums);
            else
                for (std::size_t k = 0; k < run.count; ++k) sums[k] += values[k];
        }
        block.ReleaseOrdered();
        for (auto& work : block.deferred) AppendDeferred(deferred_, std::move(work));
        std::vector<DeferredWork>().swap(block.deferred);
    }

    // The end of a loop without failure: the ordered sums, the blocks'
    // partial sums block after block, then the deferred work in order.
    void Finish() {
        if (nested_) {
            PassOnToEnclosingLoop();
            return;
        }
        TakeDoneBlocks();
        shadow_.Commit();
        for (BlockRecord& block : records_)
            for (const PartialRun& run : block.runs)
                for (std::size_t k = 0; k < run.count; ++k) run.targets[k] += block.partials[run.offset + k];
        for (const DeferredWork& work : deferred_) work.Run();
    }

    // A loop run from inside an iteration of another loop adds, in order,
    // to the iteration of the enclosing loop, as the additions of a loop
    // that ran its groups one after the other would.
    void PassOnToEnclosingLoop() {
        for (BlockRecord& block : records_) {
            for (const Contribution& c : block.ordered) {
                if (c.target != nullptr) {
                    OrderedPoolSum::Add(*c.target, c.value);
                    continue;
                }
                const OrderedRun& run = block.orderedRuns[static_cast<std::size_t>(c.value)];
                const std::span<double> targets(run.targets, run.count);
                const std::span<const double> values(block.orderedValues.data() + run.offset, run.count);
                if (run.assign)
                    OrderedPoolSum::Assign(targets, values);
                else
                    OrderedPoolSum::Add(targets, values);
            }
            for (const PartialRun& run : block.runs)
                BlockPoolSum::Add(std::span<double>(run.targets, run.count),
                                  std::span<const double>(block.partials.data() + run.offset, run.count));
        }
        for (BlockRecord& block : records_)
            for (auto& work : block.deferred) {
                if (work.set != nullptr)
                    OrderedPoolSum::DeferSet(work.target, work.set, work.value);
                else
                    OrderedPoolSum::Defer(std::move(work.work));
            }
    }

    const long long count_;
    const long long perBlock_;
    const int blocks_;
    const std::function<void(int)>& body_;
    std::vector<BlockRecord> records_;
    std::atomic<int> nextBlock_{0};
    // The lowest index that failed so far. Only later indexes are skipped:
    // every lower one still runs, so the rethrown failure is the same
    // whatever the number of threads and their timing.
    std::atomic<int> failedFrom_{INT_MAX};
    std::mutex failureMutex_;
    std::exception_ptr failure_;
    int failureIndex_ = INT_MAX;
    // Blocks done, and the first block whose ordered additions are not taken.
    std::unique_ptr<std::atomic<bool>[]> done_;
    std::atomic<int> taken_{0};
    std::mutex takeMutex_;
    ShadowMemory shadow_;
    std::vector<DeferredWork> deferred_;
    SpareStorage spares_;
    const bool nested_;
};

}  // namespace

void ForEachGroup(int count, const std::function<void(int)>& body) {
    if (count <= 0) return;
    BlockLoop(count, GroupsPerBlock(count), body).Run(BlockLoop::Start::kAloneWhileCheap);
}

void ForEachGroupInBlocks(int count, int groupsPerBlock, const std::function<void(int)>& body) {
    if (count <= 0) return;
    BlockLoop(count, groupsPerBlock, body).Run(BlockLoop::Start::kTeam);
}

void ForEachGroupInBlocks(int count, int groupsPerBlock, long long rows, const std::function<void(int)>& body) {
    if (count <= 0) return;
    const bool alone = rows < kRowsWorthTheTeam || ThreadCount() <= 1;
    BlockLoop(count, groupsPerBlock, body).Run(alone ? BlockLoop::Start::kAlone : BlockLoop::Start::kTeam);
}

}  // namespace parallel_groups

void OrderedPoolSum::Add(double& target, double value) {
    ThreadState* state = currentState;
    if (!state) {
        target += value;
        return;
    }
    BlockRecord& block = *state->record;
    if (!block.hasStorage) block.FindStorage();
    block.ordered.push_back({&target, value});
}

namespace {

void AddOrderedRun(std::span<double> targets, std::span<const double> values, bool assign) {
    const std::size_t count = std::min(targets.size(), values.size());
    if (count == 0) return;
    ThreadState* state = currentState;
    if (!state) {
        if (assign)
            std::copy(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count), targets.begin());
        else
            for (std::size_t k = 0; k < count; ++k) targets[k] += values[k];
        return;
    }
    BlockRecord& block = *state->record;
    if (!block.hasStorage) block.FindStorage();
    const std::size_t offset = block.orderedValues.size();
    block.orderedValues.insert(block.orderedValues.end(), values.begin(),
                               values.begin() + static_cast<std::ptrdiff_t>(count));
    block.ordered.push_back({nullptr, static_cast<double>(block.orderedRuns.size())});
    block.orderedRuns.push_back({targets.data(), count, offset, assign});
}

}  // namespace

void OrderedPoolSum::Add(std::span<double> targets, std::span<const double> values) {
    AddOrderedRun(targets, values, false);
}

void OrderedPoolSum::Assign(std::span<double> targets, std::span<const double> values) {
    AddOrderedRun(targets, values, true);
}

void OrderedPoolSum::Defer(std::function<void()> work) {
    ThreadState* state = currentState;
    if (!state) {
        work();
        return;
    }
    state->record->deferred.push_back({std::move(work)});
}

void OrderedPoolSum::DeferSet(void* target, SetFromValue set, long long value) {
    ThreadState* state = currentState;
    if (!state) {
        set(target, value);
        return;
    }
    AppendDeferred(state->record->deferred, {{}, target, set, value});
}

void BlockPoolSum::Add(double& target, double value) {
    ThreadState* state = currentState;
    if (!state) {
        target += value;
        return;
    }
    const std::size_t offset = state->PartialsOf(&target, 1);
    state->record->partials[offset] += value;
}

void BlockPoolSum::Add(std::span<double> targets, std::span<const double> values) {
    const std::size_t count = std::min(targets.size(), values.size());
    if (count == 0) return;
    ThreadState* state = currentState;
    if (!state) {
        for (std::size_t k = 0; k < count; ++k) targets[k] += values[k];
        return;
    }
    const std::size_t offset = state->PartialsOf(targets.data(), count);
    double* partials = state->record->partials.data() + offset;
    for (std::size_t k = 0; k < count; ++k) partials[k] += values[k];
}
