/*
 * Runs the foreclosure-frequency steps on small loan tables and checks the hits, their product and
 * the resulting frequency, along with the errors that end a run. SetUpHits fills the settings and
 * loan 0 so that the product is 1.1 (underwriter) x 1.1 (guarantor) = 1.21 and the frequency 0.1 x
 * 1.21 = 0.121. The tests then change a few cells or settings, and several state their result as a
 * factor on 1.21. Such changes have to follow SetUpHits, which would otherwise overwrite them.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/matrix.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_fof_steps.h"
#include "engine/table_read_detail.h"
#include "models/por/testing/por_test_support.h"

namespace {

using portest::Chunk;

// Scenario 1; every base hit table 1.0 but the underwriter's 1.1; base
// frequency 0.1 (OLTV band 1, DTI class 1); guarantor 1.1, foreign borrower
// 1.3, residual value option 1.2, substitution 1.05, payment holiday 1.2,
// other hits 1.25 and 1.5.
void SetUpHits(Chunk& c) {
    AssumptionsPOR& a = c.set;
    a.aScenario = 1;
    a.aDateRun = Date("2020-01-01");
    // The first index is the OLTV band and slot 1 is the last, so a band of 1 with DTI class 1
    // reads 0.1 and a band of 2 has no row.
    a.aDefaultTable = {{0, 0}, {0, 0.1}};
    a.aDefaultScen = {0, 1.0};
    a.aDefaultTableArrears = {{0, 0}, {0, 0}, {0, 0.05}, {0, 0.5}};
    for (Matrix2D* table : {&a.aUnderwriterHit, &a.aEmploymentTypeHit, &a.aFXHit, &a.aLoanPurposeHit,
                            &a.aMortgageRepaymentType, &a.aPayFreqHit, &a.aIRHit, &a.aPropertyPurposeHit,
                            &a.aSeasoningHit, &a.aArrearHit})
        *table = Matrix2D(3, std::vector<double>{1.0, 1.0});
    a.aUnderwriterHit[1][1] = 1.1;
    a.aArrearHit[2][1] = 9.0;  // never read: the arrears hit is 1.0
    a.aCertificationTypeHit = Matrix3D(3, Matrix2D(3, std::vector<double>{1.0, 1.0}));
    for (std::vector<double>* vector : {&a.aPaymethodHit, &a.aPropValuerHit, &a.aAggressiveLendingHit, &a.aFTBHit})
        *vector = {1.0, 1.0};
    a.aPayHolidayHit = {1.0, 1.2};
    a.aOther1Hit = {1.0, 1.25};
    a.aOther2Hit = {1.0, 1.5};
    a.aSustitutionHit = {1.0, 1.0};
    a.aGuarantorHit = 1.1;
    a.aForeignBorrowerHit = 1.3;
    a.aResidualValueOptionHit = 1.2;
    // Each pair is a lower bound and its class: 2 months in arrears fall in class 2 and 4 months
    // in class 3.
    c.Spectrum("lstSeasoning", {{0, 1}});
    c.Spectrum("lstCurrentArrearsClass", {{0, 1}, {1, 2}, {3, 3}});

    DataContainerPOR& t = c.table;
    // Originator 1 picks the underwriter's 1.1, and one guarantor brings in the other 1.1. Only
    // row 0 is filled here, so a test on another row has to enter that row's cells itself.
    c.Cell(t.loanOriginator, "1");
    c.Cell(t.loanBalCurr, "140000");
    c.Cell(t.guarNumber, "1");
    t.cOLTVBand->SetNumber(0, 1);
    t.cDTIClass->SetNumber(0, 1);
    t.cTotalBalCurrLoan->SetNumber(0, 140000);
}

// The foreclosure-frequency steps of a loan, in the run's order.
void RunFoF(Chunk& c, int row = 0) { RunLoanFoFSteps(c.algo, row); }

// AlgoPOR's table has its own column of this name, which hides the inherited one. Reading through
// a reference to the base class reaches the column that the default hit product multiplies.
const DataFieldDecimal& BaseForeignHit(const Chunk& c) {
    const DataContainer& base = c.table;
    return *base.cForeignBorrowerHit;
}

// An OLTV band read past the default table names the loan's tape cells
// its ratio is taken from: the borrower's original balances (adjusted
// balance 150000 and associated loans 10000, one loan) over the original
// value 200000 give 0.8; a band of 2 is past the table's last slot, 1.
TEST(AlgoPORFoF, AnOLTVBandPastTheDefaultTableNamesTheTapeCellsOfItsRatio) {
    Chunk c;
    SetUpHits(c);
    c.Cell(c.table.loanBalOrigAdj, "150000");
    c.Cell(c.table.loanAssoLoanBalOrig, "10000");
    c.Cell(c.table.propValueOrig, "200000");
    // Replaces the band of 1 from SetUpHits. The band is entered by hand, so the 0.8 that the tape
    // cells give is not what selects it; those cells only have to turn up in the message.
    c.table.cOLTVBand->SetNumber(0, 2);
    try {
        RunFoF(c);
        ADD_FAILURE() << "the band past the table is read";
    } catch (const TableReadFailure& failure) {
        EXPECT_EQ(table_read_detail::Text(failure, c.table, c.set),
                  ": IDX1 2 of aDefaultTable is past its last slot, 1; the loan's IDX1 is its OLTV band "
                  "(lstOLTVClass): loanBalOrigAdj 150000, loanAssoLoanBalOrig 10000, propValueOrig 200000");
    }
}

TEST(AlgoPORFoF, AForeignBorrowersHitReachesTheFrequencyThroughBothColumns) {
    const struct {
        const char* foreign;
        double hit, total, fof;
    } cases[] = {
        // 1.1 (underwriter) x 1.3 (foreign) x 1.1 (guarantor); without the
        // base column's copy the product would lack the 1.3: 1.21 and 0.121.
        {"1", 1.3, 1.573, 0.1573},
        {"0", 1.0, 1.21, 0.121},
        {"", 1.0, 1.21, 0.121},
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpHits(c);
        c.Cell(c.table.flagForeignBorr, k.foreign);
        // Two scenarios: the reset before the second leaves the base column
        // alone, the step sets it again.
        for (int pass = 0; pass < 2; ++pass) {
            RunFoF(c);
            const std::string label = std::string("flag '") + k.foreign + "' pass " + std::to_string(pass);
            // The hit is stored as given and compared exactly, while the products below are
            // rounded and need a tolerance. With the flag at 1 the amount is 0.1573 x 140000 =
            // 22022.
            EXPECT_EQ(c.table.cForeignBorrowerHit->GetValue(0), k.hit) << label;
            EXPECT_EQ(BaseForeignHit(c).GetValue(0), k.hit) << label;
            EXPECT_NEAR(c.table.cFoFHitTotal->GetValue(0), k.total, 1e-15) << label;
            EXPECT_NEAR(c.table.cFoFAdjperLoan->GetValue(0), k.fof, 1e-15) << label;
            EXPECT_NEAR(c.table.cFoFAmtperLoan->GetValue(0), k.fof * 140000, 1e-9) << label;
            c.table.ResetCalculatedFields();
            // These three are inputs the test enters by hand, so they go in again after the reset,
            // before the second pass reads them.
            c.table.cOLTVBand->SetNumber(0, 1);
            c.table.cDTIClass->SetNumber(0, 1);
            c.table.cTotalBalCurrLoan->SetNumber(0, 140000);
        }
    }
}

TEST(AlgoPORFoF, AnOverriddenForeignBorrowerHitIsTheOneTheFrequencyUses) {
    Chunk c;
    SetUpHits(c);
    c.Cell(c.table.flagForeignBorr, "1");
    c.table.cForeignBorrowerHit->SetNumber(0, 1.6);
    c.table.AddOverriddenCalculatedField("cForeignBorrowerHit");
    // The lock comes after the value is entered, since from then on the column refuses the step's
    // write.
    c.table.LockOverriddenFields();
    RunFoF(c);
    EXPECT_EQ(c.table.cForeignBorrowerHit->GetValue(0), 1.6);
    EXPECT_EQ(BaseForeignHit(c).GetValue(0), 1.6);
    EXPECT_NEAR(c.table.cFoFHitTotal->GetValue(0), 1.1 * 1.6 * 1.1, 1e-15);
}

TEST(AlgoPORFoF, AGuarantorHitOfZeroEndsTheRunAfterTheCountryHits) {
    Chunk c(3);
    for (int row = 0; row < 3; ++row) c.table.cOLTVBand->SetNumber(row, 1);
    SetUpHits(c);
    c.set.aGuarantorHit = 0.0;
    // Row 2 of three, so that the loan number in the message has to come from the row being run.
    c.Cell(c.table.guarNumber, "2", 2);
    c.Cell(c.table.loanOriginator, "1", 2);
    c.table.cDTIClass->SetNumber(2, 1);
    try {
        RunFoF(c, 2);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The message lists all three settings as left out although they were assigned above:
        // giving the members a value does not count as configuring them.
        EXPECT_STREQ(e.what(),
                     "CALC,cFoFHitTotal<=0,Loan: 2: the hit product is 0, the model's own hits of 0 or less or no "
                     "number: cGuarantorHit 0 (the configuration leaves out aForeignBorrowerHit, aGuarantorHit, "
                     "aResidualValueOptionHit, whose absence makes a hit 0)");
    }
    // Without a guarantor the hit stays 1.0.
    c.Cell(c.table.guarNumber, "0", 1);
    // The setting is still 0.0 here. With no guarantor the step does not write the hit, so loan 1
    // gets through the same run that stopped loan 2.
    c.Cell(c.table.loanOriginator, "1", 1);
    c.table.cDTIClass->SetNumber(1, 1);
    RunFoF(c, 1);
    EXPECT_EQ(c.table.cGuarantorHit->GetValue(1), 1.0);
}

// The flag sets the hit before the default product is taken, and the country step multiplies it in
// again: 1.2 x 1.2 = 1.44. A length alone sets it only in the country step, after that product, so
// 1.2 counts once. With both, the length rewrites the same 1.2 and the factor stays 1.44.
TEST(AlgoPORFoF, APaymentHolidayByTheFlagCountsSquaredByItsLengthOnce) {
    const struct {
        const char* flag;
        const char* length;
        double hit, factor;
    } cases[] = {{"N", "0", 1.0, 1.0}, {"Y", "0", 1.2, 1.44}, {"N", "3", 1.2, 1.2}, {"Y", "3", 1.2, 1.44}};
    for (const auto& k : cases) {
        Chunk c;
        SetUpHits(c);
        c.Cell(c.table.loanPayHoliday, k.flag);
        c.Cell(c.table.loanLengthOfPaymentHoliday, k.length);
        RunFoF(c);
        const std::string label = std::string(k.flag) + " " + k.length;
        EXPECT_EQ(c.table.cPayHolidayHit->GetValue(0), k.hit) << label;
        EXPECT_NEAR(c.table.cFoFHitTotal->GetValue(0), 1.21 * k.factor, 1e-14) << label;
    }
}

TEST(AlgoPORFoF, ResidualValueOtherAndSubstitutionHitsJoinTheTotal) {
    const struct {
        const char* residual;
        const char* other1;
        const char* other2;
        double substitution, factor;
    } cases[] = {
        {"0", "N", "N", 1.0, 1.0},       {"-500", "N", "N", 1.0, 1.2},  {"0", "Y", "N", 1.0, 1.25},
        {"0", "N", "Y", 1.0, 1.5},       {"0", "N", "N", 1.05, 1.05},   {"100", "Y", "Y", 1.05, 1.2 * 1.25 * 1.5 * 1.05},
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpHits(c);
        // The substitution hit is chosen by scenario alone and needs no flag on the loan.
        c.set.aSustitutionHit = {1.0, k.substitution};
        c.Cell(c.table.loanResidualOptionAmount, k.residual);
        c.Cell(c.table.loanOther1, k.other1);
        c.Cell(c.table.loanOther2, k.other2);
        RunFoF(c);
        const std::string label = std::string(k.residual) + k.other1 + k.other2 + std::to_string(k.substitution);
        EXPECT_NEAR(c.table.cFoFHitTotal->GetValue(0), 1.21 * k.factor, 1e-14) << label;
        EXPECT_EQ(c.table.cSustitutionHit->GetValue(0), k.substitution) << label;
    }
    // A scenario the substitution vector lacks ends the run with the loan.
    Chunk c;
    SetUpHits(c);
    // Only slot 0 is left, while scenario 1 reads slot 1.
    c.set.aSustitutionHit = {1.0};
    try {
        RunFoF(c);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aSustitutionHit,Loan: 0");
    }
}

// A balance of 0 gives a frequency of 0 but leaves the pre-2010 figure at 0.121, as only the final
// one looks at the balance. Were the 9.0 in aArrearHit to enter the product, 0.1 x 1.21 x 9 =
// 1.089 would be capped at 1.0 and the pre-2010 check would fail.
TEST(AlgoPORFoF, ArrearsOnlyRaiseTheFrequencyAndTheArrearsHitIsOne) {
    const struct {
        const char* months;
        const char* balance;
        double fof;
    } cases[] = {
        // 0.1 x 1.21 = 0.121 against the arrears table's 0.05 (class 2) and 0.5 (class 3)
        {"0", "140000", 0.121}, {"2", "140000", 0.121}, {"4", "140000", 0.5}, {"4", "0", 0.0},
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpHits(c);
        c.Cell(c.table.loanArrsMonths, k.months);
        c.Cell(c.table.loanBalCurr, k.balance);
        RunFoF(c);
        const std::string label = std::string(k.months) + " " + k.balance;
        EXPECT_EQ(c.table.cArrearHit->GetValue(0), 1.0) << label;
        EXPECT_NEAR(c.table.cFoFAdjperLoanPreYr2010->GetValue(0), 0.121, 1e-15) << label;
        EXPECT_NEAR(c.table.cFoFAdjperLoan->GetValue(0), k.fof, 1e-15) << label;
    }
}

TEST(AlgoPORFoF, GoodPerformanceAdjustmentOnlyForUnflexibleLoansWithoutArrearsPastTheirReset) {
    const struct {
        bool use;
        const char* worstArrears;
        const char* flexible;
        const char* reset;
        double adjustment;
    } cases[] = {
        {true, "0", "N", "2019-12-31", 0.8},  {false, "0", "N", "2019-12-31", 1.0}, {true, "", "N", "2019-12-31", 1.0},
        {true, "10", "N", "2019-12-31", 1.0}, {true, "-1", "N", "2019-12-31", 0.8}, {true, "0", "Y", "2019-12-31", 1.0},
        {true, "0", "N", "2020-01-01", 1.0},
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpHits(c);
        c.set.aGoodPerformanceAdjUse = k.use;
        c.set.aGoodPerformanceAdj = {1.0, 0.9, 0.8};
        c.Spectrum("lstSeasoningGoodPerf", {{0, 1}, {24, 2}});
        // A seasoning of 48 lies above the bound of 24 and gives class 2, hence 0.8 from slot 2.
        // The step is called directly below, so the seasoning is entered by hand.
        c.table.cRptSeasoning->SetNumber(0, 48);
        c.Cell(c.table.loanWorstArrearsLast5yAmt, k.worstArrears);
        c.Cell(c.table.loanIsFlexible, k.flexible);
        c.Cell(c.table.loanInterestResetDate, k.reset);
        c.algo.CalcGoodPerformanceAdj(0);
        EXPECT_EQ(c.table.cGoodPerformanceAdj->GetValue(0), k.adjustment)
            << k.use << " '" << k.worstArrears << "' " << k.flexible << " " << k.reset;
    }
}

TEST(AlgoPORFoF, ATapeColumnTheConfigurationLacksEndsTheRunNamingIt) {
    AssumptionsPOR set;
    DataContainerPOR table(&set, 2);
    loantabletest::Define(table, portest::kDecimal, "guarNumber");
    // Creates the calculated columns, so the step finds cForeignBorrowerHit and fails on the tape
    // column flagForeignBorr, which was not defined.
    table.CreateCalculatedFields(0);
    AlgoPOR algo(&set);
    algo.SetDataContainer(&table);
    try {
        algo.CalcForeignBorrowerHit(1);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,flagForeignBorr,Loan: 1");
    }
}

}  // namespace
