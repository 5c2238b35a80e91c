/*
 * Checks how a French loan's adjusted frequency is built: a base frequency read by OLTV class, DTI
 * class and scenario, times the product of the hits, or the arrears frequency where that is
 * larger. Each test fills a Chunk with a fixture loan, changes tape cells or assumptions, runs
 * preparation and then the frequency steps, and reads the result columns. The hit total of loan 1
 * is the yardstick: other cases are expressed as that total with one factor swapped.
 */
#include <cmath>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "models/fra/testing/fra_test_support.h"

namespace {

using fratest::Chunk;

// Loan 1's hits, in the order of the product: servicing quality 1.05,
// employee 0.95, non-capped floater 1.1, interest only 1.1, monthly payments
// 1.0, specific increase 1 + 0.02, first lien 0.98, first home 0.9, every
// other 1.0:
//   1.05 x 0.95 x 1.1 x 1.1 x 1.02 x 0.98 x 0.9 = 1.085842989.
// Loan 2 is guaranteed: servicing quality 1.05 x cautions 1.2 = 1.26, mutual
// guarantee 0.9 instead of the first lien's 0.98:
//   1.26 x 0.95 x 1.1 x 1.1 x 1.02 x 0.9 x 0.9 = 1.196643294.
constexpr double kHitsLoan1 = 1.085842989;
constexpr double kHitsLoan2 = 1.196643294;

// Preparation comes first because it derives the loan's columns from the tape. Cells and
// assumptions that a test changes must therefore be set before this call.
void RunLoan(Chunk& c, int row = 0) {
    c.Prepare(row);
    c.Frequency(row);
}

TEST(AlgoFRAFrequency, TheTwoLoansOfTheFixture) {
    Chunk c(2);
    c.LoanOne(0);
    c.LoanTwo(1);
    // The default hit steps fill their columns; none enters the product.
    c.table.cUnderwriterHit->SetNumber(0, 1.3);
    // Unlike the 1.3 above, this 1.7 must not survive: the frequency steps write the monthly hit
    // 1.0 over it, while cUnderwriterHit keeps its value and still stays out of the total.
    c.table.cPayFreqHit->SetNumber(0, 1.7);
    RunLoan(c, 0);
    RunLoan(c, 1);
    const DataContainerFRA& t = c.table;
    // The tolerance leaves only a few units in the last place of a double near 1, enough for a
    // different order of multiplication but not for a changed factor.
    EXPECT_NEAR(t.cFoFHitTotal->GetValue(0), kHitsLoan1, 1e-15);
    EXPECT_NEAR(t.cFoFHitTotal->GetValue(1), kHitsLoan2, 1e-15);
    EXPECT_EQ(t.cPayFreqHit->GetValue(0), 1.0);
    EXPECT_EQ(t.cUnderwriterHit->GetValue(0), 1.3);
    EXPECT_EQ(t.cLoanDebtToIncome->GetValue(0), 0.35);
    // DTI 0.35 is class 2, OLTV 0.8 class 3: 0.04 x 2.5.
    EXPECT_DOUBLE_EQ(t.cBaseFoF->GetValue(0), 0.1);
    // The qualified name reaches the base class column that the French one hides. It stays 0,
    // which shows that the result went to the French column alone.
    EXPECT_EQ(t.DataContainer::cBaseFoF->GetValue(0), 0.0);
    EXPECT_EQ(t.cLoanArrearsStatus->GetValue(0), 0.0);
    EXPECT_EQ(t.cLoanArrearsSpecificFoF->GetValue(0), 0.0);
    EXPECT_NEAR(t.cLoanAdjustedFoF->GetValue(0), 0.1085842989, 1e-16);
    // Loan 2 is 500 in arrears: status 1, 0.2 above 0.1196643294.
    EXPECT_EQ(t.cLoanArrearsStatus->GetValue(1), 1.0);
    EXPECT_EQ(t.cLoanArrearsSpecificFoF->GetValue(1), 0.2);
    EXPECT_EQ(t.cLoanAdjustedFoF->GetValue(1), 0.2);
    // A hit that does not apply is written as the neutral 1.0, not left at 0, which would wipe out
    // the product. Loan 2 shows it: its guarantee gives 0.9 and its first lien hit becomes 1.0.
    const struct {
        DataFieldDecimal* column;
        double loan1, loan2;
    } hits[] = {
        {t.cBorrUnderwritingAndServicingQualityHit, 1.05, 1.05 * 1.2},
        {t.cBorrEmployeeHit, 0.95, 0.95},
        {t.cLoanNonCappedFloatersHit, 1.1, 1.1},
        {t.cLoanInterestOnlyHit, 1.1, 1.1},
        {t.cSpecificFFIncreaseHit, 1.02, 1.02},
        {t.cLoanFirstLienMortgageHit, 0.98, 1.0},
        {t.cLoanMutualInsuranceGuaranteeHit, 1.0, 0.9},
        {t.cPropFirstHomeHit, 0.9, 0.9},
        {t.cBorrNonResidentsHit, 1.0, 1.0},
        {t.cLoanFreeInterestRatesLoansHit, 1.0, 1.0},
    };
    for (const auto& h : hits) {
        EXPECT_DOUBLE_EQ(h.column->GetValue(0), h.loan1) << h.column->Name();
        EXPECT_DOUBLE_EQ(h.column->GetValue(1), h.loan2) << h.column->Name();
    }
}

TEST(AlgoFRAFrequency, EachHitFollowsItsTapeCode) {
    Chunk probe;
    // Serves only to look up column names for the messages. The cases hold pointers to members,
    // not columns, because each one runs on a Chunk of its own.
    DataContainerFRA& t = probe.table;
    const struct {
        DataFieldBase* DataContainerFRA::*input;
        const char* text;
        DataFieldDecimal* DataContainerFRA::*hit;
        double value;
        // The new hit divided by the one it replaces. Profile "2" drops the employee's 0.95 and
        // brings in 1.15, hence 1.15 / 0.95; a hit that was 1.0 before needs no divisor, as with
        // the non-resident's 1.3.
        double totalFactor;  // the hit total over loan 1's
    } cases[] = {
        {&DataContainerFRA::borrProfile, "2", &DataContainerFRA::cBorrSelfEmployedHit, 1.15, 1.15 / 0.95},
        {&DataContainerFRA::borrProfile, "3", &DataContainerFRA::cBorrCivilServantHit, 0.85, 0.85 / 0.95},
        {&DataContainerFRA::borrProfile, "5", &DataContainerFRA::cBorrUnemployedHit, 1.5, 1.5 / 0.95},
        {&DataContainerFRA::borrProfile, "4", &DataContainerFRA::cBorrEmployeeHit, 1.0, 1 / 0.95},
        {&DataContainerFRA::borrResident, "2", &DataContainerFRA::cBorrNonResidentsHit, 1.3, 1.3},
        {&DataContainerFRA::borrResident, "0", &DataContainerFRA::cBorrNonResidentsHit, 1.3, 1.3},
        {&DataContainerFRA::loanIsCapped, "1", &DataContainerFRA::cLoanNonCappedFloatersHit, 1.0, 1 / 1.1},
        {&DataContainerFRA::loanProductType, "1", &DataContainerFRA::cLoanNonCappedFloatersHit, 1.0, 1 / 1.1},
        {&DataContainerFRA::loanNonAmortising, "0", &DataContainerFRA::cLoanInterestOnlyHit, 1.0, 1 / 1.1},
        {&DataContainerFRA::loanPayFreq, "2", &DataContainerFRA::cPayFreqHit, 1.02, 1.02},
        {&DataContainerFRA::loanPayFreq, "3", &DataContainerFRA::cPayFreqHit, 1.04, 1.04},
        {&DataContainerFRA::loanPayFreq, "4", &DataContainerFRA::cPayFreqHit, 1.06, 1.06},
        {&DataContainerFRA::loanPayFreq, "12", &DataContainerFRA::cPayFreqHit, 1.0, 1.0},
        {&DataContainerFRA::loanSecurityType, "2", &DataContainerFRA::cLoanSecondLienMortgageHit, 1.4, 1.4 / 0.98},
        {&DataContainerFRA::loanSecurityType, "0", &DataContainerFRA::cLoanFirstLienMortgageHit, 1.0, 1 / 0.98},
        {&DataContainerFRA::propPurposeType, "2", &DataContainerFRA::cPropSecondHomeHit, 1.2, 1.2 / 0.9},
        {&DataContainerFRA::loanPurposeType, "2", &DataContainerFRA::cPropInvestmentPropertiesHit, 1.25, 1.25},
        {&DataContainerFRA::specificFFIncrease, "-0.5", &DataContainerFRA::cSpecificFFIncreaseHit, 0.5, 0.5 / 1.02},
    };
    for (const auto& k : cases) {
        Chunk c;
        c.LoanOne();
        c.Cell(c.table.*k.input, k.text);
        RunLoan(c);
        const std::string what = (t.*k.input)->Name() + " " + k.text;
        EXPECT_DOUBLE_EQ((c.table.*k.hit)->GetValue(0), k.value) << what;
        EXPECT_NEAR(c.table.cFoFHitTotal->GetValue(0), kHitsLoan1 * k.totalFactor, 1e-14) << what;
    }
}

TEST(AlgoFRAFrequency, ANegativeProductIsNotRefused) {
    Chunk c;
    c.LoanOne();
    c.Cell(c.table.specificFFIncrease, "-1.5");
    EXPECT_NO_THROW(RunLoan(c));
    // The increase enters as 1 + (-1.5) = -0.5 in place of loan 1's 1.02, so the whole total
    // changes sign.
    EXPECT_NEAR(c.table.cFoFHitTotal->GetValue(0), -0.5 * kHitsLoan1 / 1.02, 1e-15);
    // The larger of the negative frequency and the arrears frequency 0.
    EXPECT_EQ(c.table.cLoanAdjustedFoF->GetValue(0), 0.0);
}

TEST(AlgoFRAFrequency, ArrearsStatusAndItsFrequency) {
    const struct {
        const char *balance, *months;
        // The status follows the months, fractions included, but stops at 4 (7 months give 4) and
        // does not fall below 0. A positive balance with no months counts as 1. The frequency goes
        // by the whole part: 2.5 reads the same 0.35 as 2.
        double status, frequency;
    } cases[] = {
        {"0", "0", 0, 0.0},   {"500", "0", 1, 0.2},   {"0", "2", 2, 0.35},  {"500", "2.5", 2.5, 0.35},
        {"0", "7", 4, 0.8},   {"500", "4", 4, 0.8},   {"-5", "0", 0, 0.0},  {"0", "-3", 0, 0.0},
        {"0", "0.5", 0.5, 0}, // status below 1 reads arrears class 0 of the table
    };
    for (const auto& k : cases) {
        Chunk c;
        c.LoanOne();
        c.Cell(c.table.loanArrsBalance, k.balance);
        c.Cell(c.table.loanArrsMonths, k.months);
        RunLoan(c);
        const std::string what = std::string(k.balance) + " / " + k.months;
        EXPECT_EQ(c.table.cLoanArrearsStatus->GetValue(0), k.status) << what;
        EXPECT_EQ(c.table.cLoanArrearsSpecificFoF->GetValue(0), k.frequency) << what;
        // Loan 1's own frequency is about 0.1086, so the arrears frequency wins from 0.2 upwards
        // and loses at 0.
        EXPECT_DOUBLE_EQ(c.table.cLoanAdjustedFoF->GetValue(0), std::max(0.1 * kHitsLoan1, k.frequency)) << what;
    }
}

TEST(AlgoFRAFrequency, TheBaseFrequencyByRoundedOLTVClassAndDTIClass) {
    const struct {
        const char *oltv, *dti;
        int scenario;
        double baseFoF;  // aDefaultTable[class][class] x aRatingScenarioMultiple
    } cases[] = {
        // 0.799999999996 rounds to 0.8 at 8 decimals: class 3.
        {"0.799999999996", "0.35", 1, 0.04 * 2.5},
        {"0.79999999", "0.35", 1, 0.03 * 2.5},
        {"0.95", "0.35", 1, 0.05 * 2.5},
        {"0.8", "0.55", 1, 0.045 * 2.5},
        {"0.8", "0.1", 1, 0.035 * 2.5},
        {"0.8", "0.35", 2, 0.04 * 2.0},
    };
    // The second case has exactly 8 decimals, so rounding leaves it below 0.8 and it reads 0.03
    // instead of 0.04.
    for (const auto& k : cases) {
        Chunk c;
        c.LoanOne();
        c.set.aScenario = k.scenario;
        c.Cell(c.table.loanOLTV, k.oltv);
        c.Cell(c.table.borrDTI, k.dti);
        RunLoan(c);
        EXPECT_DOUBLE_EQ(c.table.cBaseFoF->GetValue(0), k.baseFoF) << k.oltv << " " << k.dti;
    }
}

TEST(AlgoFRAFrequency, TheAdjustedFrequencyIsNotCappedAtOne) {
    Chunk c;
    c.LoanOne();
    c.set.aIOHit = 20;
    RunLoan(c);
    // The 20 replaces the interest only hit of 1.1: 0.1 x 1.085842989 / 1.1 x 20 is about 1.974.
    EXPECT_NEAR(c.table.cLoanAdjustedFoF->GetValue(0), 0.1 * kHitsLoan1 / 1.1 * 20, 1e-14);
    EXPECT_GT(c.table.cLoanAdjustedFoF->GetValue(0), 1.0);
}

TEST(AlgoFRAFrequency, AScenarioBeyondTheTablesNamesTheTable) {
    Chunk c;
    c.LoanOne();
    // Runs under the fixture's scenario, because preparation also reads tables by scenario
    // (aMVDTable, aJumboHits3DFRA) and could otherwise fail first.
    c.Prepare();
    c.set.aScenario = 3;
    // The steps are called one by one, with these two outside the try block, so that only the
    // failure of CalcFoFAdjperLoan can satisfy the test.
    c.algo.CalcDTIClass(0);
    c.algo.CalcFoFHitTotal(0);
    try {
        c.algo.CalcFoFAdjperLoan(0);
        ADD_FAILURE() << "no failure";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aRatingScenarioMultiple,Loan: 0");
    }
}

}  // namespace
