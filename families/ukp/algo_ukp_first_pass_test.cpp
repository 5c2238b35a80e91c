// The first pass of the UKP family and the scenario start: the required
// assumptions, the step-rate check, default flags, areas from regions and
// postcodes, terms with the interest-only extension, the yearly balances of
// the pool, the geographic concentration and the scenario's positions.

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

#include "core/dates.h"
#include "families/ukp/testing/ukp_test_support.h"

namespace {

using ukptest::Chunk;
using ukptest::Deal;
using ukptest::Loan;
using ukptest::Row;
using ukptest::With;

TEST(UkpFirstPass, TheWorkedLoan) {
    Deal deal;
    ukptest::WorkedDeal(deal);
    Chunk chunk(deal, {Loan()});
    chunk.manager->PrepareLoans(0);
    const DataContainerUKP& t = chunk.Table();
    // 9131 days from origination to maturity; 1826 days of seasoning.
    EXPECT_NEAR(t.pOTM->GetValue(0), 299.9917864476, 1e-10);
    EXPECT_NEAR(t.pSeasoningMnth->GetValue(0), 59.9917864476, 1e-10);
    // (299.99... - 59.99...) / 12 = 7305 / 365.25 = 20 years.
    EXPECT_EQ(t.pRTM->GetValue(0), 20.0);
    EXPECT_EQ(t.pRTMYears->GetValue(0), 20.0);
    EXPECT_EQ(t.pRTMYearsIOExtn->GetValue(0), 20.0);
    // Rate index 1 is no adjusted index: max(.03, .015 + .02); fractions as given.
    EXPECT_EQ(t.cApplIRIndex->GetInt(0), 1);
    EXPECT_EQ(t.rApplIRIndex->GetInt(0), 1);
    EXPECT_DOUBLE_EQ(t.pFloatingIntRate->GetValue(0), 0.035);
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
    EXPECT_EQ(pool[30], 0.0);
    EXPECT_EQ(deal.state.UniquePropertyCount_, 1);
    // Area 1 holds the one property against a threshold of .6 x 1.
    EXPECT_NEAR(deal.state.GeoConcentrationExposure_, 0.4, 1e-15);
    EXPECT_EQ(deal.algo.getUKP_GeoConcentrationExposure(), deal.state.GeoConcentrationExposure_);
    // The region decided: no postcode flags.
    EXPECT_EQ(t.pRegionNumber->GetValue(0), 1.0);
    EXPECT_FALSE(t.rOtherRegion->GetBool(0));
    EXPECT_FALSE(t.rOtherPostcode->GetBool(0));
}

TEST(UkpFirstPass, TheRequiredAssumptionsWhateverTheDeal) {
    Deal deal;
    ukptest::Scale(deal);
    deal.List("lstPropRegion", {{1, "North"}});
    deal.assumptions.countryName_ = "Bespoke";
    Chunk chunk(deal, {Loan()});
    try {
        chunk.manager->PrepareLoans(0);
        ADD_FAILURE() << "no check";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "UPDATE THESE ASSUMPTIONS:[Average CDR] [Initial Cut-Off Date] [Interest Rate "
            "Index] are aAverageCDR, aClosingDate and aInterestRateIndexValuesMatrix, which "
            "the deal does not override: the run stops before its first loan; override each "
            "in Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions, an "
            "Assumption with its Code, <IsOverridden>TRUE</IsOverridden> and its value");
    }
}

