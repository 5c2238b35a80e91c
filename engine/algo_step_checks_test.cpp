#include "engine/algo_step_checks.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(AlgoStepChecks, FailureTextsNameKindItemAndRow) {
    EXPECT_EQ(AssumptionFailureText("aUnderwriterHit", 12), "ASSUMPTION,aUnderwriterHit,Loan: 12");
    EXPECT_EQ(CalcFailureText("cFoFHitTotal<=0", 0), "CALC,cFoFHitTotal<=0,Loan: 0");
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
