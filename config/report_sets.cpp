#include "config/report_sets.h"

#include <array>
#include <string_view>

namespace report_sets {

bool IsSelected(int runMode, const std::string& setName) {
    // Run modes: 0 "StandardModel", 1 "BaseRunLumoInvestor", 2 "UserRunLumoInvestor",
    // 3 "FullResultsRun", 4 "RezadediStrats".
    struct Entry {
        std::string_view set;
        std::array<bool, 5> modes;
    };
    static constexpr std::array<Entry, 5> kSets{{
        {"SharedResults", {true, true, true, true, true}},
        {"MainResults", {true, true, false, true, true}},
        {"SurveillianceResults", {true, false, false, false, true}},
        {"BaseRunLumoInvestorResults", {false, true, false, true, false}},
        {"UserRunLumoInvestorResults", {false, true, true, true, false}},
    }};
    if (runMode < 0 || runMode >= 5) return false;
    for (const Entry& entry : kSets)
        if (entry.set == setName) return entry.modes[static_cast<std::size_t>(runMode)];
    return false;
}

}  // namespace report_sets
