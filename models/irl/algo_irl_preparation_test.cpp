/*
 * Checks the preparation of an Irish loan: reference rate, effective rates, regions, income floor,
 * terms and instalment. SetUpLoan gives a complete loan and its assumptions, a test changes the
 * few cells it is about, and Prepare runs the two steps on row 0. The results are then read from
 * the calculated columns. Changes have to come before Prepare, since nothing is recalculated
 * afterwards.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "models/irl/testing/irl_test_support.h"

namespace {

using irltest::Chunk;

// A loan of 100000 over 300 months, originated four years before the run.
void SetUpLoan(Chunk& c) {
    c.set.aDateRun = Date("2024-01-01");
    // Indexed by the property region; the fraction in slot 1 shows that the result is truncated,
    // not rounded.
    c.set.aRegionsToJRegions = {0, 3.7, 2};
    c.set.aLoanIRMarginDef = 0.02;
    c.set.aFirstChargeStablisedMargin = 0.025;
    c.set.aBorrTotalNetIncomeMinLimit = 12000;
    // The two default terms differ on purpose of the checks: 360 serves the remaining term and 240
    // the adjusted term, so a mix-up shows in the figures.
    c.set.aLoanTermOrigDef = 360;
    c.set.aOrigTermDef = 240;
    DataContainerIRL& t = c.table;
    c.Cell(t.loanID, "L1");
    c.Cell(t.loanDateOrig, "2020-01-01");
    c.Cell(t.loanTermOrig, "300");
    c.Cell(t.loanBalOrig, "100000");
    c.Cell(t.loanBalCurr, "90000");
    c.Cell(t.propRegion2, "1");
    c.Cell(t.borrPrimaryGrossIncome, "50000");
    c.Cell(t.borrSecondaryGrossIncome, "0");
    // An empty text makes the cell null, which selects the default margin; a "0" would count as a
    // margin of zero.
    c.Cell(t.loanIRMargin, "");
    c.Cell(t.loanBalOrigAdj, "");
    c.Cell(t.loanBalCurrAdj, "");
    c.Cell(t.loanPriorChargeAmt, "");
}

void Prepare(Chunk& c) {
    // The term step works out the instalment from rates the preparation puts in the row, so it
    // comes second.
    c.algo.CalcLoanPre(0);
    c.algo.CalcLoanTerm(0);
}

TEST(AlgoIRLPreparation, ReferenceRateIsFlooredAndUsedAsItStands) {
    struct Case {
        // A rate above its floor, a negative rate lifted to zero, and a positive rate below a
        // positive floor.
        double euribor, floor, expected;
    } cases[] = {{0.01, 0.0, 0.01}, {-0.003, 0.0, 0.0}, {0.004, 0.005, 0.005}};
    for (const Case& k : cases) {
        Chunk c;
        SetUpLoan(c);
        c.set.aEURIBOR = k.euribor;
        c.set.aEURIBORFLOOR = k.floor;
        Prepare(c);
        EXPECT_EQ(c.table.cEURIBOR->GetValue(0), k.expected) << k.euribor;
        // Without a margin on the loan the default margin applies.
        EXPECT_DOUBLE_EQ(c.table.cEffectiveLoanIR->GetValue(0), k.expected + 0.02);
        EXPECT_DOUBLE_EQ(c.table.cPriorChargeIR->GetValue(0), k.expected + 0.025);
    }
}

TEST(AlgoIRLPreparation, MarginRegionsAndIncomeFloor) {
    Chunk c;
    SetUpLoan(c);
    c.set.aEURIBOR = 0.01;
    c.Cell(c.table.loanIRMargin, "0.015");
    c.Cell(c.table.borrPrimaryGrossIncome, "0");
    Prepare(c);
    EXPECT_DOUBLE_EQ(c.table.cEffectiveLoanIR->GetValue(0), 0.025);
    EXPECT_EQ(c.table.cRegionMVD->GetInt(0), 3);  // 3.7 truncated
    EXPECT_EQ(c.table.cRegionIndex->GetInt(0), 3);
    EXPECT_EQ(c.table.cRegionJumbo->GetInt(0), 3);
    // The floor applies only because the secondary income is zero as well; it is written back into
    // the input column.
    EXPECT_EQ(c.table.borrPrimaryGrossIncome->GetNumber(0), 12000);

    Chunk outside;
    SetUpLoan(outside);
    // The region list has slots 0 to 2, so code 3 lies past its end and must throw instead of
    // picking a region.
    outside.Cell(outside.table.propRegion2, "3");
    EXPECT_THROW(Prepare(outside), std::out_of_range);
}

TEST(AlgoIRLPreparation, RemainingTermCountsMonthsOf3042Days) {
    Chunk c;
    SetUpLoan(c);
    Prepare(c);
    // 1461 days / 30.42 = 48.03 months: 300 - 48.03 rounds to 252.
    EXPECT_EQ(c.table.cRTM->GetValue(0), 252);

    Chunk noTerm;
    SetUpLoan(noTerm);
    // A term below one month counts as missing: 360 - 48.03 rounds to 312.
    noTerm.Cell(noTerm.table.loanTermOrig, "0");
    Prepare(noTerm);
    EXPECT_EQ(noTerm.table.cRTM->GetValue(0), 312);  // the default 360 months
}

TEST(AlgoIRLPreparation, AdjustedTermAddsFiveYearsBehindAPriorCharge) {
    struct Case {
        const char* term;
        const char* prior;
        double expected;
    } cases[] = {{"300", "20000", 360}, {"300", "0", 300}, {"", "20000", 240}, {"", "0", 240}};
    for (const Case& k : cases) {
        Chunk c;
        SetUpLoan(c);
        c.Cell(c.table.loanTermOrig, k.term);
        c.Cell(c.table.loanPriorChargeAmt, k.prior);
        Prepare(c);
        EXPECT_EQ(c.table.cOTMAdj->GetValue(0), k.expected) << k.term << " " << k.prior;
    }
}

TEST(AlgoIRLPreparation, InstalmentIsKeptOrTheAnnuityAtTheWeightedRate) {
    Chunk kept;
    SetUpLoan(kept);
    kept.Cell(kept.table.loanPayFreq, "1");
    kept.Cell(kept.table.loanPayInstallment, "500");
    Prepare(kept);
    EXPECT_EQ(kept.table.cMDI->GetValue(0), 500);

    // 100000 at 3 % and a 20000 prior charge at 3.5 %: weighted 3.0833 %,
    // 120000 over 360 months.
    Chunk c;
    SetUpLoan(c);
    c.set.aEURIBOR = 0.01;
    c.Cell(c.table.loanPriorChargeAmt, "20000");
    Prepare(c);
    // The default margins give 0.01 + 0.02 for the loan and 0.01 + 0.025 for the prior charge,
    // weighted by the original balance of 100000, not the current 90000.
    const double wair = (20000 * 0.035 + 0.03 * 100000) / 120000;
    EXPECT_DOUBLE_EQ(c.table.cWAIR->GetValue(0), wair);
    const double i = wair / 12;
    EXPECT_NEAR(c.table.cMDI->GetValue(0), 120000 * i / (1 - std::pow(1 + i, -360)), 1e-9);
    EXPECT_NEAR(c.table.cMDI->GetValue(0), 511.334, 0.001);
    // The Irish instalment is written P x i / (1 - (1 + i)^-n); for this loan
    // the other order of the same annuity parts from it in the last bit.
    const double rate = c.table.cWAIR->GetValue(0) / 12;
    const double factor = 1 - std::pow(1 + rate, -360.0);
    // The rate is read back from the table so that these exact comparisons start from the same
    // bits as the calculation.
    EXPECT_EQ(c.table.cMDI->GetValue(0), 120000 * rate / factor);
    EXPECT_NE(c.table.cMDI->GetValue(0), rate / factor * 120000);
}

}  // namespace
