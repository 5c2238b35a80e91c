#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "models/aus/testing/aus_test_support.h"

namespace {

using austest::ChangedLine;
using austest::Chunk;

// The fixture loan in scenario AAA:
//   DTI: the group's instalment 3087.264877492 x 12 / 120000 =
//   0.3087264877492, band 2 of the DTI bands; aDTIClass[2] = 0: hit 1;
//   first-home buyer seasoned 5.002 years < 6: 1.05; seasoning 60.02 months,
//   band 3: aSeasoningAusHit[3] = -0.01: 0.99; "loanOther1" set with
//   operator "Multiply": 1.1; underwriting 1.0; concentration 1.1 x 1.2 x
//   1.3; the global multiplier 1.05 (employment data);
//   product 1.05 x 0.99 x 1.1 x 1.2 x 1.3 x 1.05 x 1.1 = 2.06026821;
//   base: prime, CLTV 0.7 in band 2: aDefaultTableConforming[2][1] = 0.04;
//   FoF 2.06026821 x 0.04 = 0.0824107284, inside the cap 0.5 and the floor
//   0.01 (no arrears: row 1).
TEST(AlgoAUSFoF, TheFixtureLoansFrequency) {
    Chunk c;
    c.Run(1);
    const DataContainerAUS& t = *c.table;
    const struct {
        const DataFieldBase* column;
        double expected;
    } cells[] = {
        {t.cDTIClass, 2}, {t.cFofDtiHit, 1}, {t.cFTBHit, 1.05}, {t.cSeasoningHit, 0.99}, {t.cOther1Hit, 1.1},
        {t.cOther2Hit, 1}, {t.cUnderwriterHit, 1}, {t.cTotalDefaultGlobalMultiplier, 1.05}, {t.cBaseFoF, 0.04},
        {t.cSelfEmployedHit, 1}, {t.cBankrupcyOrderHit, 1}, {t.cPriorMortgArrHit, 1}, {t.cForeignBorrowerHit, 1},
        {t.cMortgageTypeHit, 1}, {t.cLoanRedDocMort, 1}, {t.cCraaTimingHit, 1}, {t.cCraaDefaultHit, 1},
        {t.cPropPropertyTypeHit, 1}, {t.cSelfManagedSuperFund, 1}, {t.cStaffLoanHit, 0},
        {t.cOther1HitOperator, 1}, {t.cOther2HitOperator, 2}, {t.cOther3HitOperator, 1},
        {t.cBorrCraaDefaultJudgement, -1}, {t.cborrCraaMonthSinceLast, 0}, {t.cRemainingTermAfterIOExpired, -1},
    };
    for (const auto& cell : cells) EXPECT_DOUBLE_EQ(c.Value(cell.column), cell.expected) << cell.column->Name();
    EXPECT_NEAR(c.Value(t.cDTIBorr), 0.3087264877492, 1e-13);
    EXPECT_NEAR(c.Value(t.cFoFHitTotal), 2.06026821, 1e-14);
    EXPECT_NEAR(c.Value(t.cFoFAdjperLoan), 0.0824107284, 1e-15);
    EXPECT_NEAR(c.Value(t.cMthsAhead), 50000 / 3087.264877492, 1e-9);
    EXPECT_FALSE(t.cQuarnStaff->GetBool(0));
    // The sums of the slot: frequency x current balance, the MVD weight and
    // the WAFF numerator, which the deal results divide by T = 350000.
    EXPECT_NEAR(c.state.fofBalance_[1], 0.0824107284 * 350000, 1e-9);
    EXPECT_DOUBLE_EQ(c.state.waff_[1], c.state.fofBalance_[1] / 350000);
    EXPECT_EQ(c.state.waff_[2], 0.0);
}

TEST(AlgoAUSFoF, ABorrowerWithoutSalaryIsInClassFiveOrSevenWithReducedDocumentation) {
    const struct {
        const char* certification;
        const char* salary;
        double dtiClass, dtiHit;
    } cases[] = {
        {"FULL", "0", 5, 1.4}, {"RDM", "0", 7, 1.5}, {"RDM", "120000", 2, 1.0}, {"FULL", "", 5, 1.4},
    };
    for (const auto& k : cases) {
        Chunk c({ChangedLine({{"loanCertificationType", k.certification}, {"borrSalary", k.salary},
                              {"borrSelfEmployed", "SE"}})});
        c.Run(1);
        EXPECT_EQ(c.Value(c.table->cDTIClass), k.dtiClass) << k.certification << k.salary;
        EXPECT_EQ(c.Value(c.table->cFofDtiHit), k.dtiHit) << k.certification << k.salary;
        // Self-employed either way.
        EXPECT_DOUBLE_EQ(c.Value(c.table->cSelfEmployedHit), 1.2);
    }
}

TEST(AlgoAUSFoF, TheBaseFrequencyByConformityAndLoanToValue) {
    const struct {
        const char* cltv;
        const char* conformity;
        double expected;
    } cases[] = {
        {"0.7", "Prime", 0.04},            // conforming table, band 2
        {"0.7", "NCPrime", 0.06},          // the base table, band 2 of the OLTV bands: 1.5 x 0.04
        {"0.9499", "Prime", 0.1},          // band 4 of the prime bands
        {"0.95", "Prime", 0.15},           // exactly 0.95: the high-LTV tables, band 1
        {"0.95", "NCPrime", 0.2},
        {"1.02", "Prime", 0.25},           // high-LTV band 2
        {"0.7", "Other", 0.0},             // no table for the code
        {"0.7", "Unknown", 0.04},          // a text the list lacks reads its first item, Prime
    };
    for (const auto& k : cases) {
        Chunk c({ChangedLine({{"loanCLTV", k.cltv}, {"loanConforming", k.conformity}})});
        c.Run(1);
        EXPECT_NEAR(c.Value(c.table->cBaseFoF), k.expected, 1e-15) << k.cltv << " " << k.conformity;
    }
}

TEST(AlgoAUSFoF, WithoutATableTheFrequencyIsTheStaffHitCappedAndFloored) {
    // No table: base 0, so the frequency is the staff hit (0 here), floored
    // at aMinDefaultProbability[1][1] = 0.01.
    Chunk c({ChangedLine({{"loanConforming", "Other"}})});
    c.Run(1);
    EXPECT_EQ(c.Value(c.table->cFoFAdjperLoan), 0.01);
    // A staff loan paid less than 3 months ahead adds aStaffLoanApply[1] x
    // 0.002 = 0.002 (then floored); in AA (no staff slot) nothing.
    Chunk staff({ChangedLine({{"loanStaff", "Y"}, {"loanBalCurr", "399000"}})});
    staff.Run(1);
    const double hits = staff.Value(staff.table->cFoFHitTotal);
    EXPECT_TRUE(staff.table->cQuarnStaff->GetBool(0));
    EXPECT_DOUBLE_EQ(staff.Value(staff.table->cStaffLoanHit), 0.002);
    EXPECT_DOUBLE_EQ(staff.Value(staff.table->cFoFAdjperLoan), 0.002 + hits * 0.04);
    staff.Run(2);
    EXPECT_EQ(staff.Value(staff.table->cStaffLoanHit), 0.0);
    EXPECT_TRUE(staff.table->cQuarnStaff->GetBool(0));
}

TEST(AlgoAUSFoF, AnOtherHitWithOperatorTwoIsAddedAndStaysOutOfTheProduct) {
    Chunk plain;
    plain.Run(1);
    // "loanOther2" set: aOther2Hit 0.3, operator "Add".
    Chunk c({ChangedLine({{"loanOther2", "Y"}})});
    c.Run(1);
    EXPECT_DOUBLE_EQ(c.Value(c.table->cOther2Hit), 1.3);
    EXPECT_EQ(c.Value(c.table->cFoFHitTotal), plain.Value(plain.table->cFoFHitTotal));
    EXPECT_NEAR(c.Value(c.table->cFoFAdjperLoan), 0.0824107284 + 0.3, 1e-15);
    // "loanOther3" with "Multiply": in the product.
    Chunk three({ChangedLine({{"loanOther3", "Y"}})});
    three.Run(1);
    EXPECT_NEAR(three.Value(three.table->cFoFHitTotal), 2.06026821 * 1.2, 1e-13);
}

TEST(AlgoAUSFoF, TheCapAndTheArrearsFloor) {
    const struct {
        const char* arrears;
        double cltv;
        double expected;
    } cases[] = {
        // Two months in arrears: row 4, floor 0.4.
        {"2", 0.7, 0.4},
        // Zero months given: floor row 2 (0.05); the arrears hit
        // aBorrArrears[0] + 1 = 1.5 replaces the seasoning hit 0.99.
        {"0", 0.7, 0.0824107284 / 0.99 * 1.5},
    };
    for (const auto& k : cases) {
        Chunk c({ChangedLine({{"loanArrsMonthsList", k.arrears}})});
        c.Run(1);
        EXPECT_NEAR(c.Value(c.table->cFoFAdjperLoan), k.expected, 1e-12) << k.arrears;
        // Arrears leave the seasoning hit out.
        EXPECT_EQ(c.Value(c.table->cSeasoningHit), 1.0);
    }
    // Capped at aMaxDefaultProbability[1] = 0.5: CLTV 1.02 takes the
    // high-LTV base 0.25; the hits 2.06026821 x 1.15 (investment) x 1.2
    // ("loanOther3") give 0.711.
    Chunk cap({ChangedLine({{"loanCLTV", "1.02"}, {"propPurposeType", "INV"}, {"loanOther3", "Y"}})});
    cap.Run(1);
    EXPECT_EQ(cap.Value(cap.table->cFoFAdjperLoan), 0.5);
}

TEST(AlgoAUSFoF, TheLoanAndBorrowerHits) {
    Chunk c({ChangedLine({{"borrFlagBOIVA", "Y"}}),
             ChangedLine({{"loanID", "L2"}, {"borrFlagBOIVA", "Y"}, {"borrBOIVAMonthDischarged", "20.4"},
                          {"borrCraaMonthSinceLast", "14"}, {"borrCraaDefaultJudgement", "2"}}),
             ChangedLine({{"loanID", "L3"}, {"borrCraaDefaultJudgement", "0"}, {"borrResident", "NR"},
                          {"loanPrincGracePeriodEndDate", "2030-06-30"}, {"propPurposeType", "SMSF"}}),
             ChangedLine({{"loanID", "L4"}, {"loanArrsMonthsList", "1.7"}, {"propPurposeType", "INV"},
                          {"loanCertificationType", "RDM"}, {"borrSelfEmployed", "PAYG"},
                          {"borrCraaDefaultJudgement", "0.4"}})});
    c.Run(1);
    const DataContainerAUS& t = *c.table;
    // Bankrupt without a discharge month: class 2; 20.4 months rounds to 20,
    // band 3 (12 to 36).
    EXPECT_EQ(c.Value(t.cBOTimingClass, 0), 2);
    EXPECT_DOUBLE_EQ(c.Value(t.cBankrupcyOrderHit, 0), 1.4);
    EXPECT_EQ(c.Value(t.cBOTimingClass, 1), 3);
    EXPECT_DOUBLE_EQ(c.Value(t.cBankrupcyOrderHit, 1), 1.3);
    // Credit bureau: 14 months, band 2: 1.15; judgement 2, band 1: 1.25.
    EXPECT_DOUBLE_EQ(c.Value(t.cCraaTimingHit, 1), 1.15);
    EXPECT_EQ(c.Value(t.cborrCraaMonthSinceLast, 1), 14);
    EXPECT_DOUBLE_EQ(c.Value(t.cCraaDefaultHit, 1), 1.25);
    EXPECT_EQ(c.Value(t.cBorrCraaDefaultJudgement, 1), 2);
    // Judgement 0: no hit; 0.4 rounds to 0, band 0: no hit.
    EXPECT_EQ(c.Value(t.cCraaDefaultHit, 2), 1.0);
    EXPECT_EQ(c.Value(t.cBorrCraaDefaultJudgement, 2), 0);
    EXPECT_EQ(c.Value(t.cCraaDefaultHit, 3), 1.0);
    // Non-resident, SMSF; interest only until 2030-06-30: 15 years after it
    // (5479 days / 365.25), band 2: 1.1; no seasoning hit.
    EXPECT_DOUBLE_EQ(c.Value(t.cForeignBorrowerHit, 2), 1.3);
    EXPECT_DOUBLE_EQ(c.Value(t.cSelfManagedSuperFund, 2), 1.35);
    EXPECT_EQ(c.Value(t.cPropPropertyTypeHit, 2), 1.0);
    EXPECT_DOUBLE_EQ(c.Value(t.cRemainingTermAfterIOExpired, 2), 5479 / 365.25);
    EXPECT_DOUBLE_EQ(c.Value(t.cMortgageTypeHit, 2), 1.1);
    EXPECT_EQ(c.Value(t.cSeasoningHit, 2), 1.0);
    // 1.7 months in arrears: aBorrArrears[1] + 1 = 1.8, floor row 3;
    // investment property; reduced documentation (self-employed hit too).
    EXPECT_DOUBLE_EQ(c.Value(t.cPriorMortgArrHit, 3), 1.8);
    EXPECT_DOUBLE_EQ(c.Value(t.cPropPropertyTypeHit, 3), 1.15);
    EXPECT_DOUBLE_EQ(c.Value(t.cLoanRedDocMort, 3), 1.25);
    EXPECT_DOUBLE_EQ(c.Value(t.cSelfEmployedHit, 3), 1.2);
    EXPECT_GE(c.Value(t.cFoFAdjperLoan, 3), 0.2);
}

TEST(AlgoAUSFoF, TheFirstHomeBuyerHitEndsWithItsSeasoningLimit) {
    Chunk c({ChangedLine({{"loanDateOrig", "2014-06-30"}})});
    c.Run(1);
    // 6.0 years seasoned: not below the limit 6.
    EXPECT_GE(c.Value(c.table->cRptSeasoningYear), 6.0);
    EXPECT_EQ(c.Value(c.table->cFTBHit), 1.0);
}

TEST(AlgoAUSFoF, ATableIndexOutsideItsTableNamesTheTableAndTheLoan) {
    Chunk c({ChangedLine({{"loanArrsMonthsList", "5"}})});
    try {
        c.Run(1);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "ASSUMPTION,aBorrArrears,Loan: 0");
    }
}

}  // namespace
