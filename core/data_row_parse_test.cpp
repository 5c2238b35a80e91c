#include <gtest/gtest.h>

#include "core/data_container.h"
#include "core/row_read_notes.h"
#include "core/testing/loan_table_test_support.h"

namespace {

using loantabletest::Define;

constexpr int kParsedDecimal = 0, kParsedText = 3;

// Expected cells of one column after a line: a number, a text, or missing.
struct Cell {
    enum Kind { kNumber, kText, kMissing } kind;
    double number = 0.0;
    const char* text = "";
};
Cell N(double value) { return {Cell::kNumber, value, ""}; }
Cell T(const char* text) { return {Cell::kText, 0.0, text}; }
Cell Missing() { return {Cell::kMissing, 0.0, ""}; }

struct LineCase {
    const char* name;
    int secondType;  // the first column is Decimal, the third Text
    const char* line;
    Cell expected[3];
};

TEST(ParseDataRow, SplitsTapeLinesByTheTapeRules) {
    const LineCase cases[] = {
        {"last column -9999 is empty", kParsedDecimal, "7,2.5,-9999\n", {N(7), N(2.5), Missing()}},
        {"inner -9999 is a value", kParsedDecimal, "7,-9999,abc", {N(7), N(-9999), T("abc")}},
        {"quoted cell keeps commas", kParsedText, "7,\"a,b\",x", {N(7), T("a,b"), T("x")}},
        {"short line", kParsedDecimal, "7\n", {N(7), Missing(), Missing()}},
        {"extra fields ignored", kParsedDecimal, "7,2.5,x,y", {N(7), N(2.5), T("x")}},
        {"last line without line end", kParsedDecimal, "7,2.5", {N(7), N(2.5), Missing()}},
        {"quoted last cell", kParsedDecimal, "7,2.5,\"abc\"\n", {N(7), N(2.5), T("abc")}},
        {"-9999 ending a short line is empty", kParsedDecimal, "7,-9999\n", {N(7), Missing(), Missing()}},
        {"quoted -9999 ending a short line stays", kParsedDecimal, "7,\"-9999\"\n", {N(7), N(-9999), Missing()}},
        {"quoted -9999 in the last column is empty", kParsedDecimal, "7,1,\"-9999\"\n", {N(7), N(1), Missing()}},
        {"-9999 before a trailing comma stays", kParsedDecimal, "7,-9999,\n", {N(7), N(-9999), Missing()}},
        {"quoted last cell keeps commas", kParsedDecimal, "7,2.5,\"a,b\",z\n", {N(7), N(2.5), T("a,b")}},
        {"CR LF line end", kParsedDecimal, "7,2.5,abc\r\n", {N(7), N(2.5), T("abc")}},
        {"CR LF after -9999", kParsedDecimal, "7,2.5,-9999\r\n", {N(7), N(2.5), Missing()}},
        {"lone CR stays in the cell", kParsedDecimal, "7,2.5,abc\r", {N(7), N(2.5), T("abc\r")}},
        {"unclosed quote runs to the end", kParsedText, "7,\"abc\n", {N(7), T("abc"), Missing()}},
        {"unclosed quote keeps its last byte", kParsedText, "7,\"abc", {N(7), T("abc"), Missing()}},
        {"any character after a closing quote separates", kParsedText, "7,\"ab\"xq\n", {N(7), T("ab"), T("q")}},
        // Two quotes in a row are one quote of the text, as Tapevet and
        // partell read them (once two quotes, the line's fields shifting).
        {"doubled quote is one quote", kParsedText, "7,\"a\"\"b\",c\n", {N(7), T("a\"b"), T("c")}},
        {"a postcode with quotes and a comma", kParsedText, "7,\"DE1 \"\"1\"\" XZ, Derby\",c\n",
         {N(7), T("DE1 \"1\" XZ, Derby"), T("c")}},
        {"a cell of quotes alone", kParsedText, "7,\"\"\"\"\"\",c\n", {N(7), T("\"\""), T("c")}},
        {"quote inside an unquoted cell", kParsedText, "7,a\"b,c\n", {N(7), T("a\"b"), T("c")}},
        {"empty cells", kParsedDecimal, ",,\n", {Missing(), Missing(), Missing()}},
    };
    for (const LineCase& c : cases) {
        DataContainer table(nullptr, 2);
        Define(table, kParsedDecimal, "first");
        Define(table, c.secondType, "second");
        Define(table, kParsedText, "third");
        table.ParseDataRow(c.line, 1);
        for (int i = 0; i < 3; ++i) {
            const DataFieldBase* column = table.GetInputField(i);
            const Cell& cell = c.expected[i];
            SCOPED_TRACE(std::string(c.name) + ", column " + std::to_string(i));
            EXPECT_EQ(column->IsNull(1), cell.kind == Cell::kMissing);
            if (cell.kind == Cell::kNumber) {
                EXPECT_EQ(column->GetNumber(1), cell.number);
            }
            if (cell.kind == Cell::kText) {
                EXPECT_EQ(column->GetText(1), cell.text);
            }
            EXPECT_FALSE(column->IsNull(0));  // other rows untouched
        }
    }
}

TEST(ParseDataRow, EmptyLineChangesNothingMarksIncluded) {
    for (const char* line : {"", "\n", "\r\n"}) {
        DataContainer table(nullptr, 1);
        Define(table, kParsedDecimal, "a");
        Define(table, kParsedDecimal, "b");
        table.ParseDataRow("1,\n", 0);
        table.ParseDataRow(line, 0);
        EXPECT_EQ(table.GetInputField(0)->GetNumber(0), 1.0);
        EXPECT_FALSE(table.GetInputField(0)->IsNull(0));
        EXPECT_TRUE(table.GetInputField(1)->IsNull(0));
    }
}

TEST(ParseDataRow, MissingFieldsTakeTheirValueByOmission) {
    DataContainer table(nullptr, 1);
    Define(table, kParsedDecimal, "a");
    Define(table, kParsedText, "b", "N");
    Define(table, kParsedDecimal, "c", "2.5");
    table.ParseDataRow("1\n", 0);
    EXPECT_EQ(table.GetInputField(1)->GetText(0), "N");
    EXPECT_TRUE(table.GetInputField(1)->IsValueByOmission(0));
    EXPECT_EQ(table.GetInputField(2)->GetNumber(0), 2.5);
    EXPECT_FALSE(table.GetInputField(2)->IsNull(0));
}

TEST(ParseDataRow, TableWithoutInputColumnsTakesNothing) {
    DataContainer table(nullptr, 1);
    table.CreateCalculatedFields(0);
    table.ParseDataRow("1,2,3\n", 0);
    EXPECT_EQ(table.cFoFHitTotal->GetNumber(0), 1.0);
}

struct OverrideFixture {
    OverrideFixture() {
        Define(table, kParsedDecimal, "loanBalCurr");
        Define(table, kParsedText, "loanID");
        Define(table, kParsedDecimal, "propValueOrig");
        table.CreateCalculatedFields(0);
        table.AddOverriddenInputField("propValueOrig");
        table.AddOverriddenInputField("loanID");
        table.ParseDataRow("100,id7,300\n", 0);
    }
    DataContainer table{nullptr, 1};
};

TEST(ParseOverrideRows, FieldsGoToTheListedColumnsAfterTheKey) {
    for (const char* line : {"12,5.5,q\n", "12,5.5,\"q\"\n", "12,5.5,q,extra,fields\n", "12,5.5,q\r\n"}) {
        OverrideFixture f;
        f.table.ParseInputOverrideRow(line, 0);
        EXPECT_EQ(f.table.propValueOrig->GetNumber(0), 5.5) << line;
        EXPECT_EQ(f.table.loanID->GetText(0), "q") << line;
        EXPECT_EQ(f.table.loanBalCurr->GetNumber(0), 100.0) << line;
    }
}

TEST(ParseOverrideRows, ShortLinesKeepTheRemainingCells) {
    OverrideFixture f;
    f.table.ParseInputOverrideRow("12,5.5\n", 0);
    EXPECT_EQ(f.table.propValueOrig->GetNumber(0), 5.5);
    EXPECT_EQ(f.table.loanID->GetText(0), "id7");
    f.table.ParseInputOverrideRow("12\n", 0);
    EXPECT_EQ(f.table.propValueOrig->GetNumber(0), 5.5);
    f.table.ParseInputOverrideRow("", 0);
    EXPECT_EQ(f.table.loanID->GetText(0), "id7");
}

TEST(ParseOverrideRows, NoEmptyCellRuleButEmptyFieldsAreMissing) {
    OverrideFixture f;
    f.table.ParseInputOverrideRow("12,-9999,\n", 0);
    EXPECT_EQ(f.table.propValueOrig->GetNumber(0), -9999.0);
    EXPECT_FALSE(f.table.propValueOrig->IsNull(0));
    EXPECT_TRUE(f.table.loanID->IsNull(0));
}

TEST(ParseOverrideRows, CalculatedOverridesGoToCalculatedColumns) {
    OverrideFixture f;
    f.table.AddOverriddenCalculatedField("cOLTV");
    f.table.cOLTV->SetNumber(0, 0.5);
    f.table.ParseCalculatedOverrideRow("12\n", 0);
    EXPECT_EQ(f.table.cOLTV->GetNumber(0), 0.5);
    f.table.ParseCalculatedOverrideRow("12,0.75\n", 0);
    EXPECT_EQ(f.table.cOLTV->GetNumber(0), 0.75);
    EXPECT_EQ(f.table.propValueOrig->GetNumber(0), 300.0);
}

// ---- What the reading notes -----------------------------------------------

constexpr int kParsedList = 4;

// rowNumber (Integer), region (List without a value by omission), kind
// (List with one), note (Text): the notes of one line.
struct NotedLine {
    explicit NotedLine(const char* line) {
        assumptions.AddList(loantabletest::MakeList("lstRegion", {{"North", 1, ""}, {"South", 2, ""}}));
        Define(table, 1, "rowNumber");
        Define(table, kParsedList, "region", "", "lstRegion");
        Define(table, kParsedList, "kind", "South", "lstRegion");
        Define(table, kParsedText, "note");
        table.ParseDataRow(line, 0, &notes, 40);
    }
    loantabletest::TestAssumptions assumptions;
    DataContainer table{&assumptions, 1};
    RowReadNotes notes;
};

TEST(ParseDataRowNotes, CountLinesOfAnotherShapeAndListCellsThatReadAsNoItem) {
    struct Case {
        const char* line;
        long long shortLines, longLines, headerLines, emptyRegion;
    };
    const Case cases[] = {
        {"1,North,South,x\n", 0, 0, 0, 0},
        {"1,,,x\n", 0, 0, 0, 1},  // the kind takes its value by omission
        {"1,North,South,-9999\n", 0, 0, 0, 0},
        {"1,North,South,x,\n", 0, 1, 0, 0},  // a trailing comma is a field more
        {"1,North,South,x,y,z\n", 0, 1, 0, 0},
        {"1,North\n", 1, 0, 0, 0},
        {"1,-9999\n", 1, 0, 0, 1},  // -9999 ending a short line is empty
        {"1;North;South;x\n", 1, 0, 0, 1},  // the list column gets no field
        {"1,\"North,South\",x\n", 1, 0, 0, 0},
        {"rowNumber,region,kind,note\n", 0, 0, 1, 0},
        {"rowNumber,region,kind,note,extra\n", 0, 1, 1, 0},
        {"rowNumber,1,2,3\n", 0, 0, 0, 0},  // one name in four cells
        {"region,rowNumber,kind,note\n", 0, 0, 0, 0},  // names out of their places
        {"\n", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        NotedLine noted(c.line);
        EXPECT_EQ(noted.notes.shortLines.Count(), c.shortLines);
        EXPECT_EQ(noted.notes.longLines.Count(), c.longLines);
        EXPECT_EQ(noted.notes.headerLines.Count(), c.headerLines);
        const long long region = noted.notes.emptyListCells.size() > 1 ? noted.notes.emptyListCells[1].Count() : 0;
        EXPECT_EQ(region, c.emptyRegion);
        for (std::size_t column = 0; column < noted.notes.emptyListCells.size(); ++column)
            if (column != 1) {
                EXPECT_EQ(noted.notes.emptyListCells[column].Count(), 0) << column;
            }
    }
}

// A byte-order mark at the start of a line (a tape saved with one, joined
// after another) is no part of the first cell: the line reads, and is noted
// (a header line too), as if the mark were not there; the mark is noted.
TEST(ParseDataRowNotes, AByteOrderMarkAtTheStartOfALineIsReadAsIfNotThereAndNoted) {
    const std::string mark = "\xEF\xBB\xBF";
    NotedLine marked((mark + "7,South,North,x\n").c_str());
    EXPECT_EQ(marked.table.GetInputField(0)->GetNumber(0), 7.0);
    EXPECT_EQ(marked.notes.bomLines.Count(), 1);
    EXPECT_EQ(marked.notes.bomLines.Place(0), 40);
    NotedLine header((mark + "rowNumber,region,kind,note\n").c_str());
    EXPECT_EQ(header.notes.headerLines.Count(), 1);
    EXPECT_EQ(header.notes.bomLines.Count(), 1);
    // Within a line, or its second, the mark is text.
    NotedLine inner(("7,South,North," + mark + "x\n").c_str());
    EXPECT_EQ(inner.table.GetInputField(3)->GetText(0), mark + "x");
    EXPECT_EQ(inner.notes.bomLines.Count(), 0);
    NotedLine twice((mark + mark + "7,South\n").c_str());
    EXPECT_EQ(twice.table.GetInputField(0)->GetNumber(0), 0.0);
    NotedLine plain("7,South,North,x\n");
    EXPECT_EQ(plain.notes.bomLines.Count(), 0);
}

// A quote that opens a field and that no quote of the line closes (a line
// end inside quotes cut the loan in two) is noted, wherever the field
// stands; a quote inside a field that does not start with one, or a quote
// closed on the line, is not.
TEST(ParseDataRowNotes, AQuoteNoQuoteClosesOnTheLineIsNoted) {
    const struct {
        const char* line;
        long long noted;
    } cases[] = {
        {"1,North,South,\"1 High Street\n", 1},
        {"1,North,South,\"x", 1},
        {"1,\"North\n", 1},
        {"1,North,South,x,\"extra\n", 1},  // past the last column too
        {"1,North,South,\"x\"\"\n", 1},   // a doubled quote closes nothing
        {"1,North,South,\"x\"\"y\"\n", 0},
        {"1,North,South,12\" pipe\n", 0},
        {"Leeds\",B1\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        NotedLine noted(c.line);
        EXPECT_EQ(noted.notes.unclosedQuoteLines.Count(), c.noted);
    }
    OverrideReadNotes overrides;
    DataContainer table(nullptr, 1);
    Define(table, kParsedText, "note");
    table.AddOverriddenInputField("note");
    table.ParseInputOverrideRow("k,\"open\n", 0, &overrides, 3);
    EXPECT_EQ(overrides.unclosedQuoteLines.Count(), 1);
    EXPECT_EQ(table.GetInputField(0)->GetText(0), "open");
}

TEST(ParseDataRowNotes, NotingChangesNoCell) {
    for (const char* line : {"1,North,,x\n", "7;South\n", "rowNumber,region,kind,note\n", "2,,South,a,b,c\n"}) {
        NotedLine noted(line);
        NotedLine plain("");
        plain.table.ParseDataRow(line, 0);
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(std::string(line) + " column " + std::to_string(column));
            EXPECT_EQ(noted.table.GetInputField(column)->GetText(0), plain.table.GetInputField(column)->GetText(0));
            EXPECT_EQ(noted.table.GetInputField(column)->IsNull(0), plain.table.GetInputField(column)->IsNull(0));
        }
    }
}

TEST(RowPlaces, KeepsTheSmallestPlacesWhateverTheOrderAndCountsAll) {
    RowPlaces first, second;
    for (const std::int64_t place : {90, 10, 70, 30, 50, 20}) first.Add(place, "v" + std::to_string(place));
    for (const std::int64_t place : {60, 5, 80}) second.Add(place);
    EXPECT_EQ(first.Count(), 6);
    first.Merge(second);
    EXPECT_EQ(first.Count(), 9);
    ASSERT_EQ(first.KeptCount(), RowPlaces::kKept);
    const std::int64_t expected[] = {5, 10, 20, 30, 50};
    for (std::size_t k = 0; k < RowPlaces::kKept; ++k) EXPECT_EQ(first.Place(k), expected[k]) << k;
    EXPECT_EQ(first.Value(1), "v10");
    EXPECT_EQ(first.Value(0), "");
}

TEST(ParseOverrideRowsNotes, EmptyFieldsAreNotedWithWhatTheCellReads) {
    OverrideFixture f;
    OverrideReadNotes notes;
    // propValueOrig keeps the tape's 300 and is marked missing; loanID is
    // given.
    f.table.ParseInputOverrideRow("12,,q\n", 0, &notes, 8);
    ASSERT_EQ(notes.emptyFields.size(), 2u);
    EXPECT_EQ(notes.emptyFields[0].Count(), 1);
    EXPECT_EQ(notes.emptyFields[0].Place(0), 8);
    EXPECT_EQ(notes.emptyFields[0].Value(0), "300");
    EXPECT_TRUE(f.table.propValueOrig->IsNull(0));
    EXPECT_EQ(f.table.propValueOrig->GetNumber(0), 300.0);
    EXPECT_EQ(notes.emptyFields[1].Count(), 0);
    // A field the line does not reach is no empty field.
    f.table.ParseInputOverrideRow("12\n", 0, &notes, 9);
    EXPECT_EQ(notes.emptyFields[0].Count(), 1);
}

// An override line that names the overridden columns in more than half its
// fields after the key is a header line; one of line ends alone is blank; a
// carriage return that is not the line end's ends no line (a file saved with
// CR line ends). The values are read by the rules all the same.
TEST(ParseOverrideRowsNotes, HeaderBlankAndCarriageReturnLinesAreNoted) {
    struct Case {
        const char* line;
        long long header, blank, carriageReturn;
    };
    const Case cases[] = {
        {"12,5.5,q\n", 0, 0, 0},
        {"key,propValueOrig,loanID\n", 1, 0, 0},
        {"loanID,propValueOrig,loanID,extra\n", 1, 0, 0},  // two names of three fields
        {"key,propValueOrig,x,y\n", 0, 0, 0},              // one name of three
        {"key,loanID,propValueOrig\n", 0, 0, 0},           // names out of their places
        {"propValueOrig\n", 0, 0, 0},                      // the key alone
        {"\n", 0, 1, 0},
        {"\r\n", 0, 1, 0},
        {"\xEF\xBB\xBF\n", 0, 1, 0},
        {"", 0, 1, 0},
        {"12,5.5,q\r\n", 0, 0, 0},
        {"12,5.5\r13,6.5\r14,7.5\r", 0, 0, 1},
        {"12,5.5,q\r", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        OverrideFixture f;
        OverrideReadNotes notes;
        f.table.ParseInputOverrideRow(c.line, 0, &notes, 8);
        EXPECT_EQ(notes.headerLines.Count(), c.header);
        EXPECT_EQ(notes.blankLines.Count(), c.blank);
        EXPECT_EQ(notes.carriageReturnLines.Count(), c.carriageReturn);
        OverrideFixture plain;
        plain.table.ParseInputOverrideRow(c.line, 0);
        EXPECT_EQ(f.table.propValueOrig->GetText(0), plain.table.propValueOrig->GetText(0));
        EXPECT_EQ(f.table.loanID->GetText(0), plain.table.loanID->GetText(0));
    }
    OverrideReadNotes merged;
    OverrideReadNotes block;
    OverrideFixture f;
    f.table.ParseInputOverrideRow("\n", 0, &block, 30);
    f.table.ParseInputOverrideRow("key,propValueOrig,loanID\n", 0, &block, 10);
    merged.Merge(block);
    merged.Merge(block);
    EXPECT_EQ(merged.blankLines.Count(), 2);
    EXPECT_EQ(merged.headerLines.Count(), 2);
    EXPECT_EQ(merged.headerLines.Place(0), 10);
}

}  // namespace
