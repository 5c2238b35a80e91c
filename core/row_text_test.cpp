/*
 * Checks the text of one table row in the three ways it is written: for the results, for the
 * investor and through a stream. Most tests create the calculated columns for a run mode, define
 * input columns, parse a line into a row and set the loan count, and then compare the row's whole
 * text. The loan count decides whether the first two ways write anything, while WriteRow does not
 * look at it. The run mode held by the assumptions decides which columns are shown and when a cell
 * is quoted.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "core/data_container.h"
#include "core/testing/loan_table_test_support.h"

namespace {

using loantabletest::Define;
using loantabletest::MakeList;
using loantabletest::TestAssumptions;

// Column types as Define takes them. Its optional fourth argument is a default for empty cells and
// its fifth the name of a list that the assumptions hold.
constexpr int kRowDecimal = 0, kRowInteger = 1, kRowDate = 2, kRowText = 3, kRowList = 4, kRowBoolean = 5;

// A table whose row 0 is an included loan with the output columns
// "cFoFHitTotal" (1.25) and "cServicerRating" (A).
struct RowTextFixture {
    // The calculated columns must be created before cLoanCount and the other two are used through
    // their pointers below.
    explicit RowTextFixture(int runMode) {
        assumptions.runMode_ = runMode;
        table.CreateCalculatedFields(runMode);
        Define(table, kRowInteger, "rowNumber");
        // rowNumber is the only input column here, so each line holds just that number.
        table.ParseDataRow("17\n", 0);
        table.ParseDataRow("18\n", 1);
        // Row 1 gets no loan count and so stays an excluded row, which several tests rely on.
        table.cLoanCount->SetInt(0, 1);
        table.cFoFHitTotal->SetNumber(0, 1.25);
        table.cServicerRating->SetString(0, "A");
        table.AddOutputField("cFoFHitTotal");
        table.AddOutputField("cServicerRating");
    }
    TestAssumptions assumptions;
    // Declared after the assumptions it points to, so that it is built after them and destroyed
    // before them.
    DataContainer table{&assumptions, 2};
};

TEST(GetRowText, StandardRunQuotesTextCells) {
    // Mode 1 is left out because the investor's run chooses its columns and quotes its cells by
    // other rules.
    for (int runMode : {0, 2, 3, 4}) {
        RowTextFixture f(runMode);
        EXPECT_EQ(f.table.GetRowText(0), "17,1.25,\"A\"\n") << runMode;
    }
}

TEST(GetRowText, ExcludedRowsWriteNothing) {
    RowTextFixture f(0);
    EXPECT_EQ(f.table.GetRowText(1), "");
    // In the investor's run the count is checked first as well, so not even the row number 18 is
    // written.
    RowTextFixture investor(1);
    EXPECT_EQ(investor.table.GetRowText(1), "");
    EXPECT_EQ(investor.table.GetInvestorRowText(1), "");
}

// Every cell by the one CSV rule: a text column's cells in quotes, their
// quotes doubled; in the investor's run, a cell in quotes only where it
// must be (a comma, a line end, a quote first), a list cell as well.
TEST(GetRowText, CellsAreWrittenSoThatACsvReaderReadsThemBack) {
    // Each case holds the cell as set, then as the standard run and the investor's run write it.
    // In "CB1 "2AW" the quote is not the first character, so the investor's cell stays bare. The
    // third case starts with a quote, so it is enclosed in both runs, and doubling its own quotes
    // makes three at each end.
    const struct {
        const char* text;
        const char* standard;
        const char* investor;
    } cases[] = {
        {"CB1 \"2AW", "\"CB1 \"\"2AW\"", "CB1 \"2AW"},
        {"a,b", "\"a,b\"", "\"a,b\""},
        {"\"q\"", "\"\"\"q\"\"\"", "\"\"\"q\"\"\""},
        {"cr\rin", "\"cr\rin\"", "\"cr\rin\""},
        {"", "\"\"", ""},
    };
    for (const auto& c : cases) {
        for (const int runMode : {0, 1}) {
            RowTextFixture f(runMode);
            f.table.cServicerRating->SetString(0, c.text);
            f.table.SetFieldRIVisible("cServicerRating", true);
            // The investor's text lacks 1.25 because only cServicerRating was made visible; the
            // standard run shows both columns without asking.
            EXPECT_EQ(f.table.GetRowText(0), std::string(runMode == 0 ? "17,1.25," : "17,") +
                                                 (runMode == 0 ? c.standard : c.investor) + "\n")
                << c.text << " run mode " << runMode;
        }
    }
    // A list's display text is a cell like any other.
    TestAssumptions assumptions;
    assumptions.AddList(MakeList("lstType", {{"IO", 1, "Interest, only"}, {"AM", 2, ""}}));
    DataContainer table(&assumptions, 1);
    table.CreateCalculatedFields(0);
    Define(table, kRowInteger, "rowNumber");
    Define(table, kRowList, "loanMortgageType", "", "lstType");
    table.ParseDataRow("3,IO\n", 0);
    table.cLoanCount->SetInt(0, 1);
    table.AddOutputField("loanMortgageType");
    // The cell shows the item's text, not its code IO. A list column is not a text column, so it
    // is the comma inside that brings the quotes.
    EXPECT_EQ(table.GetRowText(0), "3,\"Interest, only\"\n");
}

TEST(GetRowText, InvestorRunShowsOnlyRIVisibleColumnsUnquoted) {
    RowTextFixture decimal(1);
    decimal.table.SetFieldRIVisible("cFoFHitTotal", true);
    EXPECT_EQ(decimal.table.GetRowText(0), "17,1.25\n");
    RowTextFixture text(1);
    text.table.SetFieldRIVisible("cServicerRating", true);
    EXPECT_EQ(text.table.GetRowText(0), "17,A\n");
    RowTextFixture none(1);
    // The comma after the row number is written before the columns are looked at, so it stays even
    // when none is visible.
    EXPECT_EQ(none.table.GetRowText(0), "17,\n");
}

TEST(GetRowText, EveryColumnTypePrintsItsResultText) {
    TestAssumptions assumptions;
    assumptions.AddList(MakeList("lstType", {{"IO", 1, "Interest only"}, {"AM", 2, ""}}));
    DataContainer table(&assumptions, 1);
    table.CreateCalculatedFields(0);
    Define(table, kRowInteger, "rowNumber");
    Define(table, kRowDate, "loanDateOrig");
    Define(table, kRowBoolean, "loanFlagBTL");
    Define(table, kRowList, "loanMortgageType", "", "lstType");
    Define(table, kRowText, "loanID");
    // The fields fill the columns in the order they were defined above. The date is written out
    // later as its day number, 2458854, and the flag Y as 1.
    table.ParseDataRow("3,2020-1-5,Y,IO,a\"b\n", 0);
    table.cLoanCount->SetInt(0, 1);
    table.cOLTV->SetNumber(0, 0.00001);
    for (const char* name : {"loanDateOrig", "loanFlagBTL", "loanMortgageType", "loanID", "cOLTV"})
        table.AddOutputField(name);
    // A quote inside a text cell is doubled: a CSV reader reads a"b back.
    EXPECT_EQ(table.GetRowText(0), "3,2458854,1,Interest only,\"a\"\"b\",1e-005\n");
    std::ostringstream stream;
    table.WriteRow(0, stream);
    // WriteRow sends the values to the stream without the CSV rule, so the quote in a"b is neither
    // doubled nor enclosed.
    EXPECT_EQ(stream.str(), "3,2458854,1,Interest only,a\"b,1e-005\n");
    // A new stream has precision 6, so the 14 shows that writing the values set it and left it so.
    EXPECT_EQ(stream.precision(), 14);
}

TEST(GetRowText, TheBufferIsReusedWithoutLeakingEarlierRows) {
    RowTextFixture f(0);
    // Row 1 is included too, so that a shorter row passes through the buffer after a longer one.
    f.table.cLoanCount->SetInt(1, 1);
    f.table.cServicerRating->SetString(0, "a much longer rating text than the next");
    const std::string first = f.table.GetRowText(0);
    // cFoFHitTotal was never set for row 1 and shows the 1 it starts with; the unset rating gives
    // an empty quoted cell.
    EXPECT_EQ(f.table.GetRowText(1), "18,1,\"\"\n");
    EXPECT_EQ(first, "17,1.25,\"a much longer rating text than the next\"\n");
}

TEST(GetRowText, TablesWithoutTheRowColumnsFailClearly) {
    // Without the calculated columns cLoanCount is null, and that is the first column asked for.
    DataContainer table(nullptr, 1);
    EXPECT_THROW(table.GetRowText(0), std::runtime_error);
    table.CreateCalculatedFields(0);
    // With a count of zero the row would be skipped before rowNumber, which is still not defined,
    // was asked for.
    table.cLoanCount->SetInt(0, 1);
    EXPECT_THROW(table.GetRowText(0), std::runtime_error);
    std::ostringstream stream;
    EXPECT_THROW(table.WriteRow(0, stream), std::runtime_error);
}

TEST(WriteRow, WritesEveryRowWhateverItsLoanCount) {
    RowTextFixture f(1);
    std::ostringstream stream;
    f.table.WriteRow(1, stream);
    // Row 1 has no loan count and neither column is visible to the investor, yet both are written:
    // the starting value 1 and an empty rating without quotes.
    EXPECT_EQ(stream.str(), "18,1,\n");
}

TEST(GetInvestorRowText, WritesTheVisibleInputColumnsInFixedNotation) {
    TestAssumptions assumptions;
    assumptions.runMode_ = 1;
    DataContainer table(&assumptions, 1);
    table.CreateCalculatedFields(1);
    Define(table, kRowDecimal, "loanBalCurr");
    Define(table, kRowInteger, "loanTermOrig");
    Define(table, kRowText, "loanID");
    Define(table, kRowInteger, "hidden");
    // The first three input columns are visible, so the fourth, with its 4, never shows.
    table.visibleFieldCount_ = 3;
    table.ParseDataRow("1.5,,\"a,b\",4\n", 0);
    table.cLoanCount->SetInt(0, 1);
    // The empty loanTermOrig has no default and leaves an empty cell, but its comma is still
    // written so that later cells keep their places.
    EXPECT_EQ(table.GetInvestorRowText(0), "1.5000000000,,\"a,b\"\n");
    table.ParseDataRow("1.5,,ab,4\n", 0);
    EXPECT_EQ(table.GetInvestorRowText(0), "1.5000000000,,ab\n");
    // Its quotes doubled where it stands in quotes, as the tape's were read.
    table.ParseDataRow("1.5,,\"DE1 \"\"1\"\" XZ, Derby\",4\n", 0);
    EXPECT_EQ(table.GetInvestorRowText(0), "1.5000000000,,\"DE1 \"\"1\"\" XZ, Derby\"\n");
    table.ParseDataRow("1.5,,\"\"\"q\",4\n", 0);
    EXPECT_EQ(table.GetInvestorRowText(0), "1.5000000000,,\"\"\"q\"\n");
    // The table keeps a pointer to the assumptions, so the changed mode counts at the next call
    // without building the table anew.
    assumptions.runMode_ = 0;
    EXPECT_EQ(table.GetInvestorRowText(0), "");
}

TEST(GetInvestorRowText, NumbersOfEveryTypeAndDefaultsByOmission) {
    TestAssumptions assumptions;
    assumptions.runMode_ = 1;
    assumptions.AddList(MakeList("lstType", {{"IO", 1, ""}, {"AM", 2, ""}}));
    DataContainer table(&assumptions, 1);
    table.CreateCalculatedFields(1);
    Define(table, kRowDate, "loanDateOrig");
    Define(table, kRowBoolean, "loanFlagBTL");
    Define(table, kRowList, "loanMortgageType", "", "lstType");
    Define(table, kRowInteger, "loanTermOrig", "25");
    Define(table, kRowDecimal, "loanBalCurr");
    table.visibleFieldCount_ = 5;
    // The empty fourth field takes the default 25, and -9999 in the last reads as no value. The
    // list cell AM is written as its number 2, not as a text.
    table.ParseDataRow("2020-1-5,1,AM,,-9999\n", 0);
    table.cLoanCount->SetInt(0, 1);
    // The Integer column's definition carries a default, so it is written;
    // the Decimal column has none and stays empty.
    EXPECT_EQ(table.GetInvestorRowText(0),
              "2458854.0000000000,1.0000000000,2.0000000000,25.0000000000,\n");
}

}  // namespace
