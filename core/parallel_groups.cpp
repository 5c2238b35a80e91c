#include "core/parallel_groups.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

struct Contribution {
    double* target;
    double value;
};

// A run of targets whose partial sums a block keeps side by side.
struct PartialRun {
    double* targets;
    std::size_t count;
    std::size_t offset;  // of the first partial in BlockRecord::partials
};

// What the iterations of one block left to add when the loop ends. Records
// of neighbouring blocks, filled by different threads, share no cache line.
struct alignas(64) BlockRecord {
    std::vector<Contribution> ordered;  // OrderedPoolSum, in call order
    std::vector<PartialRun> runs;       // BlockPoolSum, in order of first use
    std::vector<double> partials;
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

// Adds what the blocks kept, block after block.
void AddBlockRecords(std::vector<BlockRecord>& records) {
    for (BlockRecord& block : records) {
        for (const Contribution& c : block.ordered) *c.target += c.value;
        for (const PartialRun& run : block.runs)
            for (std::size_t k = 0; k < run.count; ++k) run.targets[k] += block.partials[run.offset + k];
    }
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

// Below this estimate of what is left of a loop, the calling thread finishes
// the loop alone: waking the other threads, and waiting for the last of
// them, would cost more. Loops whose steps do little or nothing (a step a
// model leaves empty) then never start the team.
constexpr auto kWorthTheTeam = std::chrono::microseconds(500);

// One loop over blocks of consecutive indexes.
class BlockLoop {
public:
    BlockLoop(int count, int groupsPerBlock, const std::function<void(int)>& body)
        : count_(std::max(count, 0)),
          perBlock_(std::max(groupsPerBlock, 1)),
          blocks_(static_cast<int>((count_ + perBlock_ - 1) / perBlock_)),
          body_(body),
          records_(static_cast<std::size_t>(blocks_)) {}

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
            const auto begun = std::chrono::steady_clock::now();
            while (next < blocks_ && !Failed(next)) {
                RunBlock(alone, next++, outerState);
                if (start == Start::kAlone) continue;
                const auto spent = std::chrono::steady_clock::now() - begun;
                if (spent * (blocks_ - next) > kWorthTheTeam * next) break;
            }
        }
        const int remaining = Failed(next) ? 0 : blocks_ - next;
        if (remaining > 0) {
            const int threads = std::max(1, std::min(ThreadCount(), remaining));
            std::vector<ThreadState> states(static_cast<std::size_t>(threads));
#pragma omp parallel num_threads(threads)
            {
                ThreadState& state = states[static_cast<std::size_t>(omp_get_thread_num())];
                ThreadState* const enclosing = currentState;
#pragma omp for schedule(dynamic, 1)
                for (int block = next; block < blocks_; ++block) RunBlock(state, block, enclosing);
            }
        }
        currentState = outerState;
        if (failure_) std::rethrow_exception(failure_);
        AddBlockRecords(records_);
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
    }

    const long long count_;
    const long long perBlock_;
    const int blocks_;
    const std::function<void(int)>& body_;
    std::vector<BlockRecord> records_;
    // The lowest index that failed so far. Only later indexes are skipped:
    // every lower one still runs, so the rethrown failure is the same
    // whatever the number of threads and their timing.
    std::atomic<int> failedFrom_{INT_MAX};
    std::mutex failureMutex_;
    std::exception_ptr failure_;
    int failureIndex_ = INT_MAX;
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
    state->record->ordered.push_back({&target, value});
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
