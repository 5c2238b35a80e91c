/*
 * Checks how one loan's FoF comes about: a base rate read from default tables, then a chain of
 * hits that multiply it. The first test sends the fixture loan through the whole run; the others
 * call a single step of c.algo on row 0. Each starts from a new Chunk filled by SetUpFixtureLoan,
 * then overrides assumptions in c.set, tape cells through c.Cell or calculated columns through
 * SetNumber, and reads the result columns. Because a single step does not run the steps before it,
 * columns those would have written are set by hand where the case depends on them.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/dates.h"
#include "engine/algo_step_checks.h"
#include "engine/table_read_detail.h"
#include "models/nor/testing/nor_test_support.h"

namespace {

using nortest::Chunk;
using nortest::Flat;
using nortest::SetUpFixtureLoan;

// The values come from RunLoan with no overrides, so this test also pins the fixture's own
// assumptions. Changing a fixture value can break it while the single-step tests still pass.
TEST(AlgoNORFoF, TheFixtureLoansFrequency) {
    Chunk c;
    SetUpFixtureLoan(c);
    nortest::RunLoan(c);
    const DataContainerNOR& t = c.table;
    // aDefaultTable[3][2] x aDefaultScen[1] = 0.03 x 3.
    EXPECT_EQ(t.cBaseFoFPriorSS->GetValue(0), 0.03);
    EXPECT_DOUBLE_EQ(t.cBaseFoF->GetValue(0), 0.09);
    EXPECT_EQ(t.cUnderwriterHit->GetValue(0), 1.1);
    // Employment group 1: 0.95, below the certification hit of 1.0, so it
    // never acts.
    EXPECT_EQ(t.cEmploymentHit->GetValue(0), 0.95);
    EXPECT_EQ(t.cCertificationHit->GetValue(0), 1.0);
    // The purpose hit is a product of two factors, here 1.05 for a purchase times 1.0 for no
    // special purpose, which gives the 1.05 expected in cLoanPurposeHit.
    EXPECT_EQ(t.ctmp_PurRemHit->GetValue(0), 1.05);
    EXPECT_EQ(t.ctmp_PurposeHit->GetValue(0), 1.0);
    EXPECT_EQ(t.cLoanPurposeHit->GetValue(0), 1.05);
    EXPECT_EQ(t.cIRHit->GetValue(0), 1.04);
    EXPECT_EQ(t.cLegalCaseHit->GetValue(0), 1.0);
    EXPECT_EQ(t.cBalloonHit->GetValue(0), 1.0);
    EXPECT_EQ(t.cIOHitClass->GetValue(0), 1.0);
    // The months left are the term less the days gone, divided by the mean month of 30.4375 days
    // (365.25 / 12): 300 - 1309 / 30.4375 is about 257.
    EXPECT_DOUBLE_EQ(t.cRTM->GetValue(0),
                     300 - (Date("2020-01-01").GetDayNumber() - Date("2016-06-01").GetDayNumber()) / 30.4375);
    // 1.1 x max(1.0, 0.95) x 1.04 x 1.05.
    EXPECT_NEAR(t.cFoFHitTotal->GetValue(0), 1.2012, 1e-15);
    // Base rate times total hit: 0.09 x 1.2012 = 0.108108. The tolerance absorbs the rounding of
    // the chained products.
    EXPECT_NEAR(t.cFoFAdjperLoan->GetValue(0), 0.108108, 1e-15);
    // Norway never writes a servicer credit: 0 ^ (1 - 1) = 1.
    EXPECT_EQ(t.cServicerCreditLS->GetValue(0), 1.0);
}

// Every table here holds one repeated value, so the result shows which table was read and not
// which cell. The prime tables for the base rate stay those of the fixture.
TEST(AlgoNORFoF, TheDefaultTablesFollowBuyToLetTheCollateralAndTheProduct) {
    const struct {
        const char* what;
        const char* btl;
        int collateral;
        const char* product;
        // The first is the table value times its scenario factor, the second the arrears table's
        // value. They are chosen separately: a buy-to-let loan has its own base table but shares
        // the sub-prime arrears table.
        double baseFoF, withArrears;
    } cases[] = {
        {"prime collateral", "N", 1, "SUBPRIME", 0.03 * 3, 0.3},
        {"sub-prime collateral", "N", 2, "PRIME", 0.07 * 4, 0.6},
        {"mixed, prime product", "N", 3, "PRIME", 0.03 * 3, 0.3},
        {"mixed, other product", "N", 3, "Prime", 0.07 * 4, 0.6},
        {"mixed, no product", "N", 3, "", 0.07 * 4, 0.6},
        // Buy-to-let counts as sub-prime for the arrears table.
        {"buy-to-let", "Y", 1, "PRIME", 0.05 * 2, 0.6},
    };
    // The product decides only for mixed collateral 3, and the match is exact: "Prime" does not
    // count as "PRIME". With collateral 1 or 2 a contrary product changes nothing.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Chunk c;
        SetUpFixtureLoan(c);
        AssumptionsNOR& a = c.set;
        a.aTypeOfCollateral = k.collateral;
        // Four rows by three columns are just enough for the OLTV band 3 and DTI class 2 set
        // below; a higher band would fall outside.
        a.aDefaultTableBTL = Matrix2D(4, std::vector<double>(3, 0.05));
        a.aDefaultScenBTL = std::vector<double>(7, 2.0);
        a.aDefaultTableSub = Matrix2D(4, std::vector<double>(3, 0.07));
        a.aDefaultScenSub = std::vector<double>(7, 4.0);
        a.aDefaultTableArrears = Flat(3, 0.3);
        a.aDefaultTableArrearsSub = Flat(3, 0.6);
        c.Cell(c.table.loanFlagBTL, k.btl);
        c.Cell(c.table.loanProductType, k.product);
        c.Cell(c.table.loanArrsMonths, "2");
        // CalcBaseFoF reads the band and the class as columns. They are set here because the steps
        // that work them out, such as CalcDTIClass, are not run.
        c.table.cOLTVBand->SetNumber(0, 3);
        c.table.cDTIClass->SetNumber(0, 2);
        c.algo.CalcBaseFoF(0);
        EXPECT_DOUBLE_EQ(c.table.cBaseFoF->GetValue(0), k.baseFoF);
        EXPECT_EQ(c.table.cBaseFoFWithArrears->GetValue(0), k.withArrears);
    }
}

TEST(AlgoNORFoF, OutsideTheArrearsTableTheRunEndsWithTheRuntimesText) {
    // One case leaves the arrears table by its row, class 5 of 0 to 2, the other by its column,
    // scenario 9 with a valid class 2. Both must end in the same text.
    for (const auto& [arrears, scenario] : {std::pair<const char*, int>{"5", 1}, {"2", 9}}) {
        Chunk c;
        SetUpFixtureLoan(c);
        c.set.aDefaultTableArrears = Flat(3, 0.3);  // classes 0 to 2
        // Ten factors keep scenario 9 inside this vector, so the failure comes from the arrears
        // table and not from the scenario factors.
        c.set.aDefaultScen = std::vector<double>(10, 1.0);
        c.set.aScenario = scenario;
        c.Cell(c.table.loanArrsMonths, arrears);
        c.table.cOLTVBand->SetNumber(0, 3);
        c.table.cDTIClass->SetNumber(0, 2);
        try {
            c.algo.CalcBaseFoF(0);
            // FAIL returns from the test at once, so a case that does not throw also ends the
            // loop; the arrears value tells which case it was.
            FAIL() << arrears;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), "invalid vector<T> subscript,assumption aDefaultTableArrears,Loan: 0");
        }
    }
}

// Unlike the arrears table, this one reports "ASSUMPTION," and the table's name, without the
// vector text in front.
TEST(AlgoNORFoF, ADefaultTableReadOutsideItsTableNamesTheTable) {
    Chunk c;
    SetUpFixtureLoan(c);
    c.table.cOLTVBand->SetNumber(0, 5);
    c.table.cDTIClass->SetNumber(0, 2);
    try {
        c.algo.CalcBaseFoF(0);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "ASSUMPTION,aDefaultTable,Loan: 0");
    }
}

// The same read past the table names the loan's tape cells its OLTV is
// taken from: the fixture loan's original balance 2000000 (the adjusted one,
// as the preparation fills it), associated loans of 0 and the prior charge
// 200000 over its latest value 3000000; the test sets band 5, past the
// table's last slot, 4.
TEST(AlgoNORFoF, AnOLTVBandPastTheDefaultTableNamesTheTapeCellsOfItsRatio) {
    Chunk c;
    SetUpFixtureLoan(c);
    c.Cell(c.table.loanBalOrigAdj, "2000000");
    c.table.cOLTVBand->SetNumber(0, 5);
    c.table.cDTIClass->SetNumber(0, 2);
    try {
        c.algo.CalcBaseFoF(0);
        // Reached only when nothing was thrown. ADD_FAILURE records the failure without leaving
        // the test.
        ADD_FAILURE() << "the band past the table is read";
    } catch (const TableReadFailure& failure) {
        // The long text is composed after the throw, from the failure together with the table and
        // the assumptions, so the Chunk has to be declared outside the try block. The cells listed
        // give (0 + 2000000 + 200000) / 3000000, about 0.73; band 5 does not follow from them but
        // was set by hand.
        EXPECT_EQ(table_read_detail::Text(failure, c.table, c.set),
                  ": IDX1 5 of aDefaultTable is past its last slot, 4; the loan's IDX1 is its OLTV band "
                  "(lstOLTVClass): loanAssoLoanBalOrig 0, loanBalOrigAdj 2000000, loanPriorChargeAmt 200000, "
                  "propValueLatest 3000000");
    }
}

// Bankruptcy and judgement bands: discharged under 2 years 2.0, later 1.4;
// judgement counts from 1 and 3; amounts from 1000 and 5000; ages from 1 and
// 3 years.
void SetUpAdverseCredit(Chunk& c) {
    AssumptionsNOR& a = c.set;
    // Each pair is a lower bound and the band that starts there. A discharge 3 years ago is past
    // the bound 2, so it falls in band 2 and takes aBOTimingHit[2], 1.4. Bands start at 1, which
    // leaves row 0 of the hit tables as filler.
    c.Spectrum("lstBOTimingClass", {{0, 1}, {2, 2}});
    c.Spectrum("lstCCJTotalNumClass", {{0, 1}, {1, 2}, {3, 3}});
    c.Spectrum("lstCCJAmtClass", {{0, 1}, {1000, 2}, {5000, 3}});
    c.Spectrum("lstCCJTimingClass", {{0, 1}, {1, 2}, {3, 3}});
    // The rows hold seven equal values, so the hit depends on the band alone, whichever column is
    // read.
    a.aBOTimingHit = Flat(3, 1.0);
    a.aBOTimingHit[1] = std::vector<double>(7, 2.0);
    a.aBOTimingHit[2] = std::vector<double>(7, 1.4);
    // One value per band, with no columns: two judgements fall in band 2 and give 1.3, four fall
    // in band 3 and give 1.6.
    a.aCCJTotalNumberHitNOR = {0, 1.0, 1.3, 1.6};
    a.aCCJAmountHit = Flat(4, 1.0);
    a.aCCJAmountHit[2] = std::vector<double>(7, 1.2);
    a.aCCJAmountHit[3] = std::vector<double>(7, 1.5);
    a.aCCJTimingHit = Flat(4, 1.0);
    a.aCCJTimingHit[1] = std::vector<double>(7, 1.4);
    a.aCCJTimingHit[2] = std::vector<double>(7, 1.25);
    a.aCCJTimingHit[3] = std::vector<double>(7, 1.1);
    // Expected where unsatisfied judgements have no value on the tape, so that neither an amount
    // nor an age band decides.
    a.aCCJMaxHit = 2.2;
}

// The cases follow an order of precedence. A bankruptcy leaves the legal hit at 1.0 even with two
// judgements counted; otherwise a positive total decides by number; only with a total of 0 do
// amount and age matter, and then the larger hit wins. For 3000 satisfied 2 years ago that is
// max(1.2, 1.25) = 1.25, not the product.
TEST(AlgoNORFoF, BankruptcyAndCountyCourtJudgements) {
    const struct {
        const char* what;
        const char* discharged;  // empty: no bankruptcy
        const char* numbers[2];  // satisfied, unsatisfied
        const char* values[2];
        const char* years[2];    // of unsatisfied, of satisfied
        // The class records which route gave the legal hit: up to 3 it is the band by number, 4
        // stands for satisfied and 5 for unsatisfied judgements. The total is the plain sum of
        // both counts, so -1 and 1 give 0.
        double bankruptcy, legal, legalClass, total;
    } cases[] = {
        {"recent bankruptcy", "1", {"1", "1"}, {"", ""}, {"", ""}, 2.0, 1.0, 1.0, 2},
        {"older bankruptcy", "3", {"1", "1"}, {"", ""}, {"", ""}, 1.4, 1.0, 1.0, 2},
        {"two judgements by number", "", {"1", "1"}, {"500", "500"}, {"", ""}, 1.0, 1.3, 2, 2},
        {"four judgements by number", "", {"4", ""}, {"", ""}, {"", ""}, 1.0, 1.6, 3, 4},
        // Without counts, satisfied judgements count by age and amount ...
        {"satisfied 2 years ago", "", {"", ""}, {"3000", ""}, {"", "2"}, 1.0, 1.25, 4, 0},
        // ... only when less than 3 years old.
        {"satisfied 4 years ago", "", {"", ""}, {"3000", ""}, {"", "4"}, 1.0, 1.0, 1.0, 0},
        // Unsatisfied judgements need a count, here offset by a negative one.
        {"unsatisfied, no value", "", {"-2", "2"}, {"", ""}, {"", ""}, 1.0, 2.2, 5, 0},
        {"unsatisfied with value", "", {"-1", "1"}, {"", "6000"}, {"0.5", ""}, 1.0, 1.5, 5, 0},
        {"none", "", {"", ""}, {"", ""}, {"", ""}, 1.0, 1.0, 1.0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Chunk c;
        SetUpFixtureLoan(c);
        SetUpAdverseCredit(c);
        DataContainerNOR& t = c.table;
        // An empty string starts with its terminating zero, which makes the flag "N". The pointer
        // itself must not be null.
        c.Cell(t.borrFlagBOIVA, *k.discharged ? "Y" : "N");
        c.Cell(t.borrBOIVAYearDischarged, k.discharged);
        c.Cell(t.borrCCJNo_satisfied, k.numbers[0]);
        c.Cell(t.borrCCJNo_unsatisfied, k.numbers[1]);
        c.Cell(t.borrCCJValue_satisfied, k.values[0]);
        c.Cell(t.borrCCJValue_unsatisfied, k.values[1]);
        // The years are listed with the unsatisfied ones first, the reverse of the numbers and
        // values above, so the indexes must not be aligned by habit.
        c.Cell(t.borrCCJYears, k.years[0]);
        c.Cell(t.borrCCJSatisfiedYears, k.years[1]);
        c.algo.CalcBankrupcyOrderHit(0);
        EXPECT_EQ(t.cBankrupcyOrderHit->GetValue(0), k.bankruptcy);
        EXPECT_EQ(t.cLegalCaseHit->GetValue(0), k.legal);
        EXPECT_EQ(t.cLegalCaseHitClass->GetValue(0), k.legalClass);
        EXPECT_EQ(t.cBorrCCJNo_total->GetValue(0), k.total);
    }
}

TEST(AlgoNORFoF, JudgementsCountedWithoutTheirBandsEndTheRunNamingTheBands) {
    Chunk c;
    SetUpFixtureLoan(c);
    SetUpAdverseCredit(c);
    // This has to come after SetUpAdverseCredit, which configures the bands. The error expected is
    // a std::runtime_error, which a handler for std::out_of_range would not catch.
    c.set.lstCCJTotalNumClass = nullptr;  // not configured
    c.Cell(c.table.borrCCJNo_satisfied, "1");
    try {
        c.algo.CalcBankrupcyOrderHit(0);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "ASSUMPTION,lstCCJTotalNumClass,Loan: 0");
    }
    // Without judgements the bands are not needed.
    c.Cell(c.table.borrCCJNo_satisfied, "0");
    // The same Chunk is used again with its bands still missing; a count of 0 must keep the step
    // from looking them up.
    EXPECT_NO_THROW(c.algo.CalcBankrupcyOrderHit(0));
}

// CalcBankrupcyOrderHit also fills the remaining months, the interest-only class and the balloon
// hit, so these cases call it although none has a bankruptcy. The hit is read from the row of the
// class, and class 1 gives 1.0.
TEST(AlgoNORFoF, TheBalloonHitOfAnInterestOnlyLoanByItsRemainingYears) {
    const struct {
        const char* what;
        const char* type;
        const char* icr;
        const char* dateOrig;
        const char* term;
        double remainingMonths, ioClass, hit;
    } cases[] = {
        // 300 months from 2016-06-01: 1309 days gone, 21.4 years left.
        {"interest only", "IO", "0", "2016-06-01", "300", 300 - 1309 / 30.4375, 3, 1.3},
        {"with interest cover", "IO", "1.2", "2016-06-01", "300", 300 - 1309 / 30.4375, 1, 1.0},
        {"repayment", "REPAYMENT", "0", "2016-06-01", "300", 300 - 1309 / 30.4375, 1, 1.0},
        // Defaults: origination 2019-01-01 (365 days), 60 months: 4 years left.
        {"origination after the run", "IO", "0", "2021-01-01", "60", 60 - 365 / 30.4375, 1, 1.0},
        {"no term", "IO", "0", "2016-06-01", "0", 60 - 1309 / 30.4375, 1, 1.0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Chunk c;
        SetUpFixtureLoan(c);
        // Replaces an origination date later than the run date of 2020-01-01: 60 months less 365
        // days leaves about 48. The default term below replaces a term of 0, and then the loan's
        // own date still counts: 60 - 1309 / 30.4375 is about 17 months.
        c.set.aLoanDateOrigDef = Date("2019-01-01");
        c.set.aLoanTermOrigDef = 60;
        c.set.aBalloonRiskHit = Flat(4, 1.0);
        c.set.aBalloonRiskHit[3] = std::vector<double>(7, 1.3);
        c.Cell(c.table.loanMortgageType, k.type);
        c.Cell(c.table.loanICR, k.icr);
        c.Cell(c.table.loanDateOrig, k.dateOrig);
        c.Cell(c.table.loanTermOrig, k.term);
        c.algo.CalcBankrupcyOrderHit(0);
        EXPECT_DOUBLE_EQ(c.table.cRTM->GetValue(0), k.remainingMonths);
        EXPECT_EQ(c.table.cIOHitClass->GetValue(0), k.ioClass);
        EXPECT_EQ(c.table.cBalloonHit->GetValue(0), k.hit);
    }
}

// The two hits are independent: self-certification raises the second and leaves the first at 1.2.
// Buy-to-let sets both to 1.0, whatever the employment group and certification.
TEST(AlgoNORFoF, EmploymentAndCertificationHits) {
    const struct {
        const char* btl;
        const char* employment;
        const char* certification;
        double employmentHit, certificationHit;
    } cases[] = {
        {"N", "1", "VERIFIED", 0.95, 1.0},
        {"N", "4", "VERIFIED", 1.2, 1.0},
        {"N", "4", "SELF_CERTIFIED", 1.2, 1.3},
        {"Y", "4", "SELF_CERTIFIED", 1.0, 1.0},  // buy-to-let
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpFixtureLoan(c);
        c.Cell(c.table.loanFlagBTL, k.btl);
        c.Cell(c.table.borrEmplType, k.employment);
        c.Cell(c.table.borrCertificationType, k.certification);
        c.algo.CalcEmploymentHit(0);
        EXPECT_EQ(c.table.cEmploymentHit->GetValue(0), k.employmentHit) << k.employment << k.certification;
        EXPECT_EQ(c.table.cCertificationHit->GetValue(0), k.certificationHit) << k.employment << k.certification;
    }
}

// Two factors are tested separately, then as a product. Debt consolidation goes before
// right-to-buy: with both flags set the hit is 1.2, not 1.3. The lent amount is the fixture's
// 2000000, so a price of 1500000 lies below it and 2500000 above.
TEST(AlgoNORFoF, ThePurposeHitsAndTheirIndex) {
    const struct {
        const char* what;
        const char* btl;
        const char* purpose;
        const char* rtbPrice;
        const char* debtConsolidation;
        const char* rtb;
        double purchaseOrRemortgage, purposeHit;
    } cases[] = {
        {"purchase", "N", "PURCHASE", "", "N", "N", 1.05, 1.0},
        {"remortgage", "N", "REMORTGAGE", "", "N", "N", 1.15, 1.0},
        // A right-to-buy purchase lent above its price counts as a remortgage.
        {"right-to-buy, lent above the price", "N", "PURCHASE", "1500000", "N", "Y", 1.15, 1.3},
        {"right-to-buy, lent below the price", "N", "PURCHASE", "2500000", "N", "Y", 1.05, 1.3},
        {"other purpose", "N", "OTHER", "1500000", "N", "N", 1.05, 1.0},
        {"debt consolidation", "N", "PURCHASE", "", "Y", "Y", 1.05, 1.2},
        // Buy-to-let: the purchase index and the certification's row.
        {"buy-to-let", "Y", "REMORTGAGE", "", "Y", "N", 1.05, 1.4},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Chunk c;
        SetUpFixtureLoan(c);
        c.set.aDebtConsHit = std::vector<double>(7, 1.2);
        c.set.aRTBHit = std::vector<double>(7, 1.3);
        c.Cell(c.table.loanFlagBTL, k.btl);
        c.Cell(c.table.loanPurposeType, k.purpose);
        c.Cell(c.table.loanRTBPurchPrice, k.rtbPrice);
        c.Cell(c.table.loanFlagDebtConsolidation, k.debtConsolidation);
        c.Cell(c.table.loanFlagRTB, k.rtb);
        c.algo.CalcLoanPurposeHit(0);
        EXPECT_EQ(c.table.ctmp_PurRemHit->GetValue(0), k.purchaseOrRemortgage);
        EXPECT_EQ(c.table.ctmp_PurposeHit->GetValue(0), k.purposeHit);
        // For the right-to-buy loan lent above its price this is 1.15 x 1.3 = 1.495.
        EXPECT_DOUBLE_EQ(c.table.cLoanPurposeHit->GetValue(0), k.purchaseOrRemortgage * k.purposeHit);
    }
}

TEST(AlgoNORFoF, TheMortgageTypeHitSkipsInterestOnlyAndBuyToLetLoans) {
    const struct {
        const char* btl;
        const char* type;
        double hit;
    } cases[] = {{"N", "REPAYMENT", 1.25}, {"N", "IO", 1.0}, {"Y", "REPAYMENT", 1.0}};
    for (const auto& k : cases) {
        Chunk c;
        SetUpFixtureLoan(c);
        // Every row gives 1.25, so a result of 1.0 shows that the table did not count for the
        // loan.
        c.set.aMortgageRepaymentType = Flat(3, 1.25);
        c.Cell(c.table.loanFlagBTL, k.btl);
        c.Cell(c.table.loanMortgageType, k.type);
        c.algo.CalcMortgageTypeHit(0);
        EXPECT_EQ(c.table.cMortgageTypeHit->GetValue(0), k.hit) << k.btl << k.type;
    }
}

TEST(AlgoNORFoF, PriorArrearsTakeTheLargerHitAndATieTakesTheLongerArrears) {
    const struct {
        const char* upTo6;
        const char* above6;
        // Both columns are written back, and the one whose hit did not count becomes 0. With 2 in
        // both cells the hits tie at 1.5, and only the column above six months keeps its 2.
        double hit, upTo6Column, above6Column;
    } cases[] = {{"2", "0", 1.5, 2, 0}, {"0", "2", 1.5, 0, 2}, {"2", "2", 1.5, 0, 2}};
    for (const auto& k : cases) {
        Chunk c;
        SetUpFixtureLoan(c);
        // Band 2 of either gives 1.5, band 1 gives 1.0.
        c.set.aPriorMtgArrs1to6Hit[2] = std::vector<double>(7, 1.5);
        c.set.aPriorMtgArrs7to12Hit[2] = std::vector<double>(7, 1.5);
        c.Cell(c.table.borrPriorMortgageArr_upto6M, k.upTo6);
        c.Cell(c.table.borrPriorMortgageArr_above6M, k.above6);
        c.algo.CalcPriorMortgArrHit(0);
        EXPECT_EQ(c.table.cPriorMortgArrHit->GetValue(0), k.hit) << k.upTo6 << " " << k.above6;
        EXPECT_EQ(c.table.cborrPriorMortgageArr_upto6M->GetValue(0), k.upTo6Column);
        EXPECT_EQ(c.table.cborrPriorMortgageArr_above6M->GetValue(0), k.above6Column);
    }
}

// Each case differs from "all met" in one input. An empty cell is not read alike everywhere:
// without an arrears record the adjustment is refused, while without a teaser end date the teaser
// counts as ended.
TEST(AlgoNORFoF, GoodPerformanceNeedsCleanArrearsAnEndedTeaserAndAnAmortisingLoan) {
    const struct {
        const char* what;
        bool use;
        const char* worst;
        const char* teaserEnd;
        const char* type;
        const char* flexible;
        double adjustment;
    } cases[] = {
        {"all met", true, "0", "2019-01-01", "REPAYMENT", "N", 0.8},
        {"switched off", false, "0", "2019-01-01", "REPAYMENT", "N", 1.0},
        {"no arrears record", true, "", "2019-01-01", "REPAYMENT", "N", 1.0},
        {"arrears", true, "10", "2019-01-01", "REPAYMENT", "N", 1.0},
        {"teaser running", true, "0", "2021-01-01", "REPAYMENT", "N", 1.0},
        {"no teaser", true, "0", "", "REPAYMENT", "N", 0.8},
        {"interest only", true, "0", "2019-01-01", "IO", "N", 1.0},
        {"flexible", true, "0", "2019-01-01", "REPAYMENT", "Y", 1.0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Chunk c;
        SetUpFixtureLoan(c);
        // Seasoning 43, set below, is past the bound 36 and so in band 2, which picks the third
        // adjustment, 0.8. The 0.9 of band 1 would reveal a wrong band.
        c.Spectrum("lstSeasoningGoodPerf", {{0, 1}, {36, 2}});
        c.set.aGoodPerformanceAdjUse = k.use;
        c.set.aGoodPerformanceAdj = {1.0, 0.9, 0.8};
        c.table.cRptSeasoning->SetNumber(0, 43);
        c.Cell(c.table.loanWorstArrearsLast5yAmt, k.worst);
        c.Cell(c.table.loanTeaserPeriodEndDate, k.teaserEnd);
        c.Cell(c.table.loanMortgageType, k.type);
        c.Cell(c.table.loanIsFlexible, k.flexible);
        c.algo.CalcGoodPerformanceAdj(0);
        EXPECT_EQ(c.table.cGoodPerformanceAdj->GetValue(0), k.adjustment);
    }
}

// Prior arrears are already a factor of adverse credit, so current arrears add only what exceeds
// them: 1.2 x 1.25 is 1.5, the larger of the two. The cap of 2.5 applies before that factor, so
// debt consolidation ends at 2.5 x 1.25 = 3.125.
TEST(AlgoNORFoF, TheHitProductMovesThePurposeHitAndCapsAdverseCredit) {
    const struct {
        const char* what;
        const char* purpose;
        const char* debtConsolidation;
        double bankruptcy, legal, total;
    } cases[] = {
        // A plain purchase: the purpose hit is a factor; adverse credit
        // 1 x 1.3 x 1.2 = 1.56; arrears max(1.2, 1.5) / 1.2 = 1.25.
        {"plain purchase", "PURCHASE", "N", 1.0, 1.3, 1.2 * 1.56 * 1.25},
        // Debt consolidation joins the purpose hit to adverse credit, capped
        // at 2.5: min(2 x 1.2 x 1.2, 2.5).
        {"debt consolidation", "PURCHASE", "Y", 1.0, 2.0, 2.5 * 1.25},
        // Another purpose without debt consolidation loses the purpose hit.
        {"other purpose", "OTHER", "N", 1.0, 1.3, 1.56 * 1.25},
        // A bankruptcy hit above 1.5 stands alone; arrears then count as they are.
        {"bankruptcy", "PURCHASE", "N", 2.0, 1.3, 1.2 * 2.0 * 1.5},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Chunk c;
        SetUpFixtureLoan(c);
        DataContainerNOR& t = c.table;
        c.Cell(t.loanPurposeType, k.purpose);
        c.Cell(t.loanFlagDebtConsolidation, k.debtConsolidation);
        // The hits are put straight into their columns, since the steps that calculate them are
        // not run. The purpose hit stays 1.2 in all cases, so the totals show where it is moved or
        // dropped.
        t.ctmp_PurposeHit->SetNumber(0, 1.2);
        t.cBankrupcyOrderHit->SetNumber(0, k.bankruptcy);
        t.cLegalCaseHit->SetNumber(0, k.legal);
        t.cPriorMortgArrHit->SetNumber(0, 1.2);
        t.cArrearHit->SetNumber(0, 1.5);
        c.algo.CalcFoFHitTotal(0);
        EXPECT_DOUBLE_EQ(t.cFoFHitTotal->GetValue(0), k.total);
    }
}

// Only the larger of certification and employment enters the product, here 1.3 and not 1.3 x 0.95.
// Other4 has a hit of 1.7 configured but no flag on the loan, so it stays at 1.0.
TEST(AlgoNORFoF, TheOtherHitsAndTheLargerOfCertificationAndEmployment) {
    Chunk c;
    SetUpFixtureLoan(c);
    DataContainerNOR& t = c.table;
    c.set.aOther2Hit = std::vector<double>(7, 1.1);
    c.set.aOther4Hit = std::vector<double>(7, 1.7);
    c.Cell(t.loanOther2, "Y");
    t.cCertificationHit->SetNumber(0, 1.3);
    t.cEmploymentHit->SetNumber(0, 0.95);
    c.algo.CalcFoFHitTotal(0);
    EXPECT_EQ(t.cOther2Hit->GetValue(0), 1.1);
    EXPECT_EQ(t.cOther4Hit->GetValue(0), 1.0);
    EXPECT_DOUBLE_EQ(t.cFoFHitTotal->GetValue(0), 1.3 * 1.1);
    // A product of 0 is not refused.
    t.cUnderwriterHit->SetNumber(0, 0.0);
    EXPECT_NO_THROW(c.algo.CalcFoFHitTotal(0));
    EXPECT_EQ(t.cFoFHitTotal->GetValue(0), 0.0);
}

}  // namespace
