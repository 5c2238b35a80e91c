#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/inverse_normal.h"
#include "models/us/pool_exceptions_us.h"
#include "models/us/testing/us_test_support.h"

namespace {

using ustest::Chunk;

// The pool of L1 alone after AAA: N = 1 (one balance), W = 10, weight 0.9,
// quantile probability 0.99 (z = 2.3263478740409). The AAA frequency
// x = 0.014975567577237: sd = ((1 - x) x 1 x x)^0.5, q = x + z sd =
// 0.2975 < N, A = (q - x) x 0.9 + x = 0.26926734336585; factor A / x;
// expected loss over the FoF balance: the severity 0.39164412069248, so the
// concentration-adjusted loss 0.26926734336585 / x x 0.39164412069248 =
// 7.0419348969459.
TEST(UsPoolResults, TheFixtureLoanL1) {
    Chunk c;
    c.Run(1);
    AlgoUS& a = c.algo();
    EXPECT_EQ(a.getUS_rWAN(), 1);
    EXPECT_EQ(a.getUS_rGeoMultiple(), 1);  // H = 1, g1 = 0: (1 - 0.1) x 0 / 0.9 + 1
    EXPECT_NEAR(a.getUS_rFOFLoanConcAt(1), 0.26926734336585, 5e-15);
    EXPECT_NEAR(a.getUS_rELLoanConc(1), 7.0419348969459, 5e-13);
    EXPECT_EQ(a.getUS_rELLoanGeoConc(1), a.getUS_rELLoanConc(1));
    EXPECT_EQ(a.getUS_rFOFLoanGeoConc(1), 1.0);  // factor 17.98 x 1, capped
    EXPECT_NEAR(a.getUS_rFOFLoanConc(), 0.26926734336585 / 0.014975567577237, 1e-12);
    EXPECT_EQ(a.getUS_rRptStressScenario(), "AAA");
    // AMORTSET(3.9, 0.02, 2, 0, 5): x = 0.02, sd = 0.14, q = 0.02 + 0.14 z,
    // A = 0.14 z x 0.9 + 0.02 = 0.31311983212915 under key 3; 2 x 5 / 2 = 5.
    a.AmortSet(3.9, 0.02, 2, 0, 5);
    EXPECT_NEAR(a.getWAFF_AM(3), 0.31311983212915, 5e-15);
    EXPECT_EQ(a.getWARR_AM(3), 5);
    // A rate outside (0, 1) is stored as it is.
    a.AmortSet(4, 0, 2, 0, 5);
    EXPECT_EQ(a.getWAFF_AM(4), 0);
    a.AmortSet(5, 0.02, 0, 0, 5);
    EXPECT_EQ(a.getWARR_AM(5), 0);
    // AMORTSETCOMMON: the capped form, times G.
    a.AmortSetCommon(0.02);
    EXPECT_NEAR(a.getLossTotal(), 0.31311983212915, 5e-15);
    // The base case: the base-case default balance over the balance of the
    // same rows, 0.0052245434041948, with the probability of column 7 (0.5,
    // z = 0) and the weight (10 + 1 - 1) / 10: the rate itself.
    EXPECT_NEAR(a.getUS_rFOFLoanConcBase(), 0.0052245434041948, 1e-16);
    // Adjusted for concentration and geography: L(A) with G = 1 is A.
    EXPECT_NEAR(a.getUS_rFOFAdjustedTop(1), 0.26926734336585, 5e-15);
    EXPECT_NEAR(a.getUS_FOFAdjusted(0.014975567577237), 0.26926734336585, 5e-15);
    EXPECT_EQ(a.getUS_FOFAdjusted(-0.1), -0.1);
}

TEST(UsPoolResults, GeographicOddsAndTheBaseRate) {
    Chunk c;
    c.Run(1);
    c.state().geoMultiple_ = 2.0;
    // Odds 0.2 / 0.8 doubled: 0.4 / 0.6 ... L(0.2) = 1 / (4 / 2 + 1) = 1/3.
    c.state().effectiveLoanCount_ = 20;  // beyond W: no small-pool weight
    EXPECT_NEAR(c.algo().getUS_FOFAdjusted(0.2), 1.0 / 3, 1e-15);
    c.set().aRptLoanConcentration = false;
    EXPECT_EQ(c.algo().getUS_FOFAdjusted(0.2), 0.2);
    EXPECT_EQ(c.algo().getUS_rFOFLoanConc(), 0);
}

// The factor of a scenario is the run's, whichever getters the reports call
// before: the figures that read it are the same first, after the
// concentration getter and after the adjusted top frequency (which once left
// its own rate in the factor's place).
TEST(UsPoolResults, FactorsDoNotDependOnTheOrderOfTheGetters) {
    Chunk c;
    c.Run(1);
    AlgoUS& a = c.algo();
    const double geo = a.getUS_rFOFLoanGeoConc(1);
    const double loss = a.getUS_rELLoanConc(1);
    EXPECT_EQ(geo, 1);  // factor 17.98 x 1, capped
    EXPECT_NEAR(loss, 7.0419348969459, 5e-13);
    a.getUS_rFOFAdjustedTop(1);
    EXPECT_EQ(a.getUS_rFOFLoanGeoConc(1), geo);
    EXPECT_EQ(a.getUS_rELLoanConc(1), loss);
    a.getUS_rFOFLoanConcAt(1);
    EXPECT_EQ(a.getUS_rFOFLoanGeoConc(1), geo);
    EXPECT_EQ(a.getUS_rELLoanConc(1), loss);
    // Indexes outside the scenarios answer 0.
    EXPECT_EQ(a.getUS_rFOFLoanConcAt(9), 0);
    EXPECT_EQ(a.getUS_rFOFAdjustedTop(-1), 0);
    EXPECT_EQ(a.getUS_rBLossMultiple(7), 0);
    EXPECT_EQ(a.getUS_rFOFLoanGeoConc(9), 0);
}

TEST(UsPoolResults, LossMultipleAgainstScenarioB) {
    Chunk c;
    c.Run(1, true);
    c.Run(6, false);
    AlgoUS& a = c.algo();
    EXPECT_EQ(a.getUS_rBLossMultiple(6), 1);
    // Both factors capped at 1 with G: the ratio of the severities.
    EXPECT_NEAR(a.getUS_rBLossMultiple(1), c.Number("cLs_aaa") / c.Number("cLs_b"), 1e-14);
}

TEST(UsPoolChecks, OneRowIsTheSameFrequencyEverywhere) {
    Chunk c(1, {{"@FOFLIMIT@", "0.5"}});
    try {
        c.Run(1);
        ADD_FAILURE();
    } catch (SameFofException* e) {
        std::unique_ptr<SameFofException> owned(e);
        EXPECT_STREQ(e->what(), "Unable to create Pool Memo report. Too many loans with similar attributes");
    }
}

// The pool checks judge the pool, not a chunk: a pool of four copies of L1
// (equal balances, N = 4) read in two chunks of two. After the first chunk
// its sums hold two loans (N = 2, one bucket), and nothing stops; after the
// second, the whole pool: a minimum of 4.5 stops it, 3 does not; with the
// limit 0.5 it stops when all four share one frequency bucket, not when only
// each chunk does.
TEST(UsPoolChecks, ThePoolIsJudgedWholeOverItsChunks) {
    enum Stop { kNone, kMinCount, kSameFof };
    struct Case {
        const char* minimum;
        const char* limit;
        double fof[2][2];
        Stop stop;
    };
    const Case cases[] = {
        {"3", "1", {{0.05, 0.05}, {0.05, 0.05}}, kNone},
        {"4.5", "1", {{0.05, 0.05}, {0.05, 0.06}}, kMinCount},
        {"0", "0.5", {{0.05, 0.05}, {0.06, 0.06}}, kNone},
        {"0", "0.5", {{0.05, 0.05}, {0.05, 0.05}}, kSameFof},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.minimum) + " " + k.limit + " " + std::to_string(k.stop));
        Chunk c(2, {{"@MINCOUNT@", k.minimum}, {"@FOFLIMIT@", k.limit}});
        for (int chunk = 0; chunk < 2; ++chunk)
            for (int row = 0; row < 2; ++row) c.algo().PrepareLoan(row);  // the first pass
        for (int chunk = 0; chunk < 2; ++chunk) {
            c.Frequency(1, true);
            for (int row = 0; row < 2; ++row) {
                c.table().cFoF->SetNumber(row, k.fof[chunk][row]);
                c.algo().CheckLoanEligibility(row, true);
            }
            Stop stopped = kNone;
            try {
                c.algo().CheckPoolEligibility(2);
            } catch (MinLoanCountException* e) {
                delete e;
                stopped = kMinCount;
            } catch (SameFofException* e) {
                delete e;
                stopped = kSameFof;
            }
            EXPECT_EQ(stopped, chunk == 0 ? kNone : k.stop) << chunk;
            if (stopped != kSameFof) {
                EXPECT_EQ(c.state().effectiveLoanCount_, chunk == 0 ? 2 : 4) << chunk;
            }
        }
    }
}

