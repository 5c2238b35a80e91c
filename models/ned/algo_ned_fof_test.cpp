// The Dutch debt-to-income and foreclosure-frequency steps, one at a time on
// prepared columns.

#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "config/testing/config_fragment.h"
#include "core/matrix.h"
#include "engine/table_read_detail.h"
#include "models/common/benelux_steps.h"
#include "models/ned/testing/ned_test_support.h"

namespace {

using nedtest::Chunk;

// A chunk whose mortgage type is a list column, as configurations give it.
struct ListChunk : Chunk {
    // Builds the list from XML in memory and ties the column to it, so that a cell holds a text
    // and the steps see its code: Annuity 1, Interest Only 2, Linear 3. Each row starts as an
    // annuity, and the scenario value is 1.
    explicit ListChunk(int rows = 1) : Chunk(rows) {
        set.AddLookupList(config_test::Fragment(parser.ParseMemory("<?xml version=\"1.0\"?>" +
                                                 assumptions_test::ListXml("lstMortgageType", {{"Annuity", 1},
                                                                                               {"Interest Only", 2},
                                                                                               {"Linear", 3}}),
                                             "l")
                              ->getDocumentElement()));
        loantabletest::Define(table, 4, "loanMortgageType", "", "lstMortgageType");
        for (int row = 0; row < rows; ++row) Cell(table.loanMortgageType, "Annuity", row);
        set.aScenario = 1;
    }
};

// The first case has a primary income of -500 that would otherwise lower the total; counted as 0
// it leaves 3000 a year, 250 a month. The last case has no income at all and must give 0 instead
// of a division by zero.
TEST(AlgoNEDFoF, DebtToIncomeCountsMissingOrNegativeIncomesAsZero) {
    struct Case {
        double primary, secondary, mdi, dti, primaryAfter;
    } cases[] = {
        {-500, 3000, 600, 2.4, 0},  // 600 / (3000 / 12)
        {60000, 0, 898.08937561765, 898.08937561765 / 5000, 60000},
        {0, 0, 600, 0, 0},
    };
    for (const Case& k : cases) {
        Chunk c;
        c.table.cNetPriBorrIncome->SetNumber(0, k.primary);
        c.table.cNetSecBorrIncome->SetNumber(0, k.secondary);
        c.table.cTotalMDIBorr->SetNumber(0, k.mdi);
        c.algo.CalcDTIBorr(0);
        EXPECT_DOUBLE_EQ(c.table.cDTIBorr->GetValue(0), k.dti) << k.primary;
        // The step also corrects the income column itself, which matters because CalcDTIClass
        // compares that same column with the income limit.
        EXPECT_EQ(c.table.cNetPriBorrIncome->GetValue(0), k.primaryAfter);
    }
    // A borrower's DTI on the tape is not read.
    Chunk tape;
    // The tape ratio of 0.5 differs from the computed one, 300 / (12000 / 12) = 0.3, so the result
    // shows which of the two was used.
    loantabletest::Define(tape.table, nedtest::kDecimal, "borrDTI");
    tape.Cell(tape.table.borrDTI, "0.5");
    tape.table.cNetPriBorrIncome->SetNumber(0, 12000);
    tape.table.cTotalMDIBorr->SetNumber(0, 300);
    benelux_steps::CalcDTIBorr(tape.table, 0);
    EXPECT_DOUBLE_EQ(tape.table.cDTIBorr->GetValue(0), 0.3);
}

// Each case changes what decides the outcome: the income on either side of the limit, the
// origination date on either side of the threshold, a ratio of 0, and a ratio above the cap. The
// case without a ratio is dated on the threshold itself and so also fixes that this day takes the
// later default.
TEST(AlgoNEDFoF, DebtToIncomeClassTakesTheDefaultForLowIncomesThenTheCap) {
    struct Case {
        const char* name;
        double dti, income;
        const char* dateOrig;
        double expected;
        int dtiClass;
    } cases[] = {
        {"own ratio", 0.18, 60000, "2015-01-01", 0.18, 1},
        {"income exactly at the limit", 0.32, 12000, "2015-01-01", 0.32, 2},
        {"income below the limit, recent loan", 0.18, 11999, "2015-01-01", 0.25, 1},
        {"income below the limit, old loan", 0.18, 11999, "2009-12-31", 0.45, 2},
        {"no ratio", 0, 60000, "2010-01-01", 0.25, 1},
        {"ratio above the cap", 0.9, 60000, "2015-01-01", 0.6, 3},
    };
    for (const Case& k : cases) {
        // A new chunk for each case, since the step overwrites the ratio it reads.
        Chunk c;
        c.set.aBorrIncomeMinLimit = 12000;
        c.set.aDefaultDTIOrigThresholdDt = Date("2010-01-01");
        c.set.aDefaultDTIPrior = 0.45;
        c.set.aDefaultDTI = 0.25;
        c.set.aMaxDTI = 0.6;
        // Each pair is the start of a band and its class: 0.25 falls in class 1, 0.45 in class 2
        // and the capped 0.6 in class 3.
        c.Spectrum("lstDTIClass", {{0, 1}, {0.3, 2}, {0.5, 3}});
        c.Cell(c.table.loanDateOrig, k.dateOrig);
        c.table.cDTIBorr->SetNumber(0, k.dti);
        c.table.cNetPriBorrIncome->SetNumber(0, k.income);
        c.algo.CalcDTIClass(0);
        EXPECT_DOUBLE_EQ(c.table.cDTIBorr->GetValue(0), k.expected) << k.name;
        EXPECT_EQ(c.table.cDTIClass->GetValue(0), k.dtiClass) << k.name;
    }
    // Default above the cap.
    Chunk capped;
    // No ratio is set on this chunk, so the default of 0.8 is taken and then has to pass the cap
    // like a ratio of the borrower's own.
    capped.set.aDefaultDTI = 0.8;
    capped.set.aMaxDTI = 0.6;
    capped.Spectrum("lstDTIClass", {{0, 1}, {0.3, 2}, {0.5, 3}});
    capped.Cell(capped.table.loanDateOrig, "2015-01-01");
    capped.algo.CalcDTIClass(0);
    EXPECT_EQ(capped.table.cDTIBorr->GetValue(0), 0.6);
}

// Prepares a loan that passes each look-up, so that a test needs to change only the input it is
// about. Bands, classes and the scenario value count from 1, hence the zeros in slot 0. OLTV band
// 2 and DTI class 1 give 0.04, and the stress of 5 makes that 0.2.
void SetUpBaseFoF(Chunk& c) {
    c.set.aDefaultTable = {{0, 0, 0}, {0, 0.02, 0.03}, {0, 0.04, 0.06}, {0, 0.08, 0.12}};
    c.set.aDefaultScen = {0, 5};
    c.set.aNHGPDadj = {0, 0.8};
    c.set.aDefaultTableArrears = {{0, 0}, {0, 0.3}, {0, 0.5}};
    c.set.aScenario = 1;
    // Arrears of 4 months fall in class 2, which starts at 3.
    c.Spectrum("lstCurrentArrearsClass", {{0, 1}, {3, 2}});
    // With zero months the arrears table stays unread until a test sets a higher count.
    c.Cell(c.table.loanArrsMonths, "0");
    c.table.cOLTVBand->SetNumber(0, 2);
    c.table.cDTIClass->SetNumber(0, 1);
}

// The factor of 0.8 needs both the flag and the guarantee: only the first case gets 0.04 * 0.8 =
// 0.032, and either one alone leaves 0.04.
TEST(AlgoNEDFoF, BaseFoFOfAFullyGuaranteedBorrowerTakesTheGuaranteeFactorWhenTheFlagIsSet) {
    struct Case {
        bool flag, guaranteed;
        double priorSS;
    } cases[] = {{true, true, 0.032}, {false, true, 0.04}, {true, false, 0.04}};
    for (const Case& k : cases) {
        Chunk c;
        SetUpBaseFoF(c);
        c.set.aNHGAppliedOnCredit_WAFF = k.flag;
        c.table.cIsNHGTotal->SetBool(0, k.guaranteed);
        c.algo.CalcBaseFoF(0);
        EXPECT_DOUBLE_EQ(c.table.cBaseFoFPriorSS->GetValue(0), k.priorSS);
        EXPECT_DOUBLE_EQ(c.table.cBaseFoF->GetValue(0), k.priorSS * 5);
        // The loan has no arrears, so the step leaves this column at its initial 0.
        EXPECT_EQ(c.table.cBaseFoFWithArrears->GetValue(0), 0.0);
    }
}

// An OLTV band read past the default table names the loan's tape cells
// its ratio is taken from: the borrower's original balances (adjusted
// balance 180000 and associated loans 20000, one loan) over the latest value
// 200000 of the latest valuation date give 1.0; a band of 4 (bands of
// lstOLTVClass the test sets) is past the table's last slot, 3. The date
// cell is told as the day number it holds (2019-05-01: 2451545 for
// 2000-01-01, + 19 * 365 + 5 leap days + 120 days of January to April).
TEST(AlgoNEDFoF, AnOLTVBandPastTheDefaultTableNamesTheTapeCellsOfItsRatio) {
    Chunk c;
    SetUpBaseFoF(c);
    c.Cell(c.table.loanBalOrigAdj, "180000");
    c.Cell(c.table.loanAssoLoanBalOrig, "20000");
    c.Cell(c.table.propValueLatest, "200000");
    c.Cell(c.table.propValueDateLatest, "2019-05-01");
    // The band is set by hand; CalcBaseFoF does not derive it from the cells above, which serve
    // only the message.
    c.table.cOLTVBand->SetNumber(0, 4);
    try {
        c.algo.CalcBaseFoF(0);
        ADD_FAILURE() << "the band past the table is read";
    } catch (const TableReadFailure& failure) {
        // The message lists the cells in the order in which the kOLTVOf entries are declared in
        // ned_fof_reads.
        EXPECT_EQ(table_read_detail::Text(failure, c.table, c.set),
                  ": IDX1 4 of aDefaultTable is past its last slot, 3; the loan's IDX1 is its OLTV band "
                  "(lstOLTVClass): loanBalOrigAdj 180000, loanAssoLoanBalOrig 20000, propValueLatest 200000, "
                  "propValueDateLatest 2458605");
    }
}

// First the rounding on a good loan, then one broken input at a time with the message it must
// give.
TEST(AlgoNEDFoF, BaseFoFRoundsTheBandHalfAwayFromZeroAndChecksEveryLookUp) {
    Chunk c;
    SetUpBaseFoF(c);
    c.table.cOLTVBand->SetNumber(0, 2.5);
    c.Cell(c.table.loanArrsMonths, "4");
    c.algo.CalcBaseFoF(0);
    // Band 2.5 reads row 3, 0.08. Truncated to 2 it would read 0.04, so the two ways of rounding
    // cannot be confused.
    EXPECT_DOUBLE_EQ(c.table.cBaseFoF->GetValue(0), 0.08 * 5);
    // The arrears value is the plain 0.5 of its table: the stress of 5 is not applied to it.
    EXPECT_EQ(c.table.cBaseFoFWithArrears->GetValue(0), 0.5);

    // Runs the step on a fresh chunk with one change and returns the exception's text. A run that
    // does not throw returns a text that matches none of the expected ones, so a missed check
    // cannot pass unnoticed.
    const auto failure = [](const std::function<void(Chunk&)>& change) {
        Chunk f;
        SetUpBaseFoF(f);
        change(f);
        try {
            f.algo.CalcBaseFoF(0);
        } catch (const std::out_of_range& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    const std::string text = "ASSUMPTION,aDefaultTable or aDefaultScen,Loan: 0";
    // The band rounds to -3; a negative slot must be refused, not turned into a huge index.
    EXPECT_EQ(failure([](Chunk& f) { f.table.cOLTVBand->SetNumber(0, -2.5); }), text);
    // Scenario value 2 is past the end of aDefaultScen. The guarantee flag is off and there are no
    // arrears, so no other scenario table is read first.
    EXPECT_EQ(failure([](Chunk& f) { f.set.aScenario = 2; }), text);
    // The guarantee factor and the arrears table are named themselves, so
    // that a table the configuration left out or gave too short is told.
    EXPECT_EQ(failure([](Chunk& f) {
                  // Both conditions are needed here, or the factor would not be read and its short
                  // table would go unnoticed.
                  f.set.aNHGAppliedOnCredit_WAFF = true;
                  f.table.cIsNHGTotal->SetBool(0, true);
                  f.set.aNHGPDadj = {0};
              }),
              "ASSUMPTION,aNHGPDadj,Loan: 0");
    EXPECT_EQ(failure([](Chunk& f) {
                  // Four months give class 2, while the shortened table ends at row 1.
                  f.Cell(f.table.loanArrsMonths, "4");
                  f.set.aDefaultTableArrears = {{0, 0}, {0, 0.3}};
              }),
              "ASSUMPTION,aDefaultTableArrears,Loan: 0");
    EXPECT_EQ(failure([](Chunk& f) {
                  // An empty table must give the same message as one that is too short.
                  f.Cell(f.table.loanArrsMonths, "4");
                  f.set.aDefaultTableArrears.clear();
              }),
              "ASSUMPTION,aDefaultTableArrears,Loan: 0");
}

// Takes one loan through both branches, first as an annuity and then as interest-only, and last
// through a table that is too small for its class.
TEST(AlgoNEDFoF, InterestOnlyLoansTakeTheHitOfTheirClasses) {
    ListChunk c;
    // Row 2 is the list code of interest-only. Its 9.9 would show up below if such a loan were
    // read from this table instead of aInterestOnlyHit.
    c.set.aMortgageRepaymentType = {{0, 0}, {0, 1.2}, {0, 9.9}};
    c.set.aInterestOnlyHit = MakeMatrix2D(3, 4);
    // Only the slot of ratio class 2 and term class 3 is given a hit, so a swapped or wrong class
    // would not find 1.7.
    c.set.aInterestOnlyHit[2][3] = 1.7;
    c.Spectrum("lstIOCLTVClass", {{0, 1}, {0.8, 2}});
    c.Spectrum("lstIORTMClass", {{0, 1}, {120, 2}, {240, 3}});
    c.algo.PrepareScenario(true);
    c.algo.CalcMortgageTypeHit(0);
    // An annuity takes the table of its list code 1.
    EXPECT_EQ(c.table.cMortgageTypeHit->GetValue(0), 1.2);

    // The type changes after PrepareScenario and is not prepared again; the step must still see
    // the new cell.
    c.Cell(c.table.loanMortgageType, "Interest Only");
    c.table.cIOloanBalCurrBorr->SetNumber(0, 150000);
    c.table.cPropValueLatestAdj->SetNumber(0, 200000);
    c.table.cIndexation->SetNumber(0, 0.9);
    c.table.cRTM->SetNumber(0, 300);
    c.algo.CalcMortgageTypeHit(0);
    // 150000 / 200000 / 0.9 = 0.8333: class 2; 300 months: class 3.
    EXPECT_DOUBLE_EQ(c.table.cIOCLTVIndexed->GetValue(0), 150000.0 / 200000 / 0.9);
    EXPECT_EQ(c.table.cIOCLTVClass->GetValue(0), 2);
    EXPECT_EQ(c.table.cIORTMClass->GetValue(0), 3);
    EXPECT_EQ(c.table.cMortgageTypeHit->GetValue(0), 1.7);

    c.table.cRTM->SetNumber(0, 400);
    // The matrix now ends at column 2, while 400 months still fall in the last term class, 3.
    c.set.aInterestOnlyHit = MakeMatrix2D(3, 3);
    try {
        c.algo.CalcMortgageTypeHit(0);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aInterestOnlyHit,Loan: 0");
    }
}

// Covers the product itself, a total of 0 and a code without a slot.
TEST(AlgoNEDFoF, DutchHitsMultiplyIntoTheHitTotal) {
    Chunk c;
    c.set.aScenario = 1;
    c.set.aBorrBKRHit = {0, 1.0, 1.05};
    c.set.aSustitutionHit = {0, 1.1};
    c.set.aOther1Hit = {0, 1.2};
    c.set.aOther2Hit = {0, 1.5};
    c.Cell(c.table.borrBKRCode, "2");
    c.Cell(c.table.loanOther1, "Y");
    // The second flag is off, so its 1.5 must not apply and the hit is the neutral 1.0.
    c.Cell(c.table.loanOther2, "N");
    // Stands in for the product of the earlier hits; a step that replaced the total instead of
    // multiplying into it would lose this factor of 2.
    c.table.cFoFHitTotal->SetNumber(0, 2.0);
    c.algo.CalcCountryFoFHits(0);
    EXPECT_EQ(c.table.cBorrBKRHit->GetValue(0), 1.05);
    EXPECT_EQ(c.table.cSustitutionHit->GetValue(0), 1.1);
    EXPECT_EQ(c.table.cOther1Hit->GetValue(0), 1.2);
    EXPECT_EQ(c.table.cOther2Hit->GetValue(0), 1.0);
    EXPECT_EQ(c.table.cFoFHitTotal->GetValue(0), 1.05 * 2.0 * 1.1 * 1.2 * 1.0);

    // The base step rejects a total that the Dutch hits bring to 0.
    Chunk zero;
    zero.set.aScenario = 1;
    zero.set.aBorrBKRHit = {1.0};
    zero.set.aSustitutionHit = {0, 0};
    zero.Cell(zero.table.borrBKRCode, "0");
    try {
        // The whole hit step is called here, not just the Dutch part, because it is the one that
        // checks the finished total.
        zero.algo.CalcFoFHitTotal(0);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "CALC,cFoFHitTotal<=0,Loan: 0: the hit product is 0, the model's own hits of 0 or less or no "
                     "number: cSustitutionHit 0");
    }

    Chunk unknown;
    unknown.set.aScenario = 1;
    unknown.set.aBorrBKRHit = {1.0};
    unknown.set.aSustitutionHit = {0, 1};
    // The table has slot 0 only. An unknown code must stop the loan and not fall back to 1.0.
    unknown.Cell(unknown.table.borrBKRCode, "3");
    EXPECT_THROW(unknown.algo.CalcCountryFoFHits(0), std::out_of_range);
}

// The two cases with a balance of 1000 swap the frequencies, so each side of the comparison wins
// once.
TEST(AlgoNEDFoF, AdjustedFoFIsZeroWithoutBalanceElseTheLargerOfCappedAndArrears) {
    struct Case {
        const char* balance;
        double capped, arrears, expected;
    } cases[] = {{"0", 0.2, 0.3, 0}, {"-5", 0.2, 0.3, 0}, {"1000", 0.2, 0.3, 0.3}, {"1000", 0.3, 0.2, 0.3}};
    for (const Case& k : cases) {
        Chunk c;
        c.Cell(c.table.loanBalCurr, k.balance);
        c.table.cFoFAdjperLoanPreYr2010->SetNumber(0, k.capped);
        c.table.cBaseFoFWithArrears->SetNumber(0, k.arrears);
        // The column starts at 0.7, so the cases without a balance pass only if the step really
        // writes the 0.
        c.table.cFoFAdjperLoan->SetNumber(0, 0.7);
        c.algo.AdjustFoFAdjperLoan(0);
        EXPECT_EQ(c.table.cFoFAdjperLoan->GetValue(0), k.expected) << k.balance;
    }
}

}  // namespace
