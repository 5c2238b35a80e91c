#include "engine/algo_step_checks.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

TEST(AlgoStepChecks, FailureTextsNameKindItemAndRow) {
    EXPECT_EQ(AssumptionFailureText("aUnderwriterHit", 12), "ASSUMPTION,aUnderwriterHit,Loan: 12");
    EXPECT_EQ(CalcFailureText("cFoFHitTotal<=0", 0), "CALC,cFoFHitTotal<=0,Loan: 0");
}

// A step's look-ups fail with the step's assumption text; an out-of-range
// failure keeps its kind, any other becomes a runtime error.
TEST(AlgoStepChecks, GuardedLookUpsFailWithTheStepsText) {
    int ran = 0;
    Guarded("aIndexTable", 4, [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    try {
        Guarded("aIndexTable", 4, [] { throw std::out_of_range("invalid vector<T> subscript"); });
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aIndexTable,Loan: 4");
    }
    try {
        Guarded("aDefaultTable or aDefaultScen", 0, [] { throw std::invalid_argument("invalid stoi argument"); });
        FAIL();
    } catch (const std::out_of_range&) {
        FAIL() << "kind changed to out_of_range";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aDefaultTable or aDefaultScen,Loan: 0");
    }
}

TEST(AlgoStepChecks, TableEntriesOutsideTheTableFailWithTheAssumptionText) {
    const std::vector<std::vector<double>> table{{1, 2}, {3, 4, 5}};
    EXPECT_EQ(TableEntry(table, 1, 2, "aFXHit", 3), 5.0);
    for (const auto& [i, j] : {std::pair{2, 0}, std::pair{-1, 0}, std::pair{0, 2}}) {
        try {
            TableEntry(table, i, j, "aFXHit", 3);
            ADD_FAILURE() << i << "," << j;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "ASSUMPTION,aFXHit,Loan: 3");
        }
    }
}

TEST(AlgoStepChecks, UnboundColumnsAndSpectraFailAsRuntimeErrors) {
    int* column = nullptr;
    try {
        BoundColumn(column, "borrDTI", 4);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,borrDTI,Loan: 4");
    }
    EXPECT_THROW(BoundSpectrum(nullptr, "lstDTIClass", 1), std::runtime_error);
}

TEST(AlgoStepChecks, TruncatedIndexNeverConvertsAnUnrepresentableValue) {
    EXPECT_EQ(TruncatedIndex(2.9), 2);
    EXPECT_EQ(TruncatedIndex(-0.5), 0);
    EXPECT_EQ(TruncatedIndex(std::nan("")), -1);
    EXPECT_EQ(TruncatedIndex(1e12), -1);
    EXPECT_EQ(TruncatedIndex(-std::numeric_limits<double>::infinity()), -1);
}

}  // namespace
