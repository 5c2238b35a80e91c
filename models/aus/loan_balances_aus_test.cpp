// Loans added to the pool's balance profile month by month: a hand-worked
// pool of each kind of schedule, and a few thousand loans (three stretches
// that the tasks hand on to each other) on 1, 2 and 8
// threads giving bit for bit the sums of adding each loan's whole schedule
// one loan after the other.

#include "models/aus/loan_balances_aus.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "core/parallel_groups.h"

namespace {

constexpr int kLastMonth = 600;

struct Loan {
    double balance;
    double rate;
    int term;
};

// Keeps the loans as rows 0, 1, ... and lets them join in `order`.
std::vector<double> AddThroughPending(const std::vector<Loan>& loans, const std::vector<int>& order) {
    PendingLoanBalances pending;
    pending.Prepare(loans.size(), kLastMonth);
    for (std::size_t row = 0; row < loans.size(); ++row)
        pending.Keep(static_cast<int>(row),
                     LoanBalanceTerms::Of(loans[row].balance, loans[row].rate, loans[row].term, kLastMonth));
    for (int row : order) pending.Join(row);
    std::vector<double> profile(kLastMonth + 1, 0.0);
    pending.AddPending(profile);
    return profile;
}

// The reference: each loan's whole schedule worked out month by month and
// added to the profile before the next loan's, as the step once did.
std::vector<double> AddLoanByLoan(const std::vector<Loan>& loans, const std::vector<int>& order) {
    std::vector<double> profile(kLastMonth + 1, 0.0);
    for (int at : order) {
        const double r = loans[static_cast<std::size_t>(at)].rate;
        const int n = loans[static_cast<std::size_t>(at)].term;
        const double b0 = loans[static_cast<std::size_t>(at)].balance;
        const int months = std::max(std::min(n, kLastMonth), 0);
        std::vector<double> balances(static_cast<std::size_t>(months) + 1);
        balances[0] = b0;
        if (months >= 1) {
            const double growth = 1 + r;
            const double payment = r == 0 ? b0 / n : r / (1 - std::pow(growth, -n)) * b0;
            double balance = b0;
            for (int i = 1; i <= months; ++i) {
                if (i == n)
                    balance = 0.0;
                else if (r == 0)
                    balance = b0 * (n - i) / n;
                else
                    balance = balance * growth - payment;
                balances[static_cast<std::size_t>(i)] = balance;
            }
        }
        for (std::size_t k = 0; k < balances.size(); ++k) profile[k] += balances[k];
    }
    return profile;
}

TEST(LoanBalances, AHandWorkedPool) {
    // A: rate 0, 40 months: 100 less each month, across the first task's
    //    end (4000, 3900, ..., 800 at month 32, ..., 0 at month 40).
    // B: 100 % a month, 3 instalments: payment 8/7 of 700 = 800; 700, 600,
    //    400, 0.
    // C: no instalment left: 50 in month 0 only.
    // D: 50 % a month, 2 instalments: payment 0.5 / (1 - 1/2.25) x 100 = 90;
    //    100, 60, 0.
    // E: 720 instalments at rate 0, cut at month 600: 7200 - 10 k.
    const std::vector<Loan> loans = {{4000, 0, 40}, {700, 1, 3}, {50, 0.01, 0}, {100, 0.5, 2}, {7200, 0, 720}};
    const std::vector<double> profile = AddThroughPending(loans, {0, 1, 2, 3, 4});
    EXPECT_EQ(profile[0], 4000 + 700 + 50 + 100 + 7200);
    EXPECT_EQ(profile[1], 3900 + 600 + 60 + 7190);
    EXPECT_EQ(profile[2], 3800 + 400 + 0 + 7180);
    EXPECT_EQ(profile[3], 3700 + 0 + 7170);
    EXPECT_EQ(profile[31], 900 + 6890);
    EXPECT_EQ(profile[32], 800 + 6880);
    EXPECT_EQ(profile[33], 700 + 6870);
    EXPECT_EQ(profile[40], 0 + 6800);
    EXPECT_EQ(profile[41], 6790);
    EXPECT_EQ(profile[600], 1200);
}

TEST(LoanBalances, AnnuityAcrossTasksFollowsTheMonthlyStep) {
    // 1 % a month over 100 months: each month is the one before x 1.01 less
    // the level payment, the last one 0, also in the months the later
    // tasks start from.
    const std::vector<double> profile = AddThroughPending({{1000, 0.01, 100}}, {0});
    const double payment = 0.01 / (1 - std::pow(1.01, -100)) * 1000;
    double balance = 1000;
    for (int k = 1; k < 100; ++k) {
        balance = balance * 1.01 - payment;
        ASSERT_EQ(profile[static_cast<std::size_t>(k)], balance) << k;
    }
    EXPECT_EQ(profile[100], 0.0);
    EXPECT_NEAR(profile[99], payment / 1.01, 1e-9);
}

TEST(LoanBalances, ManyLoansOnAnyNumberOfThreadsAreAddedAsOneAfterTheOther) {
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> balance(1000, 900000);
    std::uniform_real_distribution<double> rate(0, 0.012);
    std::uniform_int_distribution<int> term(-5, 720);
    std::uniform_int_distribution<int> kind(0, 9);
    std::vector<Loan> loans(5000);
    for (Loan& loan : loans) {
        const int k = kind(random);
        loan = {balance(random), k == 0 ? 0.0 : rate(random), k == 1 ? 32 * (1 + term(random) % 19) : term(random)};
    }
    // The loans join in an order other than their rows (group order).
    std::vector<int> order(loans.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    const std::vector<double> reference = AddLoanByLoan(loans, order);
    for (int threads : {1, 2, 8}) {
        parallel_groups::SetThreadCount(threads);
        const std::vector<double> profile = AddThroughPending(loans, order);
        parallel_groups::SetThreadCount(0);
        ASSERT_EQ(profile.size(), reference.size());
        EXPECT_EQ(std::memcmp(profile.data(), reference.data(), profile.size() * sizeof(double)), 0) << threads;
    }
}

TEST(LoanBalances, PendingLoansAreAddedOnceToWhatTheProfileHolds) {
    PendingLoanBalances pending;
    pending.Prepare(2, kLastMonth);
    pending.Keep(0, LoanBalanceTerms::Of(300, 0, 3, kLastMonth));
    pending.Keep(1, LoanBalanceTerms::Of(20, 0, 2, kLastMonth));
    std::vector<double> profile(kLastMonth + 1, 1.0);
    pending.Join(1);
    EXPECT_TRUE(pending.HasPending());
    pending.AddPending(profile);
    EXPECT_FALSE(pending.HasPending());
    pending.AddPending(profile);
    EXPECT_EQ(profile[0], 21);
    EXPECT_EQ(profile[1], 11);
    pending.Join(0);
    pending.AddPending(profile);
    EXPECT_EQ(profile[0], 321);
    EXPECT_EQ(profile[1], 211);
    EXPECT_EQ(profile[2], 101);
    EXPECT_EQ(profile[3], 1);
    // Forgotten loans add nothing.
    pending.Join(0);
    pending.Forget();
    pending.AddPending(profile);
    EXPECT_EQ(profile[0], 321);
}

TEST(LoanBalances, RowsOutsideTheRoomAndShortProfilesAreRefused) {
    PendingLoanBalances pending;
    pending.Prepare(2, kLastMonth);
    const LoanBalanceTerms terms = LoanBalanceTerms::Of(100, 0, 10, kLastMonth);
    EXPECT_THROW(pending.Keep(2, terms), std::logic_error);
    EXPECT_THROW(pending.Keep(-1, terms), std::logic_error);
    EXPECT_THROW(pending.Keep(0, LoanBalanceTerms::Of(100, 0, 700, 700)), std::logic_error);
    pending.Keep(0, terms);
    pending.Join(0);
    std::vector<double> shortProfile(kLastMonth, 0.0);
    EXPECT_THROW(pending.AddPending(shortProfile), std::logic_error);
}

}  // namespace
