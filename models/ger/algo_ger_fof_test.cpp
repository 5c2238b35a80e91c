// The German hits and the adjusted foreclosure frequency, on the fixture loan
// of ger_test_support.h (scenario AAA).
//
// The fixture loan: seasoning 184 days (2019-07-01 to 2020-01-01), 184 / 365
// x 12 = 6.05 months, 6; remaining term 547 days, 17.98 months, 18.
// Seasoning hit between (0, 1.3) and (12, 1.1): 1.3 - 6 x 0.2 / 12 = 1.2;
// remaining-term hit between (12, 1.1) and (60, 0.9): 1.1 - 6 x 0.2 / 48 =
// 1.075. Prior charges 50000 over the threshold 20000: two full steps, 1.1.
// Market value 300000 above 250000: jumbo 1.05. Hit total, left to right:
// 1.1 (prior) x 1.1 (type) x 1.02 (employment) x 1.05 (PPI, region 2) x
// 1.03 (use) x 1 x 1 x 1 x 1.1 (underwriter) x 1.2 x 1.075 x 1.05 =
// 1.988766337635. Base frequency 0.05 (band 3, class 2) x 2 = 0.1, so the
// frequency is 0.1988766337635 and 150000 times it 29831.495064525.

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "models/ger/testing/ger_test_support.h"

