/*
 * Compares the annuity principal with PrincipalPayment month by month, for a short term, a term
 * beyond the horizon and a negative rate.
 */
#include "models/ger/loan_schedules_ger.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "core/annuity.h"

namespace {

TEST(AnnuityPrincipal, BitForBitThePrincipalPaymentFigures) {
    for (const ScheduleTerms terms : {ScheduleTerms{ScheduleTerms::Kind::Annuity, 18, 0.0025, 150000},
                                      ScheduleTerms{ScheduleTerms::Kind::Annuity, 700, 0.004, 321987.65},
                                      ScheduleTerms{ScheduleTerms::Kind::Annuity, 5, -0.001, 1000}}) {
        const int last = LastScheduledMonth(terms, 600);
        EXPECT_EQ(last, std::min(terms.months, 599));
        const double payment = AnnuityPayment(terms);
        // Equality is exact, so reordering the arithmetic on either side can fail here.
        // PrincipalPayment is negated because AnnuityPrincipal returns repaid principal as a
        // positive amount.
        for (int k = 1; k <= last; ++k)
            EXPECT_EQ(AnnuityPrincipal(terms, payment, std::pow(1.0 + terms.rate, k - 1)),
                      -PrincipalPayment(0, terms.balance, 0, k, terms.months, terms.rate))
                << k;
    }
    EXPECT_EQ(LastScheduledMonth({ScheduleTerms::Kind::Linear, -3, 0.01, 1}, 600), 0);
}

}  // namespace
