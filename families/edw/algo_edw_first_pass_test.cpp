// The first pass of the EDW family and the scenario start: default flags,
// areas from regions and postcodes, valuations, terms, rates, the yearly
// balances of the pool and the geographic concentration.

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

#include "core/dates.h"
#include "core/parallel_groups.h"
#include "families/edw/testing/edw_test_support.h"

namespace {

using edwtest::Chunk;
using edwtest::Deal;
using edwtest::Row;

// Regions 1 and 2 lie in areas 1 and 2, region 3 ("Other", the list's item
// count) leaves the area to the postcode; postcodes "10" and "7" (items 0
// and 1 of "lstPostcode") lie in areas 1 and 2, any other postcode in area 3.
void Geography(Deal& deal) {
    deal.List("lstPropRegion", {{1, "North"}, {2, "South"}, {3, "Other"}});
    deal.List("lstPostcode", {{10, "10"}, {7, "7"}});
    deal.List("lstQuarnGeoArea", {{1, "A1"}, {2, "A2"}});
    deal.Vector("aGeoRegionToGeoArea", {{1, 1}, {2, 2}});
    deal.Vector("aPostcodeToGeoRegion", {{0, 1}, {1, 2}, {2, 3}});
    deal.Vector("aPopulationDistrib", {{1, 0.6}, {2, 0.4}});
    deal.Value("aGeoConcThresholdFactor", "DECIMAL", "1");
    deal.Value("aAssumedRefRate", "DECIMAL", ".02");
    deal.Value("aAssumedLoanMargin", "DECIMAL", ".015");
}

// The loan of the worked example: cut-off 2020-01-01, lent 2015-01-01 until
// 2040-01-01, 90000 outstanding at 3 % (margin 1 %), an annuity, region 1.
Row PassLoan(const std::string& borrower, const std::string& property) {
    return {{"rowNumber", "1"},
            {"iBorr_id", borrower},
            {"iProperty_id", property},
            {"iPool_Cut_Off_Date", "2020-01-01"},
            {"iLoan_origination_date", "2015-01-01"},
            {"iLoan_maturity_date", "2040-01-01"},
            {"iCurr_bal", "90000"},
            {"iOrig_bal", "100000"},
            {"iCurr_int_rate", "3.0"},
            {"iCurr_margin", "1.0"},
            {"iInt_rate_type", "1"},
            {"iPmt_type", "1"},
            {"iGeo_region", "1"},
            {"iAccount_status", "1"}};
}

Row PassWith(Row row, const std::map<std::string, std::string>& changes) {
    for (const auto& [k, v] : changes) row[k] = v;
    return row;
}

TEST(EdwFirstPass, TheWorkedLoan) {
    Deal deal;
    Geography(deal);
    Chunk chunk(deal, {PassLoan("B1", "P1")});
    chunk.manager->PrepareLoans(0);
    const DataContainerEDW& t = chunk.Table();
    // 9131 days from origination to maturity; 1826 days of seasoning.
    EXPECT_NEAR(t.pOTM->GetValue(0), 299.9917864476, 1e-10);
    EXPECT_NEAR(t.pSeasoningMnth->GetValue(0), 59.9917864476, 1e-10);
    // (299.99... - 59.99...) / 12 = 20 years, already whole.
    EXPECT_EQ(t.pRTM->GetValue(0), 20.0);
    EXPECT_EQ(t.pRTMYears->GetValue(0), 20.0);
    // A floating loan: max(.02 + max(.015, 1.0 / 100), 3.0 / 100).
    EXPECT_DOUBLE_EQ(t.pApplLoanMargin->GetValue(0), 0.01);
    EXPECT_DOUBLE_EQ(t.cApplLoanInterestRate->GetValue(0), 0.035);
    EXPECT_EQ(deal.assumptions.aDateRun.GetDayNumber(), DayNumberFromYMD(2020, 1, 1));
    // The annuity of 90000 over 20 years at 3.5 %: payment 6332.5118...,
    // year 1 repays 6332.51 - 3150 = 3182.49691; the balance after 19 years
    // is the last year's principal; year 20 is the remaining term: 0.
    const std::vector<double>& pool = deal.state.OutstandingBalanceByYear_;
    EXPECT_EQ(pool[0], 90000.0);
    EXPECT_NEAR(pool[1], 86817.50309, 1e-5);
    EXPECT_NEAR(pool[19], 6118.354503, 1e-6);
    EXPECT_EQ(pool[20], 0.0);
    EXPECT_EQ(pool[25], 0.0);
    EXPECT_EQ(deal.state.UniquePropertyCount_, 1);
    // Area 1 holds the one property against a threshold of .6 x 1.
    EXPECT_NEAR(deal.state.GeoConcentrationExposure_, 0.4, 1e-15);
    EXPECT_EQ(deal.state.GeoAreaThreshold_.at(1), 0.6);
    EXPECT_EQ(deal.state.GeoAreaThreshold_.at(2), 0.4);
    EXPECT_EQ(deal.algo.getEDW_GeoConcentrationExposure(), deal.state.GeoConcentrationExposure_);
}

TEST(EdwFirstPass, AreasFromPostcodesWhenTheRegionDoesNotDecide) {
    // Region missing, or equal to the item count of "lstPropRegion" (3).
    const std::vector<std::tuple<std::string, std::string, double>> cases = {
        {"", "07123", 2},   // "07" reads 7: item "7"
        {"", "7", 2},       // the one character "7"
        {"", " 7", 2},      // a leading blank is skipped
        {"3", "10001", 1},  // the region's code is the list's item count
        {"", "12345", 3},   // 12 is not in the list
        {"", "AB12", 3},    // no number in the first two characters
        {"", "", 3},        // no postcode
        {"1", "AB12", 1},   // the region decides
    };
    Deal deal;
    Geography(deal);
    std::vector<Row> rows;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const auto& [region, postcode, area] = cases[k];
        rows.push_back(PassWith(PassLoan("B" + std::to_string(k), "P"),
                                {{"iGeo_region", region}, {"iProp_postcode", postcode}}));
    }
    Chunk chunk(deal, rows);
    chunk.manager->PrepareLoans(0);
    for (std::size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(chunk.Table().pRegionNumber->GetValue(static_cast<int>(k)), std::get<2>(cases[k])) << k;
}

TEST(EdwFirstPass, ThePropertyTakesTheAreaOfItsLatestValuationOnItsFirstRow) {
    Deal deal;
    Geography(deal);
    // Valuation dates 100, 300, 300 days after 2019-01-01: the second row is
    // the latest (a tie keeps the earlier row).
    const int d0 = DayNumberFromYMD(2019, 1, 1);
    auto dated = [&](int days, const std::string& region) {
        return PassWith(PassLoan("B1", "P1"), {{"iOrig_val_date", FormatDate(d0 + days)}, {"iGeo_region", region}});
    };
    Chunk chunk(deal, {dated(100, "1"), dated(300, "2"), dated(300, "1")});
    chunk.manager->PrepareLoans(0);
    const DataContainerEDW& t = chunk.Table();
    EXPECT_EQ(t.pValuationDate->GetDate(1), d0 + 300);
    EXPECT_EQ(t.pGeoRegionNumberUnique->GetValue(0), 2.0);
    EXPECT_EQ(t.pGeoRegionNumberUnique->GetValue(1), 0.0);
    EXPECT_EQ(t.pGeoRegionNumberUnique->GetValue(2), 0.0);
    EXPECT_TRUE(t.cMinIDUniqueFlag_BP->GetBool(0));
    EXPECT_FALSE(t.cMinIDUniqueFlag_BP->GetBool(1));
    // The later rows count under area 0.
    EXPECT_EQ(deal.state.GeoAreaLoanCount_.at(2), 1.0);
    EXPECT_EQ(deal.state.GeoAreaLoanCount_.at(0), 2.0);
    EXPECT_EQ(deal.state.UniquePropertyCount_, 1);
}

TEST(EdwFirstPass, ValuationDatesByValuationType) {
    Deal deal;
    Geography(deal);
    const Row base =
        PassWith(PassLoan("B1", "P1"), {{"iOrig_val_date", "2015-01-01"}, {"iCurr_val_date", "2019-03-01"}});
    Chunk chunk(deal, {PassWith(base, {{"iCurr_val_type", "1"}}), PassWith(base, {{"iCurr_val_type", "2"}}),
                       PassWith(base, {{"iCurr_val_type", "3"}})});
    chunk.manager->PrepareLoans(0);
    const DataContainerEDW& t = chunk.Table();
    EXPECT_EQ(t.pValuationDate->GetDate(0), DayNumberFromYMD(2019, 3, 1));
    EXPECT_EQ(t.pValuationDate->GetDate(1), DayNumberFromYMD(2019, 3, 1));
    EXPECT_EQ(t.pCurrentValuationDate->GetDate(2), 0);
    EXPECT_EQ(t.pValuationDate->GetDate(2), DayNumberFromYMD(2015, 1, 1));
}

TEST(EdwFirstPass, ADefaultedLoanMarksItsWholeBorrower) {
    Deal deal;
    Geography(deal);
    Chunk chunk(
        deal, {PassLoan("B1", "P1"), PassWith(PassLoan("B1", "P2"), {{"iAccount_status", "3"}}), PassLoan("B2", "P3")});
    chunk.manager->PrepareLoans(0);
    const DataContainerEDW& t = chunk.Table();
    EXPECT_EQ(t.pDefaultFlag_B->GetInt(0), 1);
    EXPECT_EQ(t.pDefaultFlag_B->GetInt(1), 1);
    EXPECT_EQ(t.pDefaultFlag_B->GetInt(2), 0);
    EXPECT_FALSE(t.pDefaultFlag->GetBool(0));
    EXPECT_TRUE(t.pDefaultFlag->GetBool(1));
    // Only the borrower not in default counts.
    EXPECT_EQ(deal.state.UniquePropertyCount_, 1);
    EXPECT_EQ(deal.state.GeoAreaLoanCount_.at(1), 1.0);
}

TEST(EdwFirstPass, YearlyBalancesOfLinearAndDefaultedLoans) {
    Deal deal;
    Geography(deal);
    // 1095 days to maturity: 2.998 years, 3 whole years.
    const Row linear = PassWith(PassLoan("B1", "P1"), {{"iLoan_maturity_date", "2022-12-31"}, {"iCurr_bal", "300"},
                                                       {"iPmt_type", "2"}});
    Chunk chunk(deal, {linear, PassWith(linear, {{"iBorr_id", "B2"}, {"iAccount_status", "3"}}),
                       PassWith(linear, {{"iBorr_id", "B3"}, {"iAccount_status", "3"}, {"iSale_date", "2019-05-01"}})});
    chunk.manager->PrepareLoans(0);
    const DataContainerEDW& t = chunk.Table();
    auto years = [&](int row) {
        std::vector<double> v;
        for (int y = 0; y <= 4; ++y) v.push_back(t.pOutstandingBalance[static_cast<std::size_t>(y)]->GetValue(row));
        return v;
    };
    EXPECT_EQ(t.pRTMYears->GetValue(0), 3.0);
    EXPECT_EQ(years(0), (std::vector<double>{300, 200, 100, 0, 0}));
    // In default, still in recovery: the full balance until the last year.
    EXPECT_EQ(years(1), (std::vector<double>{300, 300, 300, 0, 0}));
    // In default with a sale: nothing outstanding.
    EXPECT_EQ(years(2), (std::vector<double>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(t.pRecoveriesProcessCompletedFlag_BP->GetBool(2));
    EXPECT_EQ(deal.state.OutstandingBalanceByYear_[1], 500.0);
}

TEST(EdwFirstPass, TwoChunksGiveTheExposureOfOne) {
    // Areas 1 and 2 with one property each: shares .5 and .5 against .6 and
    // .4 give .1. The first of two chunks alone gives .4.
    const Row north = PassLoan("B1", "P1");
    const Row south = PassWith(PassLoan("B2", "P2"), {{"iGeo_region", "2"}});
    Deal whole;
    Geography(whole);
    Chunk(whole, {north, south}).manager->PrepareLoans(0);
    EXPECT_NEAR(whole.state.GeoConcentrationExposure_, 0.1, 1e-15);

    Deal split;
    Geography(split);
    Chunk(split, {north}).manager->PrepareLoans(0);
    EXPECT_NEAR(split.state.GeoConcentrationExposure_, 0.4, 1e-15);
    Chunk(split, {south}).manager->PrepareLoans(0);
    EXPECT_EQ(split.state.GeoConcentrationExposure_, whole.state.GeoConcentrationExposure_);
}

// The pool figures, the area counts and the run date of a first pass over
// 6000 loans, each its own borrower and property, their cut-off dates 0 to
// 6 days after 2020-01-01 but the last loan's, 2020-01-09, and the
// seasoning of the loans from their own cut-off date.
struct ManyLoans {
    std::vector<double> yearly;
    std::map<int, double> areaCounts;
    int properties = 0;
    int runDay = 0;
    std::vector<double> seasoning;
};

ManyLoans FirstPassOfManyLoans(int threads) {
    Deal deal;
    Geography(deal);
    std::vector<Row> rows;
    for (int i = 0; i < 6000; ++i) {
        const std::string id = std::to_string(i);
        // Balances whose sums depend on the order of addition.
        rows.push_back(PassWith(PassLoan("B" + id, "P" + id),
                                {{"iPool_Cut_Off_Date", "2020-01-0" + std::to_string(i == 5999 ? 9 : 1 + i % 7)},
                                 {"iCurr_bal", i % 3 == 0 ? "1e15" : "0.3"},
                                 {"iGeo_region", i % 5 == 0 ? "2" : "1"}}));
    }
    Chunk chunk(deal, rows);
    parallel_groups::SetThreadCount(threads);
    chunk.manager->PrepareLoans(0);
    parallel_groups::SetThreadCount(0);
    ManyLoans figures{deal.state.OutstandingBalanceByYear_, deal.state.GeoAreaLoanCount_,
                      deal.state.UniquePropertyCount_, deal.assumptions.aDateRun.GetDayNumber(), {}};
    for (int row = 0; row < 6000; ++row) figures.seasoning.push_back(chunk.Table().pSeasoningMnth->GetValue(row));
    return figures;
}

TEST(EdwFirstPass, ManyLoansOnEightThreadsGiveTheFiguresOfOne) {
    const ManyLoans one = FirstPassOfManyLoans(1), eight = FirstPassOfManyLoans(8);
    EXPECT_EQ(eight.yearly, one.yearly);
    EXPECT_EQ(eight.areaCounts, one.areaCounts);
    EXPECT_EQ(eight.areaCounts, (std::map<int, double>{{1, 4800.0}, {2, 1200.0}}));
    EXPECT_EQ(eight.properties, 6000);
    EXPECT_EQ(one.runDay, DayNumberFromYMD(2020, 1, 9));
    EXPECT_EQ(eight.runDay, DayNumberFromYMD(2020, 1, 9));
    EXPECT_EQ(eight.seasoning, one.seasoning);
    // 1826 days of seasoning from 2020-01-01, one day more a day later.
    EXPECT_NEAR(eight.seasoning[0], 1826 / 30.4375, 1e-12);
    EXPECT_NEAR(eight.seasoning[6], 1832 / 30.4375, 1e-12);
}

TEST(EdwFirstPass, TheRequiredAssumptionsUnlessBespoke) {
    Deal deal;
    Geography(deal);
    deal.assumptions.countryName_ = "Greece";
    Chunk chunk(deal, {PassLoan("B1", "P1")});
    try {
        chunk.manager->PrepareLoans(0);
        ADD_FAILURE() << "no check";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "UPDATE THESE ASSUMPTIONS:[Average CDR] [Transaction closing date] are "
            "aAverageCDR and aClosingDate, which the deal does not override: the run stops "
            "before its first loan; override each in "
            "Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions, an Assumption "
            "with its Code, <IsOverridden>TRUE</IsOverridden> and its value");
    }
    deal.assumptions.countryName_ = "Bespoke";
    EXPECT_NO_THROW(chunk.manager->PrepareLoans(0));
    deal.assumptions.countryName_ = "bespoke";
    EXPECT_THROW(chunk.manager->PrepareLoans(0), std::runtime_error);
}

TEST(EdwFirstPass, AColumnTheConfigurationLacksIsNamedInTheFailure) {
    Deal deal;
    Geography(deal);
    Chunk chunk(deal, {PassLoan("B1", "P1")}, {"iSale_date"});
    try {
        chunk.manager->PrepareLoans(0);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,iSale_date,Loan: 0");
    }
    // A region outside the area table.
    Deal other;
    Geography(other);
    Chunk outside(other, {PassWith(PassLoan("B1", "P1"), {{"iGeo_region", "5"}})});
    EXPECT_THROW(outside.manager->PrepareLoans(0), std::out_of_range);
}

// The EDW scale: values 1 to 7 are AAA, AA, A, BBB, BB, B, EXP at positions
// 1, 3, 6, 9, 12, 15, 17 of the complete scale.
void ScaleDeal(Deal& deal) {
    deal.List("lstStressScenarios",
              {{1, "AAA"}, {2, "AA"}, {3, "A"}, {4, "BBB"}, {5, "BB"}, {6, "B"}, {7, "EXP"}});
    const char* complete[] = {"AAA", "AA_PLS", "AA", "AA_MNS", "A_PLS", "A", "A_MNS", "BBB_PLS", "BBB",
                              "BBB_MNS", "BB_PLS", "BB", "BB_MNS", "B_PLS", "B", "B_MNS", "EXP"};
    std::vector<std::pair<int, std::string>> items;
    for (int k = 0; k < 17; ++k) items.emplace_back(k + 1, complete[k]);
    deal.List("lstStressScenariosComplete", items);
    deal.Vector("aLossFloorScalingFactor", {{1, 1.0}, {2, 0.8}, {3, 0.6}, {4, 0.4}, {5, 0.3}, {6, 0.2}, {7, 0.1}});
    deal.Value("aPortfolioLossFloorAAA", "DECIMAL", "0.05");
}

TEST(EdwScenarioStart, ScalePositionsLossFloorAndTheRestructuringSwitch) {
    Deal deal;
    ScaleDeal(deal);
    AssumptionsEDW& a = deal.assumptions;
    deal.Vector("aRestructuringArrangmentHit", {{1, 1.2}, {2, 1.0}});
    a.aScenario = 4;
    deal.algo.PrepareScenario(false);
    EXPECT_EQ(a.ExpScalePos_, 17);
    EXPECT_EQ(a.ScenarioValueB_, 6);
    EXPECT_EQ(a.CurrentScalePos_, 9);
    EXPECT_EQ(a.PreviousScalePos_, 6);
    EXPECT_DOUBLE_EQ(a.ScenarioLossFloor_[4], 0.4 * 0.05);
    EXPECT_EQ(a.ScalePosOfScenario_.at(4), 9);
    EXPECT_TRUE(a.RestructuringHitActive_);
    // The first scenario of a chunk has no previous position of its own.
    deal.algo.PrepareScenario(true);
    EXPECT_EQ(a.PreviousScalePos_, 9);
    // Value 1 and value 2 both look below at value 1.
    a.aScenario = 1;
    deal.algo.PrepareScenario(false);
    EXPECT_EQ(a.CurrentScalePos_, 1);
    EXPECT_EQ(a.PreviousScalePos_, 1);
    a.aScenario = 2;
    deal.algo.PrepareScenario(false);
    EXPECT_EQ(a.PreviousScalePos_, 1);
    // Every entry but one is 1.0 (entry 0 is 0): restructuring is off.
    deal.Vector("aRestructuringArrangmentHit", {{1, 1.0}, {2, 1.0}});
    deal.algo.PrepareScenario(false);
    EXPECT_FALSE(a.RestructuringHitActive_);
    deal.Vector("aRestructuringArrangmentHit", {{1, 1.2}, {2, 1.0}});
    deal.algo.PrepareScenario(false);
    EXPECT_FALSE(a.RestructuringHitActive_);
}

TEST(EdwScenarioStart, AScenarioValueOutsideZeroToSevenEndsTheRun) {
    Deal deal;
    ScaleDeal(deal);
    deal.assumptions.aScenario = 9;
    try {
        deal.algo.PrepareScenario(true);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "EDW model: scenario 9 has no entry in the EDW per-scenario figures (scenario values 0 to 7)");
    }
    // A loss floor table shorter than the scenario value.
    deal.Vector("aLossFloorScalingFactor", {{1, 1.0}});
    deal.assumptions.aScenario = 4;
    try {
        deal.algo.PrepareScenario(true);
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aLossFloorScalingFactor,Index: 4");
    }
}

TEST(EdwScenarioStart, ALogicalGroupStartsFromTheBuiltState) {
    Deal deal;
    Geography(deal);
    ScaleDeal(deal);
    deal.Vector("aIOExposureFFMatrix", {{6, 0.3}, {7, 0.1}});
    Chunk(deal, {PassLoan("B1", "P1")}).manager->PrepareLoans(0);
    deal.assumptions.aScenario = 7;
    deal.algo.PrepareScenario(true);
    deal.assumptions.aIOExposureFFMatrix[7] = 0.9;
    deal.algo.ResetState();
    EXPECT_EQ(deal.state.UniquePropertyCount_, 0);
    EXPECT_TRUE(deal.state.GeoAreaLoanCount_.empty());
    EXPECT_EQ(deal.state.OutstandingBalanceByYear_[1], 0.0);
    EXPECT_EQ(deal.state.GeoConcentrationExposure_, 0.0);
    EXPECT_TRUE(deal.assumptions.ScalePosOfScenario_.empty());
    EXPECT_EQ(deal.assumptions.aIOExposureFFMatrix[7], 0.1);
}

}  // namespace
