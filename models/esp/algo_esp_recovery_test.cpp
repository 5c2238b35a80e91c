#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/esp/testing/esp_test_support.h"

namespace {

using esptest::Chunk;

TEST(AlgoESPRecovery, MarketValueDeclineHitsMultiplyWithoutACap) {
    const struct {
        const char *purpose, *province, *assets, *type;
        double secondHome, provinceHit, multiAsset, commercial, total;
    } cases[] = {
        // A second home in a province with hit 1.2: 1.32, and a decline above 1.
        {"SECOND_HOME", "2", "1", "Housing", 1.1, 1.2, 1.0, 1.0, 1.1 * 1.2},
        {"OWNER", "1", "2", "Housing", 1.0, 1.0, 1.25, 1.0, 1.25},
        // Not housing; province 1.6 rounds to 2.
        {"OWNER", "1.6", "1", "Commercial", 1.0, 1.2, 1.0, 1.4, 1.2 * 1.4},
        {"second_home", "1", "", "housing", 1.0, 1.0, 1.0, 1.4, 1.4},
    };
    Chunk c(4, {{"propRegion1", esptest::kDecimal}});
    c.set.aMVDSecondHomeHit = 1.1;
    c.set.aMVDMultiAssetHit = 1.25;
    c.set.aCommercialMVDAdjustment = 1.4;
    c.set.aProvinceMVDHitESP = {0, 1.0, 1.2};
    for (int row = 0; row < 4; ++row) {
        const auto& k = cases[row];
        c.Cell("propPurposeType", k.purpose, row);
        c.Cell("propRegion1", k.province, row);
        c.Cell("propNumberAsSecurity", k.assets, row);
        c.Cell("propPropertyType", k.type, row);
        c.table.cBaseMVD->SetNumber(row, 0.9);
        c.algo.CalcMVDHits(row);
        c.algo.CalcMVDHitTotal(row);
        c.algo.CalcMVDAdj(row);
        EXPECT_EQ(c.Get("cMVDSecondHomeHit", row), k.secondHome) << row;
        EXPECT_EQ(c.Get("cMVDProvinceHit", row), k.provinceHit) << row;
        EXPECT_EQ(c.Get("cMVDMultiAssetHit", row), k.multiAsset) << row;
        EXPECT_EQ(c.Get("cCommercialMVDAdjustment", row), k.commercial) << row;
        EXPECT_DOUBLE_EQ(c.Get("cMVDHitTotal", row), k.total) << row;
        EXPECT_DOUBLE_EQ(c.Get("cMVDAdj", row), k.total * 0.9) << row;
    }
    EXPECT_GT(c.Get("cMVDAdj", 0), 1.0);
    // The property-type hit of the base column counts when overridden.
    c.table.cMVDPropTypeHit->SetNumber(1, 2.0);
    c.algo.CalcMVDHitTotal(1);
    EXPECT_DOUBLE_EQ(c.Get("cMVDHitTotal", 1), 2.5);
    // A province beyond the table names it.
    c.Cell("propRegion1", "3", 0);
    EXPECT_THROW(c.algo.CalcMVDHits(0), std::out_of_range);
}

TEST(AlgoESPRecovery, TheValueAfterTheDeclineTakesTheLoansJumboAdjustment) {
    Chunk c(2);
    for (int row = 0; row < 2; ++row) {
        c.table.cIndexedPropValue->SetNumber(row, 100000);
        c.table.cMVDAdj->SetNumber(row, 0.3);
        c.table.cJumboAdj->SetNumber(row, 0.9);
        c.table.cWAJumboAdj->SetNumber(row, 0.5);  // not used
    }
    c.Cell("propValueLatest", "120000", 0);
    c.Cell("propValueLatest", "0", 1);
    for (int row = 0; row < 2; ++row) c.algo.CalcPropValuePostMVDAdj(row);
    for (int row = 0; row < 2; ++row) {
        EXPECT_DOUBLE_EQ(c.Get("cIndexedPropValuePostMVDAdj", row), 63000.0);
        EXPECT_DOUBLE_EQ(c.Get("cIndexedPropValueMVDAdj", row), 30000.0);
    }
    EXPECT_DOUBLE_EQ(c.Get("cPropValueLatestPostMVDAdj", 0), 84000.0);
    // Without a latest value: the stressed value adjusted once more.
    EXPECT_DOUBLE_EQ(c.Get("cPropValueLatestPostMVDAdj", 1), 63000.0 * 0.7 * 0.9);
}

class AlgoESPLoss : public ::testing::Test {
protected:
    void SetUp() override {
        AssumptionsESP& a = c.set;
        a.aScenario = 1;
        a.aMIORQ = 2;
        a.aMIIFSR = 1;
        a.aMIORQPercent = {{0, 0}, {0, 1}, {0, 0.8}};
        a.aMIIFSRPercent = {{0, 0}, {0, 0.9}};
        a.aCarryTimeHorizon = {0, 1.5};
        a.aForeclosureCostVariable = {0, 0.05};
        a.aForeclosureCostFixed = {0, 2000};
        a.aCarryCostRate = 0.04;
    }
    // A loan drawn to `drawn` of 165000, valued 200000, whose value after
    // the decline is `stressed`.
    void Loan(int row, double drawn, double stressed, const char* priorCharge, const char* rate) {
        c.Cell("loanBalCurrAdj", std::to_string(drawn), row);
        c.Cell("loanAssoLoanBalCurr", "", row);
        c.Cell("loanMaxDrawableAmt", "165000", row);
        c.Cell("loanMILoanMaxCoverAmt", "10000", row);
        c.Cell("loanPriorChargeAmtCurr", priorCharge, row);
        c.Cell("loanIREffective", rate, row);
        c.table.cTotalBalCurrLoan->SetNumber(row, drawn);
        c.table.cPropValueOrig->SetNumber(row, 200000);
        c.table.cIndexedPropValuePostMVDAdj->SetNumber(row, stressed);
        c.table.cFoFAdjperLoan->SetNumber(row, 0.25);
        c.table.cServicerCreditLS->SetNumber(row, 0.8);
        c.algo.CalcLoanRecovery(row, true);
        c.algo.CalcLoanRRAndLS(row);
    }
    Chunk c{6};
};

TEST_F(AlgoESPLoss, CostsCoverAndTheDrawnShareOfTheProceeds) {
    Loan(0, 120000, 122307.84313725, "", "0.02");
    // Cover 10000 x 0.8 x 0.9; carry 120000 x 1.5 x 0.04 (the horizon in
    // years as given); foreclosure 200000 x 0.05 + 2000.
    EXPECT_DOUBLE_EQ(c.Get("cLoanMILoanMaxCoverAmtAdj"), 7200.0);
    EXPECT_EQ(c.Get("cCarryTimeHorizon"), 1.5);
    EXPECT_EQ(c.Get("cLoanBalCurrForEAD"), 120000.0);
    EXPECT_EQ(c.Get("cLoanBalCurrForRR"), 120000.0);
    EXPECT_EQ(c.Get("cCarryCostRate"), 0.04);
    EXPECT_DOUBLE_EQ(c.Get("cLoanCarryCost"), 7200.0);
    EXPECT_DOUBLE_EQ(c.Get("cLoanForeclosureCost"), 12000.0);
    EXPECT_DOUBLE_EQ(c.Get("cAdjPropValueforRR"), 129507.84313725);
    // 120000 of 165000 drawn: net (129507.84313725 - 12000) x 120000 / 165000.
    const double net = 117507.84313725 * 120000 / 165000;
    EXPECT_NEAR(c.Get("cLoanRR"), net / 120000, 1e-14);
    EXPECT_NEAR(c.Get("cLoanLoss"), 0.25 * (127200 - net), 1e-9);
    // No prior charge: the two loss figures differ by the servicer credit only.
    EXPECT_NEAR(c.Get("cLoanLossWithServCredit"), 0.8 * c.Get("cLoanLoss"), 1e-9);
    EXPECT_EQ(c.Get("cLoanLS"), 0.0);
    EXPECT_EQ(c.Get("cLoanLSWithServCredit"), 0.0);

    // The loan's own rate when higher; a half-drawn line counts half.
    Loan(1, 82500, 100000, "", "0.05");
    EXPECT_EQ(c.Get("cCarryCostRate", 1), 0.05);
    EXPECT_DOUBLE_EQ(c.Get("cLoanRR", 1), (107200.0 - 12000) * 0.5 / 82500);
}

TEST_F(AlgoESPLoss, TheRecoveryRateIsClampedAndTheTwoNetFiguresDiffer) {
    // Proceeds above the claim: recovery 1, no loss.
    Loan(0, 120000, 400000, "", "0.02");
    EXPECT_EQ(c.Get("cLoanRR", 0), 1.0);
    EXPECT_EQ(c.Get("cLoanLoss", 0), 0.0);
    EXPECT_EQ(c.Get("cLoanLossWithServCredit", 0), 0.0);

    // A prior charge of 100000: the loss grows it by the carry over the
    // horizon (1 + 1.5 x 0.04), the figure with servicer credit by the rate
    // alone (1 + 0.04).
    Loan(1, 120000, 150000, "100000", "0.02");
    const double proceeds = (157200.0 - 12000) * 120000 / 165000;
    const double claim = 127200;
    EXPECT_EQ(c.Get("cLoanRR", 1), 0.0);  // the net is negative
    EXPECT_NEAR(c.Get("cLoanLoss", 1), 0.25 * claim, 1e-9);
    EXPECT_NEAR(c.Get("cLoanLossWithServCredit", 1), 0.25 * 0.8 * (claim - (proceeds - 104000)), 1e-9);

    // A small prior charge: the net stays positive.
    Loan(2, 120000, 150000, "10000", "0.02");
    const double net = proceeds - 10000 * 1.06;
    EXPECT_NEAR(c.Get("cLoanRR", 2), net / 120000, 1e-14);
    EXPECT_NEAR(c.Get("cLoanLoss", 2), 0.25 * (claim - net), 1e-9);
    EXPECT_NEAR(c.Get("cLoanLossWithServCredit", 2), 0.25 * 0.8 * (claim - (proceeds - 10400)), 1e-9);
}

TEST_F(AlgoESPLoss, ZeroBalancesGiveWhatTheDivisionsGive) {
    // No credit line: the drawn share is infinite, then 1.
    Loan(0, 120000, 150000, "", "0.02");
    const double withLine = c.Get("cLoanRR", 0);
    c.Cell("loanMaxDrawableAmt", "0", 1);
    Loan(1, 120000, 150000, "", "0.02");
    c.Cell("loanMaxDrawableAmt", "0", 1);
    c.algo.CalcLoanRRAndLS(1);
    EXPECT_EQ(c.Get("cLoanRR", 1), 1.0);
    EXPECT_LT(withLine, 1.0);
    // Nothing outstanding: 0 / 0 is not a number and stays so.
    Loan(2, 0, 0, "", "0.02");
    c.table.cTotalBalCurrLoan->SetNumber(2, 0.0001);  // the floor of the preparation
    c.table.cAdjPropValueforRR->SetNumber(2, 0);
    c.table.cLoanForeclosureCost->SetNumber(2, 0);
    c.algo.CalcLoanRRAndLS(2);
    EXPECT_TRUE(std::isnan(c.Get("cLoanRR", 2)));
    // Something recovered on nothing outstanding: infinite, clamped to 1.
    c.table.cAdjPropValueforRR->SetNumber(2, 50000);
    c.table.cLoanCarryCost->SetNumber(2, 100);
    c.algo.CalcLoanRRAndLS(2);
    EXPECT_EQ(c.Get("cLoanRR", 2), 1.0);
}

TEST_F(AlgoESPLoss, AnInsurerRowBeyondItsTableNamesIt) {
    c.set.aMIORQ = 3;
    c.Cell("loanMILoanMaxCoverAmt", "10000");
    try {
        c.algo.CalcLoanRecovery(0, true);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aMIORQPercent,Loan: 0");
    }
}

}  // namespace