TEST(UkpFirstPass, AStepRateLoanNeedsItsFinalStepDate) {
    const std::string text =
        "Final Step Date field must be filled when interest rate type is 5 or when interest rate index is 12!";
    // (rate type, rate index, final step date, fails)
    const std::vector<std::tuple<std::string, std::string, std::string, bool>> cases = {
        {"5", "1", "", true},           {"1", "12", "", true},  {"5", "12", "2022-01-01", false},
        {"1", "1", "", false},          {"4", "11", "", false}, {"1", "12", "2021-06-30", false},
    };
    for (const auto& [type, index, date, fails] : cases) {
        Deal deal;
        ukptest::WorkedDeal(deal);
        Chunk chunk(deal, {With(Loan(), {{"iInt_rate_type", type},
                                         {"iCurr_int_rate_index", index},
                                         {"iFinal_step_date", date}})});
        if (!fails) {
            EXPECT_NO_THROW(chunk.manager->PrepareLoans(0)) << type << " " << index;
            continue;
        }
        try {
            chunk.manager->PrepareLoans(0);
            ADD_FAILURE() << type << " " << index;
        } catch (const std::runtime_error& e) {
            // The Parts' text, then the loan and the cells that led there.
            EXPECT_EQ(e.what(), std::string(text) + ",Loan: 0: iInt_rate_type " + type + ", iCurr_int_rate_index " +
                                    index + ", iFinal_step_date empty");
        }
    }
    // The first offending row stops the pass: the property groups after it
    // are not prepared.
    Deal deal;
    ukptest::WorkedDeal(deal);
    Chunk chunk(deal, {Loan("B1", "P1"), With(Loan("B2", "P2"), {{"iInt_rate_type", "5"}}), Loan("B3", "P3")});
    EXPECT_THROW(chunk.manager->PrepareLoans(0), std::runtime_error);
    EXPECT_TRUE(chunk.Table().cMinIDUniqueFlag_BP->GetBool(0));
    EXPECT_FALSE(chunk.Table().cMinIDUniqueFlag_BP->GetBool(2));
}

TEST(UkpFirstPass, AreasFromRegionsAndPostcodes) {
    // (region, postcode, area, "rOtherRegion", "rOtherPostcode")
    const std::vector<std::tuple<std::string, std::string, double, bool, bool>> cases = {
        {"", "AB1 2CD", 1, true, false},  // the outward code "AB1"
        {"", "AB1", 1, true, false},      // no blank: the whole text
        {"", " AB1", 2, true, true},      // a leading blank: the whole text, not in the list
        {"", "ZZ9 9ZZ", 2, true, true},   // not in the list: the item "Other"
        {"", "", 2, false, true},         // no postcode: the item "Other"
        {"3", "AB1 2CD", 1, true, false}, // the region's code is the item count of "lstPropRegion"
        {"2", "AB1 2CD", 2, false, false},  // the region decides
        {"1", "", 1, false, false},
    };
    Deal deal;
    ukptest::WorkedDeal(deal);
    std::vector<Row> rows;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const auto& [region, postcode, area, otherRegion, otherPostcode] = cases[k];
        rows.push_back(With(Loan("B" + std::to_string(k), "P"), {{"iGeo_region", region}, {"iProp_postcode", postcode}}));
    }
    Chunk chunk(deal, rows);
    chunk.manager->PrepareLoans(0);
    const DataContainerUKP& t = chunk.Table();
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const int row = static_cast<int>(k);
        EXPECT_EQ(t.pRegionNumber->GetValue(row), std::get<2>(cases[k])) << k;
        EXPECT_EQ(t.rOtherRegion->GetBool(row), std::get<3>(cases[k])) << k;
        EXPECT_EQ(t.rOtherPostcode->GetBool(row), std::get<4>(cases[k])) << k;
    }
}

TEST(UkpFirstPass, APostcodeListWithoutOtherEndsTheRun) {
    Deal deal;
    ukptest::WorkedDeal(deal);
    // A second postcode list takes the name over; it has no item "Other".
    deal.List("lstPostcode", {{1, "AB1"}});
    // The known postcode still finds its area.
    Chunk known(deal, {With(Loan(), {{"iGeo_region", ""}})});
    EXPECT_NO_THROW(known.manager->PrepareLoans(0));
    for (const char* postcode : {"ZZ9 9ZZ", ""}) {
        Chunk chunk(deal, {Loan("B0", "P0"), With(Loan(), {{"iGeo_region", ""}, {"iProp_postcode", postcode}})});
        try {
            chunk.manager->PrepareLoans(0);
            ADD_FAILURE() << postcode;
        } catch (const std::out_of_range& e) {
            // The missing item is named, not the table it would have led to.
            EXPECT_EQ(std::string(e.what()),
                      std::string("ASSUMPTION,lstPostcode,Loan: 1: lstPostcode has no item Other, which a loan takes "
                                  "whose postcode the list lacks: iProp_postcode ") +
                          (*postcode ? postcode : "empty"));
        }
    }
}

