// The growth table gives the schedules the principal PrincipalPayment gives,
// bit for bit, however far a rate's table was filled before, whichever
// thread filled it, and past the bound on the number of rates.

#include "core/growth_powers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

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

TEST(GrowthPowers, PowersOfHandWorkedRates) {
    const PrincipalSchedule half(0, 10, 0.5, 0.0);
    const double* growth = GrowthPowers(half, 0.5, 5);
    EXPECT_EQ(growth[1], 1.0);
    EXPECT_EQ(growth[2], 1.5);
    EXPECT_EQ(growth[3], 2.25);
    EXPECT_EQ(growth[5], 5.0625);
    // A rate of 0 grows by nothing: the schedule repays evenly.
    const PrincipalSchedule none(0, 10, 0.0, 0.0);
    const double* flat = GrowthPowers(none, 0.0, 10);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(flat[k], 0.0) << k;
    // A longer call extends the table without moving what was given.
    EXPECT_EQ(GrowthPowers(half, 0.5, 8), growth);
    EXPECT_EQ(growth[8], 17.0859375);
}

// Every thread asks for every rate of a set, each from another rate on and
// for ever longer schedules, so that threads find rates while others add or
// extend them; every figure must be the schedule's own.
void CheckConcurrentCalls(int threads, double firstRate) {
    constexpr int kRates = 200;
    std::atomic<int> wrong{0};
    std::vector<std::thread> team;
    for (int thread = 0; thread < threads; ++thread) {
        team.emplace_back([&, thread] {
            for (int round = 1; round <= 6; ++round) {
                const int periods = round * kGrowthPeriods / 6;
                for (int i = 0; i < kRates; ++i) {
                    const double rate = firstRate + 1e-5 * ((i + thread * 37) % kRates);
                    const PrincipalSchedule schedule(0, 360, rate, 0.0);
                    const double* growth = GrowthPowers(schedule, rate, periods - thread % 3);
                    for (int k = 1; k <= periods - thread % 3; ++k)
                        if (!SameBits(growth[k], schedule.Growth(k))) wrong.fetch_add(1);
                }
            }
        });
    }
    for (std::thread& member : team) member.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(GrowthPowers, ConcurrentReadersAndWritersSeeTheSchedulesPowers) {
    CheckConcurrentCalls(1, 0.001);
    CheckConcurrentCalls(8, 0.003);
    // Rates already in the table, read by many threads at once.
    CheckConcurrentCalls(8, 0.001);
}

TEST(GrowthPowers, RatesPastTheBoundStillGetTheirPowers) {
    // More rates than the table keeps, on several threads; the last ones
    // are worked out for each call alone.
    std::atomic<int> wrong{0};
    std::vector<std::thread> team;
    for (int thread = 0; thread < 4; ++thread) {
        team.emplace_back([&, thread] {
            for (int i = 0; i < 2500; ++i) {
                const double rate = 0.01 + 1e-7 * (4 * i + thread);
                const PrincipalSchedule schedule(0, 360, rate, 0.0);
                const double* growth = GrowthPowers(schedule, rate, 360);
                for (int k = 1; k <= 360; k += 7)
                    if (!SameBits(growth[k], schedule.Growth(k))) wrong.fetch_add(1);
            }
        });
    }
    for (std::thread& member : team) member.join();
    EXPECT_EQ(wrong.load(), 0);
    const PrincipalSchedule late(0, 360, 0.2, 0.0);
    const double* growth = GrowthPowers(late, 0.2, 600);
    for (int k = 1; k <= 600; ++k) ASSERT_TRUE(SameBits(growth[k], late.Growth(k))) << k;
}

}  // namespace
