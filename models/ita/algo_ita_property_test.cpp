/*
 * Checks the market value decline step by step, from the base decline through the hits and their
 * cap to the values and ratios after the decline. Small tables are filled for one scenario, and
 * the columns that earlier steps would write are set by hand, so each expected figure can be
 * worked out from the test itself. Inputs that could be confused, such as the region columns or
 * the two indexed values, get different numbers, so a step reading the wrong one gives a different
 * result.
 */
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/matrix.h"
#include "core/spectrum.h"
#include "models/ita/testing/ita_test_support.h"

namespace {

using itatest::Chunk;

// The tables below are filled only in this column, so their second dimension needs three slots, 0
// to 2.
constexpr int kPropertyScenario = 2;

std::string PropertyFailureOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::out_of_range& e) {
        return e.what();
    }
    return "no failure";
}

// Residential declines of regions 1 to 3 in scenario 2: 0.30, 0.45, 0.20.
// Commercial, old table by property type (2 office, 3 shop) and jumbo
// region (1, 2); new table by region (1 to 3) and property type group
// (1, 2; offices are group 2, shops group 1).
void SetUpDeclines(AssumptionsITA& a) {
    a.aScenario = kPropertyScenario;
    a.aMVDTable = MakeMatrix2D(4, 3);
    a.aMVDTable[1][kPropertyScenario] = 0.30;
    a.aMVDTable[2][kPropertyScenario] = 0.45;
    a.aMVDTable[3][kPropertyScenario] = 0.20;
    // The indices are property type, jumbo region and scenario, in that order; slot 0 of the first
    // two stays unused because the codes start at 1.
    a.aCMBSRVDTableOld = Matrix3D(4, MakeMatrix2D(3, 3));
    a.aCMBSRVDTableOld[2][1][kPropertyScenario] = 0.50;
    a.aCMBSRVDTableOld[2][2][kPropertyScenario] = 0.55;
    a.aCMBSRVDTableOld[3][1][kPropertyScenario] = 0.60;
    a.aCMBSRVDTableOld[3][2][kPropertyScenario] = 0.65;
    a.aCMBSRVDTableNew = Matrix3D(4, MakeMatrix2D(3, 3));
    // Region and group each leave their own digit in the decline: region 3 with group 2 gives
    // 0.32, so a failed check shows which cell was read.
    for (int region = 1; region <= 3; ++region)
        for (int group = 1; group <= 2; ++group)
            a.aCMBSRVDTableNew[region][group][kPropertyScenario] = 0.1 * region + 0.01 * group;
    a.aPropertyTypeGroups = {0, 1, 2, 1};
    // Region 3 is the only one in jumbo region 2, which leads the old table to 0.55 for offices
    // and 0.65 for shops.
    a.aRegionsToJRegions = {0, 1, 1, 2};
}

TEST(AlgoITAProperty, TheBaseDeclineByBranch) {
    const struct {
        const char* type;
        bool multiProperty, useMax, useNew;
        double decline;
    } cases[] = {
        {"Residential", false, false, false, 0.45},  // own region 2
        {"Residential", true, false, false, 0.45},   // multi-property without the switch
        {"Residential", true, true, false, 0.45},    // worst of 0.30, 0.45, 0.20
        {"Office", false, false, false, 0.55},       // old table: office, jumbo region 2 of region 3
        {"Shop", false, false, false, 0.65},
        {"Office", false, false, true, 0.32},  // new table: region 3, group 2
        {"Shop", false, false, true, 0.31},
        {"Office", true, true, false, 0.65},   // worst commercial decline of the old table
        {"Office", true, true, true, 0.32},    // of the new table
    };
    for (const auto& k : cases) {
        Chunk c;
        SetUpDeclines(c.set);
        c.set.aUseMaxMVDforMultiProp = k.useMax;
        c.set.aUseCMBSRVDTableForMVDNew = k.useNew;
        // Must follow the tables and the switches, because the worst declines by scenario are
        // derived from them here.
        c.set.SetDerivedAssumptions();
        c.Cell(c.table.propPropertyType, k.type);
        c.Cell(c.table.loanFlagMultiProperty, k.multiProperty ? "Y" : "N");
        c.Cell(c.table.propRegion2, "3");
        c.table.cRegionIndex->SetInt(0, 3);
        // Deliberately not the tape region 3: a residential loan has to give the 0.45 of region 2,
        // while reading propRegion2 would give 0.20.
        c.table.cRegionMVD->SetInt(0, 2);
        c.algo.CalcBaseMVD(0);
        EXPECT_DOUBLE_EQ(c.table.cBaseMVD->GetValue(0), k.decline)
            << k.type << " " << k.multiProperty << k.useMax << k.useNew;
    }
}

TEST(AlgoITAProperty, ACommercialIndexOutsideItsTableEndsTheRunWithTheTable) {
    Chunk c;
    SetUpDeclines(c.set);
    // The office's group can still be read but is 5, beyond the groups 0 to 2 of the new table.
    // The failure therefore names the decline table and not aPropertyTypeGroups.
    c.set.aPropertyTypeGroups = {0, 1, 5, 1};
    c.set.aUseCMBSRVDTableForMVDNew = true;
    c.Cell(c.table.propPropertyType, "Office");
    c.Cell(c.table.propRegion2, "3");
    EXPECT_EQ(PropertyFailureOf([&] { c.algo.CalcBaseMVD(0); }), "ASSUMPTION,aCMBSRVDTableNew,Loan: 0");
}

