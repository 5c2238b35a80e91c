#pragma once
// The parallel loops of the phase pipeline. Each index (one whole loan group)
// is handled by exactly one thread; the indexes are split into one contiguous
// block per thread (a static schedule). An exception thrown by any iteration
// is captured, the iterations not yet started are skipped, and the exception
// of the lowest failing index is rethrown once every thread has finished, so
// that the run ends with an error record instead of terminating the process.
//
// Pool figures that steps add up from inside these loops go through
// OrderedPoolSum::Add: the contributions are kept per group and added in
// group order when the loop ends, so a total never depends on how many
// threads ran the loop.

#include <exception>
#include <functional>

namespace parallel_groups {

// Runs body(i) for i in [0, count) on the OpenMP threads. With count <= 0 it
// does nothing.
void ForEachGroup(int count, const std::function<void(int)>& body);

// The number of threads the loops use; SetThreadCount(0) restores the
// runtime's maximum.
void SetThreadCount(int threads);
int ThreadCount();

}  // namespace parallel_groups

class OrderedPoolSum {
public:
    // target += value. Outside a parallel loop the addition happens at once;
    // inside one it is deferred to the end of the loop and then made in the
    // order of the groups (and of the calls within a group). A step must
    // therefore not read a total back in the loop that adds to it.
    static void Add(double& target, double value);
};
