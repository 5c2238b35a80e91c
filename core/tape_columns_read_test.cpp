/*
 * Checks which texts count as loose matches of a column's words, and that words are set by column
 * name.
 */
#include "core/tape_columns_read.h"

#include <gtest/gtest.h>

namespace {

// "IN V" is not loose because only blanks at the ends are trimmed, and the empty text because no
// word has its length.
TEST(TapeColumnsRead, AWordMatchedOnlyInOtherLetterCaseOrWithBlanksIsTold) {
    const struct {
        const char* text;
        const char* words;
        bool loose;
    } cases[] = {
        {"INV", "INV|SMSF|", false},   {"SMSF", "INV|SMSF|", false}, {"inv", "INV|SMSF|", true},
        {"INV ", "INV|SMSF|", true},   {" smsf", "INV|SMSF|", true}, {"OO", "INV|SMSF|", false},
        {"", "INV|SMSF|", false},      {"IN V", "INV|SMSF|", false}, {"Title Insurance", "Title Insurance|", false},
        {"title insurance ", "Title Insurance|", true},
        // Read in capitals: letter case tells nothing, blanks do.
        {"y", "*Y|N|", false},         {"Y ", "*Y|N|", true},        {"hcu", "*Y|HCU|", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchesWordOnlyLoosely(c.text, c.words), c.loose) << c.text;
}

TEST(TapeColumnsRead, WordsGoToTheColumnNamedOnly) {
    TapeColumnsRead columns = {{"propPurposeType"}, {"loanID"}};
    CompareWords(columns, "propPurposeType", "INV|");
    // No entry has this name, so the call must neither add words to another column nor replace
    // those already set.
    CompareWords(columns, "borrResident", "NR|");
    EXPECT_EQ(columns[0].words, "INV|");
    EXPECT_TRUE(columns[1].words.empty());
}

}  // namespace
