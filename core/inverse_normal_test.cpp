/*
 * Checks the quantile at worked values and at the limits of its domain, then against the quantile
 * of Boost's normal distribution across the regions of the approximation.
 */
#include "core/inverse_normal.h"

#include <gtest/gtest.h>

#include <boost/math/distributions/normal.hpp>

#include <cmath>

namespace {

TEST(InverseNormal, WorkedValuesAndDomain) {
    EXPECT_DOUBLE_EQ(InverseNormal(0.5, 3.0, 2.0), 3.0);
    EXPECT_NEAR(InverseNormal(0.975, 0, 1), 1.959964, 5e-7);
    EXPECT_NEAR(InverseNormal(0.975, 10, 2), 10 + 2 * 1.959963984540054, 1e-12);
    EXPECT_EQ(InverseNormal(-0.1, 5, 1), 0);
    EXPECT_EQ(InverseNormal(1.1, 5, 1), 0);
    EXPECT_EQ(InverseNormal(0.3, 5, -1), 0);
    EXPECT_EQ(InverseNormal(0.3, 5, 0), 5);
    EXPECT_EQ(InverseNormal(1.5, 5, 0), 0);  // the range test comes first
    EXPECT_TRUE(std::isnan(InverseNormal(0.0, 0, 1)));
    EXPECT_TRUE(std::isnan(InverseNormal(1.0, 0, 1)));
}

TEST(InverseNormal, AgreesWithAnIndependentQuantileInAllThreeRegions) {
    // Central (|q| <= 0.425), near tail (r <= 5) and far tail (r > 5).
    const boost::math::normal standard;
    // 0.075 and 0.924 lie next to the border at |q| = 0.425, while 1e-12, 1e-20 and 1 - 1e-14 have
    // r above 5.
    for (double p : {0.001, 0.01, 0.075, 0.1, 0.3, 0.5, 0.7, 0.9, 0.924, 0.99, 0.999999, 1e-12, 1e-20, 1 - 1e-14}) {
        const double expected = boost::math::quantile(standard, p);
        // The tolerance is absolute up to a magnitude of 1 and relative beyond it.
        EXPECT_NEAR(InverseNormal(p, 0, 1), expected, 1e-14 * std::max(1.0, std::fabs(expected))) << p;
    }
}

}  // namespace
