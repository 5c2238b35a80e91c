#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "models/aus/testing/aus_test_support.h"

namespace {

using austest::ChangedLine;
using austest::Chunk;

// The fixture loan in scenario AAA (indexed value 525000, frequency
// 0.0824107284, balance B = max(400000, 350000) = 400000):
//   base MVD aMVDTable[2][1] = 0.30, times aMVDGenericAdj[1] = 1.1: 0.33;
//   hits: house 1.05, high-risk zone 1.1: 1.155; MVD min(0.5, 1.155 x 0.33)
//   = 0.38115; median aPropertyMedianPrices[2] = 500000, ratio (500000 x
//   1.05 - 500000) / 500000 = 0.05, band 2: jumbo 0.98; value 525000 x (1 -
//   0.38115) x 0.98 = 318398.325;
//   B scenario: aMVDTable[2][6] = 0.15, min(0.25, 1.155 x 0.15) = 0.17325,
//   0.98 x 525000 x 0.82675 = 425362.875; foreclosure cost 0.05 x that =
//   21268.14375; carry 400000 x 0.06 x 18 / 12 = 36000, for the recovery
//   400000 x 0.05 x 12 / 12 = 20000;
//   m = 0.1: RR min(297130.18125, 20000 + 360000) / 400000 = 0.742825453125;
//   LS max(0.1, (400000 + 36000 + 21268.14375 - 318398.325) / 400000) =
//   0.347174546875; without carry 102869.81875 / 400000 = 0.257174546875;
//   loss 400000 x 0.347174546875 x 0.0824107284 = 11444.362915963; without
//   carry 400000 x 0.0824107284 x 0.257174546875 = 8477.5766935635;
//   Genworth rated 3: 0.9 x LMI[3][1] 0.9 = 0.81; LS after it 0.19 x
//   0.257174546875 = 0.04886316390625.
TEST(AlgoAUSRecovery, TheFixtureLoansDeclineRecoveryAndInsurance) {
    Chunk c;
    c.Run(1);
    const DataContainerAUS& t = *c.table;
    const struct {
        const DataFieldBase* column;
        double expected;
    } cells[] = {
        {t.cBaseMVD, 0.30}, {t.cBaseMVDAdj, 0.33}, {t.cMaxBaseMVD, 0.5}, {t.cMVDPropTypeHit, 1.05},
        {t.cMVDHighRiskPostcodeHit, 1.1}, {t.cMVDHitTotal, 1.155}, {t.cMVDAdj, 0.38115}, {t.cPropRatio, 0.05},
        {t.cJumboAdjClass, 2}, {t.cWAJumboAdj, 0.98}, {t.cPropValueLatestPostMVDAdj, 318398.325},
        {t.cBScenarioBaseMVD, 0.15}, {t.cBScenarioMaxBaseMVD, 0.25}, {t.cBScenPropValLatPostMVDAdj, 425362.875},
        {t.cForeclosureCost, 21268.14375}, {t.cCarryTimeHorizon, 1.5}, {t.cLoanCarryCost, 36000},
        {t.cCarryTimeHorizonRR, 1}, {t.cLoanCarryCostRR, 20000}, {t.cLoanRR, 0.742825453125},
        {t.cLoanRRWithoutCC, 0.742825453125}, {t.cLoanLS, 0.347174546875}, {t.cLoanLSWithoutCC, 0.257174546875},
        {t.cTotalLoanLossBorr, 138869.81875}, {t.cTotalLoanLossBorr_ECC, 102869.81875},
        {t.cLoanLSNum, 138869.81875}, {t.cMortgageInsurerRating, 3}, {t.cLoanLmiRecovery, 0.81},
        {t.cLoanLSExclCarryCost, 0.04886316390625}, {t.cLoanRRPostLMI, 0.95113683609375},
        // Part of the column set, written by no step.
        {t.cLoanLmiRecoveryNotch1, 0}, {t.cLoanLmiRecoveryNotch4, 0}, {t.cLoanLmiRecoveryNoLmi, 0},
        {t.cLoanBalance, 0}, {t.cPerformingUnemployedHit, 1},
    };
    for (const auto& cell : cells) EXPECT_NEAR(c.Value(cell.column), cell.expected, 1e-9) << cell.column->Name();
    EXPECT_NEAR(c.Value(t.cLoanGrossLoss), 11444.362915963, 1e-8);
    EXPECT_NEAR(c.Value(t.cLoanGrossLossWithoutCC), 8477.5766935635, 1e-8);
    EXPECT_NEAR(c.Value(t.cLoanGrossLossPercent), 0.347174546875 * 0.0824107284, 1e-15);

    // The slot's sums: loss, and the recovery at each notch of Genworth
    // (rows 3, 4, 5, 6, 7 and 19 of the working table: 0.9, 0.85, 0.8, 0.7,
    // 0.6, 0) times the issuer's 0.9.
    const AlgoStateAUS& s = c.state;
    const double loss = c.Value(t.cLoanGrossLoss), lossWithoutCarry = c.Value(t.cLoanGrossLossWithoutCC);
    EXPECT_EQ(s.grossLoss_[1], loss);
    EXPECT_EQ(s.grossLossExclCC_[1], lossWithoutCarry);
    const double lmi[6] = {0.9, 0.85, 0.8, 0.7, 0.6, 0};
    for (std::size_t n = 0; n < 6; ++n) {
        EXPECT_NEAR(s.lmiRecovery_[n][1], loss * 0.9 * lmi[n], 1e-9) << n;
        EXPECT_NEAR(s.lmiRecoveryExclCC_[n][1], lossWithoutCarry * 0.9 * lmi[n], 1e-9) << n;
    }
}

TEST(AlgoAUSRecovery, TheMaximumMVDCapsAndTheLoanFactorScales) {
    const struct {
        const char* factor;
        double maximum, expected;
    } cases[] = {
        // 1.155 x 0.33 = 0.38115 against a maximum of 0.3: 0.3.
        {"", 0.3, 0.3},
        {"0", 0.3, 0.3},
        {"1.2", 0.3, 0.36},
        {"1.2", 0.5, 0.38115 * 1.2},
    };
    for (const auto& k : cases) {
        Chunk c({ChangedLine({{"loanMVDAdj", k.factor}})});
        c.set.aMaxMVD[1] = k.maximum;
        c.Run(1);
        EXPECT_NEAR(c.Value(c.table->cMVDAdj), k.expected, 1e-15) << k.factor << " " << k.maximum;
    }
}

TEST(AlgoAUSRecovery, TheBScenarioNeedsSevenEntriesInBothTables) {
    const auto failure = [](void (*shorten)(AssumptionsAUS&)) {
        Chunk c;
        shorten(c.set);
        try {
            c.Run(1);
        } catch (const std::out_of_range& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    const std::string subscript = "invalid vector<T> subscript,assumption ";
    EXPECT_EQ(failure([](AssumptionsAUS& a) { a.aMVDTable[2].resize(6); }), subscript + "aMVDTable,Loan: 0");
    EXPECT_EQ(failure([](AssumptionsAUS& a) { a.aMaxMVD.resize(6); }), subscript + "aMaxMVD,Loan: 0");
    // The bounds-tested reads of the decline phase fail alike.
    EXPECT_EQ(failure([](AssumptionsAUS& a) { a.aMVDGenericAdj.resize(1); }), subscript + "aMVDGenericAdj,Loan: 0");
    EXPECT_EQ(failure([](AssumptionsAUS& a) { a.aPropTypeMVDHit.resize(1); }), subscript + "aPropTypeMVDHit,Loan: 0");
    EXPECT_EQ(failure([](AssumptionsAUS& a) { a.aPropertyMedianPrices.resize(2); }),
              subscript + "aPropertyMedianPrices,Loan: 0");
    EXPECT_EQ(failure([](AssumptionsAUS& a) { a.aJumboAdj.resize(2); }), subscript + "aJumboAdj,Loan: 0");
    EXPECT_EQ(failure([](AssumptionsAUS& a) { a.aMinimumLS.resize(1); }), "ASSUMPTION,aMinimumLS,Loan: 0");
}

TEST(AlgoAUSRecovery, ProceedsAboveTheBalanceGiveTheMinimumLossAndACappedRecovery) {
    // CLTV 0.2: the property is worth 350000 / 0.2 = 1750000, indexed
    // 1837500; V = 1837500 x 0.61885 x 0.98, F = 0.05 x 0.98 x 1837500 x
    // 0.82675; V - F = 1039953.6 is above carry + B (1 - m) = 20000 + 360000.
    Chunk c({ChangedLine({{"loanCLTV", "0.2"}})});
    c.Run(1);
    const double v = 1837500 * 0.61885 * 0.98, f = 0.05 * 0.98 * 1837500 * 0.82675;
    EXPECT_NEAR(c.Value(c.table->cPropValueLatestPostMVDAdj), v, 1e-8);
    EXPECT_NEAR(c.Value(c.table->cForeclosureCost), f, 1e-9);
    EXPECT_DOUBLE_EQ(c.Value(c.table->cLoanLS), 0.1);
    EXPECT_DOUBLE_EQ(c.Value(c.table->cLoanLSWithoutCC), 0.1);
    EXPECT_DOUBLE_EQ(c.Value(c.table->cLoanRR), (20000 + 400000 * 0.9) / 400000);
    EXPECT_DOUBLE_EQ(c.Value(c.table->cLoanRRWithoutCC), 0.9);
}

TEST(AlgoAUSRecovery, TwoLoansOfOneBorrowerAddTheirLossesIntoTheFirst) {
    Chunk c({ChangedLine({}), ChangedLine({{"loanID", "L2"}, {"loanBalOrig", "200000"}, {"loanBalCurr", "150000"}})});
    c.Run(1);
    const DataContainerAUS& t = *c.table;
    const double first = 400000 * c.Value(t.cLoanLS, 0), second = 200000 * c.Value(t.cLoanLS, 1);
    EXPECT_NEAR(c.Value(t.cTotalLoanLossBorr, 0), first + second, 1e-8);
    EXPECT_EQ(c.Value(t.cTotalLoanLossBorr, 1), 0.0);
    EXPECT_NEAR(c.Value(t.cTotalLoanLossBorr_ECC, 0),
                400000 * c.Value(t.cLoanLSWithoutCC, 0) + 200000 * c.Value(t.cLoanLSWithoutCC, 1), 1e-8);
    // Each scenario starts the sums again.
    c.Run(2);
    EXPECT_NEAR(c.Value(t.cTotalLoanLossBorr, 0), 400000 * c.Value(t.cLoanLS, 0) + 200000 * c.Value(t.cLoanLS, 1),
                1e-8);
}

TEST(AlgoAUSRecovery, ALoanWithoutInsuranceUsesRowZeroAtEveryNotch) {
    Chunk c({ChangedLine({{"loanMIProvider", ""}})});
    c.set.aLmiTable[0][1] = 0.2;  // row 0 worth something, to be seen
    c.Run(1);
    EXPECT_EQ(c.Value(c.table->cMortgageInsurerRating), 0);
    EXPECT_DOUBLE_EQ(c.Value(c.table->cLoanLmiRecovery), 0.9 * 0.2);
    const double loss = c.Value(c.table->cLoanGrossLoss);
    for (std::size_t n = 0; n < 6; ++n) EXPECT_NEAR(c.state.lmiRecovery_[n][1], loss * 0.9 * 0.2, 1e-9) << n;
}

TEST(AlgoAUSRecovery, AnInsurerRatedAboveOneLosesNothingAboveFullCover) {
    // The working table caps 1.2 (row 1) at 1.
    Chunk c;
    c.set.aMortInsurerRating[1] = 0;  // clamped to 1 before the loop
    c.Run(1);
    EXPECT_EQ(c.Value(c.table->cMortgageInsurerRating), 1);
    EXPECT_DOUBLE_EQ(c.Value(c.table->cLoanLmiRecovery), 0.9);
    EXPECT_EQ(c.set.aLmiTable[1][1], 1.2);
    EXPECT_EQ(c.set.lmiTableWorking_[1][1], 1.0);
}

}  // namespace
