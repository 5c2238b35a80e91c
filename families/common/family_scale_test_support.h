#pragma once
// Test helpers for the pool figures of the EDW and UKP families over the
// complete rating scale: a figure's 18 positions built by hand from its
// values at the run positions, and checks of the run state's scale vectors
// that take a figure that is not a number as expected where the test says
// so.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/algo_state.h"

namespace familytest {

// The values 1 to 7 (AAA to EXP) at their positions on the complete scale.
inline constexpr int kValuePositions[] = {1, 3, 6, 9, 12, 15, 17};

using Values = std::array<double, 7>;

// The 18 positions of a figure from its values at the run positions: the
// positions between two values filled in thirds downward from the upper
// one (position 2 from position 3, position 16 from position 15), position
// 0 left at 0.
inline std::vector<double> Scale(const Values& atValues) {
    std::vector<double> r(AlgoState::kScalePositions, 0.0);
    for (std::size_t v = 0; v < atValues.size(); ++v) {
        const auto p = static_cast<std::size_t>(kValuePositions[v]);
        r[p] = atValues[v];
        if (v == 0) continue;
        const auto q = static_cast<std::size_t>(kValuePositions[v - 1]);
        const double d = (r[q] - r[p]) / 3;
        for (std::size_t k = p - 1; k > q; --k) r[k] = k == 2 ? r[p] + d : k == 16 ? r[q] - d : r[k + 1] + d;
    }
    return r;
}
// The same figure at every position but 0.
inline std::vector<double> Flat(double value) { return Scale({value, value, value, value, value, value, value}); }

// `expected` not a number asks for one; otherwise the figure within 1e-10.
inline void ExpectFigure(double actual, double expected, const std::string& what) {
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what << ": " << actual;
    else
        EXPECT_NEAR(actual, expected, 1e-10) << what;
}
inline void ExpectScale(const std::vector<double>& actual, const std::vector<double>& expected,
                        const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t k = 0; k < expected.size(); ++k)
        ExpectFigure(actual[k], expected[k], what + " at " + std::to_string(k));
}

// A pool's figures at every position.
struct ScaleFigures {
    std::vector<double> waffPerformingUnadj, waffPerforming, waffArrear, waff, warr, wamvd, loss, flooredLoss,
        flooredWarr, floorRatio;
    // RRByYear_ and RRVec_ of the years 0 to 29, whose rates are alike in
    // the pools of the tests (year 30 has no rate: its vector entry is 0
    // times the ratio).
    std::vector<double> yearRate, rrVec;
};

inline void ExpectScaleFigures(const AlgoState& s, const ScaleFigures& e) {
    ExpectScale(s.WAFFPerformingUnadj_, e.waffPerformingUnadj, "WAFFPerformingUnadj_");
    ExpectScale(s.WAFFPerforming_, e.waffPerforming, "WAFFPerforming_");
    ExpectScale(s.WAFFArrear_, e.waffArrear, "WAFFArrear_");
    ExpectScale(s.WAFF_, e.waff, "WAFF_");
    ExpectScale(s.WARR_, e.warr, "WARR_");
    ExpectScale(s.WAMVD_, e.wamvd, "WAMVD_");
    ExpectScale(s.Loss_, e.loss, "Loss_");
    ExpectScale(s.FlooredLoss_, e.flooredLoss, "FlooredLoss_");
    ExpectScale(s.FlooredWARR_, e.flooredWarr, "FlooredWARR_");
    ExpectScale(s.FloorRRRatio_, e.floorRatio, "FloorRRRatio_");
    for (std::size_t y = 0; y < 30; ++y) {
        ExpectScale(s.RRByYear_[y], e.yearRate, "RRByYear_ of year " + std::to_string(y));
        ExpectScale(s.RRVec_[y], e.rrVec, "RRVec_ of year " + std::to_string(y));
    }
    std::vector<double> year30(e.floorRatio.size());
    for (std::size_t k = 0; k < year30.size(); ++k) year30[k] = 0.0 * e.floorRatio[k];
    ExpectScale(s.RRVec_[30], year30, "RRVec_ of year 30");
}

// Timing rows 1 to 5 of the loans already in default when the largest
// foreclosure time is 18 months at every run position: 18 / 5 = 3.6 -> 4,
// 3.6 + 4 -> 8, 12, 16 and 18, copied to the positions in between.
inline constexpr double kTimingRowsOf18Months[] = {0, 4, 8, 12, 16, 18};

inline void ExpectTimingOf18Months(const AlgoState& s) {
    for (std::size_t j = 1; j <= 5; ++j)
        ExpectScale(s.RecTimingOutDefault_[j], Flat(kTimingRowsOf18Months[j]), "timing row " + std::to_string(j));
    for (int v : kValuePositions) EXPECT_EQ(s.MaxForeclosureTime_[static_cast<std::size_t>(v)], 1.5) << v;
    EXPECT_EQ(s.MaxForeclosureTime_[2], 0.0);
}

}  // namespace familytest
