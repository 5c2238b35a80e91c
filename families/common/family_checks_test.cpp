// The pool-level guards of the families: the texts a configuration error
// ends the run with, at both edges of each range.
#include "families/common/family_checks.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Catching std::exception takes in both std::out_of_range and std::runtime_error, so the tests
// compare the text and not the type. A call that does not throw gives "no failure", which matches
// none of the expected texts, so a guard that lets a bad value through fails its test.
std::string FailureOf(auto&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no failure";
}

TEST(FamilyChecks, ScalePositionsOutsideTheEighteenPositionsNameTheModel) {
    EXPECT_EQ(CheckedScalePosition(0, "EDW"), 0);
    EXPECT_EQ(CheckedScalePosition(17, "EDW"), 17);
    const struct {
        int position;
        const char* model;
        const char* text;
    } cases[] = {
        {18, "EDW", "EDW model: scale position 18 has no entry in the EDW pool figures (positions 0 to 17)"},
        {-1, "EDW", "EDW model: scale position -1 has no entry in the EDW pool figures (positions 0 to 17)"},
        {18, "LTM", "LTM model: scale position 18 has no entry in the LTM pool figures (positions 0 to 17)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailureOf([&] { CheckedScalePosition(c.position, c.model); }), c.text) << c.position;
}

TEST(FamilyChecks, ScenarioValuesOutsideTheFiguresNameTheRange) {
    EXPECT_EQ(CheckedScenarioValue(7, 8, "EDW"), 7);
    EXPECT_EQ(FailureOf([] { CheckedScenarioValue(8, 8, "EDW"); }),
              "EDW model: scenario 8 has no entry in the EDW per-scenario figures (scenario values 0 to 7)");
    // With a count of 18 the range in the text ends at 17, so the upper bound follows the
    // argument.
    EXPECT_EQ(FailureOf([] { CheckedScenarioValue(-1, 18, "LTM"); }),
              "LTM model: scenario -1 has no entry in the LTM per-scenario figures (scenario values 0 to 17)");
}

TEST(FamilyChecks, PoolTableReadsOutsideATableNameItAndTheIndex) {
    const std::vector<double> vector{0.5, 0.25};
    // The rows differ in length on purpose: column 1 exists in row 1 but not in row 0, which shows
    // that a column is checked against its own row.
    const std::vector<std::vector<double>> matrix{{1.0}, {2.0, 3.0}};
    EXPECT_EQ(PoolTableEntry(vector, 1, "aVector"), 0.25);
    EXPECT_EQ(PoolTableEntry(matrix, 1, 1, "aMatrix"), 3.0);
    EXPECT_EQ(FailureOf([&] { PoolTableEntry(vector, 2, "aVector"); }), "ASSUMPTION,aVector,Index: 2");
    EXPECT_EQ(FailureOf([&] { PoolTableEntry(matrix, 0, 1, "aMatrix"); }), "ASSUMPTION,aMatrix,Index: 1");
    // The row is checked first, so the text carries the row index -1 and not the column 0.
    EXPECT_EQ(FailureOf([&] { PoolTableEntry(matrix, -1, 0, "aMatrix"); }), "ASSUMPTION,aMatrix,Index: -1");
    EXPECT_EQ(FailureOf([] { PoolSpectrum(nullptr, "sLtvBands"); }), "ASSUMPTION,sLtvBands,Pool");
}

}  // namespace
