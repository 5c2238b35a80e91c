#include "config/report_sets.h"

#include "core/run_modes_table.h"

namespace report_sets {

bool IsSelected(int runMode, const std::string& setName) {
    // The report sets of each run mode are those of core/run_modes.csv.
    if (runMode < 0 || static_cast<std::size_t>(runMode) >= run_modes::kCount) return false;
    for (std::size_t set = 0; set < run_modes::kReportSets.size(); ++set)
        if (run_modes::kReportSets[set] == setName) return run_modes::kFills[static_cast<std::size_t>(runMode)][set];
    return false;
}

}  // namespace report_sets
