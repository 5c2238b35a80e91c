/*
 * Checks how ColumnTextMatch turns a cell into the position of its text in a fixed list of words,
 * or -1 when no word fits. A matcher is built once with its words, pointed at a column by Resolve
 * and then asked row by row; the tests point one matcher at several columns in turn. The first
 * test covers list columns, the second text columns, a column of another kind and no column at
 * all.
 */
#include "models/common/column_text_match.h"

#include <gtest/gtest.h>

#include "core/testing/loan_table_test_support.h"

namespace {

TEST(ColumnTextMatch, ListCellsReadAsTheColumnPrintsThemAndCodesOutsideReadTheFirstItem) {
    loantabletest::TestAssumptions set;
    set.AddList(loantabletest::MakeList(
        "lstType", {{"ANN", 1, "Annuity"}, {"IO", 2, "Interest Only"}, {"Linear", 7, "Lineair"}}));
    set.AddList(loantabletest::MakeList("lstPlain", {{"Annuity", 3, ""}, {"Linear", 4, ""}}));
    DataContainer table(&set, 3);
    DataFieldBase* column = table.GetInputField(loantabletest::Define(table, 4, "loanMortgageType", "", "lstType"));
    DataFieldBase* plain = table.GetInputField(loantabletest::Define(table, 4, "loanIRType", "", "lstPlain"));
    column->SetText("IO", 0);
    column->SetText("ANN", 1);
    column->SetText("Linear", 2);
    plain->SetText("Linear", 0);
    ColumnTextMatch match({"Annuity", "Interest Only", "Linear"});
    match.Resolve(column);
    // The display texts, not the item names.
    EXPECT_EQ(match.Index(0), 1);
    EXPECT_EQ(match.Index(1), 0);
    // The cell prints "Lineair", which is not one of the words; that its item name "Linear" is one
    // does not count.
    EXPECT_EQ(match.Index(2), -1);
    EXPECT_EQ(column->GetText(2), "Lineair");
    // A code no item carries reads, and prints, as the first item.
    auto* codes = static_cast<DataFieldList*>(column);
    // 99 lies above, 3 between and -4 below the codes 1, 2 and 7. Resolve is not called again, so
    // Index has to read the changed cell.
    for (int code : {99, 3, -4}) {
        codes->SetInt(2, code);
        EXPECT_EQ(match.Index(2), 0) << code;
        EXPECT_EQ(column->GetText(2), "Annuity");
    }
    // Without display texts the item names are the texts.
    match.Resolve(plain);
    EXPECT_EQ(match.Index(0), 2);
}

TEST(ColumnTextMatch, TextCellsAreComparedInPlaceAndOtherColumnsReadNoWord) {
    loantabletest::TestAssumptions set;
    DataContainer table(&set, 2);
    DataFieldBase* text = table.GetInputField(loantabletest::Define(table, 3, "loanIRType"));
    DataFieldBase* number = table.GetInputField(loantabletest::Define(table, 1, "loanPurposeType"));
    text->SetText("FIXED", 0);
    // The trailing blank makes this another text: the comparison does not trim.
    text->SetText("FIXED ", 1);
    number->SetText("1", 0);
    ColumnTextMatch match({"FIXED", "1"});
    match.Resolve(text);
    EXPECT_TRUE(match.Is(0, 0));
    EXPECT_EQ(match.Index(1), -1);
    match.Resolve(number);
    // The cell was set from "1", which is one of the words, so the -1 comes from the kind of
    // column and not from its content.
    EXPECT_EQ(match.Index(0), -1);
    match.Resolve(nullptr);
    EXPECT_EQ(match.Index(0), -1);
}

}  // namespace