namespace {

using gertest::Chunk;

class FoF : public ::testing::Test {
protected:
    FoF() { gertest::SetUpFixtureLoan(c); }
    Chunk c;
    DataContainerGER& t = c.table;
};

TEST_F(FoF, TheFixtureLoansHitsAndFrequency) {
    gertest::RunToFoF(c);
    EXPECT_EQ(t.cRTM->GetValue(0), 18.0);
    EXPECT_EQ(t.cRptSeasonMonth->GetInt(0), 6);
    EXPECT_NEAR(t.cSeasoningHit->GetValue(0), 1.2, 1e-14);
    EXPECT_NEAR(t.cRTMHit->GetValue(0), 1.075, 1e-14);
    EXPECT_NEAR(t.cPriorChargeHit->GetValue(0), 1.1, 1e-15);
    EXPECT_EQ(t.cJumboAdj->GetValue(0), 1.05);
    EXPECT_EQ(t.cPPIHit->GetValue(0), 1.05);
    EXPECT_NEAR(t.cRptPropAdjHit->GetValue(0), 1.05 * 1.03 * 1.1, 1e-15);
    EXPECT_EQ(t.cBaseFoF->GetValue(0), 0.1);
    EXPECT_NEAR(t.cFoFHitTotal->GetValue(0), 1.988766337635, 1e-12);
    EXPECT_EQ(t.cRptFoFHitTotal->GetValue(0), 1.0);
    EXPECT_NEAR(t.cFoFAdjperLoan->GetValue(0), 0.1988766337635, 1e-13);
    EXPECT_NEAR(t.cFoFAmtperLoan->GetValue(0), 29831.495064525, 1e-8);
    // Hits the German model does not use keep their defaults.
    for (DataFieldDecimal* hit : {t.cFXHit, t.cArrearHit, t.cFTBHit, t.cCertificationHit, t.cServicerCreditFoF})
        EXPECT_EQ(hit->GetValue(0), hit == t.cServicerCreditFoF ? 0.0 : 1.0) << hit->Name();
}

TEST_F(FoF, EachFullThresholdStepBelowThePriorChargesRaisesTheHitOnce) {
    c.set.aPriorChargeThres = 100000;
    c.set.aPriorChargeHit = 1.1;
    const struct {
        double external, internal, hit;
    } cases[] = {
        {100000, 0, 1.0},   {100000, 50000, 1.1}, {0, 200000, 1.1},      {150000, 50000.5, 1.2},
        {0, 0, 1.0},        {300000, 0, 1.2},     {300000.01, 0, 1.3},
    };
    for (const auto& k : cases) {
        t.loanPriorChargeAmt->StoreNumber(0, k.external);
        t.loanInternalPriorCharge->StoreNumber(0, k.internal);
        c.algo.CalcCountryFoFHits(0);
        EXPECT_NEAR(t.cPriorChargeHit->GetValue(0), k.hit, 1e-15) << k.external << " + " << k.internal;
    }
}

TEST_F(FoF, HitsAreInterpolatedBetweenTheBandsLowerBounds) {
    const struct {
        const char* origination;
        const char* maturity;
        int seasoning;
        double seasoningHit;
        double remainingTerm;  // cRTM, at least 1
        double rtmHit;
    } cases[] = {
        // 18 months seasoned (548 days): between (12, 1.1) and (24, 1.0).
        {"2018-07-01", "2021-07-01", 18, 1.05, 18, 1.075},
        // The last band: its own hit; 61 months to run: the last band too.
        {"2017-01-01", "2025-02-01", 36, 1.0, 61, 0.9},
        // Not yet seasoned; matured half a year ago: the remaining term of
        // -6 months interpolates the first band, cRTM is 1.
        {"2020-01-01", "2019-07-01", 0, 1.3, 1, 1.2 + 6 * 0.1 / 12},
    };
    for (const auto& k : cases) {
        c.Cell(t.loanDateOrig, k.origination);
        c.Cell(t.loanMaturityDate, k.maturity);
        c.algo.CalcSeasoningHit(0);
        EXPECT_EQ(t.cRptSeasonMonth->GetInt(0), k.seasoning) << k.origination;
        EXPECT_NEAR(t.cSeasoningHit->GetValue(0), k.seasoningHit, 1e-14) << k.origination;
        EXPECT_EQ(t.cRTM->GetValue(0), k.remainingTerm) << k.maturity;
        EXPECT_NEAR(t.cRTMHit->GetValue(0), k.rtmHit, 1e-14) << k.maturity;
    }

    // Two lower bounds that truncate to the same month: the hit of the lower
    // point. 12.2 and 12.7 both count as 12.
    Chunk d;
    gertest::SetUpFixtureLoan(d);
    d.Spectrum("lstSeasoning", {{0, 1}, {12.2, 2}, {12.7, 3}});
    d.Cell(d.table.loanDateOrig, "2019-01-01");  // 365 days: 12 months
    d.algo.CalcSeasoningHit(0);
    // Month 12 lies below 12.2: band 1, points (0, 1.3) and (12, 1.1).
    EXPECT_NEAR(d.table.cSeasoningHit->GetValue(0), 1.1, 1e-14);
    d.Cell(d.table.loanDateOrig, "2018-12-01");  // 396 days: 13 months, band 3
    d.algo.CalcSeasoningHit(0);
    EXPECT_EQ(d.table.cSeasoningHit->GetValue(0), 1.0);
    d.set.lstSeasoning = nullptr;
    d.Spectrum("lstSeasoning", {{0, 1}, {12.2, 2}, {12.7, 3}, {24, 4}});
    d.set.aSeasoningHit = gertest::ByScenario({1.3, 1.1, 1.05, 1.0});
    d.Cell(d.table.loanDateOrig, "2018-12-10");  // 387 days: 12.7 months, 13, band 3
    d.algo.CalcSeasoningHit(0);
    // Band 3, points (12, 1.1) from the bound 12.7 truncated ... and (24, 1.0).
    EXPECT_NEAR(d.table.cSeasoningHit->GetValue(0), 1.05 + (13 - 12) * (1.0 - 1.05) / 12, 1e-14);
}

TEST_F(FoF, MissingSpectraAndShortHitTablesNameThemselves) {
    const struct {
        const char* expected;
        std::function<void(Chunk&)> spoil;
    } cases[] = {
        {"ASSUMPTION,lstRTM,Loan: 0", [](Chunk& k) { k.set.lstRTM = nullptr; }},
        {"ASSUMPTION,aRTMHit,Loan: 0", [](Chunk& k) { k.set.aRTMHit = gertest::ByScenario({1.2}); }},
        {"ASSUMPTION,aSeasoningHit,Loan: 0", [](Chunk& k) { k.set.aSeasoningHit.resize(1); }},
        {"ASSUMPTION,aPPIHit,Loan: 0", [](Chunk& k) { k.set.aPPIHit = {0, 1}; }},
        {"ASSUMPTION,aPropertyTypeHit,Loan: 0", [](Chunk& k) { k.set.aPropertyTypeHit = {{1}}; }},
        {"ASSUMPTION,aPropertyPurposeHit,Loan: 0", [](Chunk& k) { k.Cell(k.table.propUse, "4"); }},
        {"ASSUMPTION,propUse,Loan: 0", [](Chunk& k) { k.table.propUse = nullptr; }},
    };
    for (const auto& k : cases) {
        Chunk d;
        gertest::SetUpFixtureLoan(d);
        k.spoil(d);
        try {
            gertest::RunToFoF(d);
            ADD_FAILURE() << k.expected;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), k.expected);
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), k.expected);
        }
    }
}

