/*
 * Checks the valuation chain of the Irish model one step at a time: haircuts, index quarters,
 * indexed value and loan-to-value ratios. Each test writes the columns that the step under test
 * reads, so no earlier step has to run. SetUpIndex provides a small index table whose values
 * reveal the row that was read, and LtvChunk fills a loan and runs CalcLTV. Besides the plain
 * figures, the tests cover codes outside a table, dates outside the index period and missing or
 * negative amounts.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/matrix.h"
#include "models/irl/testing/irl_test_support.h"

namespace {

using irltest::Chunk;

TEST(AlgoIRLProperty, HaircutsOfOriginatorAndValuationType) {
    Chunk c;
    c.set.aPropertyHaircutOLTV = MakeMatrix2D(2, 3);
    c.set.aPropertyHaircutCLTV = MakeMatrix2D(2, 3);
    // A single filled cell in each table: swapped codes or swapped tables would give another
    // figure.
    c.set.aPropertyHaircutOLTV[1][2] = 0.1;
    c.set.aPropertyHaircutCLTV[1][2] = 0.05;
    c.Cell(c.table.loanOriginator, "1");
    c.Cell(c.table.propValuationTypeLatest, "2");
    c.Cell(c.table.propValueLatest, "200000");
    c.algo.CalcPropValueLatestAdj(0);
    EXPECT_DOUBLE_EQ(c.table.cPropValueLatestOLTVAdj->GetValue(0), 180000);
    EXPECT_DOUBLE_EQ(c.table.cPropValueLatestAdj->GetValue(0), 190000);

    // The tables have columns 0 to 2, so type 3 is one past the end.
    c.Cell(c.table.propValuationTypeLatest, "3");
    EXPECT_THROW(c.algo.CalcPropValueLatestAdj(0), std::out_of_range);
}

// Index rows 1 to 12 are the quarters 2020 Q1 to 2022 Q4, value 100 + row.
void SetUpIndex(Chunk& c) {
    // The start lies in the middle of a quarter to show that quarters are counted, not days since
    // the start.
    c.set.aIndexStartDate = Date("2020-02-15");
    c.set.aIndexEndDate = Date("2022-12-31");
    c.set.aDateRun = Date("2024-01-01");
    c.set.aIndexTable = MakeMatrix2D(13, 2);
    for (int q = 0; q < 13; ++q) c.set.aIndexTable[q][1] = 100 + q;
    c.table.cRegionIndex->SetInt(0, 1);
}

TEST(AlgoIRLProperty, IndexQuartersAreClampedToTheIndexDates) {
    struct Case {
        const char* valued;
        // In turn: before the start, the last day of the first quarter, the first day of the
        // second, row 4 x 1 - 1 + 3 + 1 = 7, and after the end.
        double indexOrig;
    } cases[] = {{"2019-05-01", 101}, {"2020-03-31", 101}, {"2020-04-01", 102},
                 {"2021-08-15", 107}, {"2023-05-01", 112}};
    for (const Case& k : cases) {
        Chunk c;
        SetUpIndex(c);
        c.Cell(c.table.propValueDateLatest, k.valued);
        c.algo.CalcPropIndex(0);
        EXPECT_EQ(c.table.cIndexOrig->GetValue(0), k.indexOrig) << k.valued;
        EXPECT_EQ(c.table.cIndexClose->GetValue(0), 112);  // run date after the end
    }
}

TEST(AlgoIRLProperty, RegionOutsideTheIndexTableFailsWithTheRow) {
    // Row 2 of three is used so that the message proves it carries the loan's row and not a
    // constant 0.
    Chunk c(3);
    SetUpIndex(c);
    c.Cell(c.table.propValueDateLatest, "2021-01-01", 2);
    // The table has region columns 0 and 1 only.
    c.table.cRegionIndex->SetInt(2, 2);
    try {
        c.algo.CalcPropIndex(2);
        // Without this the test would pass when nothing is thrown.
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "ASSUMPTION,aIndexTable,Loan: 2");
    }
}

TEST(AlgoIRLProperty, IndexedValueUsesTheHaircutValue) {
    Chunk c;
    c.table.cPropValueLatestAdj->SetNumber(0, 190000);
    c.table.cIndexation->SetNumber(0, 1.1);
    c.table.cIndexationForJH->SetNumber(0, 0.9);
    c.algo.CalcIndexedPropValue(0);
    EXPECT_DOUBLE_EQ(c.table.cIndexedPropValue->GetValue(0), 209000);
    EXPECT_DOUBLE_EQ(c.table.cIndexedPropValueForJH->GetValue(0), 171000);
}

// The loan cells that vary between the cases, as text; an empty text stands for a missing value.
struct LtvLoan {
    const char* balance;
    const char* prior;
    const char* flexible;
    const char* maxDrawable;
};

// Fills the loan, runs CalcLTV once and returns the same chunk, so a case can read a column in one
// expression. The chunk belongs to the caller and must outlive the tables read from it.
Chunk& LtvChunk(Chunk& c, const LtvLoan& loan, bool drawnToMax, double priorDefault) {
    // Pairs of lower bound and band ID: 160000 / 180000 = 0.889 lies above 0.8 and falls in band
    // 3.
    c.Spectrum("lstOLTVClass", {{0, 1}, {0.5, 2}, {0.8, 3}});
    c.set.aMaxOLTV = 1.5;
    c.set.aMaxCLTV = 1.5;
    c.set.aDrawnToMaxDrawAmt = drawnToMax;
    c.set.aLoanPriorChargeAmtDef = priorDefault;
    DataContainerIRL& t = c.table;
    c.Cell(t.loanAssoLoanBalOrig, "0");
    c.Cell(t.loanBalOrigAdj, "150000");
    c.Cell(t.loanBalCurrAdj, loan.balance);
    c.Cell(t.loanPriorChargeAmt, loan.prior);
    c.Cell(t.loanIsFlexible, loan.flexible);
    c.Cell(t.loanMaxDrawableAmt, loan.maxDrawable);
    t.cPropValueLatestOLTVAdj->SetNumber(0, 180000);
    t.cPropValueLatestAdj->SetNumber(0, 190000);
    t.cIndexedPropValue->SetNumber(0, 200000);
    c.algo.CalcLTV(0);
    return c;
}

TEST(AlgoIRLProperty, LoanToValueWithDrawnBalancesAndPriorCharges) {
    {
        Chunk c;
        const DataContainerIRL& t = LtvChunk(c, {"80000", "10000", "Y", "100000"}, true, 0).table;
        EXPECT_DOUBLE_EQ(t.cOLTV->GetValue(0), 160000.0 / 180000);
        EXPECT_EQ(t.cOLTVBand->GetValue(0), 3);
        // The flexible loan counts at its drawable 100000 here, while the sum with the prior
        // charge below keeps the current 80000 + 10000.
        EXPECT_EQ(t.cLoanBalCurrExclPrior->GetValue(0), 100000);
        EXPECT_EQ(t.cLoanBalCurrPlusPrior->GetValue(0), 90000);
        EXPECT_DOUBLE_EQ(t.cCLTV->GetValue(0), 0.45);
        EXPECT_DOUBLE_EQ(t.cCLTVIndexed->GetValue(0), 0.45);
        EXPECT_DOUBLE_EQ(t.cCLTVIndexedMaxDraw->GetValue(0), 0.55);
        EXPECT_DOUBLE_EQ(t.cCLTVRpt->GetValue(0), 90000.0 / 190000);
    }
    {
        Chunk c;
        // A zero balance is stored as 0.0001; the drawable amount is ignored because the loan is
        // not flexible.
        EXPECT_EQ(LtvChunk(c, {"0", "0", "N", "100000"}, true, 0).table.cLoanBalCurrExclPrior->GetValue(0), 0.0001);
    }
    {
        Chunk c;  // not drawn to the maximum: the balance as it is
        EXPECT_EQ(LtvChunk(c, {"80000", "0", "Y", "100000"}, false, 0).table.cLoanBalCurrExclPrior->GetValue(0),
                  80000);
    }
    {
        Chunk c;  // a missing prior charge takes the default 0
        EXPECT_EQ(LtvChunk(c, {"80000", "", "N", "0"}, false, 0).table.cLoanBalCurrPlusPrior->GetValue(0), 80000);
    }
    {
        Chunk c;  // a default of 1 adds the negative prior charge itself
        EXPECT_EQ(LtvChunk(c, {"80000", "-500", "N", "0"}, false, 1).table.cLoanBalCurrPlusPrior->GetValue(0),
                  79500);
    }
    {
        Chunk c;  // another default replaces it
        EXPECT_EQ(LtvChunk(c, {"80000", "-500", "N", "0"}, false, 250).table.cLoanBalCurrPlusPrior->GetValue(0),
                  80250);
    }
    {
        Chunk c;
        // A negative balance gives a sum of zero, and so ratios of zero, not negative ones.
        const DataContainerIRL& t = LtvChunk(c, {"-10", "0", "N", "0"}, false, 0).table;
        EXPECT_EQ(t.cLoanBalCurrPlusPrior->GetValue(0), 0.0);
        EXPECT_EQ(t.cCLTV->GetValue(0), 0.0);
        EXPECT_EQ(t.cCLTVRpt->GetValue(0), 0.0);
    }
    {
        Chunk c;  // no indexed value: the cap
        LtvChunk(c, {"80000", "0", "N", "0"}, false, 0);
        // LtvChunk sets the indexed value itself, so it is cleared afterwards and the step is run
        // a second time. 80000 / 0 is infinite and ends at the cap.
        c.table.cIndexedPropValue->SetNumber(0, 0);
        c.algo.CalcLTV(0);
        EXPECT_EQ(c.table.cCLTV->GetValue(0), 1.5);
        EXPECT_EQ(c.table.cCLTVIndexedMaxDraw->GetValue(0), 1.5);
    }
}

}  // namespace
