#pragma once
// The parallel loops of the phase pipeline. Each index (one whole loan group)
// is handled by exactly one thread. The indexes are cut into fixed blocks of
// consecutive indexes, whose size never depends on the number of threads;
// the threads take the blocks one after the other as they become free (a
// dynamic schedule), and each block runs in index order on one thread. An
// exception thrown by any iteration is captured, the iterations not yet
// started above it are skipped, and the exception of the lowest failing
// index is rethrown once every thread has finished, so that the run ends
// with an error record instead of terminating the process.
//
// The threads are the calling thread and the program's own team
// (core/thread_team.h), whose threads sleep soon after a loop ends.
//
// Pool figures that steps add up from inside these loops go through one of
// two sums, so that a total never depends on how many threads ran the loop:
// - OrderedPoolSum::Add adds the contributions in group order, block after
//   block as the blocks before are done: the total is exactly the one of a
//   loop that ran the groups one after the other.
// - BlockPoolSum::Add adds the contributions of each block into a partial
//   sum of that block, on the block's thread, and adds the partial sums to
//   the total in block order when the loop ends. Cheaper when a step adds
//   to many figures for every loan, at the price of another order of
//   addition than group after group (the same for any number of threads).

#include <cstddef>
#include <exception>
#include <functional>
#include <span>

namespace parallel_groups {

// Groups per block of ForEachGroup over `count` groups: one group per block
// for a few hundred groups (a loop over a few long iterations keeps every
// thread busy), up to 64 for many. It depends on the count alone.
inline constexpr int kMostGroupsPerBlock = 64;
constexpr int GroupsPerBlock(int count) {
    const int perBlock = count / 256;
    return perBlock < 1 ? 1 : (perBlock > kMostGroupsPerBlock ? kMostGroupsPerBlock : perBlock);
}

// Runs body(i) for i in [0, count) on the OpenMP threads, in blocks of
// GroupsPerBlock(count) consecutive indexes. With count <= 0 it does nothing.
void ForEachGroup(int count, const std::function<void(int)>& body);

// The same with blocks of `groupsPerBlock` consecutive indexes (values below
// 1 count as 1): 1 suits a loop of a few long iterations.
void ForEachGroupInBlocks(int count, int groupsPerBlock, const std::function<void(int)>& body);

// Rows of a loan table below which a loop whose work grows with them runs on
// the calling thread alone: starting the team, and the team's waiting for
// work after the loop, would cost more than the loop itself.
inline constexpr long long kRowsWorthTheTeam = 2048;

// ForEachGroupInBlocks for a loop that works through `rows` rows of a loan
// table: with fewer than kRowsWorthTheTeam rows, every block runs on the
// calling thread, in order.
void ForEachGroupInBlocks(int count, int groupsPerBlock, long long rows, const std::function<void(int)>& body);

// The clock, in nanoseconds, by which ForEachGroup judges whether the rest
// of a loop is worth the team: a steady clock, unless a test sets one it
// moves by hand; SetCostClock(nullptr) restores the steady clock.
using CostClock = long long (*)();
void SetCostClock(CostClock clock);

// The number of threads the loops use; SetThreadCount(0) restores the
// runtime's maximum.
void SetThreadCount(int threads);
int ThreadCount();

}  // namespace parallel_groups

class OrderedPoolSum {
public:
    // target += value. Outside a parallel loop the addition happens at once;
    // inside one it is made in the order of the groups (and of the calls
    // within a group), into a copy of the target that the loop writes back
    // when it ends without failure: a failed loop adds nothing. A step must
    // therefore not read a total back in the loop that adds to it. The
    // blocks' additions are taken as soon as every block before them is
    // done, so that what they keep stays small.
    static void Add(double& target, double value);
    // targets[k] += values[k] for every k, as Add does each of them: the
    // sums of a loop that ran the groups one after the other, for a step
    // that adds a whole profile per loan.
    static void Add(std::span<double> targets, std::span<const double> values);
    // targets[k] = values[k] for every k, in the same order as the additions:
    // after the loop the targets hold the values of the last call in group
    // order (a figure that the last loan sets), as a loop that ran the groups
    // one after the other would leave them.
    static void Assign(std::span<double> targets, std::span<const double> values);
    // Work on pool figures that must see the groups in order (a list that
    // takes names in the order they are first met, a figure that the last
    // loan sets): outside a parallel loop it runs at once; inside one it runs
    // when the loop ends without failure, on the calling thread, in the order
    // of the groups and of the calls within a group, after every sum of the
    // loop is added. It must not throw, nor touch what the loop's sums add to.
    static void Defer(std::function<void()> work);
    // set(target, value) as Defer would run it, for work that only sets the
    // target from the value (a figure that the last loan sets): a call for
    // the same target and `set` right after another one in that order
    // replaces it, so that a loop whose every loan sets the figure keeps
    // one call, not one per loan.
    using SetFromValue = void (*)(void* target, long long value);
    static void DeferSet(void* target, SetFromValue set, long long value);
};

// The deterministic block reduction of the parallel loops.
class BlockPoolSum {
public:
    // target += value. Outside a parallel loop the addition happens at once.
    // Inside one the value goes to the partial sum of `target` in the running
    // block (a partial starts at 0.0 with the block's first value for that
    // target and takes the later values in call order); when the loop ends,
    // each block's partial sums are added to their targets, block after block
    // and, within a block, in the order in which the block first added to
    // each target. Blocks are fixed runs of consecutive groups, so the total
    // is the same whatever the number of threads. As with OrderedPoolSum, a
    // step must not read back a total that its loop adds to, and a target
    // should be added to by one of the two sums only.
    static void Add(double& target, double value);
    // targets[k] += values[k] for every k, as Add does each of them; the
    // partial sums of a run of targets are found once per call.
    static void Add(std::span<double> targets, std::span<const double> values);
};
