/*
 * Commits a run's output files by handing the inherited Commit a loop that spreads its indexed
 * work over the parallel loops' threads.
 */
#include "engine/run_outputs.h"

#include <functional>

#include "core/parallel_groups.h"

namespace {

void OnAllThreads(int count, const std::function<void(int)>& body) {
    parallel_groups::ForEachGroupInBlocks(count, 1, [&body](int i) { body(i); });
}

}  // namespace

void RunOutputs::CommitAll(lumo::files::CommitTransaction& transaction) { Commit(transaction, OnAllThreads); }

void RunOutputs::CommitAll() { Commit(OnAllThreads); }