TEST_F(FoF, AHitTotalOfZeroOrBelowEndsTheRunWithTheLoan) {
    c.set.aPropertyTypeHit = gertest::ByScenario({0.0});
    try {
        gertest::RunToFoF(c);
        FAIL();
    } catch (const std::runtime_error& e) {
        // The hit is the model's own, read from aPropertyTypeHit by the
        // loan's property type; the names its list says make a hit 0 are all
        // left out of this set.
        EXPECT_STREQ(e.what(),
                     "CALC,cFoFHitTotal<=0,Loan: 0,loan ID DE1: the hit product is 0, the model's own hits of 0 or "
                     "less or no number: cPropPropertyTypeHit 0, the entry of aPropertyTypeHit at propPropertyType "
                     "1 (the configuration leaves out aPriorChargeHit, aJumboHit, whose absence makes a hit 0)");
    }
}

TEST_F(FoF, LoansInArrearsTakeTheArrearsTableUncapped) {
    gertest::RunToFoF(c);
    const struct {
        const char* days;
        double frequency;
    } cases[] = {{"45", 0.6}, {"100", 1.2}, {"0", 0.1 * 1.988766337635}, {"", 0.1 * 1.988766337635}};
    for (const auto& k : cases) {
        c.Cell(t.loanArrsDays, k.days);
        c.algo.CalcFoFAdjperLoan(0);
        EXPECT_NEAR(t.cFoFAdjperLoan->GetValue(0), k.frequency, 1e-13) << k.days;
        EXPECT_NEAR(t.cFoFAmtperLoan->GetValue(0), 150000 * k.frequency, 1e-8) << k.days;
    }
}

TEST_F(FoF, OnlyTheReportsScenarioWritesTheReportHitTotal) {
    c.set.aRptStressScenario = 2;
    gertest::RunToFoF(c);
    EXPECT_EQ(t.cRptFoFHitTotal->GetValue(0), 0.0);
    // The report's scenario writes the total capped at 1, which the reset
    // before the next scenario leaves alone.
    c.set.aRptStressScenario = gertest::kAAA;
    c.set.aUnderwriterHit = gertest::ByScenario({0.4});
    gertest::RunToFoF(c);
    const double total = t.cFoFHitTotal->GetValue(0);
    EXPECT_NEAR(total, 1.988766337635 / 1.1 * 0.4, 1e-12);
    EXPECT_EQ(t.cRptFoFHitTotal->GetValue(0), total);
    t.ResetCalculatedFields();
    c.set.aRptStressScenario = 2;
    gertest::RunToFoF(c);
    EXPECT_EQ(t.cRptFoFHitTotal->GetValue(0), total);
}

}  // namespace
