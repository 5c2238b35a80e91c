/*
 * Checks what the preparation steps leave in a loan's row: the region and its copies, the defaults
 * of empty tape cells, the interest rates, the term and the monthly instalment. Most tests start
 * from the fixture loan, blank or change a few cells and assumptions, call Prepare and read the
 * columns back. Defaults are written into the tape's own columns, so the tests look at the value
 * and at the missing mark together. Later steps build on earlier ones: the weighted rate and the
 * adjusted term decide the instalment.
 */
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/lookup_list.h"
#include "models/nor/testing/nor_test_support.h"

namespace {

using nortest::Chunk;
using nortest::SetUpFixtureLoan;

// The order matters: CalcLoanTerm works from loanTermOrig, which the first step may just have
// filled with its default, as the row with 240 months shows below.
void Prepare(Chunk& c, int row = 0) {
    c.algo.CalcLoanPre(row);
    c.algo.CalcLoanTerm(row);
}

TEST(AlgoNORPreparation, ThePostcodeIsCutBeforeItsFirstBlankUnlessItStartsWithOne) {
    const struct {
        const char* postcode;
        const char* key;
    } cases[] = {{"0150 OSLO", "0150"}, {"0150", "0150"}, {" 0150 OSLO", " 0150 OSLO"},
                 {"0150  OSLO SENTRUM", "0150"}, {"", ""}, {"0150\tOSLO", "0150\tOSLO"}};
    // Only a space cuts the text, so the postcode with a tab stays whole. Cutting at a leading
    // blank would leave an empty key; the whole text is expected instead.
    for (const auto& k : cases) EXPECT_EQ(AlgoNOR::PostcodeKey(k.postcode), k.key) << k.postcode;
}

TEST(AlgoNORPreparation, TheRegionComesFromTheTapeThePostcodeOrTheDefault) {
    const struct {
        const char* region;
        const char* postcode;
        int expected;
    } cases[] = {
        {"", "0150 OSLO", 2},  // the postcode up to its blank
        {"", "5003", 3},
        {"", " 0150", 14},      // a leading blank: looked up whole, unknown
        {"", "0150OSLO", 14},   // unknown
        {"", "9999 X", 14},
        {"", "", 7},            // no postcode: aPropRegionDef
        {"1", "0150 OSLO", 1},  // the tape's region stays
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpFixtureLoan(c);
        // 7 differs from the listed regions 2 and 3, from the tape's 1 and from the 14 of an
        // unknown postcode, so each result shows which path was taken.
        c.set.aPropRegionDef = 7;
        // Fifteen slots reach up to index 14, the region of an unknown postcode. Only the expected
        // slot holds 4.7, so a read by another region would give a jumbo region of 0 instead of 4.
        c.set.aRegionsToJRegions = std::vector<double>(15, 0.0);
        c.set.aRegionsToJRegions[static_cast<std::size_t>(k.expected)] = 4.7;
        c.Cell(c.table.propRegion2, k.region);
        c.Cell(c.table.propPostCode, k.postcode);
        Prepare(c);
        const DataContainerNOR& t = c.table;
        EXPECT_EQ(t.propRegion2->GetInt(0), k.expected) << k.postcode;
        EXPECT_FALSE(t.propRegion2->IsNull(0)) << k.postcode;
        EXPECT_EQ(t.cRegionMVD->GetInt(0), k.expected);
        EXPECT_EQ(t.cRegionIndex->GetInt(0), k.expected);
        // The jumbo region is the truncated table entry.
        EXPECT_EQ(t.cRegionJumbo->GetInt(0), 4);
    }
}

TEST(AlgoNORPreparation, AnUnknownPostcodeIsNeverEnteredIntoTheList) {
    Chunk c;
    SetUpFixtureLoan(c);
    c.set.aRegionsToJRegions = std::vector<double>(15, 1.0);
    c.Cell(c.table.propPostCode, "9999 X");
    Prepare(c);
    // The key is "9999", the text before the blank. Looking it up must leave the list at its two
    // items, or a later loan with the same postcode would find an entry.
    EXPECT_EQ(c.set.GetLookupList("lstPostcode").NameTableCopy().count("9999"), 0u);
    EXPECT_EQ(c.set.GetLookupList("lstPostcode").ItemCount(), 2);
}

TEST(AlgoNORPreparation, APostcodeWithoutThePostcodeListEndsTheStepNamingTheList) {
    Chunk bare;  // a chunk without "lstPostcode"
    // Slots 0 to 2 are enough: the first call ends before the table is read, and the second reads
    // slot 2.
    bare.set.aRegionsToJRegions = {0, 1, 1};
    bare.Cell(bare.table.propPostCode, "0150 OSLO");
    bare.Cell(bare.table.propRegion2, "");
    try {
        bare.algo.CalcLoanPreCountry(0);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "ASSUMPTION,lstPostcode,Loan: 0");
    }
    // A region of the tape needs no list.
    bare.Cell(bare.table.propRegion2, "2");
    // The list is asked for only inside the branch for an empty region, so the same postcode does
    // no harm once the region is given.
    EXPECT_NO_THROW(bare.algo.CalcLoanPreCountry(0));
}

