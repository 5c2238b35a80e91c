#include "core/parallel_groups.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>
#include <vector>

namespace {

struct Contribution {
    int group;
    int sequence;
    double* target;
    double value;
};

// What one thread collects while it runs its block of groups.
struct ThreadBuffer {
    int group = -1;
    int sequence = 0;
    std::vector<Contribution> contributions;
};

thread_local ThreadBuffer* currentBuffer = nullptr;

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

void ForEachGroup(int count, const std::function<void(int)>& body) {
    if (count <= 0) return;
    const int threads = ThreadCount();
    std::vector<ThreadBuffer> buffers(static_cast<std::size_t>(threads));
    // The lowest index that failed so far. Only later indexes are skipped:
    // every lower one still runs, so the rethrown failure is the same
    // whatever the number of threads and their timing.
    std::atomic<int> failedFrom{INT_MAX};
    std::mutex failureMutex;
    std::exception_ptr failure;
    int failureIndex = INT_MAX;

#pragma omp parallel for schedule(static) num_threads(threads)
    for (int i = 0; i < count; ++i) {
        if (i > failedFrom.load(std::memory_order_relaxed)) continue;
        ThreadBuffer& buffer = buffers[static_cast<std::size_t>(omp_get_thread_num())];
        buffer.group = i;
        buffer.sequence = 0;
        currentBuffer = &buffer;
        try {
            body(i);
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureMutex);
            if (i < failureIndex) {
                failureIndex = i;
                failure = std::current_exception();
            }
            failedFrom.store(failureIndex, std::memory_order_relaxed);
        }
        currentBuffer = nullptr;
    }

    if (failure) std::rethrow_exception(failure);

    std::vector<Contribution> all;
    for (auto& buffer : buffers)
        all.insert(all.end(), buffer.contributions.begin(), buffer.contributions.end());
    std::sort(all.begin(), all.end(), [](const Contribution& a, const Contribution& b) {
        return a.group != b.group ? a.group < b.group : a.sequence < b.sequence;
    });
    for (const auto& c : all) *c.target += c.value;
}

}  // namespace parallel_groups

void OrderedPoolSum::Add(double& target, double value) {
    ThreadBuffer* buffer = currentBuffer;
    if (!buffer) {
        target += value;
        return;
    }
    buffer->contributions.push_back({buffer->group, buffer->sequence++, &target, value});
}
