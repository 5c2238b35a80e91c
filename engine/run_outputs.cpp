#include "engine/run_outputs.h"

#include <functional>

#include "core/parallel_groups.h"

void RunOutputs::CommitAll() {
    Commit([](int count, const std::function<void(int)>& body) {
        parallel_groups::ForEachGroupInBlocks(count, 1, [&body](int i) { body(i); });
    });
}