TEST(UkpFirstPass, TheInterestOnlyExtensionInWholeYears) {
    // 30.9 months are kept as 30; the first pass adds 30 / 12 = 2 whole
    // years to an interest-only loan (the scenario runs add 2.5).
    Deal deal;
    ukptest::WorkedDeal(deal);
    EXPECT_EQ(deal.assumptions.aAssumedIOMaturityExtension, 30);
    Chunk chunk(deal, {With(Loan(), {{"iPmt_type", "6"}}), With(Loan("B2", "P2"), {{"iPmt_type", "1"}})});
    chunk.manager->PrepareLoans(0);
    const DataContainerUKP& t = chunk.Table();
    EXPECT_EQ(t.pRTMYearsIOExtn->GetValue(0), 22.0);
    EXPECT_EQ(t.pRTMYearsIOExtn->GetValue(1), 20.0);
    // No capital builds up: the balance stands until the extended term.
    EXPECT_FALSE(t.pCapitalAccumulationFlag->GetBool(0));
    EXPECT_EQ(t.pOutstandingBalance[21]->GetValue(0), 90000.0);
    EXPECT_EQ(t.pOutstandingBalance[22]->GetValue(0), 0.0);
}

TEST(UkpFirstPass, YearlyBalancesOverAFractionalTerm) {
    Deal deal;
    ukptest::WorkedDeal(deal);
    // The term fixed by an override file (read-only): 10, 3 and 3.5 years.
    const Row linear = With(Loan(), {{"iPmt_type", "2"}, {"iCurr_bal", "100000"}});
    Chunk chunk(deal, {linear, With(linear, {{"iBorr_id", "B2"}}), With(linear, {{"iBorr_id", "B3"}})});
    DataContainerUKP& t = chunk.Table();
    const double terms[] = {10, 3, 3.5};
    for (int row = 0; row < 3; ++row) t.pRTMYearsIOExtn->SetNumber(row, terms[row]);
    t.pRTMYearsIOExtn->SetReadOnly();
    for (int row = 0; row < 3; ++row) t.pOutstandingBalance[5]->SetNumber(row, -1);
    chunk.manager->PrepareLoans(0);
    // Straight line: 100000 / 10 a year; the term's own year holds 0.
    EXPECT_DOUBLE_EQ(t.pOutstandingBalance[4]->GetValue(0), 60000.0);
    EXPECT_EQ(t.pOutstandingBalance[10]->GetValue(0), 0.0);
    // Exactly 3 years: 0 in year 3, nothing written from year 4.
    EXPECT_NEAR(t.pOutstandingBalance[2]->GetValue(1), 100000.0 / 3, 1e-9);
    EXPECT_EQ(t.pOutstandingBalance[3]->GetValue(1), 0.0);
    EXPECT_EQ(t.pOutstandingBalance[5]->GetValue(1), -1.0);
    // 3.5 years: years 1 to 3 from the straight line, nothing from year 4.
    EXPECT_NEAR(t.pOutstandingBalance[3]->GetValue(2), 100000.0 - 100000.0 / 3.5 * 3, 1e-9);
    EXPECT_EQ(t.pOutstandingBalance[5]->GetValue(2), -1.0);
    // The pool adds every year's column, written or not: 50000 - 1 - 1.
    EXPECT_DOUBLE_EQ(deal.state.OutstandingBalanceByYear_[5], 49998.0);
}

