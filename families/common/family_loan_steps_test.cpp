// The monthly annuity of a borrower, against values worked out by hand.

#include "families/common/family_loan_steps.h"

#include <gtest/gtest.h>

namespace {

TEST(MonthlyAnnuity, PaysTheAnnuityOrThePlainShareOfTheMonths) {
    struct Case {
        double rate, months, owed, payment;
    };
    const Case cases[] = {
        // 1000 x 0.01 / (1 - 1.01^-12) = 1000 x 0.01 / 0.1125508 = 88.84879.
        {0.01, 12, 1000, 88.848788678},
        // Without interest, or with a negative rate: the owed amount over
        // the months.
        {0.0, 24, 1200, 50},
        {-0.01, 10, 100, 10},
        // No months left: nothing to pay.
        {0.01, 0, 1000, 0},
        {0.0, -3, 1000, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(family_steps::MonthlyAnnuity(c.rate, c.months, c.owed), c.payment, 1e-8)
            << c.rate << " over " << c.months << " months";
}

}  // namespace