TEST(UsPoolChecks, BucketsOfAMillionth) {
    // 0.0500004 and 0.0500009 share bucket 50000: 2 / 2 = 1 > 0.9.
    Chunk c(2, {{"@FOFLIMIT@", "0.9"}});
    c.Frequency(1);
    c.table().cFoF->SetNumber(0, 0.0500004);
    c.table().cFoF->SetNumber(1, 0.0500009);
    EXPECT_THROW(
        {
            try {
                c.algo().CheckPoolEligibility(2);
            } catch (SameFofException* e) {
                delete e;
                throw std::runtime_error("same");
            }
        },
        std::runtime_error);
    // 0.0500004 and 0.0510004: two buckets, 1 / 2 = 0.
    Chunk d(2, {{"@FOFLIMIT@", "0.9"}});
    d.Frequency(1);
    d.table().cFoF->SetNumber(0, 0.0500004);
    d.table().cFoF->SetNumber(1, 0.0510004);
    EXPECT_NO_THROW(d.algo().CheckPoolEligibility(2));
}

// Whether three rows stop the pool as sharing one frequency: the count of a
// bucket over the pool's rows, a whole number, must exceed the limit. It is
// 1 only when all three share the bucket, else 0, so a limit below 0 stops
// any pool; the rows are added to the pool's sums first.
TEST(UsPoolChecks, SameFrequencyAcrossThreeRows) {
    const double nan = std::nan("");
    struct Case {
        const char* limit;
        double fof[3];
        bool stops;
        double poolBalance;  // each fixture row carries 180000
    };
    const Case cases[] = {
        {"0.9", {0.0500001, 0.0500002, 0.0500009}, true, 540000},
        {"0.9", {0.05, 0.05, 0.06}, false, 540000},
        {"0.9", {0.06, 0.05, 0.05}, false, 540000},
        {"0.9", {0.05, 0.06, 0.05}, false, 540000},
        {"0.9", {nan, nan, nan}, true, 540000},
        {"0.9", {nan, 0.05, nan}, false, 540000},
        {"1", {0.05, 0.05, 0.05}, false, 540000},
        {"-1", {0.01, 0.02, 0.03}, true, 540000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.limit) + " " + std::to_string(k.fof[0]) + " " + std::to_string(k.fof[2]));
        Chunk c(3, {{"@FOFLIMIT@", k.limit}, {"@MINCOUNT@", "0"}});
        c.Frequency(1);
        for (int row = 0; row < 3; ++row) c.table().cFoF->SetNumber(row, k.fof[row]);
        bool stopped = false;
        try {
            c.algo().CheckPoolEligibility(3);
        } catch (SameFofException* e) {
            delete e;
            stopped = true;
        }
        EXPECT_EQ(stopped, k.stops);
        EXPECT_EQ(c.state().poolBalance_, k.poolBalance);
    }
}

