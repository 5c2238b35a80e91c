#include "families/common/maturity_windows.h"

#include <gtest/gtest.h>

namespace {

TEST(MaturityWindows, ThreeYearWindowsFromTheFirstToTheLastMaturity) {
    // Maturities 2030, 2031 and 2035: six windows; the later years of a
    // window beyond the last maturity are not read.
    AlgoState::LabelledList windows = {{"0", 0.0}};
    BuildMaturityWindows({{2030, 1.0}, {2031, 2.0}, {2035, 4.0}}, windows);
    const AlgoState::LabelledList expected = {{"0", 0.0},         {"2030 - 2032", 3.0}, {"2031 - 2033", 2.0},
                                              {"2032 - 2034", 0.0}, {"2033 - 2035", 4.0}, {"2034 - 2036", 4.0},
                                              {"2035 - 2037", 4.0}};
    EXPECT_EQ(windows, expected);
    AlgoState::LabelledList none;
    BuildMaturityWindows({}, none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
