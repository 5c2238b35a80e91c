/*
 * Runs single calculation steps of the UK model on a pool of two loans and compares the derived
 * columns with figures worked out by hand. The fixture fills small assumption tables; each test
 * then writes the loan inputs it needs, calls the steps directly and reads the results from the
 * table. As no full run precedes the steps, a column that an earlier step would have filled is set
 * by the test itself. Within a test the calls follow the order in which one step reads another's
 * column.
 */
#include <gtest/gtest.h>

#include "core/dates.h"
#include "models/uk/testing/algo_uk_test_support.h"

namespace {

using namespace uktest;

class Hits : public ::testing::Test {
protected:
    Hits() : f(2) {
        AssumptionsUK& a = f.set;
        a.aScenario = 1;
        a.aDateRun = Date("2020-06-30");
        a.aSeasonedLoanHitHaircut = 0.4;
        a.aBOHit = 2.0;
        a.aCCJTotalNumberHitUK = {1, 1.3, 1.7};
        a.aUnderwriterHitUK = {1, 1.2};
        a.aPriorMtgArrs1to6HitUK = {1, 1.5};
        a.aPriorMtgArrs7to12HitUK = {1, 1.5};
        // Rows are regions and columns are scenarios. Only region 1 in scenario 1 has a decline,
        // so a base value of 0.7 shows that both indexes were read correctly.
        a.aMVDTable = Matrix2D(2, std::vector<double>(2, 0.0));
        a.aMVDTable[1][1] = 0.3;
        a.aIlliquidPropertyValues = {SpectrumClass(0), SpectrumClass(2)};
        // Region 1 has two bands: a value of 2000000 lies in band 1 and so reads the second
        // illiquid haircut, 0.05.
        a.aIlliquidPropertyValues[1].AddBand("0", "0");
        a.aIlliquidPropertyValues[1].AddBand("1000000", "1");
        a.aIlliquidHaircut = {0, 0.05};
        // Both QSA tables are read by the code in lstPropertyIndexQSA, House 1 and Flat 2;
        // position 0 serves a property type without a name.
        a.aQSALumoHaircut = {0.01, 0.02, 0.1};
        a.aQSABTLHaircut = {0.03, 0.04, 0.2};
        f.AddSpectrum("lstCCJTotalNumClass", {{0, 0}, {1, 1}, {3, 2}});
        f.AddSpectrum("lstPriorArrsClass1to6Class", {{0, 0}, {1, 1}});
        f.AddSpectrum("lstPriorArrsClass7to12Class", {{0, 0}, {1, 1}});
        f.set.AddLookupList(f.fragments.Parse(ListXml("lstPropertyIndexQSA", {{"House", 1}, {"Flat", 2}})));
        f.Build();
    }
    AlgoFixture f;
};

TEST_F(Hits, SeasoningBankruptcyJudgementsAndRemainingTerm) {
    f.Cell("loanDateOrig", 0, "2015-01-01");
    f.Cell("loanTermOrig", 0, "120");
    f.Cell("borrFlagBOIVA", 0, "1");
    f.Cell("borrCCJNo_unsatisfiedUK", 0, "1");
    // One unsatisfied and two satisfied judgements total 3, which the spectrum puts in class 2,
    // the 1.7 entry of the hit table.
    f.Cell("borrCCJNo_satisfiedUK", 0, "2");
    f.algo.CalcBankrupcyOrderHit(0);
    const DataContainerUK& t = f.table;
    // 2007 days since origination: 65.94 months of 30.4375 days.
    EXPECT_DOUBLE_EQ(t.cLoanAge->GetNumber(0), 2007 / 30.4375);
    EXPECT_DOUBLE_EQ(t.cSeasonedHitHaircut->GetNumber(0), 0.4);
    EXPECT_EQ(t.cBankrupcyOrderHit->GetNumber(0), 2.0);
    EXPECT_EQ(t.cBorrCCJNo_total->GetNumber(0), 3);
    EXPECT_EQ(t.cLegalCaseHitClass->GetNumber(0), 2);
    EXPECT_DOUBLE_EQ(t.cLegalCaseHit->GetNumber(0), 1.7);
    // 120 - 65.94 to the nearest month.
    EXPECT_EQ(t.cRTM->GetNumber(0), 54);
}

TEST_F(Hits, UnderwriterAndPriorArrears) {
    f.Cell("loanOriginator", 0, "1");
    f.algo.CalcUnderwriterHit(0);
    EXPECT_DOUBLE_EQ(f.table.cUnderwriterHit->GetNumber(0), 1.2);
    // Code 5 lies beyond the two entries of the underwriter table; the error must name both the
    // assumption and the loan row.
    f.Cell("loanOriginator", 1, "5");
    try {
        f.algo.CalcUnderwriterHit(1);
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "ASSUMPTION,aUnderwriterHitUK,Loan: 1");
    }
    // Equal hits of both classes: the 7 to 12 month one is taken.
    f.Cell("borrPriorMortgageArr_upto6MUK", 0, "2");
    f.Cell("borrPriorMortgageArr_above6MUK", 0, "3");
    // The prior arrears step reads this haircut, which CalcUnderwriterHit is not relied on to
    // fill.
    f.table.cSeasonedHitHaircut->SetNumber(0, 0.4);
    f.algo.CalcPriorMortgArrHit(0);
    const DataContainerUK& t = f.table;
    EXPECT_DOUBLE_EQ(t.cPriorMortgArrHit->GetNumber(0), 1.5);
    EXPECT_EQ(t.cborrPriorMortgageArr_upto6M->GetNumber(0), 0.0);
    EXPECT_EQ(t.cborrPriorMortgageArr_above6M->GetNumber(0), 3);
    // (1.5 - 1) x (1 - 0.4) + 1.
    EXPECT_DOUBLE_EQ(t.cPriorArrears1To6Hit->GetNumber(0), 1.3);
    EXPECT_DOUBLE_EQ(t.cPriorArrears7To12Hit->GetNumber(0), 1.3);
}