TEST(AlgoNORPreparation, MissingTapeValuesTakeTheirDefaultsEachOnItsOwn) {
    // Each row leaves one of the four columns empty.
    Chunk c(4);
    for (int row = 0; row < 4; ++row) SetUpFixtureLoan(c, row);
    c.set.aLoanIRMarginDef = 0.025;
    c.set.aLoanMortgageTypeDef = 2;  // "IO"
    c.set.aLoanDebtConsDef = true;
    c.set.aLoanTermOrigDef = 240;
    DataContainerNOR& t = c.table;
    for (int row = 0; row < 4; ++row) {
        c.Cell(t.loanMortgageType, "REPAYMENT", row);
        c.Cell(t.loanFlagDebtConsolidation, "N", row);
    }
    c.Cell(t.loanIRMargin, "", 0);
    c.Cell(t.loanMortgageType, "", 1);
    c.Cell(t.loanFlagDebtConsolidation, "", 2);
    c.Cell(t.loanTermOrig, "", 3);
    for (int row = 0; row < 4; ++row) Prepare(c, row);

    // Each default shows in one row only: the margin in row 0, the type in row 1, the debt
    // consolidation flag in row 2 and the term in row 3. The other rows keep the values they were
    // given, which shows that one empty column does not touch its neighbours.
    const double margins[] = {0.025, 0.015, 0.015, 0.015};
    const int types[] = {1, 2, 1, 1};
    const double debtConsolidation[] = {0, 0, 1, 0};
    const int terms[] = {300, 300, 300, 240};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(t.loanIRMargin->GetNumber(row), margins[row]);
        EXPECT_EQ(t.loanMortgageType->GetInt(row), types[row]);
        EXPECT_EQ(t.loanFlagDebtConsolidation->GetNumber(row), debtConsolidation[row]);
        EXPECT_EQ(t.loanTermOrig->GetInt(row), terms[row]);
        // Written as given: later steps and scenarios find them present.
        for (const DataFieldBase* column : {t.loanIRMargin, t.loanMortgageType, t.loanFlagDebtConsolidation,
                                            t.loanTermOrig})
            EXPECT_FALSE(column->IsNull(row)) << column->Name();
        // The reference rate is 0.02, so row 0 gives 0.025 + 0.02 = 0.045 and the others 0.035.
        EXPECT_DOUBLE_EQ(t.cEffectiveLoanIR->GetValue(row), margins[row] + 0.02);
        // The prior charge's rate does not use the loan's margin, so it is the same in each row.
        EXPECT_DOUBLE_EQ(t.cPriorChargeIR->GetValue(row), 0.03);
        // The default term is the term of the instalment.
        EXPECT_EQ(t.cOTM->GetValue(row), terms[row]);
    }
    // The default mortgage type reads by its item name.
    EXPECT_EQ(static_cast<const DataFieldList*>(t.loanMortgageType)->GetItemName(1), "IO");
}

