// The growth table gives the schedules the principal PrincipalPayment gives,
// bit for bit, however far a rate's table was filled before.

#include "core/growth_powers.h"

#include <gtest/gtest.h>

namespace {

TEST(GrowthPowers, PrincipalsEqualPrincipalPaymentBitForBit) {
    for (const double rate : {0.035 / 12, 0.0125, 0.0, 1e-13}) {
        for (const int periods : {1, 12, 240, 600}) {
            const PrincipalSchedule schedule(0, periods, rate, 0.0);
            const double payment = schedule.Payment(-150000.0);
            // A short schedule first fills part of the table, the full one
            // extends it.
            GrowthPowers(schedule, rate, periods / 2);
            const double* growth = GrowthPowers(schedule, rate, periods);
            for (int k = 1; k <= periods; ++k)
                ASSERT_EQ(schedule.Principal(-150000.0, payment, growth[k], k),
                          PrincipalPayment(0, -150000.0, 0.0, k, periods, rate))
                    << rate << " " << periods << " " << k;
        }
    }
}

}  // namespace
