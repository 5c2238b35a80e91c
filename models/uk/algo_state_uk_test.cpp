#include "models/uk/algo_state_uk.h"

#include <gtest/gtest.h>

namespace {

TEST(AlgoStateUK, ShapesAndInitialValues) {
    AlgoStateUK state;
    EXPECT_EQ(state.YearDefaultBalance_.size(), 8u);
    EXPECT_EQ(state.YearRecoveredBalance_[7][30], 0.0);
    EXPECT_EQ(state.LoanBalanceByYear_.size(), 31u);
    EXPECT_EQ(state.IOFoFBalanceByMaturityYear_.size(), 8u);
    EXPECT_EQ(state.GeoConcentrationFactor_, 1.0);
    EXPECT_EQ(state.RegionLoanCount_.size(), 14u);
}

TEST(AlgoStateUK, ScenarioRowsZeroToSevenOnly) {
    EXPECT_EQ(AlgoStateUK::ScenarioRow(0), 0);
    EXPECT_EQ(AlgoStateUK::ScenarioRow(7), 7);
    for (int outside : {8, 17, -1}) {
        try {
            AlgoStateUK::ScenarioRow(outside);
            ADD_FAILURE() << outside;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "UK model: scenario " + std::to_string(outside) +
                          " has no row in the UK pool figures (rows 0 to 7)");
        }
    }
}

}  // namespace
