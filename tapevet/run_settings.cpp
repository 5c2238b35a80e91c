/*
 * Keeps one settings object for the process, built on first use, and a separate atomic warning
 * limit that Reset leaves as it is.
 */
#include "tapevet/run_settings.h"

#include <atomic>

#include "tapevet/auto_list.h"
#include "tapevet/read_elements.h"
#include "tapevet/tape_engine.h"

namespace {
std::atomic<std::int32_t> warningDetailLimit{50000};
}

void RunSettings::Reset() { *this = RunSettings(); }

RunSettings& Settings() {
    static RunSettings settings;
    return settings;
}

std::int32_t WarningDetailLimit() { return warningDetailLimit.load(); }
void SetWarningDetailLimit(std::int32_t limit) { warningDetailLimit.store(limit); }
