#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "models/aus/testing/aus_test_support.h"
#include "results/deal_result_ids.h"

namespace {

using namespace deal_result;
using austest::ChangedLine;
using austest::Chunk;

// The fixture loan's pool in scenario AAA (T = 350000, one group, its
// largest exposure 400000; loss L = 11444.362915963, without carry cost Lx =
// 8477.5766935635; LMI recovery at notch n L x q(n), q = 0.81, 0.765, 0.72,
// 0.63, 0.54, 0):
//   WACE ceil3(L / T = 0.03269818) = 0.033; NCC ceil3(Lx / T = 0.02422165) =
//   0.025; WAFF 0.0824107284 x 350000 / 350000; WAMVD 0.0824107284 x
//   0.38115 x 400000 / (0.0824107284 x 350000) = 0.4356;
//   WACE LMI ceil3(L (1 - q(n)) / T): 0.007, 0.008, 0.010, 0.013, 0.016,
//   0.033; NCC LMI (Lx - 0.81 L) / T = -0.0022638779096198 (not rounded);
//   ECC LMI ceil3(0.19 Lx / T = 0.0046) = 0.005;
//   WALS 0.033 / 0.0824107284 = 0.4004333008662; WARR 18 x 0.06 / 12 + (1 -
//   WALS) = 0.6895666991338; WARR LMI (1 - 0.007 / 0.033) x WALS + WARR =
//   1.00505960275 (above 1, as the model gives it);
//   concentration: S1 = S2 = 400000, A = 350000 / 1 x 3: group LS WALS x
//   400000 = 160173.32034648, floor 0.0075 x 350000 = 2625 (0.008 of T),
//   maximum of the AAA slot 160173.32034648; WACE LMI AAA notch 0:
//   max(ceil3(0.007 / 0.033 x 2625 / T) = 0.002, ceil3(7350 / T) = 0.021,
//   ceil3(2800 / T) = 0.008, ceil3(0.007 / 0.0824107284 x 400000 / T) =
//   0.098) = 0.098.
TEST(AlgoAUSPoolResults, TheFixturePoolsResults) {
    Chunk c;
    c.Run(1);
    AlgoAUS& algo = c.algo;
    const auto result = [&algo](int id, int index = 1) { return algo.GetDealResult(index, id); };
    EXPECT_DOUBLE_EQ(result(kWace), 0.033);
    EXPECT_DOUBLE_EQ(result(kAusWaceNcc), 0.025);
    EXPECT_NEAR(result(kWaff), 0.0824107284, 1e-15);
    EXPECT_NEAR(result(kWamvd), 0.4356, 1e-15);
    EXPECT_NEAR(result(kWals), 0.4004333008662, 1e-13);
    EXPECT_NEAR(result(kWarr), 0.6895666991338, 1e-13);
    const double wace[6] = {0.007, 0.008, 0.010, 0.013, 0.016, 0.033};
    for (int n = 0; n < 6; ++n) EXPECT_NEAR(result(kAusWaceLmi + n), wace[n], 1e-15) << n;
    EXPECT_NEAR(result(kAusWaceNccLmi), -0.0022638779096198, 1e-15);
    EXPECT_NEAR(result(kAusWaceEccLmi), 0.005, 1e-15);
    EXPECT_NEAR(result(kAusWarrLmi), (1 - 0.007 / 0.033) * result(kWals) + result(kWarr), 1e-15);
    EXPECT_GT(result(kAusWarrLmi), 1.0);
    EXPECT_NEAR(result(kAusGrossLoss), 11444.362915963, 1e-8);
    EXPECT_NEAR(result(kAusLmiRecovery), 11444.362915963 * 0.81, 1e-8);
    EXPECT_NEAR(result(kAusConcGroupLoanLS), 0.4004333008662 * 400000, 1e-7);
    EXPECT_NEAR(result(kAusConcMinGrossLoss), 0.458, 1e-15);
    EXPECT_NEAR(result(kAusConcAvgExpLoss), 34650, 1e-9);
    EXPECT_NEAR(result(kAusConcMaxConcentration), result(kAusConcGroupLoanLS), 1e-15);
    EXPECT_EQ(result(kAusConcMinFloorAaa), 2625);
    EXPECT_NEAR(result(kAusConcMinFloorPercAaa), 0.008, 1e-15);
    EXPECT_NEAR(result(kAusWaceLmiAaa0), 0.098, 1e-15);
    EXPECT_NEAR(algo.GetDealResultComplete(2, kWace), 0.0165, 1e-15);
    EXPECT_EQ(algo.GetDealResultText(kAusStaffLoanScenarios), "AAA");
    EXPECT_EQ(c.set.firstScenarioPoolBalance_, 350000);
}

TEST(AlgoAUSPoolResults, TheGettersByIdAndIndex) {
    Chunk c;
    AlgoStateAUS& s = c.state;
    for (int slot = 0; slot < 7; ++slot) {
        s.wace_[slot] = 0.01 * slot;
        s.waceNcc_[slot] = 0.02 * slot;
        s.waff_[slot] = 0.1 + slot;
    }
    s.amortisationShare_ = {1.0, 0.5};
    s.concMinFloorLmi_ = 3;
    AlgoAUS& algo = c.algo;
    // Index 0 of the credit enhancements reads AAA (1); other results their
    // entry 0.
    EXPECT_EQ(algo.GetDealResult(0, kWace), 0.01);
    EXPECT_EQ(algo.GetDealResult(0, kAusWaceNcc), 0.02);
    EXPECT_EQ(algo.GetDealResult(0, kAusWaceEcc), 0.02);
    EXPECT_EQ(algo.GetDealResult(0, kWaff), 0.1);
    EXPECT_EQ(algo.GetDealResult(6, kWace), 0.06);
    // Outside the slots, the profile or the ids (the complete scale's own,
    // the text, and the numbers without a meaning): 0.
    for (const auto& [index, id] : std::vector<std::pair<int, int>>{
             {7, kWace}, {-1, kWaff}, {2, kAusAmortisationProfile}, {1, kAusWalsEccLmi}, {1, 9}, {1, 10},
             {1, kAusWarrEccLmi}, {1, 24}, {1, kAusStaffLoanScenarios}, {1, 57}, {1, -1}})
        EXPECT_EQ(algo.GetDealResult(index, id), 0.0) << index << "/" << id;
    EXPECT_EQ(algo.GetDealResult(1, kAusAmortisationProfile), 0.5);
    // A single figure: the index is ignored.
    EXPECT_EQ(algo.GetDealResult(99, kAusConcMinFloorLmiAaa), 3.0);
}

TEST(AlgoAUSPoolResults, TheCompleteScaleInterpolatesBetweenTheSlots) {
    Chunk c;
    AlgoStateAUS& s = c.state;
    s.wace_ = {100, 1, 2, 4, 8, 16, 32};
    const double expected[17] = {0, 1, 1.5, 2, 8.0 / 3, 10.0 / 3, 4, 16.0 / 3, 20.0 / 3, 8, 32.0 / 3, 40.0 / 3,
                                 16, 64.0 / 3, 80.0 / 3, 32, 0};
    for (int position = 0; position <= 16; ++position)
        EXPECT_DOUBLE_EQ(c.algo.GetDealResultComplete(position, kWace), expected[position]) << position;
    // The ids of the complete scale: the WALS with LMI (also ECC) and the
    // WARR ECC with LMI name their own results; 9, 10, the WACE with LMI of
    // scenarios 1 to 5 and the ids past the WARR ECC with LMI none.
    s.walsLmi_[1] = 0.5;
    s.walsEccLmi_[1] = 0.6;
    s.warrEccLmi_[1] = 0.7;
    s.warrLmi_[1] = 0.8;
    s.waceLmi_[0][1] = 0.9;
    s.waceLmi_[1][1] = 1.1;
    s.wamvd_[1] = 0.3;
    const std::pair<int, double> ids[] = {
        {kAusWalsLmi, 0.5}, {kAusWalsEccLmi, 0.6}, {kAusWarrEccLmi, 0.7}, {kAusWarrLmi, 0.8},
        {kAusWaceLmi, 0.9}, {kWamvd, 0.3}, {9, 0}, {10, 0}, {kAusWaceLmi1, 0}, {kAusWaceLmi5, 0}, {24, 0},
        {kAusLmiRecovery, 0}, {-1, 0}};
    for (const auto& [id, value] : ids) EXPECT_EQ(c.algo.GetDealResultComplete(1, id), value) << id;
}

TEST(AlgoAUSPoolResults, StaffLoanScenariosAreNamedInTheirOrder) {
    Chunk none;
    none.set.aStaffLoanApply.assign(7, 0.0);
    none.Run(1);
    none.Run(2);
    EXPECT_EQ(none.algo.GetDealResultText(kAusStaffLoanScenarios), "No rating scenarios are selected");
    EXPECT_EQ(none.algo.GetDealResultText(kAusGrossLossEcc), "");

    Chunk two;
    two.set.aStaffLoanApply[2] = 0.5;
    two.Run(1);
    two.Run(2);
    two.Run(3);
    EXPECT_EQ(two.algo.GetDealResultText(kAusStaffLoanScenarios), "AAA ,AA");
}

// Figures set by hand in scenario slot 1: T = 1000, loss 52.3 (0.0523 ->
// WACE 0.053), WAFF 100 / 1000 = 0.1, WALS 0.53; exposures 400, 300, 200,
// 100 of four groups.
void HandFilledPool(Chunk& c, double exposuresLS, double exposuresExpLoss) {
    c.set.aScenario = 1;
    c.set.firstScenario_ = true;
    c.set.aConcentrationNoLoanLS = exposuresLS;
    c.set.aConcentrationNoLoanExpLoss = exposuresExpLoss;
    AlgoStateAUS& s = c.state;
    s.poolBalance_ = 1000;
    s.grossLoss_[1] = 52.3;
    s.grossLossExclCC_[1] = 40;
    s.waff_[1] = 100;
    s.fofBalance_[1] = 100;
    s.maxBalances_ = {400, 300, 200, 100};
    s.groupCount_ = 4;
    c.algo.CalcDealResults();
}

TEST(AlgoAUSPoolResults, AFractionalCountOfExposuresSumsUpToTheNextWholeOne) {
    const struct {
        double count, sum;
    } cases[] = {{2.5, 900}, {1, 400}, {0, 0}, {-1, 0}, {9, 1000}};
    for (const auto& k : cases) {
        Chunk c;
        HandFilledPool(c, k.count, k.count);
        EXPECT_NEAR(c.state.concGroupLoanLS_[1], 0.53 * k.sum, 1e-12) << k.count;
        EXPECT_NEAR(c.state.concGroupLoanExpLoss_[1], 0.053 * k.sum, 1e-12) << k.count;
    }
    // The average exposure: T / 4 groups x 3.
    Chunk c;
    HandFilledPool(c, 1, 1);
    EXPECT_NEAR(c.state.concAvgExpLoss_[1], 750 * 0.053, 1e-12);
}

TEST(AlgoAUSPoolResults, TheMinimumFloorIsAShareOfTheOriginalPoolOrOfT) {
    Chunk current;
    current.set.aOriginalPoolSize = 0;
    HandFilledPool(current, 1, 1);
    EXPECT_NEAR(current.state.concMinFloor_, 0.0075 * 1000, 1e-15);
    Chunk original;
    original.set.aOriginalPoolSize = 4000;
    HandFilledPool(original, 1, 1);
    EXPECT_NEAR(original.state.concMinFloor_, 30, 1e-12);
    EXPECT_NEAR(original.state.concMinFloorPerc_, 0.03, 1e-15);
    // Only the AAA slot has a maximum concentration.
    original.set.aScenario = 2;
    original.state.concMax_[2] = 9;
    original.algo.CalcDealResults();
    EXPECT_EQ(original.state.concMax_[2], 0.0);
}

// The Part's loop, month by month, as the reference of the profile.
std::vector<double> ReferenceProfile(double balance, double rate, int n) {
    std::vector<double> profile(601, 0.0);
    const double r = rate / 12;
    profile[0] = balance;
    double b = balance;
    for (int i = 1; i <= 600; ++i) {
        if (n < i) {
            b = 0;
        } else {
            const int left = n - i + 1;
            b = r == 0 ? b - b / left : b * (1 + r) - r / (1 - std::pow(1 + r, -left)) * b;
        }
        profile[static_cast<std::size_t>(i)] = b;
    }
    return profile;
}

TEST(AlgoAUSPoolResults, TheAmortisationProfileFollowsTheAnnuityOfEachLoan) {
    // The fixture loan (0.08, 300 months) and one of 720 months, added up in
    // the chunk's first scenario only; then a loan at rate 0 (the
    // equilibrium rate at the swap rate leaves the tape's 0).
    Chunk c({ChangedLine({}), ChangedLine({{"loanID", "L2"}, {"loanMaturityDate", "2080-06-30"}})});
    c.Run(1);
    const std::vector<double> first = ReferenceProfile(350000, 0.08, 300);
    // 2020-06-30 to 2080-06-30: 21915 days, 720 months.
    const std::vector<double> second = ReferenceProfile(350000, 0.08, 720);
    const std::vector<double>& profile = c.state.amortisationProfile_;
    for (std::size_t i = 0; i <= 600; ++i) {
        const double expected = first[i] + second[i];
        EXPECT_NEAR(profile[i], expected, 1e-9 * expected + 1e-6) << i;
    }
    EXPECT_EQ(c.state.amortisationShare_.size(), 601u);
    EXPECT_DOUBLE_EQ(c.state.amortisationShare_[0], 1.0);
    EXPECT_NEAR(c.state.amortisationShare_[60], profile[60] / 700000, 1e-15);
    c.Run(2);
    EXPECT_EQ(c.state.amortisationShare_.size(), 601u);
    EXPECT_EQ(c.state.amortisationProfile_[0], 700000);

    Chunk flat;
    flat.set.aEquilibriumRate = 0.01;
    flat.Cell(flat.table->loanIREffective, "0");
    flat.Run(1);
    const std::vector<double> reference = ReferenceProfile(350000, 0, 300);
    for (std::size_t i = 0; i <= 600; ++i)
        EXPECT_NEAR(flat.state.amortisationProfile_[i], reference[i], 1e-9 * reference[i] + 1e-6) << i;
}

TEST(AlgoAUSResetState, ALogicalGroupsRunStartsFromFreshFiguresAndLists) {
    Chunk c;
    c.Run(1);
    const double wace = c.algo.GetDealResult(1, kWace);
    c.algo.ResetState();
    EXPECT_EQ(c.state.groupCount_, 0);
    EXPECT_EQ(c.state.waff_[1], 0.0);
    EXPECT_TRUE(c.state.maxBalances_.empty());
    EXPECT_EQ(c.state.staffLoanScenarios_, "No rating scenarios are selected");
    EXPECT_TRUE(c.set.acTopPostcodeString.empty());
    EXPECT_TRUE(c.set.postcodeHit_.empty());
    EXPECT_EQ(c.set.poolTexts_[1], "");
    // The same loans again (a new pool run: the run driver completes the
    // set again, then the chunk's first scenario) give the same figures, not
    // the sums of two runs.
    c.set.SetDerivedAssumptions();
    c.first = true;
    c.Run(1);
    EXPECT_EQ(c.algo.GetDealResult(1, kWace), wace);
    EXPECT_EQ(c.state.groupCount_, 1);
    EXPECT_EQ(c.state.maxBalances_.size(), 1u);
    EXPECT_EQ(c.set.acTopPostcodeString, (std::vector<std::string>{"", "PER (6000)"}));
    EXPECT_EQ(c.algo.GetDealResultText(kAusStaffLoanScenarios), "AAA");
}

}  // namespace