TEST(UkpFirstPass, ADefaultedLoanMarksItsWholeBorrower) {
    Deal deal;
    ukptest::WorkedDeal(deal);
    Chunk chunk(deal, {Loan("B1", "P1"), With(Loan("B1", "P2"), {{"iAccount_status", "3"}}), Loan("B2", "P3")});
    chunk.manager->PrepareLoans(0);
    const DataContainerUKP& t = chunk.Table();
    EXPECT_EQ(t.pDefaultFlag_B->GetInt(0), 1);
    EXPECT_EQ(t.pDefaultFlag_B->GetInt(1), 1);
    EXPECT_EQ(t.pDefaultFlag_B->GetInt(2), 0);
    EXPECT_FALSE(t.pDefaultFlag->GetBool(0));
    EXPECT_TRUE(t.pDefaultFlag->GetBool(1));
    // In default, its balance stays the current one (no maximum balance).
    EXPECT_EQ(deal.state.UniquePropertyCount_, 1);
    EXPECT_EQ(deal.state.GeoAreaLoanCount_.at(1), 1.0);
}

TEST(UkpFirstPass, ThePropertyTakesTheAreaOfItsLatestValuationOnItsFirstRow) {
    Deal deal;
    ukptest::WorkedDeal(deal);
    // Valuation dates 100, 300, 300 days after 2019-01-01: the second row is
    // the latest (a tie keeps the earlier row).
    const int d0 = DayNumberFromYMD(2019, 1, 1);
    auto dated = [&](int days, const std::string& region) {
        return With(Loan(), {{"iOrig_val_date", FormatDate(d0 + days)}, {"iGeo_region", region}});
    };
    Chunk chunk(deal, {dated(100, "1"), dated(300, "2"), dated(300, "1")});
    chunk.manager->PrepareLoans(0);
    const DataContainerUKP& t = chunk.Table();
    EXPECT_EQ(t.pGeoRegionNumberUnique->GetValue(0), 2.0);
    EXPECT_EQ(t.pGeoRegionNumberUnique->GetValue(1), 0.0);
    EXPECT_TRUE(t.cMinIDUniqueFlag_BP->GetBool(0));
    EXPECT_FALSE(t.cMinIDUniqueFlag_BP->GetBool(1));
    // The later rows count under area 0, the property once.
    EXPECT_EQ(deal.state.GeoAreaLoanCount_.at(2), 1.0);
    EXPECT_EQ(deal.state.GeoAreaLoanCount_.at(0), 2.0);
    EXPECT_EQ(deal.state.UniquePropertyCount_, 1);
}

TEST(UkpFirstPass, TwoChunksGiveTheExposureOfOne) {
    // Areas 1 and 2 with one property each: shares .5 and .5 against .6 and
    // .4 give .1. The first of two chunks alone gives .4.
    const Row north = Loan("B1", "P1");
    const Row south = With(Loan("B2", "P2"), {{"iGeo_region", "2"}});
    Deal whole;
    ukptest::WorkedDeal(whole);
    Chunk(whole, {north, south}).manager->PrepareLoans(0);
    EXPECT_NEAR(whole.state.GeoConcentrationExposure_, 0.1, 1e-15);
    Deal split;
    ukptest::WorkedDeal(split);
    Chunk(split, {north}).manager->PrepareLoans(0);
    EXPECT_NEAR(split.state.GeoConcentrationExposure_, 0.4, 1e-15);
    Chunk(split, {south}).manager->PrepareLoans(0);
    EXPECT_EQ(split.state.GeoConcentrationExposure_, whole.state.GeoConcentrationExposure_);
}

TEST(UkpFirstPass, AColumnTheConfigurationLacksIsNamedInTheFailure) {
    Deal deal;
    ukptest::WorkedDeal(deal);
    Chunk chunk(deal, {Loan()}, {"iSale_price"});
    try {
        chunk.manager->PrepareLoans(0);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,iSale_price,Loan: 0");
    }
    // A region outside the area table.
    Chunk outside(deal, {With(Loan(), {{"iGeo_region", "5"}})});
    try {
        outside.manager->PrepareLoans(0);
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aGeoRegionToGeoArea,Loan: 0");
    }
}