TEST(AlgoNORPreparation, AnOverriddenColumnKeepsItsValueAndItsMissingMark) {
    Chunk c;
    SetUpFixtureLoan(c);
    c.set.aLoanIRMarginDef = 0.025;
    c.Cell(c.table.loanIRMargin, "");
    // Storing the default has no effect on a read-only column. The rate formula therefore tests
    // for a missing margin a second time and takes the assumption itself: 0.025 + 0.02 = 0.045.
    c.table.loanIRMargin->SetReadOnly();
    Prepare(c);
    EXPECT_TRUE(c.table.loanIRMargin->IsNull(0));
    // The rate takes the default margin all the same.
    EXPECT_DOUBLE_EQ(c.table.cEffectiveLoanIR->GetValue(0), 0.045);
}

TEST(AlgoNORPreparation, TheLatestValueAndTheInterestCoverTakeTheirDefaults) {
    const struct {
        const char* value;
        const char* btl;
        const char* icr;
        double expectedValue, expectedIcr;
    } cases[] = {
        {"3000000", "N", "1.7", 3000000, 0.2},  // not buy-to-let: aMissingICRForNotBTL whatever the tape
        {"", "Y", "3.0", 500000, 1.1},          // above the cap of 2.5: aMissingICRForBTL
        {"0", "Y", "2.0", 500000, 2.0},         // within the cap: kept
        {"-5", "Y", "", 500000, 1.1},           // missing
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpFixtureLoan(c);
        c.set.aPropValueLatestDef = 500000;
        c.set.aMissingICRForBTL = 1.1;
        c.set.aMissingICRForNotBTL = 0.2;
        // The cap is compared strictly, so a cover of exactly 2.5 would be kept. The defaults 1.1
        // and 0.2 differ from each tape value used here, which tells a replaced cover from a kept
        // one.
        c.set.aICRCapForBTL = 2.5;
        c.Cell(c.table.propValueLatest, k.value);
        c.Cell(c.table.loanFlagBTL, k.btl);
        c.Cell(c.table.loanICR, k.icr);
        Prepare(c);
        EXPECT_EQ(c.table.propValueLatest->GetNumber(0), k.expectedValue) << k.value;
        EXPECT_FALSE(c.table.propValueLatest->IsNull(0));
        EXPECT_EQ(c.table.loanICR->GetNumber(0), k.expectedIcr) << k.icr;
        EXPECT_FALSE(c.table.loanICR->IsNull(0));
    }
}

TEST(AlgoNORPreparation, TheFixtureLoansRateTermAndInstalment) {
    Chunk c;
    SetUpFixtureLoan(c);
    Prepare(c);
    const DataContainerNOR& t = c.table;
    // (0.035 x 2000000 + 200000 x 0.03) / 2200000 = 76000 / 2200000.
    EXPECT_NEAR(t.cWAIR->GetValue(0), 0.034545454545455, 1e-15);
    // 300 months behind a prior charge run 60 more.
    EXPECT_EQ(t.cOTM->GetValue(0), 300);
    // The adjusted term is the one in the instalment's exponent, and the principal includes the
    // prior charge: 2000000 + 200000.
    EXPECT_EQ(t.cOTMAdj->GetValue(0), 360);
    // r / (1 - (1 + r)^-360) x 2200000 with r = cWAIR / 12.
    EXPECT_NEAR(t.cMDI->GetValue(0), 9823.2468013139, 1e-9);
}