TEST_F(Hits, MarketValueDecline) {
    DataContainerUK& t = f.table;
    for (int row = 0; row < 2; ++row) {
        t.cRegionIndex->SetInt(row, 1);
        t.cIndexedPropValue->SetNumber(row, 2000000);
        t.cCLTVLoanProportion->SetNumber(row, 0.5);
    }
    f.Cell("propPropertyType", 0, "4");  // a flat
    f.Cell("propPropertyType", 1, "9");  // no property type of the index list
    t.cLoanFlagBTL->SetBool(1, true);
    // The order matters: the total adds the hits of CalcMVDHits, the adjustment combines that
    // total with the base, and the property values read the adjustment.
    for (int row = 0; row < 2; ++row) {
        f.algo.CalcBaseMVD(row);
        f.algo.CalcMVDHits(row);
        f.algo.CalcMVDHitTotal(row);
        f.algo.CalcMVDAdj(row);
        f.algo.CalcPropValuePostMVDAdj(row);
    }
    EXPECT_DOUBLE_EQ(t.cBaseMVD->GetNumber(0), 0.7);
    EXPECT_DOUBLE_EQ(t.cIlliquidPropHit->GetNumber(0), 0.05);
    EXPECT_DOUBLE_EQ(t.cQSAHit->GetNumber(0), 0.1);
    EXPECT_DOUBLE_EQ(t.cMVDHitTotal->GetNumber(0), 0.15);
    // 1 - 0.7 x 0.85; 2000000 x 0.595 x 0.5; 0.405 x 2000000.
    EXPECT_DOUBLE_EQ(t.cMVDAdj->GetNumber(0), 0.405);
    EXPECT_DOUBLE_EQ(t.cIndexedPropValuePostMVDAdj->GetNumber(0), 595000);
    EXPECT_DOUBLE_EQ(t.cIndexedPropValueMVDAdj->GetNumber(0), 810000);
    // Buy-to-let table, position 0.
    EXPECT_DOUBLE_EQ(t.cQSAHit->GetNumber(1), 0.03);
}

}  // namespace
