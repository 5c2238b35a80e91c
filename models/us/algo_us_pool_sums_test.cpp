// What a loan adds to the run state's pool figures, once the loan checks
// include it: the scenario's frequency, balance and expected-loss sums and
// the first scenario's aggregates. A loan the checks exclude adds nothing,
// in the scenario that excludes it and in the chunk's later ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/parallel_groups.h"
#include "models/us/testing/us_test_support.h"

namespace {

using ustest::Chunk;

// Every pool sum of the run state, exactly.
void ExpectSameSums(const AlgoStateUS& got, const AlgoStateUS& want) {
    EXPECT_EQ(got.fofBalanceByScenario_, want.fofBalanceByScenario_);
    EXPECT_EQ(got.balanceByScenario_, want.balanceByScenario_);
    EXPECT_EQ(got.expectedLossByScenario_, want.expectedLossByScenario_);
    EXPECT_EQ(got.baseFofBalance_, want.baseFofBalance_);
    EXPECT_EQ(got.balanceByStateName_, want.balanceByStateName_);
    EXPECT_EQ(got.effectiveLoanCount_, want.effectiveLoanCount_);
    ASSERT_EQ(got.originatorRecords_.size(), want.originatorRecords_.size());
    for (std::size_t k = 0; k < got.originatorRecords_.size(); ++k) {
        EXPECT_EQ(got.originatorRecords_[k].name, want.originatorRecords_[k].name) << k;
        EXPECT_EQ(got.originatorRecords_[k].balance, want.originatorRecords_[k].balance) << k;
        EXPECT_EQ(got.originatorRecords_[k].loanCount, want.originatorRecords_[k].loanCount) << k;
    }
}

// L1 alone in AAA (worked in algo_us_fof_test.cpp and
// algo_us_recovery_test.cpp): FoF 0.014975567577237, base-case FoF
// 0.0052245434041948, severity 0.39164412069248 on 180000.
TEST(UsPoolSums, TheIncludedLoanL1AddsItsFigures) {
    Chunk c;
    c.Run(1, true);
    EXPECT_EQ(c.Number("cLoanCount"), 1);
    EXPECT_NEAR(c.state().fofBalanceByScenario_[1], 0.014975567577237 * 180000, 1e-10);
    EXPECT_EQ(c.state().balanceByScenario_[1], 180000);
    EXPECT_NEAR(c.state().expectedLossByScenario_[1], 1055.7167392184, 5e-10);
    EXPECT_NEAR(c.state().baseFofBalance_, 0.0052245434041948 * 180000, 1e-10);
    EXPECT_EQ(c.state().balanceByStateName_, (std::map<std::string, double>{{"CA", 180000}}));
    ASSERT_EQ(c.state().originatorRecords_.size(), 2u);
    EXPECT_EQ(c.state().originatorRecords_[0].balance, 180000);
    EXPECT_EQ(c.state().originatorRecords_[0].loanCount, 1);
}

// L2 (no original CLTV, no term) beside L1, and L4, L1 owing 210000 of the
// 200000 lent without a modification: the checks exclude both in AAA, L4 by
// its balance alone. The pool sums are those of L1 alone, in AAA and in B;
// in B, L4's balance of 0 passes the balance check, yet the loan stays
// excluded with the findings of AAA.
TEST(UsPoolSums, ExcludedLoansAddNothingInAnyScenarioOfTheChunk) {
    std::vector<std::string> lines = ustest::TapeLines("tape_l2.csv");
    lines.push_back(ustest::TapeLines("tape.csv").front());
    Chunk alone;
    Chunk c(lines);
    c.Cell("loanID", "L4", 2);
    c.Cell("borrowerID", "B4", 2);
    c.Cell("loanBalCurr", "210000", 2);
    const std::string overBalance =
        "1. Current Loan Amount is greater than Original Loan Amount and loan hasn't been modified (Number of "
        "Modifications (Field 157) = 0) or Negam.  ";
    alone.Run(1, true);
    c.Run(1, true);
    EXPECT_EQ(c.Number("cLoanCount", 1), 0);
    EXPECT_EQ(c.Number("cLoanCount", 2), 0);
    EXPECT_EQ(c.Text("cErrorMessage", 2), overBalance);
    ExpectSameSums(c.state(), alone.state());
    alone.Run(6, false);
    c.Run(6, false);
    EXPECT_EQ(c.Number("loanBalCurr", 2), 0);
    EXPECT_EQ(c.Number("cLoanCount", 2), 0);
    EXPECT_EQ(c.Text("cErrorMessage", 2), overBalance);
    ExpectSameSums(c.state(), alone.state());
    EXPECT_GT(alone.state().expectedLossByScenario_[6], 0);
}

// A cost clock that moves on 100 us at every reading, as if every block of a
// loop took that long: the team takes every loop after its first block.
std::atomic<long long> slowClockNow{0};
long long SlowClock() { return slowClockNow.fetch_add(100000) + 100000; }

// The first scenario's loss severity, then loan checks, of every loan, each a
// loop run by the team at that many threads, as the chunk manager runs them.
// The checks include every loan: the balances of these tests are no loan's
// data to check.
void FirstScenarioOnTheTeam(Chunk& c, int loans, int threads) {
    c.set().aRunLoanExclusionRules = false;
    parallel_groups::SetThreadCount(threads);
    parallel_groups::SetCostClock(SlowClock);
    parallel_groups::ForEachGroup(loans, [&](int row) { c.algo().CalcLoanRecovery(row, true); });
    parallel_groups::ForEachGroup(loans, [&](int row) { c.algo().CheckLoanEligibility(row, true); });
    parallel_groups::SetCostClock(nullptr);
    parallel_groups::SetThreadCount(0);
}

// The scenario's sums add up in loan order whatever the threads. Loan L1 at
// 180000 loses 1055.7167392184 in AAA (algo_us_recovery_test.cpp); 600
// copies at other balances, run by the team at 1, 2 and 8 threads, leave
// exactly the sums that add each loan to the one before.
TEST(UsPoolSums, ScenarioSumsAddUpInLoanOrderOnAnyThreads) {
    constexpr int kLoans = 600;
    for (int threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        Chunk c(kLoans);
        for (int row = 1; row < kLoans; ++row)
            c.Cell("loanBalCurr", std::to_string(100000 + 173.37 * row), row);
        c.Frequency(1, true);
        FirstScenarioOnTheTeam(c, kLoans, threads);
        double loss = 0, fofBalance = 0, balance = 0;
        for (int row = 0; row < kLoans; ++row) {
            loss += c.Number("cLS", row) * c.Number("cFoF", row) * c.Number("loanBalCurr", row);
            fofBalance += c.Number("cFoF", row) * c.Number("loanBalCurr", row);
            balance += c.Number("loanBalCurr", row);
        }
        EXPECT_NEAR(c.Number("cLS", 0) * c.Number("cFoF", 0) * c.Number("loanBalCurr", 0), 1055.7167392184, 5e-10);
        EXPECT_EQ(c.state().expectedLossByScenario_[1], loss);
        EXPECT_EQ(c.state().fofBalanceByScenario_[1], fofBalance);
        EXPECT_EQ(c.state().balanceByScenario_[1], balance);
        EXPECT_EQ(c.state().expectedLossByScenario_[6], 0.0);
    }
}

// The first scenario's balances by state name, base-case default balance and
// originator records add up in loan order whatever the threads: 600 loans in
// four states and three originations, run by the team at 1, 2 and 8 threads,
// leave exactly the figures of adding each loan to the one before, and the
// records list the names in the order the loans first meet them.
TEST(UsPoolSums, FirstScenarioFiguresAddUpInLoanOrderOnAnyThreads) {
    constexpr int kLoans = 600;
    const char* const states[] = {"NY", "CA", "TX", "FL"};
    // Row 0 (Summit Home Loans) meets its name first, row 1 the tape's own
    // aggregator name, row 2 First Coast Lending.
    const char* const originators[] = {"1002", "", "1001"};
    for (int threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        Chunk c(kLoans);
        for (int row = 0; row < kLoans; ++row) {
            // Balances of ten significant digits, whose sums round at
            // every addition.
            char balance[32];
            std::snprintf(balance, sizeof balance, "%.10g", 50000 + 9973.123456789 * ((row * 7919) % 601) / 7);
            c.Cell("loanBalCurr", balance, row);
            c.Cell("propRegion1", states[(row / 3 + row / 50) % 4], row);
            if (*originators[row % 3] != '\0') c.Cell("loanOriginatorID", originators[row % 3], row);
        }
        c.Frequency(1, true);
        FirstScenarioOnTheTeam(c, kLoans, threads);

        std::map<std::string, double> byState;
        double defaulted = 0;
        std::vector<OriginatorAggregate> records{{"", 0.0, 0, 0.0}};
        for (int row = 0; row < kLoans; ++row) {
            const double balance = c.Number("loanBalCurr", row);
            byState[c.Text("propRegion1", row)] += balance;
            defaulted += balance * c.Number("cBaseFoF", row);
            const std::string name = c.Text("cOrigination", row);
            auto record = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.name == name; });
            if (record == records.end()) {
                records.push_back({name, balance, 1, c.Number("cOriginatorQualityAdj", row)});
            } else {
                record->balance += balance;
                record->loanCount += 1;
                record->hit = c.Number("cOriginatorQualityAdj", row);
            }
        }
        EXPECT_EQ(c.state().balanceByStateName_, byState);
        EXPECT_EQ(c.state().balanceByStateName_.size(), 4u);
        EXPECT_EQ(c.state().baseFofBalance_, defaulted);
        EXPECT_EQ(c.set().aRptStressScenario, 1);
        const auto& filed = c.state().originatorRecords_;
        ASSERT_EQ(filed.size(), 4u);
        EXPECT_EQ(filed[1].name, "Summit Home Loans");
        EXPECT_EQ(filed[3].name, "First Coast Lending");
        for (std::size_t k = 0; k < filed.size(); ++k) {
            EXPECT_EQ(filed[k].name, records[k].name) << k;
            EXPECT_EQ(filed[k].balance, records[k].balance) << k;
            EXPECT_EQ(filed[k].loanCount, records[k].loanCount) << k;
            EXPECT_EQ(filed[k].hit, records[k].hit) << k;
        }
        EXPECT_EQ(filed[1].loanCount + filed[2].loanCount + filed[3].loanCount, kLoans);
        EXPECT_EQ(filed[3].hit, -0.05);

        // A second chunk's loans add to the same entries, and the records
        // stay with their names after the deal results sort them.
        c.algo().CalcDealResults();
        const double first = c.state().balanceByStateName_.at("CA");
        const std::map<std::string, double> before = c.state().balanceByStateName_;
        FirstScenarioOnTheTeam(c, kLoans, threads);
        double again = first;
        for (int row = 0; row < kLoans; ++row)
            if (c.Text("propRegion1", row) == "CA") again += c.Number("loanBalCurr", row);
        EXPECT_EQ(c.state().balanceByStateName_.at("CA"), again);
        EXPECT_EQ(c.state().balanceByStateName_.size(), before.size());
        for (const OriginatorAggregate& record : c.state().originatorRecords_) {
            const auto was = std::find_if(records.begin(), records.end(),
                                          [&](const auto& r) { return r.name == record.name; });
            ASSERT_NE(was, records.end()) << record.name;
            EXPECT_EQ(record.loanCount, 2 * was->loanCount) << record.name;
        }
    }
}

}  // namespace
