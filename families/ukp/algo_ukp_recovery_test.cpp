// Market value decline and recovery of the UKP family: the worked loan's
// sale value, net proceeds and recovery rates, the commercial and jumbo
// cases, the limits of the recovery rate, the remaining recoveries of a
// defaulted loan and the pool sums.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "families/ukp/ukp_test_support.h"

namespace {

using ukptest::Chunk;
using ukptest::Deal;
using ukptest::Loan;
using ukptest::Passes;
using ukptest::Row;
using ukptest::With;

TEST(UkpRecovery, TheWorkedLoanInTheAAAScenario) {
    Deal deal;
    ukptest::WorkedDeal(deal);
    Chunk chunk = Passes(deal, {Loan()}, {1});
    const DataContainerUKP& t = chunk.Table();
    // 148500 is below the jumbo value.
    EXPECT_EQ(t.cJumboFactor_BP->GetValue(0), 1.0);
    EXPECT_DOUBLE_EQ(t.cIndexedPropValueJumbo_BP->GetValue(0), 148500.0);
    // The house-price decline alone (.45); the regulator's 10 % lowers the
    // distressed value: 148500 x .55 x .9.
    EXPECT_EQ(t.cMVD_BP->GetValue(0), 0.45);
    EXPECT_DOUBLE_EQ(t.cDistressedPropValue_BP->GetValue(0), 73507.5);
    // Less 2000 and 5 %: 73507.5 - 2000 - 3675.375.
    EXPECT_DOUBLE_EQ(t.cNetProceeds_BP->GetValue(0), 67832.125);
    EXPECT_EQ(t.cForeclosureTime_BP->GetValue(0), 1.5);
    EXPECT_EQ(t.cTotalPriorChargeDue_BP->GetValue(0), 0.0);
    EXPECT_DOUBLE_EQ(t.cNetProceedsNetTotalPriorCharge_BP->GetValue(0), 67832.125);
    EXPECT_DOUBLE_EQ(t.cTotalRecoveryAmount_B->GetValue(0), 67832.125);
    EXPECT_EQ(t.cWAForeclosureTime_B->GetValue(0), 1.5);
    EXPECT_DOUBLE_EQ(t.cCLTVIndexed_B->GetValue(0), 90000.0 / 148500);
    EXPECT_DOUBLE_EQ(t.rCLTV_B->GetValue(0), 90000.0 / 135000);
    EXPECT_EQ(t.pAssumedCurrBal_BP->GetValue(0), 90000.0);
    EXPECT_NEAR(t.pOutstandingBalance_BP[1]->GetValue(0), 86817.50309, 1e-5);
    // Recovery over the balance of the year of default: 67832.125 / 90000
    // in year 0, / 86817.50309 in year 1 (.7813185428); capped at .9 from
    // the year the balance falls below 75369.
    EXPECT_NEAR(t.cCalculatedRR_B[0]->GetValue(0), 0.7536902778, 1e-10);
    EXPECT_NEAR(t.cFinalRRYears_B[1]->GetValue(0), 0.7813185428, 1e-10);
    EXPECT_EQ(t.cFinalRRYears_B[5]->GetValue(0), 0.9);
    // No balance from year 20: no recovery rate.
    EXPECT_EQ(t.cCalculatedRR_B[20]->GetValue(0), 0.0);
    EXPECT_NEAR(t.cFinalRR_B->GetValue(0), 0.7536902778, 1e-10);
    EXPECT_NEAR(t.cRecoveryAmountForDefaults->GetValue(0), 67832.125, 1e-9);
    // Not in default: no remaining recoveries.
    EXPECT_EQ(t.cRemainingRecoveriesOnOutstandingDef_BP->GetValue(0), 0.0);
    EXPECT_EQ(t.cRemainingRecoveriesTiming_BP->GetValue(0), 0.0);

    // The pool sums at position 1 (AAA), and the first run's balances.
    const AlgoState& s = deal.state;
    EXPECT_NEAR(s.PerformingFFBalance_[1], 90000 * 0.412053642, 1e-8);
    EXPECT_EQ(s.PerformingBalance_, 90000.0);
    EXPECT_EQ(s.ArrearsBalance_, 0.0);
    EXPECT_EQ(s.TotalBalance_, 90000.0);
    EXPECT_EQ(s.RTMBalance_, 20 * 90000.0);
    EXPECT_DOUBLE_EQ(s.MVDBalance_[1], 0.45 * 90000);
    EXPECT_EQ(s.MaxForeclosureTime_[1], 1.5);
    EXPECT_NEAR(s.FFBalanceByYear_[1][1], 86817.50309 * 0.412053642, 1e-5);
    EXPECT_NEAR(s.FFRecoveryBalanceByYear_[1][1], 86817.50309 * 0.412053642 * 0.7813185428, 1e-5);
    EXPECT_EQ(s.MaxMaturityYear_, 2040);
    EXPECT_EQ(s.MinMaturityYear_, 2040);
    // Every loan enters its maturity year; only interest-only loans add.
    EXPECT_EQ(s.IOBalanceByMaturityYear_.at(2040), 0.0);
    EXPECT_EQ(s.IOCurrBalByMaturityYear_.at(2040), 0.0);
    EXPECT_TRUE(s.IOCurrBalNotDefaultedByMaturityYear_.empty());
}

TEST(UkpRecovery, TheBBBScenarioReachesTheCap) {
    Deal deal;
    ukptest::WorkedDeal(deal);
    Chunk chunk = Passes(deal, {Loan()}, {1, 4});
    const DataContainerUKP& t = chunk.Table();
    // 148500 x .7 x .9 = 93555; less 2000 and 4677.75: 86877.25 over 90000
    // is .9653, capped at .9.
    EXPECT_EQ(t.cMVD_BP->GetValue(0), 0.3);
    EXPECT_DOUBLE_EQ(t.cNetProceeds_BP->GetValue(0), 86877.25);
    EXPECT_DOUBLE_EQ(t.cCalculatedRR_B[0]->GetValue(0), 86877.25 / 90000);
    EXPECT_EQ(t.cFinalRR_B->GetValue(0), 0.9);
    // The first run's balances are not added again.
    EXPECT_EQ(deal.state.TotalBalance_, 90000.0);
    EXPECT_DOUBLE_EQ(deal.state.MVDBalance_[9], 0.3 * 90000);
}

TEST(UkpRecovery, CommercialAndJumboProperties) {
    Deal deal;
    ukptest::WorkedDeal(deal);
    deal.Values("aLargeJumboValues", {140000, 1000000});
    Chunk chunk = Passes(deal, {Loan(), With(Loan("B2", "P2"), {{"iProp_type", "8"}})}, {1});
    const DataContainerUKP& t = chunk.Table();
    // 148500 is above 140000: the stressed jumbo value .9.
    EXPECT_EQ(t.cJumboFactor_BP->GetValue(0), 0.9);
    EXPECT_DOUBLE_EQ(t.cIndexedPropValueJumbo_BP->GetValue(0), 148500 * 0.9);
    // A shop: not indexed (135000, no jumbo), the commercial decline .6,
    // the shop's adjustment .2.
    EXPECT_DOUBLE_EQ(t.cPropValueIndexed_BP->GetValue(1), 135000.0);
    EXPECT_EQ(t.cJumboFactor_BP->GetValue(1), 1.0);
    EXPECT_EQ(t.cMVD_BP->GetValue(1), 0.6);
    EXPECT_DOUBLE_EQ(t.cDistressedPropValue_BP->GetValue(1), 135000 * 0.4 * 0.8);
    // A property type the adjustment table lacks ends the run.
    Deal other;
    ukptest::WorkedDeal(other);
    other.Values("aFSAAdj", {0.1});
    try {
        Passes(other, {With(Loan(), {{"iProp_type", "8"}})}, {1});
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aFSAAdj,Loan: 0");
    }
}

TEST(UkpRecovery, TheRecoveryRateIsLimitedByTheInterestOverTheForeclosureTime) {
    // A 3-year loan of 20000: the recovery is far above the balance, so the
    // rate is 1 + .035 x 1.5 (then the cap, here 2); from year 3 the borrower
    // owes nothing and the rate is 0.
    Deal deal;
    ukptest::WorkedDeal(deal);
    deal.Values("aRRCap", {2, 2, 2, 2, 2, 2, 2});
    Chunk chunk = Passes(deal, {With(Loan(), {{"iCurr_bal", "20000"}, {"iLoan_maturity_date", "2022-12-31"}})}, {1});
    const DataContainerUKP& t = chunk.Table();
    EXPECT_DOUBLE_EQ(t.cCalculatedRR_B[0]->GetValue(0), 1.0525);
    EXPECT_DOUBLE_EQ(t.cFinalRRYears_B[2]->GetValue(0), 1.0525);
    EXPECT_EQ(t.pOutstandingBalance_B[5]->GetValue(0), 0.0);
    EXPECT_EQ(t.cCalculatedRR_B[5]->GetValue(0), 0.0);
    EXPECT_EQ(t.cFinalRRYears_B[5]->GetValue(0), 0.0);
}

TEST(UkpRecovery, ARecoveryRateThatIsNotANumberIsNotPositive) {
    // A recovery amount that is not a number (a property value worked out
    // from undefined figures) over the balance: a rate that is not positive,
    // raised to 0; so the smaller of the cap and it is 0, not the cap.
    Deal deal;
    ukptest::WorkedDeal(deal);
    Chunk chunk = Passes(deal, {Loan()}, {1});
    DataContainerUKP& t = chunk.Table();
    t.cTotalRecoveryAmount_B->SetNumber(0, NAN);
    deal.algo.CalcFinalRR_B(0, false);
    for (std::size_t y : {0u, 1u, 19u}) {
        EXPECT_EQ(t.cCalculatedRR_B[y]->GetValue(0), 0.0) << y;
        EXPECT_EQ(t.cFinalRRYears_B[y]->GetValue(0), 0.0) << y;
    }
    EXPECT_EQ(t.cFinalRR_B->GetValue(0), 0.0);
    EXPECT_EQ(t.cRecoveryAmountForDefaults->GetValue(0), 0.0);
}

TEST(UkpRecovery, RemainingRecoveriesOfDefaultedLoans) {
    // In default since 2019-06-01: 214 / 30.4375 = 7.03 months before the
    // cut-off, less than entry 6 of the timing (18): 18 - 7.03 months to
    // wait, filed under 11 months. Since 2018-01-01 (23.98 months): timing
    // 0. Sold: recovery complete, nothing remains.
    Deal deal;
    ukptest::WorkedDeal(deal);
    const Row defaulted = With(Loan(), {{"iAccount_status", "3"}, {"iDefault_foreclosure_date", "2019-06-01"},
                                        {"iDefault_or_foreclosure", "95000"}});
    Chunk chunk = Passes(deal,
                         {defaulted, With(defaulted, {{"iBorr_id", "B2"}, {"iDefault_foreclosure_date", "2018-01-01"}}),
                          With(defaulted, {{"iBorr_id", "B3"}, {"iSale_date", "2019-09-01"}})},
                         {1});
    const DataContainerUKP& t = chunk.Table();
    const double waited = (DayNumberFromYMD(2020, 1, 1) - DayNumberFromYMD(2019, 6, 1)) / 30.4375;
    // Recovery 67832.125 x .7537 (year 0 rate) against no principal
    // recovered yet (95000 - 90000 = 5000 counts as recovered).
    const double amount = 90000 * (67832.125 / 90000);
    EXPECT_DOUBLE_EQ(t.cRecoveryAmountForDefaults->GetValue(0), amount);
    EXPECT_EQ(t.cPrincipalRecoveriesToDate_BP->GetValue(0), 5000.0);
    EXPECT_DOUBLE_EQ(t.cRemainingRecoveriesOnOutstandingDef_BP->GetValue(0), amount - 5000);
    EXPECT_NEAR(t.cRemainingRecoveriesTiming_BP->GetValue(0), 18 - waited, 1e-12);
    EXPECT_EQ(t.cRemainingRecoveriesTiming_BP->GetValue(1), 0.0);
    EXPECT_DOUBLE_EQ(t.cRemainingRecoveriesOnOutstandingDef_BP->GetValue(1), amount - 5000);
    // Sold: every year's balance is 0, so no recovery rate and nothing remains.
    EXPECT_EQ(t.cRemainingRecoveriesOnOutstandingDef_BP->GetValue(2), 0.0);
    const AlgoState& s = deal.state;
    EXPECT_DOUBLE_EQ(s.RemainingRecoveriesByTiming_[1].at(11), amount - 5000);
    EXPECT_DOUBLE_EQ(s.RemainingRecoveriesByTiming_[1].at(0), amount - 5000);
    EXPECT_EQ(s.RemainingRecoveriesByTiming_[1].size(), 2u);
    // The balances of defaulted loans still in recovery; no weight.
    EXPECT_EQ(s.DefaultedBalance_, 180000.0);
    EXPECT_EQ(s.PerformingBalance_, 0.0);
    EXPECT_EQ(s.FFBalanceByYear_[0][1], 0.0);
}

TEST(UkpRecovery, InterestOnlyBalancesByMaturityYear) {
    // Interest-only loans of status 1, 2 and 3 maturing in 2040, and an
    // amortising loan maturing in 2035.
    Deal deal;
    ukptest::WorkedDeal(deal);
    const Row io = With(Loan(), {{"iPmt_type", "6"}});
    Chunk chunk = Passes(deal,
                         {io, With(io, {{"iBorr_id", "B2"}, {"iAccount_status", "2"}}),
                          With(io, {{"iBorr_id", "B3"}, {"iAccount_status", "3"}}),
                          With(Loan("B4", "P4"), {{"iLoan_maturity_date", "2035-01-01"}})},
                         {1});
    const AlgoState& s = deal.state;
    // The defaulted loan weighs 0 but its balance counts in the all-loans map.
    EXPECT_EQ(s.IOBalanceByMaturityYear_.at(2040), 180000.0);
    EXPECT_EQ(s.IOCurrBalByMaturityYear_.at(2040), 270000.0);
    EXPECT_EQ(s.IOCurrBalNotDefaultedByMaturityYear_.at(2040), 180000.0);
    EXPECT_EQ(s.IOCurrBalStatus1ByMaturityYear_.at(2040), 90000.0);
    EXPECT_EQ(s.IOCurrBalStatus2ByMaturityYear_.at(2040), 90000.0);
    EXPECT_EQ(s.IOBalanceByMaturityYear_.at(2035), 0.0);
    EXPECT_EQ(s.MinMaturityYear_, 2035);
    EXPECT_EQ(s.MaxMaturityYear_, 2040);
}

}  // namespace
