// The result ids the families share, at positions and at scenario values.

#include "families/common/family_deal_result.h"

#include <gtest/gtest.h>

#include "results/deal_result_ids.h"

namespace {

using namespace deal_result;

TEST(FamilyDealResult, IdsAtPositionsAndAtValues) {
    AlgoState s;
    std::map<int, int> positions = {{4, 9}};
    s.WAFF_[9] = 0.2;
    s.WARR_[9] = 0.6;
    s.WAFF_[0] = 0.7;
    s.RecTimingOutDefault_[5][2] = 18;
    for (std::size_t j = 1; j <= 5; ++j) s.RemRecoveriesOutDefault_[j][3] = 0.1 * static_cast<double>(j);
    s.AmortisationProfile_[600] = 0.01;
    s.RRVec_[1][1] = 0.78;
    s.RRVec_[0][17] = 0.9;
    struct Case {
        int index, id;
        double value;
    };
    const Case cases[] = {
        {9, kWaff, 0.2},
        {4, kWaffShort, 0.2},
        {4, kWarrShort, 0.6},
        {2, kRecTimingOutDefaultTime5, 18},
        {3, kRemRecoveriesOutDefaultTime5, 0.5},
        {3, kRemRecoveriesOutDefaultTotal, 1.5},
        {600, kAmortizationProfile, 0.01},
        {601, kAmortizationProfile, 0},
        {9, kLoss, 0.08},
        {4, kLossShort, 0.08},
        {18, kWaff, 0},
        {-1, kWarr, 0},
        {5, kWaffShort, 0.7},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FamilyDealResult(s, positions, c.index, c.id).value(), c.value) << c.id << " at " << c.index;
    // A value that did not run reads position 0 and is entered with it.
    EXPECT_EQ(positions.at(5), 0);
    // The family answers the other ids.
    for (int id : {kWals, kEdwRrVec, kEdwIoTopConcentrationDistr, kWarrFront, kUkpFixedLoansPerc, kUkpWaffMax})
        EXPECT_FALSE(FamilyDealResult(s, positions, 1, id)) << id;
    // The recovery rate vector by flat index: 18 is year 1 position 1, 17
    // year 0 position 17.
    EXPECT_EQ(RecoveryRateVectorAt(s, 18), 0.78);
    EXPECT_EQ(RecoveryRateVectorAt(s, 17), 0.9);
    EXPECT_EQ(RecoveryRateVectorAt(s, 0), 0.0);
    EXPECT_EQ(RecoveryRateVectorAt(s, 528), 0.0);
}

}  // namespace
