/*
 * Checks that StoreMatrixCell runs the store it is given and puts its own text in place of
 * whatever the store throws.
 */
#include "models/common/matrix_cell_failures.h"

#include <gtest/gtest.h>

namespace {

TEST(MatrixCellFailures, AnIndexOutsideTheTableNamesTheCellAndAnyOtherFailureTheTable) {
    bool stored = false;
    StoreMatrixCell("aTable", 2, 3, [&] { stored = true; });
    EXPECT_TRUE(stored);
    try {
        StoreMatrixCell("aTable", 2, 3, [] { throw std::out_of_range("vector"); });
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION MatrixIndex,Assumption: aTable [2][3]");
    }
    try {
        // std::invalid_argument is not a std::runtime_error, so the type caught below shows that
        // the failure was thrown anew.
        StoreMatrixCell("aTable", 2, 3, [] { throw std::invalid_argument("stod"); });
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION Loading,Assumption:: aTable");
    }
}

}  // namespace
