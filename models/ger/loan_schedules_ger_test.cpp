#include "models/ger/loan_schedules_ger.h"

#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/annuity.h"

namespace {

TEST(RatePowers, PowersArePowAndPreparedOnesTheSameAsOnesComputedOnTheSpot) {
    RatePowers spot;
    RatePowers prepared;
    std::vector<std::pair<double, int>> needs;
    for (int i = 0; i < 100; ++i) needs.emplace_back(0.001 + 0.0001 * i, 10 + i);
    needs.emplace_back(0.001, 200);  // the longest need of a rate counts
    prepared.Prepare(needs);
    EXPECT_EQ(prepared.RateCount(), 100u);
    for (int i = 0; i < 100; ++i) {
        const double rate = 0.001 + 0.0001 * i;
        const int count = i == 0 ? 200 : 10 + i;
        const double* a = spot.Powers(rate, count);
        const double* b = prepared.Powers(rate, count);
        for (int j = 0; j < count; ++j) {
            EXPECT_EQ(a[j], std::pow(1.0 + rate, j)) << rate << " " << j;
            EXPECT_EQ(b[j], a[j]) << rate << " " << j;
        }
    }
}

TEST(RatePowers, TheNumberOfRatesKeptIsBounded) {
    RatePowers powers;
    for (std::size_t i = 0; i <= RatePowers::kMaxRates; ++i) powers.Powers(0.01 + 1e-6 * static_cast<double>(i), 3);
    EXPECT_EQ(powers.RateCount(), 1u);  // full: started again
    EXPECT_EQ(powers.Powers(0.5, 3)[2], 2.25);
}

TEST(AnnuityPrincipal, BitForBitThePrincipalPaymentFigures) {
    RatePowers powers;
    for (const ScheduleTerms terms : {ScheduleTerms{ScheduleTerms::Kind::Annuity, 18, 0.0025, 150000},
                                      ScheduleTerms{ScheduleTerms::Kind::Annuity, 700, 0.004, 321987.65},
                                      ScheduleTerms{ScheduleTerms::Kind::Annuity, 5, -0.001, 1000}}) {
        const int last = LastScheduledMonth(terms, 600);
        EXPECT_EQ(last, std::min(terms.months, 599));
        int calls = 0;
        ForEachAnnuityPrincipal(terms, last, powers.Powers(terms.rate, last), [&](int k, double principal) {
            EXPECT_EQ(k, ++calls);
            EXPECT_EQ(principal, -PrincipalPayment(0, terms.balance, 0, k, terms.months, terms.rate)) << k;
        });
        EXPECT_EQ(calls, last);
    }
    EXPECT_EQ(LastScheduledMonth({ScheduleTerms::Kind::Linear, -3, 0.01, 1}, 600), 0);
}

}  // namespace
