#include "core/process_clock.h"

#include <chrono>

namespace {
// Taken during static initialisation, before main starts.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
}  // namespace

double SecondsSinceStart() {
    const auto elapsed = std::chrono::steady_clock::now() - processStart;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 1000.0;
}