TEST(UkpScenarioStart, PositionsRatesFloorsAndTheMissingPostcodeRegion) {
    Deal deal;
    ukptest::WorkedDeal(deal);
    AssumptionsUKP& a = deal.assumptions;
    a.aScenario = 4;
    deal.algo.PrepareScenario(false);
    EXPECT_EQ(a.ExpScalePos_, 17);
    EXPECT_EQ(a.ScenarioValueB_, 6);
    EXPECT_EQ(a.CurrentScalePos_, 9);
    EXPECT_EQ(a.PreviousScalePos_, 6);
    // .02 - entry 1 (.01) of the rate index matrix.
    EXPECT_DOUBLE_EQ(a.AdjustedRefRate_, 0.01);
    EXPECT_DOUBLE_EQ(a.ScenarioLossFloor_[4], 0.7 * 0.02);
    EXPECT_EQ(a.ScalePosOfScenario_.at(4), 9);
    // The last entry of "aPostcodeToGeoRegion" (1, 2).
    EXPECT_EQ(a.aMissingPostcodeRegion, 2);
    EXPECT_TRUE(a.RestructuringHitActive_);
    deal.algo.PrepareScenario(true);
    EXPECT_EQ(a.PreviousScalePos_, 9);
    a.aScenario = 1;
    deal.algo.PrepareScenario(false);
    EXPECT_EQ(a.PreviousScalePos_, 1);
}

TEST(UkpScenarioStart, TheRestructuringSwitch) {
    // Off when every entry but one is 1.0: (1.0, 1.0, 0.8) is off, (1.0,
    // 0.8, 0.8) stays on.
    const std::vector<std::pair<std::vector<double>, bool>> cases = {{{1.0, 1.0, 0.8}, false},
                                                                     {{1.0, 0.8, 0.8}, true}};
    for (const auto& [hits, active] : cases) {
        Deal deal;
        ukptest::WorkedDeal(deal);
        deal.assumptions.aRestructuringArrangmentHit = hits;
        deal.assumptions.aScenario = 1;
        deal.algo.PrepareScenario(true);
        EXPECT_EQ(deal.assumptions.RestructuringHitActive_, active) << hits[1];
        // Never set back to true.
        deal.assumptions.aRestructuringArrangmentHit = {1.2, 1.5};
        deal.algo.PrepareScenario(false);
        EXPECT_EQ(deal.assumptions.RestructuringHitActive_, active) << hits[1];
    }
    // Configured from index 1, entry 0 is the one entry that is not 1.0: a
    // configuration whose hits are all 1.0 switches the hit off.
    Deal deal;
    ukptest::WorkedDeal(deal);
    deal.Values("aRestructuringArrangmentHit", {1.0, 1.0});
    deal.assumptions.aScenario = 1;
    deal.algo.PrepareScenario(true);
    EXPECT_FALSE(deal.assumptions.RestructuringHitActive_);
}

TEST(UkpScenarioStart, FailuresOfTheScenarioStart) {
    Deal deal;
    ukptest::WorkedDeal(deal);
    deal.assumptions.aScenario = 8;
    try {
        deal.algo.PrepareScenario(true);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "UKP model: scenario 8 has no entry in the UKP per-scenario figures (scenario values 0 to 7)");
    }
    // A scale whose "EXP" lies beyond the 18 positions of the pool figures.
    Deal beyond;
    ukptest::WorkedDeal(beyond);
    beyond.List("lstStressScenariosComplete", {{1, "AAA"}, {3, "AA"}, {6, "A"}, {9, "BBB"}, {12, "BB"}, {15, "B"},
                                               {18, "EXP"}});
    beyond.assumptions.aScenario = 1;
    try {
        beyond.algo.PrepareScenario(true);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "UKP model: scale position 18 has no entry in the UKP pool figures (positions 0 to 17)");
    }
    deal.assumptions.aScenario = 1;
    deal.assumptions.aPostcodeToGeoRegion.clear();
    try {
        deal.algo.PrepareScenario(true);
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aPostcodeToGeoRegion: the table is empty");
    }
}

}  // namespace
