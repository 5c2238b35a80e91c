/*
 * Checks with GoogleTest what typed columns make of the texts and numbers stored in them, and how
 * the name registry follows their lifetimes. A column test builds a small column, stores through
 * SetText or a typed setter, and reads back the cell along with its marks for missing or defaulted
 * values. Value and mark are separate state, so many tests check both after one store. The
 * registry tests work on the process-wide map and debug switch, so they use column names of their
 * own, and the log test turns the switch off again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/data_field_columns.h"
#include "core/data_field_registry.h"
#include "core/dates.h"
#include "core/debug_log.h"
#include "core/log_writer.h"
#include "core/testing/loan_table_test_support.h"

namespace {

using loantabletest::MakeList;

// With fill set, the constructor writes the default 1.0 into the cells, so it can be read before
// any store. The empty text then replaces 2.5 by the default and marks row 3 as filled by
// omission. Row 2 holds the same 1.0 but carries no such mark, since no text was ever stored
// there.
TEST(DataFieldDecimal, FilledDefaultIsThereAtOnceAndFillsEmptyTexts) {
    DataFieldDecimal column(5, true, true, "1.0", "cHit");
    for (int row = 0; row < 5; ++row) EXPECT_EQ(column.GetNumber(row), 1.0);
    column.SetText("2.5", 3);
    column.SetText("", 3);
    EXPECT_EQ(column.GetNumber(3), 1.0);
    EXPECT_FALSE(column.IsNull(3));
    EXPECT_TRUE(column.IsValueByOmission(3));
    EXPECT_FALSE(column.IsValueByOmission(2));
}

// Without fill the cells stay at 0.0 although the default is 1.0. The three rows then part ways:
// row 0 gets the default through an empty text, row 1 gets 1.0 by an explicit store, and row 2
// stays 0.0 until the reset.
TEST(DataFieldDecimal, UnfilledDefaultArrivesByTextStoreOrReset) {
    DataFieldDecimal column(3, false, true, "1.0", "cClass");
    for (int row = 0; row < 3; ++row) EXPECT_EQ(column.GetNumber(row), 0.0);
    column.SetText("", 0);
    EXPECT_EQ(column.GetNumber(0), 1.0);
    column.SetNumber(1, 1.0);
    EXPECT_EQ(column.GetNumber(1), 1.0);
    EXPECT_EQ(column.GetNumber(2), 0.0);
    column.ResetToDefault();
    EXPECT_EQ(column.GetNumber(2), 1.0);
}

// With no default to put in, an empty text marks the row missing and leaves 0.0 in the cell. It is
// not a value by omission, because no default was used. SetNumber stores 7.0 and clears the mark
// as well.
TEST(DataFieldDecimal, WithoutDefaultAnEmptyTextIsMissingUntilAStore) {
    DataFieldDecimal column(2, false, true, "", "loanBalCurr");
    column.SetText("", 1);
    EXPECT_TRUE(column.IsNull(1));
    EXPECT_FALSE(column.IsValueByOmission(1));
    EXPECT_EQ(column.GetNumber(1), 0.0);
    column.SetNumber(1, 7.0);
    EXPECT_FALSE(column.IsNull(1));
    EXPECT_EQ(column.GetValue(1), 7.0);
}

// The empty text sets only the mark, so the old 4.5 can still be read beneath it. A caller of
// GetNumber has to ask IsNull to know whether the number counts.
TEST(DataFieldDecimal, EmptyTextKeepsTheCellWithoutDefault) {
    DataFieldDecimal column(1, false, true, "", "x");
    column.SetText("4.5", 0);
    column.SetText("", 0);
    EXPECT_TRUE(column.IsNull(0));
    EXPECT_EQ(column.GetNumber(0), 4.5);
}

// Reading stops at the first character that cannot continue the number: "1,5" ends at the comma
// and gives 1. A text with no number at all gives 0.0 but is not missing, because only an empty
// text sets that mark here.
TEST(DataFieldDecimal, TextsAreReadAsTheirLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"abc", 0.0}, {"12.5kg", 12.5}, {" -3", -3.0}, {"1e3", 1000.0},
                 {".5", 0.5},  {"-9999", -9999.0}, {"1,5", 1.0}};
    DataFieldDecimal column(1, false, true, "", "x");
    for (const Case& c : cases) {
        column.SetText(c.text, 0);
        EXPECT_EQ(column.GetNumber(0), c.value) << c.text;
        EXPECT_FALSE(column.IsNull(0)) << c.text;
    }
}

// Two thirds is rounded to fourteen digits, ending in 7. The exponent form starts where fourteen
// digits no longer reach the units, so 1e14, which needs fifteen, prints as 1e+014, and it is also
// used for values as small as 0.00001. Exponents have three digits.
TEST(DataFieldDecimal, TextHasFourteenSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0.1, "0.1"}, {1234567.891, "1234567.891"}, {2.0 / 3.0, "0.66666666666667"},
                 {0.00001, "1e-005"}, {100.0, "100"}, {1e14, "1e+014"}};
    DataFieldDecimal column(1, false, true, "", "x");
    for (const Case& c : cases) {
        column.SetNumber(0, c.value);
        EXPECT_EQ(column.GetText(0), c.text);
        // A new stream has no float format flag set, so WriteValue takes its text from AppendText
        // and has to agree with GetText. On a stream set to fixed, the stream would format the
        // double itself.
        std::ostringstream stream;
        column.WriteValue(0, stream);
        EXPECT_EQ(stream.str(), c.text);
        // A new stream starts at precision 6, so 14 shows that WriteValue set it and left it set.
        EXPECT_EQ(stream.precision(), 14);
    }
}

// The negative case is the telling one: rounding down would turn -2.9 into -3, while truncation
// gives -2.
TEST(DataFieldDecimal, GetIntTruncatesTowardZero) {
    DataFieldDecimal column(2, false, true, "", "x");
    column.SetNumber(0, 2.9);
    column.SetNumber(1, -2.9);
    EXPECT_EQ(column.GetInt(0), 2);
    EXPECT_EQ(column.GetInt(1), -2);
}

// The two rule sets disagree in both directions: "TRUE" is true as a default but false as a cell
// text, and "Yes" is true as a cell text but false as a default. Changing one reader to match the
// other would change loaded values.
TEST(DataFieldBoolean, DefaultTextAndCellTextFollowDifferentRules) {
    DataFieldBoolean column(1, false, "TRUE", "flag");
    EXPECT_TRUE(column.default_);
    EXPECT_TRUE(column.HasDefault());
    struct Case {
        const char* text;
        bool value;
    } cells[] = {{"TRUE", false}, {"true", false}, {"No", false}, {"0", false}, {"N", false},
                 {"Yes", true},   {"yes", true},   {"1", true},   {"S", true},  {"s", true}};
    for (const Case& c : cells) {
        column.SetText(c.text, 0);
        EXPECT_EQ(column.GetBool(0), c.value) << c.text;
        EXPECT_EQ(column.GetText(0), c.value ? "1" : "0") << c.text;
    }
    const char* trueDefaults[] = {"1", "TRUE", "true", "True", "Y", "y", "S", "s"};
    // The cell is read straight after construction, with no store or reset between, so the default
    // must already be in it.
    for (const char* text : trueDefaults) EXPECT_TRUE(DataFieldBoolean(1, true, text, "b").GetBool(0)) << text;
    // A text outside the accepted spellings gives the default false, which is still a default:
    // HasDefault stays true. The blank after TRUE is enough to spoil the match.
    const char* falseDefaults[] = {"Yes", "FALSE", "T", "0", "TRUE "};
    for (const char* text : falseDefaults) {
        DataFieldBoolean column2(1, true, text, "b");
        EXPECT_FALSE(column2.GetBool(0)) << text;
        EXPECT_TRUE(column2.HasDefault()) << text;
    }
}

TEST(DataFieldBoolean, EmptyDefaultMeansNoDefault) {
    DataFieldBoolean column(1, false, "", "flag");
    column.SetText("", 0);
    EXPECT_TRUE(column.IsNull(0));
    EXPECT_FALSE(column.GetBool(0));
}

// Both rows are set to false by different setters, and the reset brings back the default "Y", read
// as 1.0. Once the column is read-only, SetBool and StoreNumber leave the cells true without
// reporting an error.
TEST(DataFieldBoolean, ResetAlwaysRefillsAndStoresRespectReadOnly) {
    DataFieldBoolean column(2, true, "Y", "flag");
    column.SetBool(0, false);
    column.StoreNumber(1, 0.0);
    EXPECT_EQ(column.GetNumber(0), 0.0);
    column.ResetToDefault();
    EXPECT_EQ(column.GetNumber(0), 1.0);
    EXPECT_EQ(column.GetNumber(1), 1.0);
    column.SetReadOnly();
    column.SetBool(0, false);
    column.StoreNumber(1, 0.0);
    column.ResetToDefault();
    EXPECT_TRUE(column.GetBool(0));
    EXPECT_TRUE(column.GetBool(1));
}

// 2020-01-31 lies 26 days after 2020-01-05, whose number 2458854 is used in the tests below, which
// gives 2458880. GetText prints that number, not a calendar date. The day-first text cannot be
// read and leaves 0, yet the row is not missing, because the text was not empty.
TEST(DataFieldDate, CellsHoldDayNumbers) {
    DataFieldDate column(2, true, "", "loanDateOrig");
    column.SetText("2020-01-31", 0);
    EXPECT_EQ(column.GetInt(0), DayNumberFromYMD(2020, 1, 31));
    EXPECT_EQ(column.GetInt(0), 2458880);
    EXPECT_EQ(column.GetText(0), "2458880");
    column.SetText("31/01/2020", 1);
    EXPECT_EQ(column.GetNumber(1), 0.0);
    EXPECT_FALSE(column.IsNull(1));
}

// The constructor keeps what ParseDate returns, and day 0 stands for no default. 2019 is no leap
// year, so its 29 February ends up like "soon" or an empty text. Month and day may have one digit,
// as the dated column shows.
TEST(DataFieldDate, DefaultThatIsNoDateMeansNoDefault) {
    for (const char* text : {"", "soon", "2019-02-29"}) {
        DataFieldDate column(1, true, text, "d");
        column.SetText("", 0);
        EXPECT_TRUE(column.IsNull(0)) << text;
        EXPECT_FALSE(column.HasDefault()) << text;
    }
    DataFieldDate dated(1, true, "2020-1-5", "d");
    dated.SetText("", 0);
    EXPECT_FALSE(dated.IsNull(0));
    EXPECT_EQ(dated.GetDate(0), 2458854);
}

// The reset flag is false here, but the Date constructor also passes a fixed true to
// DataFieldCells, so the reset refills the cells all the same. StoreNumber cuts 6.7 to day 6.
TEST(DataFieldDate, ResetRefillsEvenWithoutResetFlagButNotWhenReadOnly) {
    DataFieldDate column(2, false, "2020-1-5", "d");
    column.SetDate(0, 5);
    column.StoreNumber(1, 6.7);
    EXPECT_EQ(column.GetDate(1), 6);
    column.ResetToDefault();
    EXPECT_EQ(column.GetDate(0), 2458854);
    EXPECT_EQ(column.GetDate(1), 2458854);
    column.SetReadOnly();
    column.SetDate(0, 5);
    EXPECT_EQ(column.GetDate(0), 2458854);
}

// "3.9" ends at the point and gives 3, without rounding. Numbers beyond 32 bits stop at the range
// limits instead of wrapping round. The lower limit is written as a subtraction because 2147483648
// does not fit an int literal.
TEST(DataFieldInteger, TextsAreReadAsTheirLeadingInteger) {
    DataFieldInteger column(1, true, "", "n");
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"12abc", 12}, {"abc", 0}, {" -7", -7}, {"+5", 5}, {"3.9", 3},
                 {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}};
    for (const Case& c : cases) {
        column.SetText(c.text, 0);
        EXPECT_EQ(column.GetInt(0), c.value) << c.text;
        EXPECT_EQ(column.GetNumber(0), c.value) << c.text;
    }
}

// Whether there is a default depends on the text being non-empty, not on its value, so "0.0"
// counts as a default of 0. Integer columns have no fill flag: a default of 1 leaves the cells at
// 0 until a reset.
TEST(DataFieldInteger, DefaultIsTheLeadingIntegerAndCellsStartAtZero) {
    DataFieldInteger column(2, true, "0.0", "a");
    EXPECT_TRUE(column.HasDefault());
    EXPECT_EQ(column.default_, 0);
    DataFieldInteger one(2, true, "1", "b");
    EXPECT_EQ(one.GetInt(0), 0);
    one.ResetToDefault();
    EXPECT_EQ(one.GetInt(1), 1);
}

// Both columns keep 9 instead of the default 4, for different reasons: the first was built without
// the reset flag, the second is read-only. For the second, SetInt and StoreNumber are ignored too.
TEST(DataFieldInteger, ResetNeedsTheResetFlagAndAWritableColumn) {
    DataFieldInteger unreset(1, false, "4", "a");
    unreset.SetInt(0, 9);
    unreset.ResetToDefault();
    EXPECT_EQ(unreset.GetInt(0), 9);
    DataFieldInteger locked(1, true, "4", "b");
    locked.SetInt(0, 9);
    locked.SetReadOnly();
    EXPECT_TRUE(locked.IsReadOnly());
    locked.ResetToDefault();
    locked.SetInt(0, 3);
    locked.StoreNumber(0, 3.0);
    EXPECT_EQ(locked.GetInt(0), 9);
}

// The read-only flag holds back SetInt and StoreNumber but not SetText, so a column can be locked
// and still take its texts.
TEST(DataFieldInteger, SetTextIgnoresReadOnly) {
    DataFieldInteger column(1, true, "", "a");
    column.SetReadOnly();
    column.SetText("8", 0);
    EXPECT_EQ(column.GetInt(0), 8);
}

// Looking up an unknown name changes the list: "Z" is not found at first, and after SetText it is
// known at index 0, the place of "A". The cell gets that item's code 1. The column is handed a
// bare pointer, so the list is declared first and outlives it.
TEST(DataFieldList, TextsAreItemNamesAndUnknownNamesGiveTheFirstItem) {
    auto list = MakeList("lstTest", {{"A", 1, ""}, {"B", 2, ""}});
    DataFieldList column(2, "", "propRegion1");
    column.SetLookupList(list.get(), "");
    column.SetText("B", 0);
    EXPECT_EQ(column.GetInt(0), 2);
    EXPECT_EQ(column.GetText(0), "B");
    EXPECT_EQ(list->GetIndex("Z", -1), -1);
    column.SetText("Z", 1);
    EXPECT_EQ(column.GetInt(1), 1);
    EXPECT_EQ(list->GetIndex("Z", -1), 0);
    EXPECT_FALSE(column.IsNull(1));
}

// SetText says whether the column's type read the text whole; the cell
// holds what the reading makes of it either way (the tests above).
TEST(DataFieldBase, SetTextSaysWhetherTheTypeReadTheTextWhole) {
    auto list = MakeList("lstTest", {{"A", 1, ""}, {"B", 2, ""}});
    DataFieldDecimal decimal(1, false, false, "", "decimal");
    DataFieldInteger integer(1, false, "", "integer");
    DataFieldDate date(1, false, "", "date");
    DataFieldBoolean flag(1, false, "", "flag");
    DataFieldList item(1, "", "item");
    item.SetLookupList(list.get(), "");
    DataFieldText text(1, false, "", "text");
    // An empty text counts as read whole for each type. The list row has "Z" twice because the
    // first lookup enters the name in the list, and the second must still report it as not whole.
    // "21-03-15" is refused for its two-digit year, and "300.0" because an integer ends at the
    // point.
    const struct {
        DataFieldBase* column;
        std::vector<const char*> whole;
        std::vector<const char*> notWhole;
    } cases[] = {
        {&decimal,
         {"61250.5", " 12", "12 ", "-9999", "1e5", ".5", ""},
         {"61250,5", "1 750 000,00", "1.5%", "n/a", "nan", "inf", "1e999", "0x1A"}},
        {&integer, {"300", "-5", " 7", ""}, {"300.0", "12abc", "abc", "4294967296", "-"}},
        {&date,
         {"2020-01-31", "2020-1-5", "2020-01-31 00:00", " 2020-01-31", ""},
         {"31/01/2020", "20200131", "21-03-15", "2020-02-30", "2020-01-31T00:00"}},
        {&flag, {"1", "Y", "y", "S", "s", "0", "N", "n", "F", "f", ""}, {"TRUE", "T", "Yes", "no", "2", "10"}},
        {&item, {"A", "B", ""}, {"a", "Z", "Z", " B"}},
        {&text, {"anything", "61250,5", ""}, {}},
    };
    for (const auto& c : cases) {
        for (const char* cell : c.whole) EXPECT_TRUE(c.column->SetText(cell, 0)) << c.column->Name() << " " << cell;
        for (const char* cell : c.notWhole)
            EXPECT_FALSE(c.column->SetText(cell, 0)) << c.column->Name() << " " << cell;
    }
    // Read as the rules read them all the same.
    decimal.SetText("1 750 000,00", 0);
    // The number ends at the first blank, so only the leading 1 is kept.
    EXPECT_EQ(decimal.GetValue(0), 1.0);
    flag.SetText("TRUE", 0);
    EXPECT_FALSE(flag.GetBool(0));
    item.SetText("a", 0);
    // Names match by exact case, so "a" is not "A" but an unknown name, which takes the first
    // item's code.
    EXPECT_EQ(item.GetInt(0), 1);
}

// The constructor only notes that a default exists; SetLookupList turns "AM" into the code 2.
// GetText and WriteValue give the display text, so code that needs the short name must call
// GetItemName.
TEST(DataFieldList, PrintsDisplayTextsButNamesItemsByName) {
    auto list = MakeList("lstType", {{"IO", 1, "Interest only"}, {"AM", 2, "Amortising"}});
    DataFieldList column(1, "AM", "loanMortgageType");
    column.SetLookupList(list.get(), "AM");
    EXPECT_EQ(column.default_, 2);
    column.SetText("IO", 0);
    EXPECT_EQ(column.GetText(0), "Interest only");
    EXPECT_EQ(column.GetItemName(0), "IO");
    std::ostringstream stream;
    column.WriteValue(0, stream);
    EXPECT_EQ(stream.str(), "Interest only");
}

// The empty text stores the default's code 2 at once, but the row is not reported as filled by
// omission until the flag is set. Setting it afterwards is enough, with no second store.
TEST(DataFieldList, ValueByOmissionNeedsTheDefinitionFlag) {
    auto list = MakeList("lstTest", {{"A", 1, ""}, {"B", 2, ""}});
    DataFieldList column(1, "B", "l");
    column.SetLookupList(list.get(), "B");
    column.SetText("", 0);
    EXPECT_EQ(column.GetInt(0), 2);
    EXPECT_FALSE(column.IsValueByOmission(0));
    column.SetValueByOmissionFlag("B");
    EXPECT_TRUE(column.IsValueByOmission(0));
}

TEST(DataFieldList, WithoutAListCellsAreValueCodes) {
    // The calculated list columns get no list and receive codes by SetInt.
    DataFieldList column(2, "", "cClass");
    column.SetInt(0, 4);
    EXPECT_EQ(column.GetText(0), "4");
    EXPECT_EQ(column.GetItemName(0), "4");
    // With no list to look in, the text is parsed as a number instead of being taken for an
    // unknown name.
    column.SetText("7", 1);
    EXPECT_EQ(column.GetInt(1), 7);
    std::ostringstream stream;
    column.WriteValue(1, stream);
    EXPECT_EQ(stream.str(), "7");
}

// The List constructor takes no reset flag and asks for refilling itself. Without a default text
// the default code is 0, and the reset writes that over the 3.
TEST(DataFieldList, ResetAlwaysRefills) {
    DataFieldList column(1, "", "l");
    column.SetInt(0, 3);
    column.ResetToDefault();
    EXPECT_EQ(column.GetInt(0), 0);
}

// On a read-only text column both SetString and StoreNumber are ignored, so "abc" stays. Asked for
// a number, the column gives 0 for it and does not fail.
TEST(DataFieldText, DefaultFillsEmptyTextsAndReadOnlyBlocksStores) {
    DataFieldText column(2, true, "N", "loanID");
    column.SetText("", 0);
    EXPECT_EQ(column.GetText(0), "N");
    EXPECT_TRUE(column.IsValueByOmission(0));
    EXPECT_FALSE(column.IsNull(0));
    column.SetString(1, "abc");
    column.SetReadOnly();
    column.SetString(1, "xyz");
    column.StoreNumber(1, 2.0);
    EXPECT_EQ(column.GetText(1), "abc");
    EXPECT_EQ(column.GetNumber(1), 0.0);
    EXPECT_EQ(column.GetInt(1), 0);
}

// The number takes the same form as a Decimal cell's text, with a three-digit exponent.
TEST(DataFieldText, NumbersStoreAsTheirResultText) {
    DataFieldText column(1, true, "", "t");
    column.StoreNumber(0, 0.00001);
    EXPECT_EQ(column.GetText(0), "1e-005");
}

TEST(DataFieldText, EmptyDefaultLeavesEmptyTextsMissing) {
    DataFieldText column(1, true, "", "t");
    column.SetText("", 0);
    EXPECT_TRUE(column.IsNull(0));
    EXPECT_EQ(column.GetText(0), "");
}

// A value a step writes into an input column counts as given afterwards,
// whatever the column's type, unless the column is read-only; a column with
// a default keeps its marks.
TEST(DataFieldBase, StoreNumberPresentClearsTheMissingMarkOfEveryType) {
    auto list = MakeList("lstTest", {{"A", 1, ""}, {"B", 2, ""}});
    DataFieldDecimal decimal(1, false, false, "", "d");
    DataFieldDate date(1, false, "", "t");
    DataFieldInteger integer(1, false, "", "i");
    DataFieldList listColumn(1, "", "l");
    listColumn.SetLookupList(list.get(), "");
    DataFieldBoolean boolean(1, false, "", "b");
    DataFieldText text(1, false, "", "x");
    DataFieldBase* columns[] = {&decimal, &date, &integer, &listColumn, &boolean, &text};
    for (DataFieldBase* column : columns) {
        column->SetText("", 0);
        ASSERT_TRUE(column->IsNull(0)) << column->Name();
        // One number serves all the types: it is a day, an integer, non-zero and so true for the
        // Boolean, and short enough to be written as text without an exponent.
        column->StoreNumberPresent(0, 2466155.0);
        EXPECT_FALSE(column->IsNull(0)) << column->Name();
    }
    EXPECT_EQ(date.GetDate(0), 2466155);
    EXPECT_EQ(integer.GetInt(0), 2466155);
    EXPECT_TRUE(boolean.GetBool(0));
    EXPECT_EQ(text.GetText(0), "2466155");
    // StoreNumber alone leaves the mark of a Date column as it was.
    DataFieldDate plain(1, false, "", "t2");
    plain.SetText("", 0);
    plain.StoreNumber(0, 5.0);
    EXPECT_TRUE(plain.IsNull(0));

    // On a read-only column neither half of the call takes effect: the cell stays 0 and the
    // missing mark stays set.
    DataFieldDate locked(1, false, "", "t3");
    locked.SetText("", 0);
    locked.SetReadOnly();
    locked.StoreNumberPresent(0, 7.0);
    EXPECT_TRUE(locked.IsNull(0));
    EXPECT_EQ(locked.GetDate(0), 0);

    // The empty text stores the default 4 and marks the row. The later 9 replaces the value but
    // not the mark, so IsValueByOmission stays true for a cell that no longer holds the default.
    DataFieldInteger withDefault(1, false, "4", "i2");
    withDefault.SetText("", 0);
    withDefault.StoreNumberPresent(0, 9.0);
    EXPECT_EQ(withDefault.GetInt(0), 9);
    EXPECT_FALSE(withDefault.IsNull(0));
    EXPECT_TRUE(withDefault.IsValueByOmission(0));
}

// Pins the numeric type codes, which are not consecutive, so a new type must not renumber these.
// RI visibility starts off and is set for the whole column, though it is asked for by row.
TEST(DataFieldBase, TypeCodesAndFlags) {
    DataFieldBoolean b(1, false, "", "b");
    DataFieldDate d(1, true, "", "d");
    DataFieldDecimal n(1, false, false, "", "n");
    DataFieldInteger i(1, true, "", "i");
    DataFieldList l(1, "", "l");
    DataFieldText t(1, true, "", "t");
    EXPECT_EQ(b.TypeCode(), 1);
    EXPECT_EQ(d.TypeCode(), 2);
    EXPECT_EQ(n.TypeCode(), 3);
    EXPECT_EQ(i.TypeCode(), 5);
    EXPECT_EQ(l.TypeCode(), 7);
    EXPECT_EQ(t.TypeCode(), 8);
    EXPECT_FALSE(n.IsRIVisible(0));
    n.SetRIVisible(true);
    EXPECT_TRUE(n.IsRIVisible(0));
    EXPECT_EQ(n.GetName(), "n");
    // The no-default flag is never set for Date and Text columns.
    EXPECT_TRUE(b.NoDefault());
    EXPECT_FALSE(d.NoDefault());
    EXPECT_FALSE(t.NoDefault());
}

// The second column takes over the entry while the first is still alive. At the end of the block
// the second is destroyed first and erases the name, so the first then finds nothing to erase and
// the count is 0.
TEST(ReferencerDataField, TracksTheLatestColumnOfEachName) {
    auto& entries = rmbs::data::ReferencerDataField::Instance().entries_;
    {
        DataFieldDecimal first(1, false, true, "", "registryProbe");
        EXPECT_EQ(entries.at("registryProbe"), &first);
        DataFieldInteger second(1, true, "", "registryProbe");
        EXPECT_EQ(entries.at("registryProbe"), &second);
    }
    EXPECT_EQ(entries.count("registryProbe"), 0u);
}

// The inner block ends before the switch is turned off, so that the destructors still write their
// records. Creating the second namesake gives the creation warning, and destroying the first,
// which goes last, gives the destruction warning.
TEST(ReferencerDataField, WritesDebugRecordsWhenTheSwitchIsOn) {
    loantabletest::TempFolder folder("registry_log");
    const std::string path = folder.Path("log.csv");
    DebugLogEnabled = true;
    rmbs::logWriter::CreateWriter(path);
    {
        DataFieldDecimal first(1, false, true, "", "loggedColumn");
        DataFieldDecimal second(1, false, true, "", "loggedColumn");
    }
    DebugLogEnabled = false;
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    const std::string log = content.str();
    const std::string creation = "rmbs::data::ReferencerDataField::notifyDataFieldCreation";
    // The search starts at the comma before the level, so whatever precedes it in the record is
    // not checked. The numbers 14, 19, 25 and 28 are literals in the registry's calls and must be
    // changed in both places together.
    EXPECT_NE(log.find(",Debug," + creation + ",14,CREATE DATA FIELD: loggedColumn"), std::string::npos) << log;
    EXPECT_NE(log.find(",Warning," + creation + ",19,key already in map: loggedColumn"), std::string::npos);
    const std::string destruction = "rmbs::data::ReferencerDataField::notifyDataFieldDestruction";
    EXPECT_NE(log.find(",Debug," + destruction + ",25,DELETE DATA FIELD: loggedColumn"), std::string::npos);
    // The second destruction finds the name gone.
    EXPECT_NE(log.find(",Warning," + destruction + ",28,key is not in map: loggedColumn"), std::string::npos);
}

}  // namespace