// Jumbo bands of region 1: class 1 from 0, class 2 from 300000.
void SetUpPropertyHits(Chunk& c) {
    AssumptionsITA& a = c.set;
    a.aScenario = kPropertyScenario;
    a.aRegionConcentrationMVDHit = MakeMatrix2D(2, 3);
    a.aRegionConcentrationMVDHit[1][kPropertyScenario] = 1.1;
    a.aProvinceConcentrationMVDHit = MakeMatrix2D(3, 3);
    a.aProvinceConcentrationMVDHit[2][kPropertyScenario] = 1.2;
    a.aPropValuerMVDHitITA = {0, 1.0, 0.95};
    a.aJRegions.emplace_back(0);
    a.aJRegions.emplace_back(2);
    a.aJRegions[1].AddBand("0", "1");
    a.aJRegions[1].AddBand("300000", "2");
    // Rows are the jumbo classes and columns the scenarios: in scenario 2, class 1 leaves the loan
    // alone and class 2 brings 0.9.
    a.aJumboAdj = {{0, 0, 0}, {0, 0, 1.0}, {0, 0, 0.9}};
    c.Cell(c.table.propRegion2, "1");
    c.Cell(c.table.propRegion1, "2");
    c.Cell(c.table.propValuationTypeOrig, "2");
    c.table.cRegionJumbo->SetInt(0, 1);
    // Stays below the band limit of 300000 in both runs, so class 2 can only come from
    // cIndexedPropValue.
    c.table.cIndexedPropValueForJH->SetNumber(0, 250000);
}

TEST(AlgoITAProperty, DeclineHitsAndTheLoansOwnJumboAdjustment) {
    for (double indexed : {209523.80952381, 320000.0}) {
        Chunk c;
        SetUpPropertyHits(c);
        c.table.cIndexedPropValue->SetNumber(0, indexed);
        c.algo.CalcMVDHits(0);
        const DataContainerITA& t = c.table;
        EXPECT_EQ(t.cMVDRegionHit->GetValue(0), 1.1);
        EXPECT_EQ(t.cMVDProvinceHit->GetValue(0), 1.2);
        // The Italian container declares a column of the same name, which hides the base's. The
        // cast reaches the hidden one and shows that the step left it at its default.
        EXPECT_EQ(static_cast<const DataContainer&>(t).cMVDProvinceHit->GetValue(0), 1.0);  // the base column
        EXPECT_EQ(t.cMVDPropValuerHit->GetValue(0), 0.95);
        EXPECT_EQ(t.cIndexedPropValueAdj->GetValue(0), 250000);
        // Banded by the indexed value, not the one for the jumbo test.
        const bool jumbo = indexed >= 300000;
        EXPECT_EQ(t.cJumboAdjClass->GetValue(0), jumbo ? 2 : 1);
        EXPECT_EQ(t.cJumboAdj->GetValue(0), jumbo ? 0.9 : 1.0);
    }
}

TEST(AlgoITAProperty, TheGroupJumboStepLeavesTheWeightedAdjustmentAtOne) {
    Chunk c(2);
    // With a weight of 100 on this loan, a step that averaged the group would move the result away
    // from 1.
    c.table.cJumboAdj->SetNumber(0, 0.8);
    c.table.cPropCharWT->SetNumber(0, 100);
    c.algo.CalcJumboAdj({0, 1});
    EXPECT_EQ(c.table.cWAJumboAdj->GetValue(0), 1.0);
    EXPECT_EQ(c.table.cWAJumboAdj->GetValue(1), 1.0);
}

TEST(AlgoITAProperty, TheHitTotalIsCappedAndTheDeclineNeverExceedsOne) {
    // The first row stays under its cap, 1.1 x 0.3 = 0.33. In the second the capped total goes
    // into the decline, 1.25 x 0.3 = 0.375, not the raw 1.32. The second-home hit is not set and
    // counts as 1.
    const struct {
        double region, province, cap, base, total, decline;
    } cases[] = {
        {1.1, 1.0, 1.5, 0.3, 1.1, 0.33},
        {1.1, 1.2, 1.25, 0.3, 1.25, 0.375},  // 1.32 capped
        {1.5, 1.5, 3.0, 0.6, 2.25, 1.0},     // 1.35 capped at 1
        {1.1, 1.0, 0.0, 0.3, 0.0, 0.0},      // a cap never configured is 0
    };
    for (const auto& k : cases) {
        Chunk c;
        c.set.aMaxMVDAdjRatio = k.cap;
        c.table.cMVDRegionHit->SetNumber(0, k.region);
        c.table.cMVDProvinceHit->SetNumber(0, k.province);
        c.table.cBaseMVD->SetNumber(0, k.base);
        // The order matters: CalcMVDAdj reads the total that this call stores.
        c.algo.CalcMVDHitTotal(0);
        c.algo.CalcMVDAdj(0);
        EXPECT_DOUBLE_EQ(c.table.cMVDHitTotal->GetValue(0), k.total) << k.cap;
        EXPECT_DOUBLE_EQ(c.table.cMVDAdj->GetValue(0), k.decline) << k.cap;
    }
}

