#include "models/uk/algo_uk.h"

#include <gtest/gtest.h>

#include "engine/loan_read_findings.h"
#include "models/uk/testing/algo_uk_test_support.h"

namespace {

using namespace uktest;

TEST(AlgoUK, RegionsFromPostcodesAndTheConcentrationFactor) {
    AlgoFixture f(5);
    f.set.AddLookupList(f.fragments.Parse(ListXml("lstPostcode", {{"AB1", 1}, {"CD2", 2}, {"ZZ9", 13}})));
    f.set.AddLookupList(f.fragments.Parse(ListXml("lstRegionPopulation", {{"0.1", 1}, {"0.3", 2}, {"abc", 3}, {"0.05", 5}})));
    f.set.aGeoConcHit = 0.3;
    f.Build();
    const char* postcodes[] = {"AB1 2CD", " AB1", "CD2", "", "ZZ9 1AA"};
    const char* tapeRegions[] = {"", "5", "", "", "3"};
    for (int row = 0; row < 5; ++row) {
        f.Cell("propPostCode", row, postcodes[row]);
        f.Cell("geoRegion", row, tapeRegions[row]);
        f.Cell("loanBalCurr", row, std::to_string(100 * (row + 1)));
        f.algo.PrepareLoan(row);
    }
    // Outward code; a leading space keeps the whole text (unknown, tape
    // region 5); no space; nothing known (13); a postcode of region 13 falls
    // back to the tape region.
    const int expected[] = {1, 5, 2, 13, 3};
    for (int row = 0; row < 5; ++row) EXPECT_EQ(f.table.cPropRegion2->GetInt(row), expected[row]) << row;
    EXPECT_EQ(f.state.PoolLoanCount_, 5);
    EXPECT_EQ(f.state.PoolBalance_, 1500);
    EXPECT_EQ(f.state.RegionLoanCount_[13], 1);
    EXPECT_EQ(f.state.RegionBalance_[3], 500);
    f.algo.CalcGeoConcentration();
    // Count share 0.2 each. Region 1: 0.2 is not above 2 x 0.1. Region 3
    // (share "abc" = 0) and region 5 (0.2 > 0.1) pass: 500/1500 + 200/1500.
    EXPECT_EQ(f.state.RegionExcessExposure_[1], 0.0);
    EXPECT_EQ(f.state.RegionExcessExposure_[2], 0.0);
    EXPECT_DOUBLE_EQ(f.state.RegionExcessExposure_[3], 1.0 / 3);
    EXPECT_DOUBLE_EQ(f.state.RegionExcessExposure_[5], 2.0 / 15);
    EXPECT_DOUBLE_EQ(f.state.GeoConcentrationFactor_, 1 + 0.3 * 7.0 / 15);
}

// A postcode the list lacks leaves the region to the tape's geoRegion, as
// the model reads it, unsaid; a loan that neither places is of region 13,
// and the run says so.
TEST(AlgoUK, APostcodeTheListLacksIsSaidOnlyWhereNoGeoRegionPlacesTheLoan) {
    AlgoFixture f(4);
    f.set.AddLookupList(f.fragments.Parse(ListXml("lstPostcode", {{"AB1", 1}, {"ZZ9", 13}})));
    f.Build();
    LoanReadFindings findings;
    findings.Start(f.set, true);
    findings.SetLoans(f.table);
    const LoanReadFindings::Publish published(findings);
    const char* postcodes[] = {"XY1 1AA", "XY1 1AA", "AB1 1AA", "ZZ9 1AA"};
    const char* tapeRegions[] = {"4", "", "", ""};
    for (int row = 0; row < 4; ++row) {
        f.Cell("propPostCode", row, postcodes[row]);
        f.Cell("geoRegion", row, tapeRegions[row]);
        f.algo.PrepareLoan(row);
    }
    // Unknown, tape region 4; unknown, no tape region: 13; known; known as
    // region 13 on purpose, which is no miss.
    const int expected[] = {4, 13, 1, 13};
    for (int row = 0; row < 4; ++row) EXPECT_EQ(f.table.cPropRegion2->GetInt(row), expected[row]) << row;
    const auto noted = findings.MissedNoted();
    ASSERT_EQ(noted.size(), 1u);
    EXPECT_EQ(noted[0].first,
              "the loan's propPostCode leads to no item of lstPostcode: without a geoRegion either, it is read in "
              "region 13, of no known region");
    EXPECT_EQ(noted[0].second, 1);
}

TEST(AlgoUK, EmptyPreparationPassLeavesTheFactorAtOne) {
    AlgoFixture f(1);
    f.Build();
    f.algo.CalcGeoConcentration();
    EXPECT_EQ(f.state.GeoConcentrationFactor_, 1.0);
}

TEST(AlgoUK, RequiredOverridesOfTheCollateralTypes) {
    AlgoFixture f(1);
    f.Build();
    try {
        f.algo.CheckRequiredAssumptions();
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "UPDATE THESE ASSUMPTIONS:[Type of Collateral BTL] [Type of Collateral] are "
            "aTypeOfCollateralBTL and aTypeOfCollateralUK, which the deal does not override: "
            "the run stops before its first loan; override each in "
            "Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions, an Assumption "
            "with its Code, <IsOverridden>TRUE</IsOverridden> and its value");
    }
}

TEST(AlgoUK, GroupingKeys) {
    AlgoFixture f(1);
    f.Build();
    f.Cell("borrowerID", 0, "B7");
    f.Cell("propertyID", 0, "P9");
    EXPECT_EQ(f.algo.GetBorrowerGroupKey(0), "B7");
    EXPECT_EQ(f.algo.GetDTIGroupKey(0), "B7");
    EXPECT_EQ(f.algo.GetPropertyGroupKey(0), "P9");
}

}  // namespace

// A notched scenario above 7 (the UK tables and pool figures have no row for
// it) ends the run naming the scenario when its run starts, before a step
// reads a table by it; it once ended with "invalid vector<T> subscript" from
// the first table the foreclosure step read.
TEST(AlgoUK, AScenarioWithoutAUKRowIsRefusedWhenItsRunStarts) {
    AlgoFixture f(1);
    f.Build();
    for (int scenario : {0, 7}) {
        f.set.aScenario = scenario;
        EXPECT_NO_THROW(f.algo.PrepareScenario(scenario == 0)) << scenario;
    }
    for (int scenario : {8, 16, -1}) {
        f.set.aScenario = scenario;
        try {
            f.algo.PrepareScenario(false);
            FAIL() << "no exception for " << scenario;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "UK model: scenario " + std::to_string(scenario) +
                                                     " has no row in the UK pool figures (rows 0 to 7)");
        }
    }
}
