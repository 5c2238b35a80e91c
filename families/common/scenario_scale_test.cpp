// The scale filling between two run positions, on a ramp r[k] = 100 k so
// every filled entry shows where it came from.

#include "families/common/scenario_scale.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

namespace {

std::vector<double> Ramp() {
    std::vector<double> r(18);
    for (std::size_t k = 0; k < r.size(); ++k) r[k] = 100.0 * static_cast<double>(k);
    return r;
}

struct Case {
    int previous, current;
    // The entries that change, by position.
    std::map<int, double> interpolated, copied;
};

TEST(ScenarioScale, FillsThePositionsStrictlyBetweenPreviousAndCurrent) {
    const Case cases[] = {
        // d = (300 - 600) / 3 = -100 from position 6 down.
        {3, 6, {{5, 500}, {4, 400}}, {{5, 600}, {4, 300}}},
        // Position 2 takes r[4] + d, not r[3] + d: d = (100 - 400) / 3.
        {1, 4, {{3, 300}, {2, 300}}, {{3, 400}, {2, 400}}},
        // Position 16 takes r[15] - d: d = (1500 - 1700) / 3.
        {15, 17, {{16, 1500 + 200 / 3.0}}, {{16, 1500}}},
        // Neighbours, the same position, a lower current one: nothing.
        {5, 6, {}, {}},
        {6, 6, {}, {}},
        {9, 3, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<double> interpolated = Ramp(), copied = Ramp();
        InterpolateScenarioScale(interpolated, c.current, c.previous);
        CopyScenarioScale(copied, c.current, c.previous);
        std::vector<double> expectInterpolated = Ramp(), expectCopied = Ramp();
        for (const auto& [k, v] : c.interpolated) expectInterpolated[static_cast<std::size_t>(k)] = v;
        for (const auto& [k, v] : c.copied) expectCopied[static_cast<std::size_t>(k)] = v;
        for (std::size_t k = 0; k < 18; ++k) {
            EXPECT_DOUBLE_EQ(interpolated[k], expectInterpolated[k]) << c.previous << " " << c.current << " @" << k;
            EXPECT_EQ(copied[k], expectCopied[k]) << c.previous << " " << c.current << " @" << k;
        }
    }
}

TEST(ScenarioScale, APositionOutsideTheVectorIsRefused) {
    for (const auto& [previous, current] : {std::pair{3, 18}, std::pair{-1, 2}, std::pair{0, 40}}) {
        std::vector<double> r = Ramp();
        EXPECT_THROW(InterpolateScenarioScale(r, current, previous), std::out_of_range) << previous << " " << current;
        EXPECT_THROW(CopyScenarioScale(r, current, previous), std::out_of_range) << previous << " " << current;
    }
}

}  // namespace
