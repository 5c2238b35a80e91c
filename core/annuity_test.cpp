/*
 * Pins the annuity functions to hand-derived values, then to one another. Money lent is positive
 * and repayments come out negative, so a fully repaid 1000 sums to -1000. The per-period results
 * are the reference: cumulative sums and the reusable schedule must agree with them.
 */
#include "core/annuity.h"

#include <gtest/gtest.h>

namespace {

// Rate 0 needs its own case, since the closed payment formula becomes 0 / 0 there. Each principal
// is then 1000 / 10, whichever type is passed.
TEST(Annuity, RateZeroRepaysEvenly) {
    for (int k = 1; k <= 10; ++k) {
        EXPECT_DOUBLE_EQ(PrincipalPayment(0, 1000, 0, k, 10, 0.0), -100) << k;
        EXPECT_DOUBLE_EQ(PrincipalPayment(1, 1000, 0, k, 10, 0.0), -100) << k;
        EXPECT_DOUBLE_EQ(InterestPayment(0, 1000, 0, k, 10, 0.0), 0) << k;
    }
    EXPECT_DOUBLE_EQ(CumulativePrincipal(10, 0, 0.0, 1000, 0, 1, 10), -1000);
    // A range whose first period lies after its last is empty and sums to 0.
    EXPECT_DOUBLE_EQ(CumulativePrincipal(10, 0, 0.0, 1000, 0, 5, 4), 0);
    // Both ends are inclusive, so 3 to 3 is one payment.
    EXPECT_DOUBLE_EQ(CumulativePrincipal(10, 0, 0.0, 1000, 0, 3, 3), -100);
}

TEST(Annuity, SpreadsheetValuesForOnePercentOverTwelvePeriods) {
    // Payment = -0.01 * (g * 1000) / (g - 1), g = 1.01^12: -88.848788678...
    // The first period's interest is -10 (on the full balance), so its
    // principal is -78.848788678...; the whole loan is repaid over 12 periods.
    EXPECT_NEAR(InterestPayment(0, 1000, 0, 1, 12, 0.01), -10.0, 1e-12);
    EXPECT_NEAR(PrincipalPayment(0, 1000, 0, 1, 12, 0.01), -78.84878867834166, 1e-9);
    EXPECT_NEAR(CumulativePrincipal(12, 0, 0.01, 1000, 0, 1, 12), -1000.0, 1e-9);
    // The last period's principal is the payment less the interest on what is left.
    EXPECT_NEAR(PrincipalPayment(0, 1000, 0, 12, 12, 0.01), -88.84878867834166 / 1.01, 1e-9);
}

// Period 1 is no exception: interest of -250 becomes -250 / 1.05, about -238.10, and the principal
// takes up the other -11.90.
TEST(Annuity, TypeOneDividesTheInterestByOnePlusRateOnly) {
    const double rate = 0.05;
    for (int k : {1, 3, 10}) {
        const double end = InterestPayment(0, 5000, 200, k, 10, rate);
        const double start = InterestPayment(1, 5000, 200, k, 10, rate);
        EXPECT_DOUBLE_EQ(start, end / (1 + rate)) << k;
        // The payment is the same for both types: principal + interest agree.
        EXPECT_NEAR(PrincipalPayment(0, 5000, 200, k, 10, rate) + end,
                    PrincipalPayment(1, 5000, 200, k, 10, rate) + start, 1e-9)
            << k;
    }
}

}  // namespace

// Exact equality leaves no room for reordered arithmetic in the schedule.
TEST(Annuity, ScheduleGivesPrincipalPaymentsBitForBit) {
    const struct {
        int type;
        int periods;
        double rate;
        double futureValue;
    } cases[] = {{0, 300, 0.045 / 12, 0.0}, {1, 120, 0.01, 500.0}, {0, 36, 0.0, 0.0}, {0, 240, -0.002, 0.0}};
    for (const auto& c : cases) {
        const PrincipalSchedule schedule(c.type, c.periods, c.rate, c.futureValue);
        for (double presentValue : {250000.0, 123456.78, 0.0}) {
            // One payment per present value serves every sampled period.
            const double payment = schedule.Payment(presentValue);
            // Steps of 7 sample the term: 36 periods end on 36, but 300 stop at 295.
            for (int period = 1; period <= c.periods; period += 7) {
                const double expected =
                    PrincipalPayment(c.type, presentValue, c.futureValue, period, c.periods, c.rate);
                EXPECT_EQ(schedule.Principal(presentValue, payment, schedule.Growth(period), period), expected)
                    << c.rate << " " << presentValue << " " << period;
            }
        }
    }
}
