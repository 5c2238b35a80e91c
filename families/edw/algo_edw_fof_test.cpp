// Foreclosure frequency of the EDW family, step by step on loans whose
// prepared columns the tests set themselves.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "families/edw/testing/edw_test_support.h"

namespace {

using edwtest::Chunk;
using edwtest::Deal;
using edwtest::Row;

// A deal with the spectra and tables of the frequency steps.
void FrequencyTables(Deal& deal) {
    // Each pair is a lower bound and the class that starts there, so a ratio of 0.1 is class 1 and
    // 0.5 is class 2.
    deal.Spectrum("lstDTIBuckets", {{0, 1}, {0.3, 2}});
    deal.Spectrum("lstIOCLTVClass", {{0, 1}, {0.8, 2}});
    // Bounds in months, as CalcLoanHits multiplies the remaining years by 12 before banding.
    deal.Spectrum("lstIORTMClass", {{0, 1}, {120, 2}});
    deal.Spectrum("lstRestructuringArrears", {{0, 1}, {12, 2}});
    deal.Spectrum("lstCurrentArrearsClass", {{0, 1}, {1, 2}, {3, 3}});
    // Interest cover: none is "Class -1", then classes 1 and 2.
    deal.assumptions.SetSpectrum(deal.xml(
        "<Spectrum><Code>lstICRBuckets</Code><Items>"
        "<Item><Name>Class -1</Name><ID>-1</ID><MinInclusive>0</MinInclusive></Item>"
        "<Item><Name>Class 1</Name><ID>1</ID><MinInclusive>0.000001</MinInclusive></Item>"
        "<Item><Name>Class 2</Name><ID>2</ID><MinInclusive>1.25</MinInclusive></Item></Items></Spectrum>"));
    deal.Value("aDTI_DSCR_Class", "DECIMAL", "2");
    // Each cell is row, column and value: loan-to-value class, then debt class. All four values
    // differ, so an expected frequency points to a single cell.
    deal.Table("aDefaultTable", {{1, 1, 0.02}, {1, 2, 0.03}, {2, 1, 0.04}, {2, 2, 0.05}});
    // The row is the scenario and the column the loan type. Only scenario 1 is present in either
    // multiplier table.
    deal.Table("aScenarioMultiplier", {{1, 1, 2.0}, {1, 2, 3.0}});
    deal.Table("aGeoScenarioMultiplier", {{1, 1, 4.0}, {1, 2, 5.0}});
    deal.Table("aCertificationTypeHit", {{1, 1, 1.1}, {1, 2, 1.2}, {2, 1, 1.3}, {2, 2, 1.4}});
    deal.Table("aInterestOnlyHit", {{1, 1, 1.5}, {1, 2, 1.6}, {2, 1, 1.7}, {2, 2, 1.8}});
    // The row is the arrears class and the column the scenario. With only column 1 filled, a run
    // under scenario 2 has to fail, which the arrears test uses.
    deal.Table("aDefaultTableArrears", {{1, 1, 0.3}, {2, 1, 0.6}, {3, 1, 0.9}});
    deal.Vector("aForeignBorrowerHit", {{0, 1.0}, {1, 1.2}});
    // Code 0 has no entry although FofLoan uses it by default: CalcBorrowerHits looks up codes 1
    // and 3 only.
    deal.Vector("aBankruptcyVoluntaryArrangementHit", {{1, 1.2}, {2, 1.0}, {3, 1.6}});
    deal.Vector("aCCJHit", {{1, 1.2}, {2, 1.0}});
    deal.Vector("aBKRHit", {{1, 1.1}, {2, 1.0}});
    deal.Vector("aOccupancyTypeHit", {{1, 1.0}, {2, 1.0}, {3, 1.25}});
    deal.Vector("aPayFreqHit", {{1, 1.0}});
    deal.Vector("aLoanPurposeHit", {{1, 1.0}});
    deal.Vector("aOriginationChannelHit", {{1, 1.0}});
    deal.Vector("aIRTypeHit", {{1, 1.0}});
    // The 9.9 for code 6 is a marker. Interest-only loans must take their hit from the
    // interest-only rule, so this value would show up at once if the table were read for them.
    deal.Vector("aPaymentTypeHit", {{1, 1.05}, {2, 1.0}, {3, 1.0}, {4, 1.0}, {5, 1.0}, {6, 9.9}});
    deal.Vector("aGuaranteeProviderHit", {{1, 0.9}, {2, 1.0}});
    deal.Vector("aRestructuringArrangmentHit", {{1, 1.5}, {2, 1.2}});
    deal.Vector("aOriginalTerm", {{1, 1.1}, {2, 1.0}});
    deal.Value("aUnderwriterHit", "DECIMAL", "1.05");
    deal.assumptions.aScenario = 1;
    // Set by hand so that the loan steps can run without CalcGeoConcentrationAdj. It equals the
    // plain multiplier of scenario 1 and loan type 1.
    deal.assumptions.ScenarioMultiplierAdj_[1] = 2.0;
}

// A loan whose codes all have entries in the tables above, apart from the bankruptcy code that is
// not looked up. Not every hit is neutral: certification gives 1.1 and payment type 1.05.
Row FofLoan(std::map<std::string, std::string> changes = {}) {
    Row row = {{"rowNumber", "1"},         {"iBorr_id", "B"},          {"iProperty_id", "P"},
               {"iOccupancy_type", "1"},   {"iBorr_empl_status", "1"}, {"iPrimary_Inc_Verif", "1"},
               {"iForeign_national", "0"}, {"iPmt_freq", "1"},         {"iPurpose", "1"},
               {"iOrigination_Channel", "1"}, {"iInt_rate_type", "1"},  {"iPmt_type", "1"},
               {"iRestructure_arrangement", "0"}, {"iBankruptcy_arrangment_flag", "0"}};
    // A change replaces a default of the same name or adds a column the defaults lack, such as a
    // judgement year, which otherwise stays null.
    for (auto& [k, v] : changes) row[k] = v;
    return row;
}

// Checks both ends of the weight and a mix: exposure 0 leaves the plain multiplier 2, exposure 1
// takes the geographic 4, and 0.4 gives 2.8.
TEST(EdwFrequency, TheScenarioMultiplierBlendsInTheGeographicConcentration) {
    const std::pair<double, double> cases[] = {{0.0, 2.0}, {1.0, 4.0}, {0.4, 0.6 * 2 + 0.4 * 4}};
    for (const auto& [exposure, expected] : cases) {
        // A fresh deal for each case, so the multiplier left by one exposure cannot satisfy the
        // next.
        Deal deal;
        FrequencyTables(deal);
        deal.state.GeoConcentrationExposure_ = exposure;
        // Loan type 1 selects the multipliers 2 and 4; reading the wrong column would give 3 and
        // 5.
        deal.assumptions.aLoanType = 1;
        deal.algo.CalcGeoConcentrationAdj(true);
        EXPECT_DOUBLE_EQ(deal.assumptions.ScenarioMultiplierAdj_[1], expected) << exposure;
    }
    // A loan type outside the table.
    Deal deal;
    FrequencyTables(deal);
    deal.assumptions.aLoanType = 3;
    EXPECT_THROW(deal.algo.CalcGeoConcentrationAdj(true), std::out_of_range);
}

// Pins down the exact error text when the scenario has rows in the tables but no adjusted
// multiplier, both on the pool step that writes it and on the loan step that reads it.
TEST(EdwFrequency, AScenarioValueBeyondTheAdjustedMultipliersIsTheStandardSubscriptError) {
    // Multiplier tables of the values 0 to 9 (and loan types 0 and 1),
    // past the eight adjusted multipliers.
    Deal deal;
    FrequencyTables(deal);
    std::vector<std::tuple<int, int, double>> cells;
    for (int value = 0; value <= 9; ++value)
        for (int type = 0; type <= 1; ++type) cells.emplace_back(value, type, 2.0);
    // Both tables need a row for scenario 9. Otherwise the table lookup would fail first and the
    // vector's bounds check would not be reached.
    deal.Table("aScenarioMultiplier", cells);
    deal.Table("aGeoScenarioMultiplier", cells);
    deal.assumptions.aLoanType = 1;
    deal.assumptions.aScenario = 9;
    // Returns the error text so that both steps can be compared in one line. Only
    // std::out_of_range is caught; another exception type would escape and fail the test.
    const auto failure = [&](auto&& step) -> std::string {
        try {
            step();
        } catch (const std::out_of_range& e) {
            return e.what();
        }
        return "no failure";
    };
    EXPECT_EQ(failure([&] { deal.algo.CalcGeoConcentrationAdj(true); }), "invalid vector<T> subscript");
    Chunk chunk(deal, {{{"rowNumber", "1"}}});
    // Valid classes let the default table lookup succeed, so the failure comes from the multiplier
    // that is read after it.
    chunk.Table().cOLTVClass_B->SetNumber(0, 1);
    chunk.Table().cDTIClass_B->SetNumber(0, 1);
    EXPECT_EQ(failure([&] { deal.algo.CalcBaseFoF_B(0); }), "invalid vector<T> subscript");
}

// Takes one loan through each route: interest cover, debt-to-income without the buy-to-let share,
// and the class left by the earlier step.
TEST(EdwFrequency, TheDebtClassByInterestCoverOrDebtToIncome) {
    Deal deal;
    FrequencyTables(deal);
    // Rows 0 and 1 have rental income (cover 1000 / (1 x 500) = 2: class 2),
    // row 0 is buy-to-let; row 2 has none ("Class -1").
    Chunk chunk(deal, {FofLoan({{"iOccupancy_type", "3"}, {"iBorr_id", "B0"}}), FofLoan({{"iBorr_id", "B1"}}),
                       FofLoan({{"iBorr_id", "B2"}, {"iOccupancy_type", "3"}})});
    DataContainerEDW& t = chunk.Table();
    for (int row = 0; row < 3; ++row) {
        t.pGrossRentalIncome_B->SetNumber(row, row < 2 ? 12000 : 0);
        t.pBTLProportion_B->SetNumber(row, 1.0);
        t.pTotMnthDebtInclPriorCharge_B->SetNumber(row, 500);
        t.pMnthIncome_B->SetNumber(row, 1000);
        // The two ratios fall in different classes, 0.5 in class 2 and 0.1 in class 1, so the
        // class shows which of them was banded.
        t.cDTI_B->SetNumber(row, 0.5);
        t.cDTI_NonBTL_B->SetNumber(row, 0.1);
        // Stands for the result of the earlier debt-to-income step. Row 1 must overwrite it with 1
        // while row 2 must keep it.
        t.cDTIClass_B->SetNumber(row, 2);
        t.cOLTVClass_B->SetNumber(row, 1);
        deal.algo.CalcBaseFoF_B(row);
        // Has to follow CalcBaseFoF_B, since the employment status depends on the cover stored
        // there.
        deal.algo.CalcBorrowerHits(row);
    }
    EXPECT_EQ(t.cICR_B->GetValue(0), 2.0);
    EXPECT_EQ(t.cICRClass_B->GetValue(0), 2.0);
    EXPECT_EQ(t.cBaseFFClass_B->GetValue(0), 2.0);
    EXPECT_EQ(t.rICR_B->GetValue(0), 2.0);
    // The interest cover route takes employment status 1.
    EXPECT_EQ(t.cBorrEmplStatus->GetInt(0), 1);
    // Not buy-to-let: the debt-to-income class without the buy-to-let share.
    EXPECT_EQ(t.cDTIClass_B->GetValue(1), 1.0);
    EXPECT_EQ(t.rDTI_B->GetValue(1), 0.1);
    EXPECT_EQ(t.rICR_B->GetValue(1), 0.0);
    EXPECT_EQ(t.cICRClass_B->GetValue(1), 0.0);
    // Loan-to-value class 1 with debt class 1. Had the preset class 2 been kept, this would be
    // 0.03.
    EXPECT_EQ(t.cBaseFof_B->GetValue(1), 0.02);
    // No cover: the class of the debt-to-income step stays.
    EXPECT_EQ(t.cICR_B->GetValue(2), 0.0);
    EXPECT_EQ(t.cDTIClass_B->GetValue(2), 2.0);
    EXPECT_EQ(t.cBaseFof_B->GetValue(2), 0.03);
    // The base of 0.03 times the adjusted multiplier of 2 set in FrequencyTables.
    EXPECT_DOUBLE_EQ(t.cBaseFofSS_B->GetValue(2), 0.06);
}

// Covers the adverse credit rules on rows 0 to 2 and the interest-only rule on rows 2 and 3, which
// differ only in occupancy.
TEST(EdwFrequency, BorrowerAndLoanHits) {
    Deal deal;
    FrequencyTables(deal);
    Chunk chunk(deal, {FofLoan({{"iBankruptcy_arrangment_flag", "1"}, {"iLast_county_court_judgements_year", "2015"}}),
                       FofLoan({{"iBKR1To10_reg_date", "2015-03-01"}, {"iForeign_national", "1"}}),
                       // Interest only, not buy-to-let: the interest-only hit.
                       FofLoan({{"iPmt_type", "6"}}),
                       FofLoan({{"iPmt_type", "6"}, {"iOccupancy_type", "3"}})});
    DataContainerEDW& t = chunk.Table();
    for (int row = 0; row < 4; ++row) {
        // At or above the bound of 0.8, so class 2 for each row; with 15 years left the term class
        // is 2 as well.
        t.cCLTVIndexedIO->SetNumber(row, 0.9);
        t.pRTM->SetNumber(row, 15);
        // Only row 1 has a provider code. On the others the hit is not written, and the check on
        // row 0 shows that the column then reads 1.0.
        t.pTypeOfGuaranteeProvider_BP->SetNumber(row, row == 1 ? 1 : 0);
        deal.algo.CalcBorrowerHits(row);
        deal.algo.CalcLoanHits(row);
    }
    // Bankruptcy and CCJ both 1.2: the bankruptcy rule comes first.
    EXPECT_EQ(t.cAdverseCreditHit->GetValue(0), 1.2);
    EXPECT_EQ(t.cAdvCreditFlagReport->GetInt(0), 2);
    // Only the registration date is adverse here, so its hit of 1.1 is the maximum and the last
    // rule sets the flag.
    EXPECT_EQ(t.cAdvCreditFlagReport->GetInt(1), 4);
    EXPECT_EQ(t.cBKRHit->GetValue(1), 1.1);
    EXPECT_EQ(t.cForeignBorrowerHit->GetValue(1), 1.2);
    // No adverse event: all three hits are 1.0, so the first rule applies.
    EXPECT_EQ(t.cAdvCreditFlagReport->GetInt(2), 1);
    EXPECT_EQ(t.cCertificationHit->GetValue(0), 1.1);
    EXPECT_EQ(t.cTypeOfGuaranteeProviderHit->GetValue(1), 0.9);
    EXPECT_EQ(t.cTypeOfGuaranteeProviderHit->GetValue(0), 1.0);
    EXPECT_EQ(t.cPaymentTypeHit->GetValue(0), 1.05);
    // CLTV class 2, 180 months left: class 2.
    EXPECT_EQ(t.rIOTypeFlag->GetValue(2), 1.0);
    EXPECT_EQ(t.cIOHitTotal->GetValue(2), 1.8);
    EXPECT_EQ(t.cPaymentTypeHit->GetValue(2), 1.8);
    EXPECT_EQ(t.cIOHitTotal->GetValue(3), 1.0);
    // A buy-to-let interest-only loan gets the neutral 1.0, neither the 1.8 of row 2 nor the 9.9
    // in the payment type table.
    EXPECT_EQ(t.cPaymentTypeHit->GetValue(3), 1.0);
    EXPECT_EQ(t.cOccupancyTypeHit->GetValue(3), 1.25);
}

// Runs the remaining hit steps before the product, the order CalcFoFAdjperLoan_B needs. Columns of
// steps that are not run here count as 1 in the expected totals.
TEST(EdwFrequency, TermRestructuringOtherHitsAndTheProduct) {
    Deal deal;
    FrequencyTables(deal);
    deal.Value("aOther1Hit", "DECIMAL", "1.3");
    Chunk chunk(deal, {FofLoan({{"iRestructure_arrangement", "1"}, {"iLoan_other_1", "Y"}}), FofLoan()});
    DataContainerEDW& t = chunk.Table();
    // The two terms lie on either side of the strict comparison with 366: the first gets 1.0, the
    // second 1.1.
    t.pOTM->SetNumber(0, 366.0);
    t.pOTM->SetNumber(1, 366.5);
    // 13 months is past the bound of 12 in lstRestructuringArrears, so class 2 and a hit of 1.2.
    t.rMonthsSinceLastArrears->SetNumber(0, 13);
    for (int row = 0; row < 2; ++row) {
        t.cBaseFofSS_B->SetNumber(row, row == 0 ? 0.8 : 0.5);
        deal.algo.CalcBaseFofLenderAdj_B(row);
        deal.algo.CalcRestructuringArrangmentHit(row);
        deal.algo.CalcOtherHits(row);
        deal.algo.CalcFoFAdjperLoan_B(row);
    }
    EXPECT_EQ(t.cOriginalLoanTermHit->GetValue(0), 1.0);
    EXPECT_EQ(t.cOriginalLoanTermHit->GetValue(1), 1.1);
    EXPECT_EQ(t.cRestructuringArrangmentHit->GetValue(0), 1.2);
    EXPECT_EQ(t.cRestructuringArrangmentHit->GetValue(1), 1.0);
    EXPECT_EQ(t.cOther1Hit->GetValue(0), 1.3);
    EXPECT_EQ(t.cOther1Hit->GetValue(1), 1.0);
    EXPECT_EQ(t.cUnderwriterHit->GetValue(0), 1.05);
    // Only the underwriter hit applies to this column: 1.05 x 0.8, below the cap.
    EXPECT_DOUBLE_EQ(t.cBaseFofLenderAdj_B->GetValue(0), 0.84);
    // 1.05 x 1.2 x 1.3 = 1.638 on 0.8: capped at 1. Row 1: 1.05 x 1.1 x 0.5.
    EXPECT_DOUBLE_EQ(t.cFoFHitTotal->GetValue(0), 1.05 * 1.2 * 1.3);
    EXPECT_EQ(t.cFoFAdjperLoan_B->GetValue(0), 1.0);
    EXPECT_DOUBLE_EQ(t.cFoFAdjperLoan_B->GetValue(1), 1.05 * 1.1 * 0.5);
}

// The arrears rate acts as a floor under the adjusted frequency, and the table and loan are named
// when a lookup fails.
TEST(EdwFrequency, ArrearsAboveOneTenthOfAPaymentTakeTheArrearsRate) {
    Deal deal;
    FrequencyTables(deal);
    Chunk chunk(deal, {FofLoan(), FofLoan(), FofLoan(), FofLoan()});
    DataContainerEDW& t = chunk.Table();
    // The first value sits exactly on the threshold and must not count as arrears. 0.2 is arrears
    // class 1 with rate 0.3, and 3.0 is class 3 with rate 0.9.
    const double arrears[] = {0.1, 0.2, 3.0, 0.0};
    for (int row = 0; row < 4; ++row) {
        t.pPaymentsInArrears_B->SetNumber(row, arrears[row]);
        // Lies between the rates 0.3 and 0.9, so row 1 keeps its own frequency while row 2 is
        // raised to the arrears rate.
        t.cFoFAdjperLoan_B->SetNumber(row, 0.5);
        deal.algo.CalcLoanFF_B(row);
    }
    EXPECT_EQ(t.cLoanFF_B->GetValue(0), 0.5);
    EXPECT_EQ(t.cArrearsFF_B->GetValue(0), 0.0);
    EXPECT_EQ(t.cArrearsFF_B->GetValue(1), 0.3);
    EXPECT_EQ(t.cLoanFF_B->GetValue(1), 0.5);
    EXPECT_EQ(t.cLoanFF_B->GetValue(2), 0.9);
    // A scenario the arrears table lacks.
    deal.assumptions.aScenario = 2;
    try {
        deal.algo.CalcLoanFF_B(1);
        // Reached only if no exception was thrown; without it a missing error would pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript,assumption aDefaultTableArrears,Loan: 1");
    }
    // A value code outside a hit table names the table and the loan.
    deal.assumptions.aScenario = 1;
    // Code 7 is outside the occupancy entries 1 to 3. Occupancy is the first hit CalcLoanHits
    // looks up, so that table is the one named in the message.
    Chunk outside(deal, {FofLoan({{"iOccupancy_type", "7"}})});
    try {
        deal.algo.CalcLoanHits(0);
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aOccupancyTypeHit,Loan: 0");
    }
}

}  // namespace
