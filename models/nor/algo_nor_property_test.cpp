/*
 * Drives the property valuation steps of AlgoNOR on row 0 of a Chunk and checks the columns they
 * leave, from the adjusted values and index figures to the indexed value and the loan-to-value
 * ratios. Apart from the plain row arithmetic test, a test fills the chunk with SetUpFixtureLoan,
 * then changes cells in c.table or assumptions in c.set, and only then calls the steps, because
 * the steps read both. Value runs the whole sequence. Two tests write derived columns by hand and
 * call single steps instead, to reach states the fixture does not give.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/spectrum.h"
#include "models/nor/testing/nor_test_support.h"

namespace {

using nortest::Chunk;
using nortest::SetUpFixtureLoan;

// Date columns and the row functions work in day numbers, so dates written as text pass through
// here before they are compared.
int Day(const char* text) { return Date(text).GetDayNumber(); }

// The loan steps that go ahead of the property steps. They are apart from Value so that a test can
// stop here, alter a derived column and call a property step itself.
void PrepareProperty(Chunk& c) {
    c.algo.CalcLoanPre(0);
    c.algo.CalcLoanTerm(0);
}

// The order matters: CalcPropIndex looks up its row by cPropValueDateAdj, CalcIndexation compares
// the two indexes CalcPropIndex leaves, and the current ratios divide by the indexed value. Inputs
// changed after this call have no effect on the columns checked.
void Value(Chunk& c) {
    PrepareProperty(c);
    c.algo.CalcPropValueLatestAdj(0);
    c.algo.CalcPropIndex(0);
    c.algo.CalcIndexation(0);
    c.algo.CalcIndexedPropValue(0);
    c.algo.CalcLTVBand(0);
}

// With whole years y from the start year, quarter q and start quarter s, the origination row is 4y
// + q - 3 and the index row 4y - s + q + 1. They differ by 4 - s, which is 0 only for a start in
// the fourth quarter. The row -2 shows that these functions do not hold their result within the
// table.
TEST(AlgoNORProperty, TheOriginationRowAndTheIndexRowDifferUnlessTheIndexStartsInTheFourthQuarter) {
    const struct {
        const char* start;
        const char* date;
        int origination, index;
    } cases[] = {
        {"2015-01-01", "2016-06-01", 3, 6},   // 4 + 2 - 3; 4 - 1 + 2 + 1
        {"2015-04-01", "2016-06-01", 3, 5},
        {"2015-10-01", "2016-06-01", 3, 3},   // Q4: the same row
        {"2015-01-01", "2015-02-01", -2, 1},  // the first quarter is row 1 of the index
        {"2015-01-01", "2019-12-31", 17, 20},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(AlgoNOR::OriginationIndexRow(Day(k.date), Day(k.start)), k.origination) << k.start << " " << k.date;
        EXPECT_EQ(AlgoNOR::IndexRow(Day(k.date), Day(k.start)), k.index) << k.start << " " << k.date;
    }
}

// The baseline that the other tests vary: a tape value of 3000000, a balance of 1800000 and a
// prior charge of 200000.
TEST(AlgoNORProperty, TheFixtureLoansValuesIndexAndLoanToValue) {
    Chunk c;
    SetUpFixtureLoan(c);
    Value(c);
    const DataContainerNOR& t = c.table;
    // A "FULL" valuation before origination: kind 3 for both values.
    EXPECT_EQ(t.cPropValueDateAdj->GetDate(0), Day("2016-05-15"));
    // Origination 2016 Q2: row 4 + 2 - 3 = 3, 100 + 2 x 3.
    EXPECT_EQ(t.cFAdvValuationIndex->GetValue(0), 106);
    // Two haircuts on the same 3000000: 0.05 gives 2850000 for the current ratios, 0.03 gives
    // 2910000 for the ratio at origination.
    EXPECT_DOUBLE_EQ(t.cPropValueLatestAdj->GetValue(0), 3000000 * (1 - 0.05));
    EXPECT_DOUBLE_EQ(t.cPropValueLatestOLTVAdj->GetValue(0), 3000000 * (1 - 0.03));
    // A "FULL" valuation leaves both automated value columns at 0.
    EXPECT_EQ(t.cPropAVMValueCurrAdj->GetValue(0), 0.0);
    EXPECT_EQ(t.cPropAVMValueOrigAdj->GetValue(0), 0.0);
    // Valued 2016 Q2: row 4 - 1 + 2 + 1 = 6 (112); the run 2020 Q1 is row 21,
    // held at the end row 20 (140).
    EXPECT_EQ(t.cIndexOrig->GetValue(0), 112);
    EXPECT_EQ(t.cIndexClose->GetValue(0), 140);
    // 0.5 x (140 / 112 - 1) + 1.
    EXPECT_EQ(t.cPropIndexCredit->GetValue(0), 0.5);
    EXPECT_EQ(t.cIndexation->GetValue(0), 1.125);
    EXPECT_EQ(t.cIndexationForJH->GetValue(0), 1.125);
    // 2850000 x 1.125: the indexing starts from the value after its haircut, not from the tape
    // value.
    EXPECT_EQ(t.cIndexedPropValue->GetValue(0), 3206250);
    EXPECT_EQ(t.cIndexedPropValueForJH->GetValue(0), 3206250);
    // (2000000 + 200000) / 2910000, band 3; (1800000 + 200000) / 3206250.
    EXPECT_NEAR(t.cOLTV->GetValue(0), 0.75601374570447, 1e-14);
    EXPECT_EQ(t.cOLTVBand->GetValue(0), 3);
    EXPECT_EQ(t.cLoanBalCurrExclPrior->GetValue(0), 1800000);
    EXPECT_EQ(t.cLoanBalCurrPlusPrior->GetValue(0), 2000000);
    EXPECT_NEAR(t.cCLTV->GetValue(0), 0.62378167641326, 1e-14);
    EXPECT_EQ(t.cCLTVIndexed->GetValue(0), t.cCLTV->GetValue(0));
    // Without drawing to the maximum the two ratios agree.
    EXPECT_EQ(t.cCLTVIndexedMaxDraw->GetValue(0), t.cCLTV->GetValue(0));
    // The reported ratio divides by the value before indexing, so it is about 0.7018 where cCLTV
    // is 0.6238.
    EXPECT_DOUBLE_EQ(t.cCLTVRpt->GetValue(0), 2000000.0 / 2850000);
}

// Automated valuation haircuts: 0.02 flat, by band of the jumbo region
// (0.03 up to 5000000), 0.15 without a confidence; the origination haircut
// of provider 2 by confidence: 0.1 below 0.8, 0.05 from it.
void SetUpAutomatedValuation(Chunk& c) {
    c.set.aAVMHaircut1 = 0.02;
    c.set.aMaxAVMHaircut = 0.15;
    // Bands count from 1, so 2800000 reads the 0.03 at position 1 and the 0 in front is only a
    // filler.
    c.set.aAVMAdj2 = {0, 0.03, 0.06};
    // The provider number is the position in this list, so two entries without bands go ahead of
    // provider 2. assign replaces the earlier content and therefore has to come before
    // emplace_back.
    c.set.aAVMAdjOrig.assign(2, SpectrumClass(0));
    c.set.aAVMAdjOrig.emplace_back(2);
    // A band is its lower bound and its haircut: a confidence of 0.5 reads 0.1, one of 0.9 reads
    // 0.05.
    c.set.aAVMAdjOrig[2].AddBand("0", "0.1");
    c.set.aAVMAdjOrig[2].AddBand("0.8", "0.05");
    c.Cell(c.table.propValuationTypeLatest, "AVM");
    c.Cell(c.table.propAVMValue, "2800000");
    c.Cell(c.table.propAVMValuationDate, "2019-06-30");
    c.Cell(c.table.propAVMValuationConfidence, "0.5");
    c.Cell(c.table.propAVMProvider, "2");
    c.Cell(c.table.propAVMProviderLatest, "2");
}

// The current value is the same in all four cases, 2800000 less 0.02 + 0.03. Only the value at
// origination varies: with the automated date against the tape valuation of 2016-05-15, then with
// the latest confidence, then with the provider.
TEST(AlgoNORProperty, AnAutomatedValuationGivesBothValues) {
    const struct {
        const char* what;
        const char* avmDate;
        const char* confidLatest;
        const char* provider;
        double atOrigination;
    } cases[] = {
        // An automated value after the latest valuation stands for both.
        {"later automated value", "2019-06-30", "0.9", "2", 2800000 * 0.95},
        // Not later, with a latest confidence: the tape value with the
        // origination haircuts 0.02 + 0.03 + 0.05.
        {"latest confidence", "2016-01-31", "0.9", "2", 3000000 * 0.9},
        // Not later, no latest confidence: the provider's band of the confidence.
        {"provider", "2016-01-31", "", "2", 2800000 * 0.95 * 0.9},
        {"no provider", "2016-01-31", "", "", 2800000 * 0.95 * 0.85},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Chunk c;
        SetUpFixtureLoan(c);
        SetUpAutomatedValuation(c);
        // These replace cells that SetUpAutomatedValuation wrote, so they must follow it and go
        // before Value.
        c.Cell(c.table.propAVMValuationDate, k.avmDate);
        c.Cell(c.table.propAVMValuationConfidLatest, k.confidLatest);
        c.Cell(c.table.propAVMProvider, k.provider);
        Value(c);
        const DataContainerNOR& t = c.table;
        // The valuation date follows the automated valuation even when that is older than the tape
        // valuation.
        EXPECT_EQ(t.cPropValueDateAdj->GetDate(0), Day(k.avmDate));
        EXPECT_EQ(t.cAVMHaircut1->GetValue(0), 0.02);
        EXPECT_EQ(t.cAVMHaircut2->GetValue(0), 0.03);
        EXPECT_EQ(t.cAVMHaircut3->GetValue(0), 0.0);
        EXPECT_EQ(t.cAVMHaircut2OLTV->GetValue(0), 0.03);
        // Filled whenever there is a latest confidence, and read by that 0.9 rather than by the
        // 0.5. In the "later automated value" case it is filled too but does not enter the value,
        // which stays at 2800000 x 0.95.
        EXPECT_EQ(t.cAVMHaircut3OLTV->GetValue(0), *k.confidLatest ? 0.05 : 0.0);
        EXPECT_DOUBLE_EQ(t.cPropValueLatestAdj->GetValue(0), 2800000 * 0.95);
        EXPECT_DOUBLE_EQ(t.cPropAVMValueCurrAdj->GetValue(0), 2800000 * 0.95);
        // The latest confidence case adds its haircuts, 3000000 x (1 - 0.1) = 2700000. The
        // provider case multiplies them, 2800000 x 0.95 x 0.9 = 2394000, and without a provider
        // 0.15 takes the place of the band's 0.1, which gives 2261000.
        EXPECT_DOUBLE_EQ(t.cPropValueLatestOLTVAdj->GetValue(0), k.atOrigination);
        EXPECT_DOUBLE_EQ(t.cPropAVMValueOrigAdj->GetValue(0), k.atOrigination);
    }
}

// The maximum haircut of 0.15 comes on top of 0.02 + 0.03, so 0.2 is taken off and 2240000 is
// left.
TEST(AlgoNORProperty, AnAutomatedValueWithoutConfidenceTakesTheMaximumHaircut) {
    Chunk c;
    SetUpFixtureLoan(c);
    SetUpAutomatedValuation(c);
    c.Cell(c.table.propAVMValuationConfidence, "");
    Value(c);
    EXPECT_EQ(c.table.cAVMHaircut3->GetValue(0), 0.15);
    EXPECT_DOUBLE_EQ(c.table.cPropValueLatestAdj->GetValue(0), 2800000 * (1 - 0.2));
}

// The credit formula is the mean of the valuation and the valuation carried back to the
// origination index: (3000000 + 2564516.13) / 2 = 2782258.06. It stands for both values, and the
// haircuts 0.05 and 0.03 are not applied to it. With the credit off, the loan is valued like the
// fixture loan.
TEST(AlgoNORProperty, AnIndexValuationAfterOriginationIsHalfCreditedBackToOrigination) {
    for (const bool halfCredit : {true, false}) {
        SCOPED_TRACE(halfCredit);
        Chunk c;
        SetUpFixtureLoan(c);
        c.set.aIndexCredit50 = halfCredit;
        c.Cell(c.table.propValuationTypeLatest, "INDEX");
        c.Cell(c.table.propValueDateLatest, "2018-08-01");
        Value(c);
        const DataContainerNOR& t = c.table;
        EXPECT_EQ(t.cPropValueDateAdj->GetDate(0), Day("2018-08-01"));
        // Origination is still 2016 Q2, so its index does not move with the later valuation date.
        EXPECT_EQ(t.cFAdvValuationIndex->GetValue(0), 106);
        if (halfCredit) {
            // 2018 Q3 on the origination rows: 4 x 3 + 3 - 3 = 12, 124.
            // ((124 / 106) + 1) x (3000000 x 106 / 124) x 0.5
            const double v = (124.0 / 106 + 1) * (3000000.0 * 106 / 124) * 0.5;
            EXPECT_EQ(t.cPropIndexOfValYear->GetValue(0), 124);
            EXPECT_DOUBLE_EQ(t.cPropValueLatestAdj->GetValue(0), v);
            EXPECT_DOUBLE_EQ(t.cPropValueLatestOLTVAdj->GetValue(0), v);
        } else {
            // The index of the valuation quarter is filled only for the credit.
            EXPECT_EQ(t.cPropIndexOfValYear->GetValue(0), 0.0);
            EXPECT_DOUBLE_EQ(t.cPropValueLatestAdj->GetValue(0), 3000000 * 0.95);
            EXPECT_DOUBLE_EQ(t.cPropValueLatestOLTVAdj->GetValue(0), 3000000 * 0.97);
        }
        EXPECT_EQ(t.cPropAVMValueCurrAdj->GetValue(0), 0.0);
        EXPECT_EQ(t.cPropAVMValueOrigAdj->GetValue(0), 0.0);
    }
}

// A date after the run, 1970-01-01 and an empty cell are all replaced by aPropValueDateLatestDef;
// the fixture's own date is kept.
TEST(AlgoNORProperty, ValuationDatesOutsideBelievableDatesTakeTheirDefaults) {
    const struct {
        const char* date;
        const char* expected;
    } cases[] = {{"2016-05-15", "2016-05-15"}, {"2021-01-01", "2017-03-31"}, {"1970-01-01", "2017-03-31"},
                 {"", "2017-03-31"}};
    for (const auto& k : cases) {
        Chunk c;
        SetUpFixtureLoan(c);
        c.set.aPropValueDateLatestDef = Date("2017-03-31");
        // A quarter other than the loan's own, so that index 120 instead of 106 tells which
        // origination date was used.
        c.set.aLoanDateOrigDef = Date("2018-01-15");
        c.Cell(c.table.propValueDateLatest, k.date);
        Value(c);
        EXPECT_EQ(c.table.cPropValueDateAdj->GetDate(0), Day(k.expected)) << k.date;
        // The origination index takes the default date with the valuation:
        // 2018 Q1 is origination row 4 x 3 + 1 - 3 = 10 (120).
        EXPECT_EQ(c.table.cFAdvValuationIndex->GetValue(0), std::string(k.date) == "2016-05-15" ? 106 : 120)
            << k.date;
    }
}

TEST(AlgoNORProperty, TheIndexRowsAreHeldWithinTheIndexDates) {
    Chunk c;
    SetUpFixtureLoan(c);
    // 2018 Q4 is row 4 x 3 - 1 + 4 + 1 = 16, index 100 + 2 x 16 = 132.
    c.set.aIndexEndDate = Date("2018-12-31");
    // The loan steps are not run here, so the region that CalcPropIndex needs is written by hand.
    c.table.cRegionIndex->SetInt(0, 2);
    // A valuation before the start reads row 1; the run after the end reads
    // the end row 16.
    c.table.cPropValueDateAdj->SetDate(0, Day("2014-03-01"));
    // 2014 Q1 works out at row -4 - 1 + 1 + 1 = -3 and is raised to 1.
    c.algo.CalcPropIndex(0);
    EXPECT_EQ(c.table.cIndexOrig->GetValue(0), 102);
    EXPECT_EQ(c.table.cIndexClose->GetValue(0), 132);
    // Equal indexes: the depreciation credit and no change.
    c.table.cIndexClose->SetNumber(0, 102);
    // Without a change the indexation is 1 under either credit, so only the credit column shows
    // which case was taken.
    c.algo.CalcIndexation(0);
    EXPECT_EQ(c.table.cPropIndexCredit->GetValue(0), 1.0);
    EXPECT_EQ(c.table.cIndexation->GetValue(0), 1.0);
}

TEST(AlgoNORProperty, ARegionOutsideTheIndexTableEndsTheRunNamingTheTable) {
    Chunk c;
    SetUpFixtureLoan(c);
    PrepareProperty(c);
    // Written after the loan steps, so that these still run on the fixture's region. Region 2 is
    // in the table, 3 is not.
    c.table.cRegionIndex->SetInt(0, 3);
    // Both steps read the index table themselves, so each has to name the table and the loan row
    // when called alone.
    for (auto step : {&AlgoNOR::CalcPropValueLatestAdj, &AlgoNOR::CalcPropIndex}) {
        try {
            (c.algo.*step)(0);
            FAIL();
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), "ASSUMPTION,aIndexTable,Loan: 0");
        }
    }
}

// A drawable amount replaces the balance only for a flexible loan with the drawing assumption on.
// A negative prior charge is treated like a missing one.
TEST(AlgoNORProperty, DrawingToTheMaximumAndAMissingPriorCharge) {
    const struct {
        const char* what;
        bool drawn;
        const char* flexible;
        const char* priorCharge;
        // Added to the balance for a missing or negative charge, except that 1 adds nothing:
        // 1800000 stays 1800000.
        double priorChargeDef;
        double exclPrior, plusPrior;
    } cases[] = {
        {"drawn, flexible", true, "Y", "200000", 0, 1900000, 2000000},
        {"drawn, not flexible", true, "N", "200000", 0, 1800000, 2000000},
        {"missing prior charge, default 50000", false, "N", "", 50000, 1800000, 1850000},
        {"negative prior charge, default 50000", false, "N", "-1", 50000, 1800000, 1850000},
        {"missing prior charge, default 1", false, "N", "", 1, 1800000, 1800000},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Chunk c;
        SetUpFixtureLoan(c);
        c.set.aDrawnToMaxDrawAmt = k.drawn;
        c.set.aLoanPriorChargeAmtDef = k.priorChargeDef;
        c.Cell(c.table.loanIsFlexible, k.flexible);
        c.Cell(c.table.loanMaxDrawableAmt, "1900000");
        c.Cell(c.table.loanPriorChargeAmt, k.priorCharge);
        Value(c);
        const DataContainerNOR& t = c.table;
        EXPECT_EQ(t.cLoanBalCurrExclPrior->GetValue(0), k.exclPrior);
        EXPECT_EQ(t.cLoanBalCurrPlusPrior->GetValue(0), k.plusPrior);
        const double indexed = t.cIndexedPropValue->GetValue(0);
        EXPECT_DOUBLE_EQ(t.cCLTV->GetValue(0), k.plusPrior / indexed);
        // Swaps the balance of 1800000 for the balance after drawing: 2000000 - 1800000 + 1900000
        // = 2100000 in the first case. In the others it equals cCLTV.
        EXPECT_DOUBLE_EQ(t.cCLTVIndexedMaxDraw->GetValue(0), (k.plusPrior - 1800000 + k.exclPrior) / indexed);
    }
}

// Both caps lie below the fixture's ratios of 0.7560 and 0.6238, so they take effect.
TEST(AlgoNORProperty, LoanToValueRatiosAreCapped) {
    Chunk c;
    SetUpFixtureLoan(c);
    c.set.aMaxOLTV = 0.7;
    c.set.aMaxCLTV = 0.6;
    Value(c);
    EXPECT_EQ(c.table.cOLTV->GetValue(0), 0.7);
    EXPECT_EQ(c.table.cOLTVBand->GetValue(0), 3);
    EXPECT_EQ(c.table.cCLTV->GetValue(0), 0.6);
    // aMaxCLTV caps the reported ratio as well, here from 0.7018.
    EXPECT_EQ(c.table.cCLTVRpt->GetValue(0), 0.6);
}

}  // namespace