TEST(UsPoolChecks, TenEqualBalancesAreTenLoans) {
    Chunk c(10, {{"@MINCOUNT@", "11"}});
    c.Frequency(1);
    for (int row = 0; row < 10; ++row) c.table().cFoF->SetNumber(row, 0.01 * (row + 1));
    try {
        c.algo().CheckPoolEligibility(10);
        ADD_FAILURE();
    } catch (MinLoanCountException* e) {
        std::unique_ptr<MinLoanCountException> owned(e);
        EXPECT_STREQ(e->what(),
                     "Unable to create Pool Memo report. The pool doesn\x92t meet the minimum loan count requirements");
    }
    EXPECT_NEAR(c.state().effectiveLoanCount_, 10, 1e-12);
    // The next scenario repeats the test without adding the balances again.
    c.set().isFirstScenario_ = false;
    EXPECT_THROW(
        {
            try {
                c.algo().CheckPoolEligibility(10);
            } catch (MinLoanCountException* e) {
                delete e;
                throw std::runtime_error("count");
            }
        },
        std::runtime_error);
    EXPECT_EQ(c.state().loanBalances_.size(), 10u);
}

TEST(UsPoolChecks, GeographicMultiple) {
    // Overridden by 0.8: below 1, so 1.0.
    {
        Chunk c;
        c.set().aRptGeographicConcentrationOVR = true;
        c.Run(1);
        EXPECT_EQ(c.state().geoMultiple_, 1.0);
    }
    // Two loans in California and one in postcode 10001 (geographic area 3):
    // H = (2/3)^2 + (1/3)^2 = 5/9; with g0 0.1 and g1 2:
    // (5/9 - 0.1) x 2 / 0.9 + 1 = 2.0123456790123.
    {
        Chunk c(3);
        c.Cell("propPostCode", "10001", 2);
        c.set().aFoFRatingStresses[13][1] = 2;
        c.Frequency(1);
        for (int row = 0; row < 3; ++row) c.table().cFoF->SetNumber(row, 0.01 * (row + 1));
        c.algo().CheckPoolEligibility(3);
        EXPECT_NEAR(c.state().geoMultiple_, (5.0 / 9 - 0.1) * 2 / 0.9 + 1, 1e-14);
        EXPECT_EQ(c.state().balanceByGeo_.at(3), 180000);
        EXPECT_EQ(c.state().balanceByState_.at(1), 360000);
        EXPECT_NEAR(c.algo().getUS_rGeoMultiple(), 2.0123456790123, 1e-12);
    }
}