TEST(AlgoITAProperty, ASmallHomeIsMarkedButItsHitIsNotMultipliedIn) {
    // The limit itself is not small: 49999 is marked and 50000 is not. An office is never marked,
    // however low its value.
    const struct {
        const char* type;
        const char* appraised;
        double hit;
    } cases[] = {{"Residential", "49999", 1.3}, {"Residential", "50000", 1.0}, {"Office", "10000", 1.0}};
    for (const auto& k : cases) {
        Chunk c;
        // High enough that a small-property hit multiplied in by mistake would show as 1.43
        // instead of being hidden by the cap.
        c.set.aMaxMVDAdjRatio = 5;
        c.set.aSmallPropertyMVDThreshold = 50000;
        c.set.aSmallPropertyMVDHit = 1.3;
        c.Cell(c.table.propPropertyType, k.type);
        c.Cell(c.table.propValueOrigAPV, k.appraised);
        c.table.cMVDRegionHit->SetNumber(0, 1.1);
        c.algo.CalcMVDHitTotal(0);
        EXPECT_EQ(c.table.cSmallPropertyMVDHit->GetValue(0), k.hit) << k.type << k.appraised;
        EXPECT_EQ(c.table.cMVDHitTotal->GetValue(0), 1.1);
    }
}

// The loan after the decline: indexed value 209523.80952381, decline
// 0.33, valuer hit 0.95; balance 140000 on an original value of 200000.
TEST(AlgoITAProperty, ValuesAfterTheDeclineAndTheCurrentLoanToValue) {
    Chunk c;
    c.set.aScenario = kPropertyScenario;
    // Indexed by scenario, so scenario 2 takes 0.9. The condition's flag is not on the tape yet,
    // and the first call must leave this factor out.
    c.set.aPropertyValueAdjRRCond2 = {0, 0.8, 0.9};
    DataContainerITA& t = c.table;
    const double indexed = 200000 * (1 + 0.5 * 10.0 / 105);
    t.cIndexedPropValue->SetNumber(0, indexed);
    t.cIndexation->SetNumber(0, 1 + 0.5 * 10.0 / 105);
    t.cMVDAdj->SetNumber(0, 0.33);
    t.cMVDPropValuerHit->SetNumber(0, 0.95);
    c.Cell(t.propValueLatest, "200000");
    c.Cell(t.loanBalCurrAdj, "140000");
    c.algo.CalcPropValuePostMVDAdj(0);
    EXPECT_DOUBLE_EQ(t.cPropertyValueAdjTotal->GetValue(0), 0.95);
    EXPECT_NEAR(t.cIndexedPropValuePostMVDAdj->GetValue(0), 133361.9047619, 1e-7);
    EXPECT_DOUBLE_EQ(t.cIndexedPropValueMVDAdj->GetValue(0), indexed * 0.33 * 0.95);
    EXPECT_DOUBLE_EQ(t.cPropValueLatestPostMVDAdj->GetValue(0), 200000 * 0.67 * 0.95);
    // The denominator is the original value after the valuer's hit, 200000 x 0.95 = 190000; the
    // decline of 0.33 plays no part in the ratio.
    EXPECT_DOUBLE_EQ(t.cCLTV->GetValue(0), 140000.0 / 190000);
    EXPECT_DOUBLE_EQ(t.cCLTVIndexed->GetValue(0), 140000.0 / 190000 / (1 + 0.5 * 10.0 / 105));

    // The second condition applies; the tape's ratio, when it has one, stands.
    c.Cell(t.loanPropertyValueAdjRRCond2, "Y");
    c.Cell(t.loanCLTV, "0.6");
    // A second call on the same row starts again from 1, so the total becomes 0.9 x 0.95 = 0.855
    // and does not build on the 0.95 of the first call.
    c.algo.CalcPropValuePostMVDAdj(0);
    EXPECT_EQ(t.cPropertyValueAdjRRCond2->GetValue(0), 0.9);
    EXPECT_DOUBLE_EQ(t.cPropertyValueAdjTotal->GetValue(0), 0.9 * 0.95);
    EXPECT_DOUBLE_EQ(t.cIndexedPropValuePostMVDAdj->GetValue(0), indexed * 0.9 * 0.95 * 0.67);
    EXPECT_EQ(t.cCLTV->GetValue(0), 0.6);

    // Without a latest value the value after the decline is taken down again.
    c.Cell(t.propValueLatest, "");
    c.algo.CalcPropValuePostMVDAdj(0);
    const double post = indexed * 0.9 * 0.95 * 0.67;
    EXPECT_DOUBLE_EQ(t.cPropValueLatestPostMVDAdj->GetValue(0), post * 0.67 * 0.9 * 0.95);
}

}  // namespace