TEST(AlgoNORPreparation, TheInstalmentIsWrittenRateFactorFirst) {
    Chunk c;
    SetUpFixtureLoan(c);
    // A prior charge of 50000 makes the principal 2050000 and the weighted rate (70000 + 1500) /
    // 2050000, about 0.034878.
    c.Cell(c.table.loanPriorChargeAmt, "50000");
    Prepare(c);
    // r / (1 - (1 + r)^-360) x 2050000; for this loan the other order of the
    // same annuity parts from it in the last bit.
    const double rate = c.table.cWAIR->GetValue(0) / 12;
    const double factor = 1 - std::pow(1 + rate, -360.0);
    EXPECT_NEAR(c.table.cMDI->GetValue(0), 9191.4665, 0.0001);
    // An exact comparison, because the order of the operations is what is tested. The rate is read
    // back from cWAIR, as a rounded decimal would already differ in the last bits.
    EXPECT_EQ(c.table.cMDI->GetValue(0), rate / factor * 2050000);
    EXPECT_NE(c.table.cMDI->GetValue(0), 2050000 * rate / factor);
}

TEST(AlgoNORPreparation, TheInstalmentTermAndTheTapeInstalment) {
    const struct {
        const char* what;
        const char* term;
        const char* priorCharge;
        const char* instalment;  // with a monthly payment frequency
        double margin;           // over a reference rate of 0
        double expectedTerm, expectedMDI;
    } cases[] = {
        // A prior charge of 10000 and cOTM 240: 300 months.
        {"prior charge", "240", "10000", "", -1, 300, 2010000.0 / 300},
        {"no prior charge", "240", "0", "", -1, 240, 2000000.0 / 240},
        // cOTM 0: aOrigTermDef.
        {"no term", "0", "10000", "", -1, 180, 2010000.0 / 180},
        // The tape's instalment stays.
        {"tape instalment", "240", "10000", "850", -1, 300, 850},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Chunk c;
        SetUpFixtureLoan(c);
        // The loan's margin, the prior charge's margin and the reference rate must all be 0 for
        // the weighted rate to be 0. The annuity formula would then be 0 / 0, and the instalment
        // is the principal over the term: 2010000 / 300 = 6700.
        c.set.aLIBOR = 0;
        c.set.aFirstChargeStablisedMargin = 0;
        // The default of 180 is used as it stands: the 60 months that a prior charge adds to 240
        // are not added to it.
        c.set.aOrigTermDef = 180;
        c.Cell(c.table.loanTermOrig, k.term);
        c.Cell(c.table.loanPriorChargeAmt, k.priorCharge);
        c.Cell(c.table.loanIRMargin, "0");
        // Only the case with a tape instalment fills these two cells. Its 850 is far from the
        // computed 6700, so a recalculation would show.
        if (*k.instalment) {
            c.Cell(c.table.loanPayFreq, "1");
            c.Cell(c.table.loanPayInstallment, k.instalment);
        }
        Prepare(c);
        EXPECT_EQ(c.table.cWAIR->GetValue(0), 0.0);
        EXPECT_EQ(c.table.cOTMAdj->GetValue(0), k.expectedTerm);
        EXPECT_DOUBLE_EQ(c.table.cMDI->GetValue(0), k.expectedMDI);
    }
}

TEST(AlgoNORPreparation, NoBalanceAndNoPriorChargeLeaveTheWeightedRateUndefined) {
    Chunk c;
    SetUpFixtureLoan(c);
    c.Cell(c.table.loanBalOrig, "0");
    c.Cell(c.table.loanPriorChargeAmt, "0");
    Prepare(c);
    // 0 / 0 as written; the instalment is then 0.
    EXPECT_TRUE(std::isnan(c.table.cWAIR->GetValue(0)));
    // The undefined rate must not spread: a NaN here would fail the comparison, since NaN equals
    // nothing.
    EXPECT_EQ(c.table.cMDI->GetValue(0), 0.0);
}

}  // namespace