// A chunk with no included row runs no loan check: the first-scenario flag
// comes from the scenario start, so the rows are added once.
TEST(UsPoolChecks, TheFirstScenarioFlagComesFromTheScenarioStart) {
    Chunk c;
    c.Frequency(1, true);
    c.algo().CheckPoolEligibility(1);
    c.Frequency(6, false);
    c.algo().CheckPoolEligibility(1);
    EXPECT_EQ(c.state().loanBalances_.size(), 1u);
    EXPECT_EQ(c.state().poolBalance_, 180000);
}

// Every row excluded in scenario 1 leaves scenario 6 without balance: its
// rate is 0 and no getter turns NaN.
TEST(UsPoolResults, AScenarioWithoutBalanceHasNoRate) {
    Chunk c(ustest::TapeLines("tape_l2.csv"));
    c.Cell("loanOCLTV", "");
    c.Run(1, true);
    EXPECT_EQ(c.Number("cLoanCount", 0), 0);
    c.Run(6, false);
    EXPECT_EQ(c.state().balanceByScenario_[6], 0);
    AlgoUS& a = c.algo();
    for (double value : {a.getUS_rFOFLoanConcAt(6), a.getUS_rFOFAdjustedTop(6), a.getUS_rELLoanConc(6),
                         a.getUS_rBLossMultiple(1), a.getUS_rFOFLoanGeoConc(6)})
        EXPECT_TRUE(std::isfinite(value));
    EXPECT_EQ(a.getUS_rFOFLoanConcAt(6), 0);
    EXPECT_TRUE(std::isfinite(c.state().expectedLossByScenario_[1]));
}

}  // namespace
