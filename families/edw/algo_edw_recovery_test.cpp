// Market value decline and recovery of the EDW family, step by step on
// loans whose prepared columns the tests set themselves.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/dates.h"
#include "core/parallel_groups.h"
#include "families/common/family_run_steps.h"
#include "families/edw/testing/edw_test_support.h"

namespace {

using edwtest::Chunk;
using edwtest::Deal;
using edwtest::Row;

void RecoveryTables(Deal& deal) {
    deal.Vector("aGeoAreaToJumboGroup", {{1, 1}});
    deal.Vector("aLargeJumboValues", {{1, 500000}});
    deal.Value("aStressedJumboPropValueAdj", "DECIMAL", "0.9");
    deal.Vector("aCommercialMVDAdjustment", {{1, 0.6}});
    deal.Table("aHPDTable", {{1, 1, 0.45}});
    deal.Value("aFSAAdj", "DECIMAL", "0.1");
    deal.Vector("aMandateCredit", {{1, 0.5}});
    deal.Table("aForeclosureTiming", {{1, 1, 18}});
    deal.Value("aForeclosureCostFixed", "DECIMAL", "2000");
    deal.Value("aForeclosureCostVariable", "DECIMAL", "0.05");
    deal.Value("aTimingDelayedRecOutDefault", "DECIMAL", "6");
    deal.Vector("aRRCap", {{1, 0.9}});
    deal.assumptions.aScenario = 1;
    deal.assumptions.CurrentScalePos_ = 1;
}

Row RecoveryLoan(const std::string& borrower, const std::string& property,
                 std::map<std::string, std::string> more = {}) {
    Row row = {{"rowNumber", "1"}, {"iBorr_id", borrower}, {"iProperty_id", property}, {"iCurr_bal", "100"},
               {"iLoan_maturity_date", "2040-06-30"}, {"iPmt_type", "1"}, {"iAccount_status", "1"}};
    for (auto& [k, v] : more) row[k] = v;
    return row;
}

TEST(EdwDecline, JumboFactorMarketValueDeclineAndNetProceeds) {
    Deal deal;
    RecoveryTables(deal);
    Chunk chunk(
        deal, {RecoveryLoan("B1", "P1"), RecoveryLoan("B2", "P2"), RecoveryLoan("B3", "P3"), RecoveryLoan("B4", "P4")});
    DataContainerEDW& t = chunk.Table();
    const double values[] = {500000, 500000.01, 200000, 200000};
    for (int row = 0; row < 4; ++row) {
        t.pGeoRegion_BP->SetNumber(row, 1);
        t.cPropValueIndexed_BP->SetNumber(row, values[row]);
        t.pPropertyType_BP->SetInt(row, row == 2 ? 8 : 1);
        t.pMortgageInscriptionIsNull_BP->SetBool(row, row == 3);
        t.pOrigBalance_BP->SetNumber(row, 50000);
        t.pMortgageInscription_BP->SetNumber(row, 1000000);
        t.pMortgageMandate_BP->SetNumber(row, 20000);
        t.pPriorBalances_BP->SetNumber(row, 5000);
        t.pWAIR_B->SetNumber(row, 0.04);
        deal.algo.CalcJumboFactor_BP(row);
        deal.algo.CalcMVD_BP(row);
        deal.algo.CalcNetProceeds_BP(row);
    }
    // The threshold itself keeps the factor 1; a cent above it takes 0.9.
    EXPECT_EQ(t.cJumboFactor_BP->GetValue(0), 1.0);
    EXPECT_EQ(t.cJumboFactor_BP->GetValue(1), 0.9);
    EXPECT_DOUBLE_EQ(t.cIndexedPropValueJumbo_BP->GetValue(1), 500000.01 * 0.9);
    // 1 - (1 - .45) x (1 - .1); a commercial property .6 whatever the table.
    EXPECT_DOUBLE_EQ(t.cMVD_BP->GetValue(0), 0.505);
    EXPECT_EQ(t.cMVD_BP->GetValue(2), 0.6);
    EXPECT_DOUBLE_EQ(t.cDistressedPropValue_BP->GetValue(2), 80000);
    // Sale: 80000 - 2000 - 4000; claims 20000 x .5 + 1000000 + 5000.
    EXPECT_DOUBLE_EQ(t.cNetProceeds_BP->GetValue(2), 74000);
    // Without an inscription the original balance is the registered charge:
    // the claims 10000 + 50000 + 5000 limit the proceeds.
    EXPECT_DOUBLE_EQ(t.cNetProceeds_BP->GetValue(3), 65000);
    EXPECT_EQ(t.cForeclosureTime_BP->GetValue(3), 1.5);
    // The prior charge with 1.5 years of interest at 4 %.
    EXPECT_DOUBLE_EQ(t.cTotalPriorChargeDue_BP->GetValue(3), 5300);
    EXPECT_DOUBLE_EQ(t.cNetProceedsNetTotalPriorCharge_BP->GetValue(3), 59700);
}

// Sets a row's columns for the recovery spread over a property.
void Spread(DataContainerEDW& t, int row, int guarantee, double proceeds, const std::vector<double>& balances) {
    t.pTypeOfGuaranteeProvider_BP->SetNumber(row, guarantee);
    t.cNetProceedsNetTotalPriorCharge_BP->SetNumber(row, proceeds);
    t.pAssumedCurrBal->SetNumber(row, balances[0]);
    for (std::size_t y = 0; y < balances.size(); ++y) t.pOutstandingBalance[y]->SetNumber(row, balances[y]);
}

TEST(EdwRecoverySpread, ProceedsOverTheYearsWithAndWithoutGuarantee) {
    Deal deal;
    RecoveryTables(deal);
    Chunk chunk(
        deal, {RecoveryLoan("B1", "P1"), RecoveryLoan("B2", "P2"), RecoveryLoan("B2", "P2"), RecoveryLoan("B3", "P3")});
    DataContainerEDW& t = chunk.Table();
    // No guarantee, with an equal-ranking claim of 100 beside 300: 3/4 of
    // the proceeds.
    Spread(t, 0, 0, 200, {300, 200, 100});
    t.pPariPassuClaims_BP->SetNumber(0, 100);
    t.cMinIDUniqueFlag_BP->SetBool(0, true);
    // Two guarantee-fund loans with ratio 1 and factor 1: the larger of the
    // proceeds and the balance.
    Spread(t, 1, 9, 150, {100, 80, 10});
    Spread(t, 2, 9, 150, {100, 80, 10});
    for (int row : {1, 2}) {
        t.pWAPaymentRatio_GBP->SetNumber(row, 1.0);
        t.pWAMortgageConversionFactor_GBP->SetNumber(row, 1.0);
    }
    t.cMinIDUniqueFlag_BP->SetBool(1, true);
    // An NHG loan: 120 lent over 3 years at 0 %, a year seasoned, 2 left;
    // the guarantee covers what the schedule still owes (80, then 40).
    Spread(t, 3, 7, 50, {80, 40, 0});
    t.pOTMYears->SetNumber(3, 3);
    t.pSeasoningYrs->SetNumber(3, 1);
    t.pRTMYears->SetNumber(3, 2);
    t.pAssumedOrigBal->SetNumber(3, 120);
    t.pWAPaymentRatio_GBP->SetNumber(3, 0.9);
    t.pWAMortgageConversionFactor_GBP->SetNumber(3, 0.95);
    t.cMinIDUniqueFlag_BP->SetBool(3, true);
    for (const LoanGroup& group : chunk.manager->PropertyGroups()) deal.algo.CalcPariPassuNetProceeds_BP(group, true);

    EXPECT_EQ(t.pAssumedCurrBal_BP->GetValue(0), 300.0);
    EXPECT_EQ(t.cNetProceedsNetTotalPriorChargeAndPariPassu_BP->GetValue(0), 150.0);
    for (std::size_t y : {0u, 1u, 2u, 30u}) EXPECT_EQ(t.cTotalRecoveryAmount_U[y]->GetValue(0), 150.0) << y;
    EXPECT_EQ(t.cTotalRecoveryAmount_U[0]->GetValue(1), 200.0);
    EXPECT_EQ(t.cTotalRecoveryAmount_U[1]->GetValue(1), 160.0);
    EXPECT_EQ(t.cTotalRecoveryAmount_U[2]->GetValue(1), 150.0);
    // The other row of the property keeps 0.
    EXPECT_EQ(t.cTotalRecoveryAmount_U[0]->GetValue(2), 0.0);
    // NHG: max(.95 x 50, .9 x 80 x 1 + .1 x .95 x 50) = 76.75; year 1
    // max(47.5, 36 + 4.75) = 47.5; year 2 has no balance: the proceeds.
    EXPECT_DOUBLE_EQ(t.cTotalRecoveryAmount_U[0]->GetValue(3), 76.75);
    EXPECT_DOUBLE_EQ(t.cTotalRecoveryAmount_U[1]->GetValue(3), 47.5);
    EXPECT_DOUBLE_EQ(t.cTotalRecoveryAmount_U[2]->GetValue(3), 50.0);
}

TEST(EdwRecoveryRates, YearRatesAreClampedThenCappedAndFeedThePoolSums) {
    Deal deal;
    RecoveryTables(deal);
    Chunk chunk(deal, {RecoveryLoan("B1", "P1"), RecoveryLoan("B2", "P2", {{"iAccount_status", "3"}})});
    DataContainerEDW& t = chunk.Table();
    for (int row = 0; row < 2; ++row) {
        t.pOutstandingBalance_B[0]->SetNumber(row, 100);
        t.pOutstandingBalance_B[1]->SetNumber(row, 100);
        t.pOutstandingBalance_B[2]->SetNumber(row, 0);
        t.pOutstandingBalance[0]->SetNumber(row, 100);
        t.pOutstandingBalance[1]->SetNumber(row, 100);
        t.cTotalRecoveryAmount_U[0]->SetNumber(row, 80);
        t.cTotalRecoveryAmount_U[1]->SetNumber(row, row == 0 ? 200 : -5);
        t.cForeclosureTime_BP->SetNumber(row, 1.5);
        t.pWAIR_B->SetNumber(row, 0.04);
        t.cMinIDUniqueFlag_BP->SetBool(row, true);
        t.pAssumedCurrBal_BP->SetNumber(row, 100);
        t.cLoanFF_B->SetNumber(row, 0.2);
    }
    t.pBalForWeighting->SetNumber(0, 100);
    // The second borrower is in default since 2019-06-01, 7.03 months before
    // the run, with 30 recovered already.
    t.pDefaultFlag_B->SetInt(1, 1);
    t.pDateDefaultOrForeclosure_B->SetDate(1, DayNumberFromYMD(2019, 6, 1));
    t.pDefaultOrForeclosure_BP->SetNumber(1, 130);
    t.pCurrBal_BP->SetNumber(1, 100);
    deal.assumptions.aDateRun.SetDayNumber(DayNumberFromYMD(2020, 1, 1));
    for (const LoanGroup& group : chunk.manager->BorrowerGroups()) {
        deal.algo.CalcCLTVIndexed_B(group);
        for (int row : group) {
            deal.algo.CalcFinalRR_B(row, true);
            deal.algo.AccumulatePoolResults(true, row);
        }
    }
    EXPECT_EQ(t.cWAForeclosureTime_B->GetValue(0), 1.5);
    EXPECT_EQ(t.cCalculatedRR_B[0]->GetValue(0), 0.8);
    // 200 / 100 lowered to 1 + .04 x 1.5, then capped at .9.
    EXPECT_DOUBLE_EQ(t.cCalculatedRR_B[1]->GetValue(0), 1.06);
    EXPECT_EQ(t.cFinalRRYears_B[1]->GetValue(0), 0.9);
    // A negative recovery is none; a year without balance has none.
    EXPECT_EQ(t.cCalculatedRR_B[1]->GetValue(1), 0.0);
    EXPECT_EQ(t.cCalculatedRR_B[2]->GetValue(0), 0.0);
    EXPECT_EQ(t.cFinalRR_B->GetValue(0), 0.8);
    EXPECT_EQ(t.cRecoveryAmountForDefaults->GetValue(1), 80.0);
    EXPECT_EQ(t.cPrincipalRecoveriesToDate_BP->GetValue(1), 30.0);
    EXPECT_EQ(t.cRemainingRecoveriesOnOutstandingDef_BP->GetValue(1), 50.0);
    // 18 - 214 / 30.4375 = 10.97 months left, filed under 11.
    EXPECT_NEAR(t.cRemainingRecoveriesTiming_BP->GetValue(1), 18 - 214 / 30.4375, 1e-12);
    EXPECT_EQ(deal.state.RemainingRecoveriesByTiming_[1].at(11), 50.0);
    EXPECT_EQ(t.cRemainingRecoveriesOnOutstandingDef_BP->GetValue(0), 0.0);

    // Only the loan with a balance for weighting counts: 100 x .2 x .8 and
    // 100 x .2 x .9 recovered of 20 and 20.
    EXPECT_DOUBLE_EQ(deal.state.FFRecoveryBalanceByYear_[0][1], 16);
    EXPECT_DOUBLE_EQ(deal.state.FFRecoveryBalanceByYear_[1][1], 18);
    EXPECT_DOUBLE_EQ(deal.state.FFBalanceByYear_[1][1], 20);
    EXPECT_DOUBLE_EQ(deal.state.PerformingFFBalance_[1], 20);
    EXPECT_EQ(deal.state.PerformingBalance_, 100.0);
    EXPECT_EQ(deal.state.TotalBalance_, 100.0);
    EXPECT_EQ(deal.state.DefaultedBalance_, 100.0);
    EXPECT_EQ(deal.state.MaxForeclosureTime_[1], 1.5);
    EXPECT_EQ(deal.state.MaxMaturityYear_, 2040);
    EXPECT_EQ(deal.state.MinMaturityYear_, 2040);
    EXPECT_EQ(deal.state.IOBalanceByMaturityYear_.at(2040), 0.0);
}

// The pool's yearly recovery sums when the driver's loop gathers them
// (OpenYearlyRecoverySums to CloseYearlyRecoverySums) on `threads` threads,
// continuing from sums a previous chunk left.
struct YearlySums {
    std::array<double, 31> recovery{}, balance{};
};

YearlySums GatheredYearlySums(int threads, int loans) {
    Deal deal;
    RecoveryTables(deal);
    std::vector<Row> rows;
    for (int i = 0; i < loans; ++i) rows.push_back(RecoveryLoan("B" + std::to_string(100000 + i), "P1"));
    Chunk chunk(deal, rows);
    DataContainerEDW& t = chunk.Table();
    for (int row = 0; row < loans; ++row) {
        // Balances whose sums depend on the order of addition.
        const double balance = row % 3 == 0 ? 1e15 : 0.3;
        for (std::size_t y = 0; y < 31; ++y) {
            t.pOutstandingBalance_B[y]->SetNumber(row, 100);
            t.pOutstandingBalance[y]->SetNumber(row, y == 30 ? 0.0 : balance);
            t.cTotalRecoveryAmount_U[y]->SetNumber(row, y == 1 ? 95 : 80);
        }
        t.pWAIR_B->SetNumber(row, 0.04);
        t.cForeclosureTime_BP->SetNumber(row, 1.5);
        t.cLoanFF_B->SetNumber(row, 0.5);
        // Every fifth loan has no balance for weighting and adds nothing.
        t.pBalForWeighting->SetNumber(row, row % 5 == 4 ? 0.0 : 100);
    }
    for (std::size_t y = 0; y < 31; ++y) {
        deal.state.FFRecoveryBalanceByYear_[y][1] = 1e16;
        deal.state.FFBalanceByYear_[y][1] = 7.0;
    }
    parallel_groups::SetThreadCount(threads);
    deal.algo.OpenYearlyRecoverySums();
    family_run::ForEachGroup(
        chunk.manager->BorrowerGroups().Groups(),
        [&deal](const LoanGroup& group) {
            deal.algo.CalcCLTVIndexed_B(group);
            for (int row : group) deal.algo.CalcFinalRR_B(row, true);
        },
        family_run::kRowsPerSliceOfYearSums);
    deal.algo.CloseYearlyRecoverySums();
    parallel_groups::SetThreadCount(0);
    YearlySums sums;
    for (std::size_t y = 0; y < 31; ++y) {
        sums.recovery[y] = deal.state.FFRecoveryBalanceByYear_[y][1];
        sums.balance[y] = deal.state.FFBalanceByYear_[y][1];
    }
    return sums;
}

TEST(EdwRecoveryRates, GatheredYearlySumsAddTheLoansInOrderOnAnyNumberOfThreads) {
    constexpr int kLoans = 40000;
    // The rate is 80 / 100, in year 1 95 / 100 capped at .9; the weighted
    // balance is half the yearly balance; the loans add one by one, from
    // the sums the chunk found.
    YearlySums expected;
    for (std::size_t y = 0; y < 31; ++y) {
        expected.recovery[y] = 1e16;
        expected.balance[y] = 7.0;
        for (int row = 0; row < kLoans; ++row) {
            if (row % 5 == 4) continue;
            const double balance = y == 30 ? 0.0 : (row % 3 == 0 ? 1e15 : 0.3);
            expected.recovery[y] += balance * 0.5 * (y == 1 ? 0.9 : 0.8);
            expected.balance[y] += 0.5 * balance;
        }
    }
    EXPECT_EQ(expected.balance[30], 7.0);
    for (int threads : {1, 2, 8}) {
        const YearlySums sums = GatheredYearlySums(threads, kLoans);
        EXPECT_EQ(sums.recovery, expected.recovery) << threads;
        EXPECT_EQ(sums.balance, expected.balance) << threads;
    }
}

TEST(EdwRecoveryRates, TimingsOfDefaultsOverdueAndRoundedUp) {
    Deal deal;
    RecoveryTables(deal);
    Chunk chunk(deal, {RecoveryLoan("B1", "P1"), RecoveryLoan("B2", "P2")});
    DataContainerEDW& t = chunk.Table();
    deal.assumptions.aDateRun.SetDayNumber(DayNumberFromYMD(2020, 1, 1));
    for (int row = 0; row < 2; ++row) {
        t.pDefaultFlag_B->SetInt(row, 1);
        t.cForeclosureTime_BP->SetNumber(row, 1.0);
        t.cMinIDUniqueFlag_BP->SetBool(row, true);
        t.pDefaultOrForeclosure_BP->SetNumber(row, 10);
    }
    // In default for two years, longer than the foreclosure takes.
    t.pDateDefaultOrForeclosure_B->SetDate(0, DayNumberFromYMD(2018, 1, 1));
    t.pDateDefaultOrForeclosure_B->SetDate(1, DayNumberFromYMD(2019, 8, 1));
    for (int row = 0; row < 2; ++row) deal.algo.CalcFinalRR_B(row, true);
    EXPECT_EQ(t.cRemainingRecoveriesTiming_BP->GetValue(0), 6.0);
    // 12 - 153 / 30.4375 = 6.97 months.
    EXPECT_NEAR(t.cRemainingRecoveriesTiming_BP->GetValue(1), 12 - 153 / 30.4375, 1e-12);
    // A timing of 4.2 months is filed under 5.
    t.cRemainingRecoveriesTiming_BP->SetNumber(1, 4.2);
    t.cRemainingRecoveriesOnOutstandingDef_BP->SetNumber(1, 7);
    deal.algo.AccumulatePoolResults(false, 1);
    EXPECT_EQ(deal.state.RemainingRecoveriesByTiming_[1].at(5), 7.0);
    // Later scenarios add no pool balances.
    EXPECT_EQ(deal.state.TotalBalance_, 0.0);
}

TEST(EdwRecoveryRates, PerformingAtOneTenthOfAPaymentAndTheInterestOnlyMaps) {
    Deal deal;
    RecoveryTables(deal);
    Chunk chunk(deal, {RecoveryLoan("B1", "P1", {{"iPmt_type", "6"}, {"iLoan_maturity_date", "2031-05-01"}}),
                       RecoveryLoan("B2", "P2", {{"iPmt_type", "6"}, {"iAccount_status", "2"},
                                                 {"iLoan_maturity_date", "2035-01-01"}}),
                       RecoveryLoan("B3", "P3", {{"iPmt_type", "6"}, {"iAccount_status", "3"},
                                                 {"iLoan_maturity_date", "2035-01-01"}}),
                       RecoveryLoan("B4", "P4", {{"iLoan_maturity_date", "2030-01-01"}})});
    DataContainerEDW& t = chunk.Table();
    const double arrears[] = {0.1, 0.2, 0.0, 0.0};
    for (int row = 0; row < 4; ++row) {
        t.pBalForWeighting->SetNumber(row, 100);
        t.cLoanFF_B->SetNumber(row, 0.5);
        t.cMVD_BP->SetNumber(row, 0.3);
        t.pRTM->SetNumber(row, 10);
        t.pPaymentsInArrears_B->SetNumber(row, arrears[row]);
        deal.algo.AccumulatePoolResults(true, row);
    }
    AlgoState& s = deal.state;
    EXPECT_EQ(s.PerformingBalance_, 300.0);
    EXPECT_EQ(s.ArrearsBalance_, 100.0);
    EXPECT_EQ(s.PerformingFFBalance_[1], 150.0);
    EXPECT_EQ(s.ArrearsFFBalance_[1], 50.0);
    EXPECT_DOUBLE_EQ(s.MVDBalance_[1], 120.0);
    EXPECT_EQ(s.RTMBalance_, 4000.0);
    EXPECT_EQ(s.MinMaturityYear_, 2030);
    EXPECT_EQ(s.MaxMaturityYear_, 2035);
    EXPECT_EQ(s.IOBalanceByMaturityYear_, (std::map<int, double>{{2030, 0}, {2031, 100}, {2035, 200}}));
    EXPECT_EQ(s.IOCurrBalByMaturityYear_, (std::map<int, double>{{2030, 0}, {2031, 100}, {2035, 200}}));
    EXPECT_EQ(s.IOCurrBalNotDefaultedByMaturityYear_, (std::map<int, double>{{2031, 100}, {2035, 100}}));
    EXPECT_EQ(s.IOCurrBalStatus1ByMaturityYear_, (std::map<int, double>{{2031, 100}}));
    EXPECT_EQ(s.IOCurrBalStatus2ByMaturityYear_, (std::map<int, double>{{2035, 100}}));
}

}  // namespace
