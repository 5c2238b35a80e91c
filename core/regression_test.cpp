/*
 * Checks the fit on three-point sets small enough to work out by hand, on an empty set, and the
 * two means by themselves.
 */
#include "core/regression.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LinearRegression, PerfectLine) {
    RegressionResult r;
    LinearRegression({{1, 2}, {2, 4}, {3, 6}}, r);
    EXPECT_DOUBLE_EQ(r.slope, 2);
    // Expected zeros get an absolute tolerance, since a comparison in units of the last place
    // allows practically no rounding error around 0.
    EXPECT_NEAR(r.intercept, 0, 1e-15);
    EXPECT_DOUBLE_EQ(r.correlation, 1);
    EXPECT_NEAR(r.stdErrorEstimate, 0, 1e-15);
    EXPECT_NEAR(r.stdErrorSlope, 0, 1e-15);
}

TEST(LinearRegression, ScatteredPointsWorkedByHand) {
    // x = 1, 2, 3; y = 1, 3, 2: Sxx = 2, Syy = 2, Sxy = 1, slope 0.5,
    // intercept 1, SEE = sqrt(1.5), SE slope = sqrt(1.5)/sqrt(2), r = 0.5.
    RegressionResult r;
    LinearRegression({{1, 1}, {2, 3}, {3, 2}}, r);
    EXPECT_DOUBLE_EQ(r.slope, 0.5);
    EXPECT_DOUBLE_EQ(r.intercept, 1.0);
    EXPECT_DOUBLE_EQ(r.stdErrorEstimate, std::sqrt(1.5));
    EXPECT_DOUBLE_EQ(r.stdErrorSlope, std::sqrt(0.75));
    EXPECT_DOUBLE_EQ(r.correlation, 0.5);
}

TEST(LinearRegression, NegativeSlopeNegatesTheCorrelation) {
    RegressionResult r;
    // Both means are 2, so Sxy = -1 and Sxx = 2 give the slope -0.5; the raw sums give sqrt(9 /
    // 36) = 0.5 before the sign is applied.
    LinearRegression({{1, 3}, {2, 1}, {3, 2}}, r);
    EXPECT_DOUBLE_EQ(r.slope, -0.5);
    EXPECT_DOUBLE_EQ(r.correlation, -0.5);
}

TEST(LinearRegression, EmptyInputLeavesTheRecord) {
    // Distinct non-zero values, so that a field reset or swapped would show.
    RegressionResult r{1, 2, 3, 4, 5};
    LinearRegression({}, r);
    EXPECT_EQ(r.slope, 1);
    EXPECT_EQ(r.intercept, 2);
    EXPECT_EQ(r.stdErrorEstimate, 3);
    EXPECT_EQ(r.stdErrorSlope, 4);
    EXPECT_EQ(r.correlation, 5);
}

TEST(LinearRegression, MeansArePlainAverages) {
    const RegressionPoints points{{1, 10}, {2, 20}, {6, 0}};
    EXPECT_DOUBLE_EQ(MeanX(points), 3);
    EXPECT_DOUBLE_EQ(MeanY(points), 10);
}

}  // namespace
