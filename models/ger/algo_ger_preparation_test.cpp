// Regions from post codes, market value and balances, the house-price index,
// loan-to-value figures and the debt-to-income class, on the fixture loan of
// ger_test_support.h.

#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/parallel_groups.h"
#include "models/ger/testing/ger_test_support.h"

namespace {

using gertest::Chunk;

class Preparation : public ::testing::Test {
protected:
    Preparation() : c(3) {
        gertest::SetUpFixtureAssumptions(c);
        for (int row = 0; row < 3; ++row) gertest::SetUpFixtureRow(c, row);
    }
    Chunk c;
    DataContainerGER& t = c.table;
};

TEST_F(Preparation, RegionsComeFromThePostCodeMapsAndTheirDefaults) {
    AssumptionsGER& a = c.set;
    // 20095 only in the index map, 80331 in the MVD-region map only.
    a.aMapZipToHPI[20095] = 1;
    a.aMapZipToPPI[80331] = 4;
    c.Cell(t.propPostCodeGer, "20095", 1);
    c.Cell(t.borrPostCodeGer, "80331", 1);
    c.Cell(t.propPostCodeGer, "99999", 2);
    c.Cell(t.borrPostCodeGer, "77777", 2);
    t.cBorrRegionRpt->SetInt(2, 8);
    c.algo.CalcPoolConcentration(3, true);

    const struct {
        DataFieldInteger* column;
        int values[3];
    } expected[] = {
        // the fixture loan: Berlin (index row 2), MVD region 2, state 11
        // row 1: the missing maps' defaults; row 2: every default
        {t.cRegionIndex, {2, 1, 6}},
        {t.cRegionMVD, {2, 3, 3}},
        {t.cPropRegionState, {11, 10, 10}},
        {t.cBorrRegion, {2, 4, 3}},
        {t.cBorrRegionRpt, {2, 6, 8}},  // row 2 keeps its value
        {t.cBorrRegionState, {11, 10, 10}},
    };
    for (const auto& e : expected)
        for (int row = 0; row < 3; ++row) EXPECT_EQ(e.column->GetInt(row), e.values[row]) << e.column->Name() << row;

    // An overridden column keeps the file's value.
    t.cRegionMVD->SetInt(0, 9);
    t.cRegionMVD->SetReadOnly();
    c.algo.CalcPoolConcentration(3, false);
    EXPECT_EQ(t.cRegionMVD->GetInt(0), 9);
    EXPECT_EQ(t.cRegionIndex->GetInt(0), 2);
}

// Enough rows for the region look-ups to run in several blocks on the team.
TEST(PreparationThreads, RegionsOfEveryRowAreTheSameOnAnyNumberOfThreads) {
    constexpr int kRows = 5000;
    Chunk c(kRows);
    gertest::SetUpFixtureAssumptions(c);
    DataContainerGER& t = c.table;
    AssumptionsGER& a = c.set;
    // 10115 in every map (index row 2, MVD region 2, state 11), 20095 in the
    // index map only, 80331 in the MVD-region map only, 99999 and 77777 in
    // none.
    a.aMapZipToHPI[20095] = 1;
    a.aMapZipToPPI[80331] = 4;
    const struct {
        const char* property;
        const char* borrower;
        // regionIndex, regionMVD, propertyState, borrowerRegion,
        // borrowerReport, borrowerState
        int regions[6];
    } cases[] = {
        {"10115", "10115", {2, 2, 11, 2, 2, 11}},
        // The index map only: the other maps' defaults. The borrower's MVD
        // region is known, the index map lacks it: the report region's default.
        {"20095", "80331", {1, 3, 10, 4, 6, 10}},
        // Known to no map: every default; the report region keeps its 8.
        {"99999", "77777", {6, 3, 10, 3, 8, 10}},
        // A post code the index map lacks takes every default, although the
        // MVD-region map knows it; so does a borrower's post code the
        // MVD-region map lacks, although the index map knows it.
        {"80331", "20095", {6, 3, 10, 3, 8, 10}},
    };
    constexpr int kCases = static_cast<int>(std::size(cases));
    for (int row = 0; row < kRows; ++row) {
        c.Cell(t.propPostCodeGer, cases[row % kCases].property, row);
        c.Cell(t.borrPostCodeGer, cases[row % kCases].borrower, row);
    }
    DataFieldInteger* const columns[6] = {t.cRegionIndex, t.cRegionMVD,     t.cPropRegionState,
                                          t.cBorrRegion,  t.cBorrRegionRpt, t.cBorrRegionState};
    for (int threads : {1, 2, 8}) {
        for (DataFieldInteger* column : columns)
            for (int row = 0; row < kRows; ++row) column->SetInt(row, column == t.cBorrRegionRpt ? 8 : -1);
        parallel_groups::SetThreadCount(threads);
        c.algo.CalcPoolConcentration(kRows, false);
        parallel_groups::SetThreadCount(0);
        for (int row = 0; row < kRows; ++row)
            for (int k = 0; k < 6; ++k)
                ASSERT_EQ(columns[k]->GetInt(row), cases[row % kCases].regions[k])
                    << columns[k]->Name() << " row " << row << " threads " << threads;
    }

    // An overridden column keeps the file's values on every row.
    for (int row = 0; row < kRows; ++row) t.cRegionMVD->SetInt(row, 9);
    t.cRegionMVD->SetReadOnly();
    parallel_groups::SetThreadCount(8);
    c.algo.CalcPoolConcentration(kRows, false);
    parallel_groups::SetThreadCount(0);
    for (int row = 0; row < kRows; ++row) ASSERT_EQ(t.cRegionMVD->GetInt(row), 9) << row;
}

TEST_F(Preparation, TheMarketValueIsTheLendersValueOverTheDivisorWhenTheTapeHasNone) {
    const struct {
        const char* valueOrig;
        const char* lenderValue;
        double marketValue;
    } cases[] = {
        {"", "240000", 300000},  // 240000 / 0.8
        {"", "80000", 100000},
        {"123456", "240000", 123456},
        {"", "0", 0.01},
        {"-5", "240000", 0.01},
    };
    for (const auto& k : cases) {
        c.Cell(t.propValueOrig, k.valueOrig);
        c.Cell(t.propValueOrigLender, k.lenderValue);
        c.algo.CalcLoanPreCountry(0);
        EXPECT_DOUBLE_EQ(t.cPropMarketVal->GetValue(0), k.marketValue) << k.valueOrig << " " << k.lenderValue;
    }
    EXPECT_EQ(t.cPropertyIndex->GetValue(0), 2.0);                  // aPropTypetoMap[1]: a house
    EXPECT_EQ(t.cLoanBalCurrInclPrior->GetValue(0), 200000.0);      // 150000 + 30000 + 20000

    c.Cell(t.propPropertyType, "5");
    try {
        c.algo.CalcLoanPreCountry(0);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aPropTypetoMap,Loan: 0");
    }
}

TEST_F(Preparation, TheIndexYearIsTheValuationYearWithinTheIndexDates) {
    AssumptionsGER& a = c.set;
    a.aIndexTableHouse[1][2] = 0.97;
    a.aIndexTableHouse[2][2] = 1.05;
    a.aIndexTableHouse[5][2] = 1.2;
    const struct {
        const char* valued;
        double propertyClass;
        double indexation;
    } cases[] = {
        {"2018-06-30", 2, 1.14},  // 2018 - 2015 + 1 = column 4
        {"2018-06-30", 1, 1.02},  // a flat: the flat table
        {"2010-03-01", 2, 0.97},  // before the start: column 1
        {"2022-03-01", 2, 1.2},   // after the end: the last column, 5
        {"", 2, 1.05},            // no date: aMinValuationDate 2016-06-30, column 2
    };
    for (const auto& k : cases) {
        c.Cell(t.propValueDateLatest, k.valued);
        t.cRegionIndex->SetInt(0, 2);
        t.cPropertyIndex->SetNumber(0, k.propertyClass);
        c.algo.CalcPropIndex(0);
        EXPECT_EQ(t.cIndexation->GetValue(0), k.indexation) << k.valued << " " << k.propertyClass;
    }
    t.cRegionIndex->SetInt(0, 6);  // the default region has no column in this table
    try {
        c.algo.CalcPropIndex(0);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aIndexTablePropType,Loan: 0");
    }
}

TEST_F(Preparation, LoanToValueFiguresAreCappedAtTwoButTheTapesCurrentOne) {
    gertest::RunToFoF(c);
    // 250000 / 300000, 50000 / 300000, 200000 / 300000 and that over 1.14.
    EXPECT_NEAR(t.cOLTV->GetValue(0), 0.83333333333333, 1e-14);
    EXPECT_NEAR(t.cOLTVPriorCharges->GetValue(0), 0.16666666666667, 1e-14);
    EXPECT_NEAR(t.cCLTV->GetValue(0), 0.66666666666667, 1e-14);
    EXPECT_NEAR(t.cCLTVIndexed->GetValue(0), 0.58479532163743, 1e-14);
    EXPECT_EQ(t.cOLTVBand->GetValue(0), 3.0);

    const struct {
        const char* balanceOrig;
        const char* tapeCLTV;
        double marketValue;
        double oltv, priorShare, cltv, cltvIndexed;
    } cases[] = {
        // 750000 / 300000 = 2.5 is capped; the tape's 2.5 is not, its indexed
        // figure 2.5 / 1.14 is.
        {"700000", "2.5", 300000, 2.0, 50000.0 / 300000, 2.5, 2.0},
        // A tape figure of 0 is no figure: the computed one is capped.
        {"200000", "0", 90000, 2.0, 50000.0 / 90000, 2.0, 2.0 / 1.14},
        {"200000", "", 300000, 250000.0 / 300000, 50000.0 / 300000, 200000.0 / 300000, 200000.0 / 300000 / 1.14},
    };
    for (const auto& k : cases) {
        c.Cell(t.loanBalOrig, k.balanceOrig);
        c.Cell(t.loanCLTV, k.tapeCLTV);
        t.cPropMarketVal->SetNumber(0, k.marketValue);
        c.algo.CalcLTV(0);
        EXPECT_DOUBLE_EQ(t.cOLTV->GetValue(0), k.oltv) << k.balanceOrig;
        EXPECT_DOUBLE_EQ(t.cOLTVPriorCharges->GetValue(0), k.priorShare) << k.balanceOrig;
        EXPECT_DOUBLE_EQ(t.cCLTV->GetValue(0), k.cltv) << k.tapeCLTV;
        EXPECT_DOUBLE_EQ(t.cCLTVIndexed->GetValue(0), k.cltvIndexed) << k.tapeCLTV;
    }

    // 0 / 0 is no number: the capped figures take the cap.
    for (DataFieldBase* column : {t.loanBalOrig, t.loanInternalPriorCharge, t.loanPriorChargeAmt}) c.Cell(column, "0");
    c.Cell(t.loanCLTV, "");
    t.cLoanBalCurrInclPrior->SetNumber(0, 0);
    t.cPropMarketVal->SetNumber(0, 0);
    c.algo.CalcLTV(0);
    EXPECT_EQ(t.cOLTV->GetValue(0), 2.0);
    EXPECT_EQ(t.cCLTV->GetValue(0), 2.0);
    EXPECT_TRUE(std::isnan(t.cOLTVPriorCharges->GetValue(0)));
}

TEST_F(Preparation, TheDebtToIncomeClassTakesTheBaseDefaultRatioWithoutATapeRatio) {
    const struct {
        const char* tape;
        double dti;
        double dtiClass;
    } cases[] = {{"0.25", 0.25, 2}, {"0.1", 0.1, 1}, {"0", 0.35, 2}, {"", 0.35, 2}};
    c.set.aDefaultDTI = 0.35;
    c.set.aDTIDefault = 0.15;  // the valuation divisor plays no part
    for (const auto& k : cases) {
        c.Cell(t.borrDTI, k.tape);
        c.algo.CalcDTIBorr(0);
        c.algo.CalcDTIClass(0);
        EXPECT_EQ(t.cDTIBorr->GetValue(0), k.dti) << k.tape;
        EXPECT_EQ(t.cDTIClass->GetValue(0), k.dtiClass) << k.tape;
    }
}

}  // namespace
