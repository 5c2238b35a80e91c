// The scheduled balance of a loan by month, against values worked out by
// hand.

#include "families/common/family_borrower_steps.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/data_field_columns.h"

namespace {

// The columns the month profile reads, one loan row.
struct OneLoan {
    DataFieldDecimal balance{1, false, false, "", "pAssumedCurrBal"};
    DataFieldBoolean accumulates{1, false, "", "pCapitalAccumulationFlag"};
    DataFieldInteger paymentType{1, false, "", "iPmt_type"};
    DataFieldDecimal rate{1, false, false, "", "cApplLoanInterestRate"};
    DataFieldDecimal* pAssumedCurrBal = &balance;
    DataFieldBoolean* pCapitalAccumulationFlag = &accumulates;
    DataFieldInteger* iPmt_type = &paymentType;
    DataFieldDecimal* cApplLoanInterestRate = &rate;
};

std::vector<double> Profile(double balance, bool accumulates, int paymentType, double rate, int months) {
    OneLoan t;
    t.balance.SetNumber(0, balance);
    t.accumulates.SetBool(0, accumulates);
    t.paymentType.SetInt(0, paymentType);
    t.rate.SetNumber(0, rate);
    std::vector<double> byMonth;
    family_steps::ForEachScheduledBalance(t, 0, months, [&byMonth](int month, double amount) {
        EXPECT_EQ(month, static_cast<int>(byMonth.size()));
        byMonth.push_back(amount);
    });
    return byMonth;
}

TEST(ScheduledBalances, FallByTheScheduleAndEndAtZeroInTheTermsLastMonth) {
    struct Case {
        const char* name;
        bool accumulates;
        int paymentType;
        double balance, rate;
        int months;
        std::vector<double> expected;
    };
    const Case cases[] = {
        // Straight line: 1200 in three even parts.
        {"straight line", true, 2, 1200, 0.12, 3, {1200, 800, 400, 0}},
        // No capital build-up: the balance stays until the term's last month.
        {"interest only", false, 6, 1200, 0.12, 3, {1200, 1200, 1200, 0}},
        // Annuity at 1% a month: payment 10 / (1 - 1.01^-3) = 340.02211;
        // month 1 repays 330.02211, month 2 340.02211 - 6.6997789 = 333.32233.
        {"annuity", true, 1, 1000, 0.12, 3, {1000, 669.97789, 336.65556, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = Profile(c.balance, c.accumulates, c.paymentType, c.rate, c.months);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t m = 0; m < got.size(); ++m)
            EXPECT_NEAR(got[m], c.expected[m], 1e-5) << c.name << " month " << m;
    }
}

TEST(ScheduledBalances, StopAtTheProfilesLastMonth) {
    // 700 months straight line: month 600 still owes 1200 - 1200 / 700 x 600.
    const std::vector<double> got = Profile(1200, true, 2, 0.0, 700);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(AlgoState::kMonths));
    EXPECT_NEAR(got.back(), 1200.0 - 1200.0 / 700.0 * 600.0, 1e-9);
}

}  // namespace
