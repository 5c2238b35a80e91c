#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "models/esp/testing/esp_test_support.h"

namespace {

using esptest::Chunk;

// Rows whose current balances and index regions are set directly, as the
// preparation leaves them.
void SetRows(Chunk& c, const std::vector<std::pair<int, double>>& regionBalances) {
    for (int row = 0; row < static_cast<int>(regionBalances.size()); ++row) {
        c.Cell("propRegion2", std::to_string(regionBalances[static_cast<std::size_t>(row)].first), row);
        c.table.cTotalBalCurrLoan->SetNumber(row, regionBalances[static_cast<std::size_t>(row)].second);
    }
}

class AlgoESPConcentration : public ::testing::Test {
protected:
    void SetUp() override {
        c.set.aGeoConcHitThreshold = 0.5;
        c.set.aGeoConcHit = 1.2;
        c.set.aGeoConcentrationHit = {1.0, 1.0, 1.05, 1.0};
    }
    Chunk c{4};
};

TEST_F(AlgoESPConcentration, ARegionAboveTheThresholdIsRaisedAndStaysRaised) {
    // Region 1 holds 60 %, region 2 40 %.
    SetRows(c, {{1, 300}, {2, 200}, {1, 300}, {2, 200}});
    c.algo.CalcPoolConcentration(4, true);
    EXPECT_EQ(c.set.aGeoConcentrationHit, (std::vector<double>{1.0, 1.2, 1.05, 1.0}));

    // The next scenario, with region 2 now holding 60 %: it is raised too and
    // region 1 is not lowered.
    SetRows(c, {{1, 200}, {2, 300}, {1, 200}, {2, 300}});
    c.algo.CalcPoolConcentration(4, false);
    EXPECT_EQ(c.set.aGeoConcentrationHit, (std::vector<double>{1.0, 1.2, 1.2, 1.0}));

    // The loans read their region's entry.
    c.set.aSustitutionHit = {1, 1};
    c.set.aNegotiableMaturityHit = {1, 1};
    c.set.aOther1Hit = c.set.aOther2Hit = c.set.aOther3Hit = c.set.aOther4Hit = c.set.aOther5Hit = {1, 1};
    for (int row = 0; row < 2; ++row) {
        c.table.cRegionIndex->SetInt(row, row + 2);
        c.Cell("loanNegotiableMaturity", "N", row);
        c.algo.CalcCountryFoFHits(row);
    }
    EXPECT_EQ(c.Get("cGeoConcentrationHit", 0), 1.2);
    EXPECT_EQ(c.Get("cGeoConcentrationHit", 1), 1.0);
}

TEST_F(AlgoESPConcentration, AConcentratedRegionTakesTheHitEvenBelowItsConfiguredEntry) {
    // Region 1 is configured above the concentration hit of 1.2 and holds
    // 60 %: its entry becomes 1.2; region 2, not concentrated, keeps 1.05.
    c.set.aGeoConcentrationHit = {1.0, 1.5, 1.05, 1.0};
    SetRows(c, {{1, 300}, {2, 200}, {1, 300}, {2, 200}});
    c.algo.CalcPoolConcentration(4, true);
    EXPECT_EQ(c.set.aGeoConcentrationHit, (std::vector<double>{1.0, 1.2, 1.05, 1.0}));
}

TEST_F(AlgoESPConcentration, AShareOfExactlyTheThresholdIsNotConcentrated) {
    SetRows(c, {{1, 250}, {2, 250}, {3, 0}, {3, 0}});
    c.algo.CalcPoolConcentration(4, true);
    EXPECT_EQ(c.set.aGeoConcentrationHit, (std::vector<double>{1.0, 1.0, 1.05, 1.0}));
    // Only the rows of the count are summed.
    c.algo.CalcPoolConcentration(1, true);
    EXPECT_EQ(c.set.aGeoConcentrationHit[1], 1.2);
}

TEST_F(AlgoESPConcentration, AConcentratedRegionOutsideTheTableNamesItsFirstLoan) {
    SetRows(c, {{2, 10}, {5, 300}, {5, 300}, {1, 10}});
    try {
        c.algo.CalcPoolConcentration(4, true);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aGeoConcentrationHit,Loan: 1");
    }
}

TEST_F(AlgoESPConcentration, ALogicalGroupRunStartsFromTheConfiguredTable) {
    // As loaded from the configuration.
    c.set.aGeoConcentrationHit.clear();
    c.Load("<Assumption><Code>aGeoConcentrationHit</Code><Datatype>MATRIX1D</Datatype><Matrix1D>"
           "<Cell><IDX1>1</IDX1><Value>1.0</Value></Cell><Cell><IDX1>2</IDX1><Value>1.05</Value></Cell>"
           "</Matrix1D></Assumption>");
    SetRows(c, {{1, 300}, {2, 200}, {1, 300}, {2, 200}});
    c.algo.CalcPoolConcentration(4, true);
    EXPECT_EQ(c.set.aGeoConcentrationHit, (std::vector<double>{0, 1.2, 1.05}));
    c.algo.ResetState();
    EXPECT_EQ(c.set.aGeoConcentrationHit, (std::vector<double>{0, 1.0, 1.05}));
}

}  // namespace
