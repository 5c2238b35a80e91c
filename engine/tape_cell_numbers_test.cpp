#include "engine/tape_cell_numbers.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

// A cell reads as the library reads it: white space, a sign and the leading
// digits, the rest of the text left.
TEST(TapeCellNumbers, ACellReadsItsLeadingWholeNumber) {
    EXPECT_EQ(TapeCellStoi("2", "rw_Tier", 0), 2);
    EXPECT_EQ(TapeCellStoi(" -3", "rw_Tier", 0), -3);
    EXPECT_EQ(TapeCellStoi("+4.9", "rw_Tier", 0), 4);
    EXPECT_EQ(TapeCellStoi("5 A", "rw_Tier", 0), 5);
    EXPECT_EQ(TapeCellStol("2147483647", "loanAggregatorRefills", 0), 2147483647L);
    EXPECT_EQ(TapeCellStol("-2147483648", "loanAggregatorRefills", 0), -2147483647L - 1);
}

// A cell that holds no whole number, or one beyond 32 bits, names the loan's
// row, the column and the cell as written, with the library's words.
TEST(TapeCellNumbers, ACellWithoutAWholeNumberNamesTheLoanTheColumnAndTheCell) {
    const struct {
        const char* cell;
        bool outOfRange;
        const char* text;
    } cases[] = {
        {"", false, "CALC,rw_Tier is no whole number,Loan: 7: its cell reads \"\" (invalid stoi argument)"},
        {" ", false, "CALC,rw_Tier is no whole number,Loan: 7: its cell reads \" \" (invalid stoi argument)"},
        {"N/A", false, "CALC,rw_Tier is no whole number,Loan: 7: its cell reads \"N/A\" (invalid stoi argument)"},
        {"-", false, "CALC,rw_Tier is no whole number,Loan: 7: its cell reads \"-\" (invalid stoi argument)"},
        {"2147483648", true,
         "CALC,rw_Tier is beyond the 32-bit whole numbers,Loan: 7: its cell reads \"2147483648\" (stoi argument out "
         "of range)"},
    };
    for (const auto& c : cases) {
        try {
            TapeCellStoi(c.cell, "rw_Tier", 7);
            ADD_FAILURE() << c.cell;
        } catch (const std::out_of_range& e) {
            EXPECT_TRUE(c.outOfRange) << c.cell;
            EXPECT_STREQ(e.what(), c.text);
        } catch (const std::invalid_argument& e) {
            EXPECT_FALSE(c.outOfRange) << c.cell;
            EXPECT_STREQ(e.what(), c.text);
        }
    }
    try {
        TapeCellStol("-9999999999", "loanAggregatorRefills", 0);
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(),
                     "CALC,loanAggregatorRefills is beyond the 32-bit whole numbers,Loan: 0: its cell reads "
                     "\"-9999999999\" (stol argument out of range)");
    }
}

}  // namespace
