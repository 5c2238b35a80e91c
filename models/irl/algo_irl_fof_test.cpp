/*
 * Tests the steps that give a loan its frequency: a base value read from tables, a product of hits
 * that scales it, and the final value per loan with its amounts. Each test puts one loan at row 0
 * of a Chunk, runs one or more steps and reads the result columns back. CalcBaseFoF and
 * CalcFoFHitTotal leave their results in the table, where CalcFoFAdjperLoan picks them up, so a
 * test of the whole path calls them in that order. Other tests write a step's inputs straight into
 * the result columns and run that step alone. A hit of 1 is neutral, which lets a test vary one
 * factor at a time.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "config/testing/config_fragment.h"
#include "core/dates.h"
#include "core/matrix.h"
#include "models/irl/testing/irl_test_support.h"

namespace {

using irltest::Chunk;

// Scenario 1 of two; base table 0.02 at OLTV band 2 and DTI class 1,
// scenario factor 2; arrears table by arrears band (1: under 3 months,
// 2: from 3) at 0.1 and 0.3.
void SetUpBase(Chunk& c) {
    // The set and the table belong to the Chunk, so a test may override any of these values after
    // the call and before it runs a step.
    AssumptionsIRL& a = c.set;
    a.aScenario = 1;
    a.aDateRun = Date("2024-01-01");
    a.aDefaultTable = MakeMatrix2D(3, 2);
    a.aDefaultTable[2][1] = 0.02;
    // Scenario numbers, bands and classes start at 1, so entry 0 here and row 0 and column 0 of
    // the tables are only padding.
    a.aDefaultScen = {0, 2.0};
    a.aDefaultTableArrears = {{0, 0}, {0, 0.1}, {0, 0.3}};
    // Each pair is a lower bound and its band: 2 months fall in band 1 at 0.1, 5 months in band 2
    // at 0.3.
    c.Spectrum("lstCurrentArrearsClass", {{0, 1}, {3, 2}});
    // Band and class are written directly, so CalcBaseFoF can run without the steps that derive
    // them.
    c.table.cOLTVBand->SetNumber(0, 2);
    c.table.cDTIClass->SetNumber(0, 1);
    c.Cell(c.table.loanBalCurr, "100000");
    // The 2 current months and the worst 5 since the restructuring differ on purpose: cArrMonths
    // then tells which of the two columns was taken.
    c.Cell(c.table.loanArrsMonths, "2");
    c.Cell(c.table.worstArrearsSinceRestructureEnded, "5");
    c.Cell(c.table.propRestructuredLoan, "4");
    // Restructuring codes: 13 none, 4 a split, 20 "greater then 2 years".
    a.aRestructureHit = std::vector<double>(21, 1.0);
    // The vector is indexed by the restructuring code itself, hence its 21 entries for codes up to
    // 20. Codes without a hit of their own stay at the neutral 1.0.
    a.aRestructureHit[4] = 1.5;
    a.aRestructureHit[20] = 1.2;
    // The IDs in this list are the codes that index aRestructureHit, so the two must be changed
    // together.
    c.set.AddLookupList(config_test::Fragment(c.parser.ParseMemory("<?xml version=\"1.0\"?><List><Code>lstRestructureType</Code><Items>"
                                             "<Item><Name>split</Name><ID>4</ID></Item>"
                                             "<Item><Name>none</Name><ID>13</ID></Item>"
                                             "<Item><Name>greater then 2 years</Name><ID>20</ID></Item>"
                                             "</Items></List>",
                                             "list")
                            ->getDocumentElement()));
    // Zero lies below the limit of the construction hit, so that factor stays at 1 unless a test
    // sets another value.
    c.Cell(c.table.propConstructionLoan, "0");
}

// Counts back from the run date of the set, not from today, so the day distances in the tests hold
// whenever they run. SetUpBase must come first, as it sets that date.
void RestructureEndedDaysAgo(Chunk& c, int days) {
    c.Cell(c.table.dateRestructureEnded, FormatDate(c.set.aDateRun.GetDayNumber() - days));
}

// Follows one loan through the three steps. The restructuring ended 365 days ago, which is recent,
// so the worst 5 months since then count instead of the current 2 and lead to the arrears rate
// 0.3.
TEST(AlgoIRLFoF, BaseFrequencyAndArrearsSinceARecentRestructuring) {
    Chunk c;
    SetUpBase(c);
    RestructureEndedDaysAgo(c, 365);
    c.algo.CalcBaseFoF(0);
    // The first value is the plain table entry, the second the same entry times the scenario
    // factor: 0.02 x 2 = 0.04.
    EXPECT_DOUBLE_EQ(c.table.cBaseFoFPriorSS->GetValue(0), 0.02);
    EXPECT_DOUBLE_EQ(c.table.cBaseFoF->GetValue(0), 0.04);
    EXPECT_EQ(c.table.cArrMonths->GetValue(0), 5);
    EXPECT_EQ(c.table.cBaseFoFWithArrears->GetValue(0), 0.3);
    // The hits give 0.04 x 1.5 = 0.06; arrears raise it to 0.3.
    c.algo.CalcFoFHitTotal(0);
    // Only the restructuring hit of code 4 differs from 1 in this set-up, so the total equals it.
    EXPECT_EQ(c.table.cFoFHitTotal->GetValue(0), 1.5);
    c.algo.CalcFoFAdjperLoan(0);
    EXPECT_DOUBLE_EQ(c.table.cFoFAdjperLoanPreYr2010->GetValue(0), 0.06);
    EXPECT_EQ(c.table.cFoFAdjperLoan->GetValue(0), 0.3);
    // The balance is read back from the table because this test does not set it; what counts is
    // that the amount uses the raised 0.3 and not 0.06.
    EXPECT_DOUBLE_EQ(c.table.cFoFAmtperLoan->GetValue(0), 0.3 * c.table.cTotalBalCurrLoan->GetValue(0));
}

// The two rules part at exactly 730 days. The worst arrears count only below 730 days, while the
// reported code changes to 20 only above 730, so day 730 itself has the current arrears and still
// the old code.
TEST(AlgoIRLFoF, RestructuringBoundaryOf730Days) {
    struct Case {
        int daysAgo;
        double arrMonths;
        int reported;
        double hit;
    } cases[] = {
        {729, 5, 4, 1.5},
        {730, 2, 4, 1.5},  // recent for the report, not for the arrears
        {731, 2, 20, 1.2},
        {3 * 365, 2, 20, 1.2},
    };
    for (const Case& k : cases) {
        // A new Chunk for each case keeps columns written by the previous one out of the result.
        Chunk c;
        SetUpBase(c);
        RestructureEndedDaysAgo(c, k.daysAgo);
        c.algo.CalcBaseFoF(0);
        c.algo.CalcFoFHitTotal(0);
        EXPECT_EQ(c.table.cArrMonths->GetValue(0), k.arrMonths) << k.daysAgo;
        EXPECT_EQ(c.table.cPropRestructuredLoanRpt->GetInt(0), k.reported) << k.daysAgo;
        // The hit follows the reported code, not the one in the loan data: after 731 days code 4
        // is reported as 20 and earns 1.2 instead of 1.5.
        EXPECT_EQ(c.table.cRestructureHit->GetValue(0), k.hit) << k.daysAgo;
    }
}

// Code 13 and an empty cell both mean no restructuring. The end date 100 days back would otherwise
// bring in the worst 5 months, so the expected 2 shows that the date is ignored for such loans.
TEST(AlgoIRLFoF, NotRestructuredLoans) {
    for (const char* code : {"13", ""}) {
        Chunk c;
        SetUpBase(c);
        RestructureEndedDaysAgo(c, 100);
        c.Cell(c.table.propRestructuredLoan, code);
        c.algo.CalcBaseFoF(0);
        c.algo.CalcFoFHitTotal(0);
        EXPECT_EQ(c.table.cArrMonths->GetValue(0), 2) << code;
        EXPECT_EQ(c.table.cPropRestructuredLoanRpt->GetInt(0), 13) << code;
        EXPECT_EQ(c.table.cRestructureHit->GetValue(0), 1.0) << code;
    }
}

// The limit is exclusive: 2500 still gives 1.0 and 2501 gives the full 1.35. CalcFoFHitTotal sets
// this hit itself, so CalcBaseFoF need not run before it.
TEST(AlgoIRLFoF, ConstructionHitAbove2500) {
    struct Case {
        const char* value;
        double hit;
    } cases[] = {{"2500", 1.0}, {"2501", 1.35}};
    for (const Case& k : cases) {
        Chunk c;
        SetUpBase(c);
        c.set.aConstructionHit = 1.35;
        RestructureEndedDaysAgo(c, 100);
        c.Cell(c.table.propConstructionLoan, k.value);
        c.algo.CalcFoFHitTotal(0);
        EXPECT_EQ(c.table.cConstructionLoanHit->GetValue(0), k.hit) << k.value;
    }
}

// With both flags set the result is the larger hit, 1.4, and not the product 1.4 x 1.2 = 1.68.
TEST(AlgoIRLFoF, LoanTypeIsTheLargerOfBuyToLetAndDebtConsolidation) {
    struct Case {
        const char* btl;
        const char* debtCons;
        double hit;
    } cases[] = {{"N", "N", 1.0}, {"Y", "N", 1.4}, {"N", "Y", 1.2}, {"Y", "Y", 1.4}};
    for (const Case& k : cases) {
        Chunk c;
        SetUpBase(c);
        c.set.aMortgageTypeBTLIRL = 1.4;
        // Entry 0 is for a loan without the flag, entry 1 for one with it.
        c.set.aDebtConsHit = {1.0, 1.2};
        // Purpose 1 reads the 0.0 of row 1; the 1.3 in row 2 would show up if the wrong row were
        // read.
        c.set.aLoanPurposeHit = {{0, 0}, {0, 0.0}, {0, 1.3}};
        c.Cell(c.table.loanFlagBTL, k.btl);
        c.Cell(c.table.loanFlagDebtConsolidation, k.debtCons);
        c.Cell(c.table.loanPurposeType, "1");
        c.algo.CalcLoanPurposeHit(0);
        EXPECT_EQ(c.table.cLoanTypeHit->GetValue(0), k.hit) << k.btl << k.debtCons;
        EXPECT_EQ(c.table.cLoanPurposeHit->GetValue(0), 1.0);  // a hit of 0 counts as 1
    }
}

// Runs the step twice on the same row, first for a loan without judgements or bankruptcy and then
// for one with both, so the second run must also replace what the first one wrote.
TEST(AlgoIRLFoF, JudgementsBankruptcyAndBalloon) {
    Chunk c;
    SetUpBase(c);
    AssumptionsIRL& a = c.set;
    // In the four spectra the second band starts at 1, 3, 5 and 2. Zero values therefore land in
    // band 1, and the later values of the test are chosen to land on a known side of each bound.
    c.Spectrum("lstCCJAmtClass", {{0, 1}, {1, 2}});
    c.Spectrum("lstCCJTimingClass", {{0, 1}, {3, 2}});
    c.Spectrum("lstIOHitClass", {{0, 1}, {5, 2}});
    c.Spectrum("lstBOTimingClass", {{0, 1}, {2, 2}});
    a.aCCJAmountHit = {{0, 0}, {0, 1.0}, {0, 1.6}};
    a.aCCJTimingHit = {{0, 0}, {0, 1.8}, {0, 1.3}};
    a.aBalloonRiskHit = {{0, 0}, {0, 1.0}, {0, 1.25}};
    a.aBOTimingHit = {{0, 0}, {0, 2.5}, {0, 1.5}};
    DataContainerIRL& t = c.table;
    c.Cell(t.borrJudgValue_satisfied, "");
    c.Cell(t.borrJudgValue_unsatisfied, "");
    c.Cell(t.borrJudgYears, "0");
    c.Cell(t.borrSatisfiedJudgYears, "0");
    c.Cell(t.loanMortgageType, "IO");
    c.Cell(t.loanFlagBTL, "Y");
    c.Cell(t.borrFlagBOIVA, "N");
    // 120 months are 10 years, beyond the bound of 5, so only the buy-to-let flag keeps the loan
    // in class 1 during the first run.
    t.cRTM->SetNumber(0, 120);
    c.algo.CalcBankrupcyOrderHit(0);
    EXPECT_EQ(t.cLegalCaseHit->GetValue(0), 1.0);  // the band of 0
    // Zero years would select the 1.8 of band 1, so 1.0 shows that the timing hit stays neutral
    // without a judgement amount.
    EXPECT_EQ(t.cCCJTimingHit->GetValue(0), 1.0);
    EXPECT_EQ(t.cIOHitClass->GetValue(0), 1.0);  // buy-to-let is never interest-only here
    EXPECT_EQ(t.cBalloonHit->GetValue(0), 1.0);
    EXPECT_EQ(t.cBankrupcyOrderHit->GetValue(0), 1.0);

    c.Cell(t.borrJudgValue_satisfied, "400");
    c.Cell(t.borrJudgValue_unsatisfied, "700");
    // One year falls in band 1 with 1.8, and the 4 years of the satisfied judgement in band 2 with
    // 1.3.
    c.Cell(t.borrJudgYears, "1");
    c.Cell(t.borrSatisfiedJudgYears, "4");
    c.Cell(t.loanFlagBTL, "N");
    c.Cell(t.borrFlagBOIVA, "Y");
    c.Cell(t.borrBOIVAYearDischarged, "3");
    c.algo.CalcBankrupcyOrderHit(0);
    EXPECT_EQ(t.cLegalCaseHit->GetValue(0), 1.6);
    EXPECT_EQ(t.cCCJTimingHit->GetValue(0), 1.8);  // the larger of 1.8 and 1.3
    EXPECT_EQ(t.cIOHitClass->GetValue(0), 2.0);    // 10 years to run
    EXPECT_EQ(t.cBalloonHit->GetValue(0), 1.25);
    EXPECT_EQ(t.cBOTimingClass->GetValue(0), 2.0);
    // Three years since the discharge reach band 2, which starts at 2, and its hit is 1.5.
    EXPECT_EQ(t.cBankrupcyOrderHit->GetValue(0), 1.5);
}

TEST(AlgoIRLFoF, PriorArrearsTiesTakeTheLongerArrears) {
    struct Case {
        double hit1to6, hit7to12, hit, upTo6, above6;
    } cases[] = {{1.5, 1.2, 1.5, 2, 0}, {1.2, 1.2, 1.2, 0, 8}, {1.0, 1.4, 1.4, 0, 8}};
    for (const Case& k : cases) {
        Chunk c;
        SetUpBase(c);
        // A single band per spectrum makes the hits depend on the case alone, whatever the number
        // of months.
        c.Spectrum("lstPriorArrsClass1to6Class", {{0, 1}});
        c.Spectrum("lstPriorArrsClass7to12Class", {{0, 1}});
        c.set.aPriorMtgArrs1to6Hit = {{0, 0}, {0, k.hit1to6}};
        c.set.aPriorMtgArrs7to12Hit = {{0, 0}, {0, k.hit7to12}};
        c.set.aIMHit = 1.1;
        c.Cell(c.table.borrPriorMortgageArr_upto6M, "2");
        c.Cell(c.table.borrPriorMortgageArr_above6M, "8");
        // One above 3 x 100000 = 300000, right next to the limit for cIMHit.
        c.Cell(c.table.loanBalOrigAdj, "300001");
        c.table.cNetPriBorrIncome->SetNumber(0, 100000);
        c.algo.CalcPriorMortgArrHit(0);
        EXPECT_EQ(c.table.cPriorMortgArrHit->GetValue(0), k.hit);
        EXPECT_EQ(c.table.cborrPriorMortgageArr_upto6M->GetValue(0), k.upTo6);
        EXPECT_EQ(c.table.cborrPriorMortgageArr_above6M->GetValue(0), k.above6);
        EXPECT_EQ(c.table.cIMHit->GetValue(0), 1.1);  // more than three times the net income
    }
}

// Gives the factors distinct values, so that one left out, or multiplied in twice, changes the
// product. Some inputs must be replaced or ignored by the step, and they too carry values that
// would show.
TEST(AlgoIRLFoF, ProductOfTheSixteenIrishFactorsOnly) {
    Chunk c;
    SetUpBase(c);
    RestructureEndedDaysAgo(c, 100);  // restructuring hit 1.5
    DataContainerIRL& t = c.table;
    t.cUnderwriterHit->SetNumber(0, 1.1);
    t.cBankrupcyOrderHit->SetNumber(0, 1.2);
    // The adverse hits are not multiplied with each other: of 1.2, 1.7, 1.3 and 1.0 only 1.7
    // enters the product, through cAdverseCredit.
    t.cLegalCaseHit->SetNumber(0, 1.7);  // the largest adverse hit
    t.cCCJTimingHit->SetNumber(0, 1.3);
    t.cPriorMortgArrHit->SetNumber(0, 1.0);
    t.cEmploymentHit->SetNumber(0, 1.25);
    // The larger of 1.25 and 1.05 is written back to cCertificationHit and enters the product
    // once.
    t.cCertificationHit->SetNumber(0, 1.05);
    t.cFTBHit->SetNumber(0, 1.15);
    t.cPayHolidayHit->SetNumber(0, 1.02);
    // A leftover value that the step has to reset to 1.0; if it survived, it would exceed the 1.7
    // and triple the result.
    t.cArrearHit->SetNumber(0, 3.0);
    t.cMortgageTypeHit->SetNumber(0, 9.0);  // reported, not multiplied
    // Entry 1 applies to a flag of Y and entry 0 otherwise, so the first gives 1.3, and the 1.9 of
    // the second must not appear.
    c.set.aOther1Hit = {1.0, 1.3};
    c.set.aOther2Hit = {1.0, 1.9};
    c.Cell(t.loanOther1, "Y");
    c.Cell(t.loanOther2, "N");
    c.algo.CalcFoFHitTotal(0);
    EXPECT_EQ(t.cCertificationHit->GetValue(0), 1.25);
    EXPECT_EQ(t.cAdverseCredit->GetValue(0), 1.7);
    EXPECT_EQ(t.cArrearHit->GetValue(0), 1.0);
    EXPECT_EQ(t.cOther1Hit->GetValue(0), 1.3);
    EXPECT_EQ(t.cOther2Hit->GetValue(0), 1.0);
    // The neutral factors are written out as 1.0. The others are 1.5, 1.1, 1.7, 1.15, 1.25, 1.3
    // and 1.02, together about 5.3467.
    const double expected = 1.0 * 1.5 * 1.1 * 1.0 * 1.7 * 1.0 * 1.15 * 1.25 * 1.0 * 1.0 * 1.3 * 1.0 * 1.0 * 1.0 *
                            1.0 * 1.02 * 1.0;
    EXPECT_DOUBLE_EQ(t.cFoFHitTotal->GetValue(0), expected);
}

TEST(AlgoIRLFoF, AnUndefinedOtherFlagColumnNamesItself) {
    Chunk c;
    SetUpBase(c);
    c.set.aOther3Hit = {1.0, 1.4};
    // A null pointer stands for a column that the data does not define. The step must turn it into
    // an error with the column name and the row, not dereference it.
    c.table.loanOther3 = nullptr;
    try {
        c.algo.CalcFoFHitTotal(0);
        // FAIL leaves the test function at once, so a step that does not throw is reported here.
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ASSUMPTION,loanOther3,Loan: 0");
    }
}

// A zero balance forces the final frequency to 0 but leaves the value before arrears alone: 0.04 x
// 3 = 0.12.
TEST(AlgoIRLFoF, NoBalanceNoFrequencyAndGuardedLookUps) {
    Chunk c;
    SetUpBase(c);
    RestructureEndedDaysAgo(c, 100);
    c.Cell(c.table.loanBalCurr, "0");
    c.algo.CalcBaseFoF(0);
    c.table.cFoFHitTotal->SetNumber(0, 3.0);
    c.algo.CalcFoFAdjperLoan(0);
    EXPECT_EQ(c.table.cFoFAdjperLoan->GetValue(0), 0.0);
    EXPECT_DOUBLE_EQ(c.table.cFoFAdjperLoanPreYr2010->GetValue(0), 0.12);

    // The default table has columns 0 and 1 only, so class 2 lies outside it. The lookup must
    // throw with the names of its tables instead of reading past the end.
    c.table.cDTIClass->SetNumber(0, 2);
    try {
        c.algo.CalcBaseFoF(0);
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "ASSUMPTION,aDefaultTable or aDefaultScen,Loan: 0");
    }
}

TEST(AlgoIRLFoF, ALoanInArrearsOutsideTheArrearsTableNamesIt) {
    // A loan 4 months in arrears (band 2 of 0, 3) against an arrears table
    // of one row, and against none at all: the default table is whole, so
    // the failure is the arrears table's.
    for (const Matrix2D& arrearsTable : {Matrix2D{{0.0, 0.0}}, Matrix2D{}}) {
        Chunk c;
        SetUpBase(c);
        c.Cell(c.table.loanArrsMonths, "4");
        c.set.aDefaultTableArrears = arrearsTable;
        try {
            c.algo.CalcBaseFoF(0);
            FAIL() << "no exception";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "ASSUMPTION,aDefaultTableArrears,Loan: 0");
        }
        // The base frequency, 0.02 x 2.0, was set before the arrears table
        // was read.
        EXPECT_DOUBLE_EQ(c.table.cBaseFoF->GetValue(0), 0.04);
    }
}

}  // namespace

namespace {

// The first case meets every condition, and each later one breaks a single condition and falls
// back to 1.0. An empty worst-arrears cell is not the same as 0: unknown arrears earn no
// reduction.
TEST(AlgoIRLFoF, GoodPerformanceOnlyForCleanAmortisingFixedLoans) {
    struct Case {
        bool use;
        const char* worstArrears;
        const char* type;
        const char* flexible;
        double adjustment;
    } cases[] = {
        {true, "0", "REPAYMENT", "N", 0.8}, {false, "0", "REPAYMENT", "N", 1.0}, {true, "", "REPAYMENT", "N", 1.0},
        {true, "150", "REPAYMENT", "N", 1.0}, {true, "0", "IO", "N", 1.0}, {true, "0", "REPAYMENT", "Y", 1.0},
    };
    for (const Case& k : cases) {
        irltest::Chunk c;
        c.Spectrum("lstSeasoningGoodPerf", {{0, 1}, {36, 2}});
        c.set.aGoodPerformanceAdjUse = k.use;
        c.set.aGoodPerformanceAdj = {1.0, 1.0, 0.8};
        c.Cell(c.table.loanWorstArrearsLast5yAmt, k.worstArrears);
        c.Cell(c.table.loanMortgageType, k.type);
        c.Cell(c.table.loanIsFlexible, k.flexible);
        // 48 lies above the bound of 36, so band 2 is read and gives 0.8.
        c.table.cRptSeasoning->SetNumber(0, 48);
        c.algo.CalcGoodPerformanceAdj(0);
        EXPECT_EQ(c.table.cGoodPerformanceAdj->GetValue(0), k.adjustment)
            << k.use << k.worstArrears << k.type << k.flexible;
    }
}

// A ratio of 0.5 takes the square root of the credit, 0.81 to 0.9, while a ratio of 0 leaves the
// loss side with the whole 0.81. The frequency is 0.1 x 2 = 0.2, or 0.2 x 0.9 = 0.18 with the
// credit, and the amounts are these times 1000.
TEST(AlgoIRLFoF, ServicerCreditPowersAndAmounts) {
    irltest::Chunk c;
    c.set.aServicerCreditRatioFoF = 0.5;
    c.set.aServicerCreditRatioLS = 0.0;
    // The balance must not be zero here, or the frequency would be forced to 0 and hide the
    // credit.
    c.Cell(c.table.loanBalCurr, "1000");
    c.table.cBaseFoF->SetNumber(0, 0.1);
    c.table.cFoFHitTotal->SetNumber(0, 2.0);
    c.table.cServicerCredit->SetNumber(0, 0.81);
    c.table.cTotalBalCurrLoan->SetNumber(0, 1000);
    c.algo.CalcFoFAdjperLoan(0);
    EXPECT_DOUBLE_EQ(c.table.cFoFAdjperLoan->GetValue(0), 0.2);
    EXPECT_DOUBLE_EQ(c.table.cServicerCreditFoF->GetValue(0), 0.9);
    EXPECT_DOUBLE_EQ(c.table.cServicerCreditLS->GetValue(0), 0.81);
    EXPECT_DOUBLE_EQ(c.table.cFoFAdjperLoanWithServCredit->GetValue(0), 0.18);
    EXPECT_DOUBLE_EQ(c.table.cFoFAmtperLoan->GetValue(0), 200);
    EXPECT_DOUBLE_EQ(c.table.cFoFAmtperLoanWithServCredit->GetValue(0), 180);
}

}  // namespace
