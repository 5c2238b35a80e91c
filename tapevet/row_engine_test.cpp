// The row engine: header order, splitting a line into cells, the normalised
// line, and the counting of findings and business-rule hits.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tapevet/business_rules.h"
#include "tapevet/run_settings.h"
#include "tapevet/tape_engine.h"
#include "tapevet/tape_reader.h"
#include "tapevet/transformation_rule_factory.h"

namespace {

// An engine with text fields A, B, C.
class TapevetRowEngine : public ::testing::Test {
protected:
    void SetUp() override {
        Settings().Reset();
        engine = std::make_unique<TapeEngine>();
        for (const char* code : {"A", "B", "C"})
            engine->AddFieldRule(std::make_shared<FieldRule>(engine->DefineField(code, code, EDatatype::Text, nullptr)));
    }
    // Tests change the detail limits, which an engine makes the process's
    // own: the suites after them start from the defaults.
    void TearDown() override {
        Settings().Reset();
        TapeEngine defaults;
    }
    std::vector<std::string> RowCells() {
        std::vector<std::string> out;
        for (int i = 0; i < engine->Row().Size(); ++i) out.push_back(engine->Row().At(i));
        return out;
    }
    std::unique_ptr<TapeEngine> engine;
};

using Cells = std::vector<std::string>;

TEST_F(TapevetRowEngine, SplitsLinesIntoCells) {
    struct Case {
        std::string text;
        bool lineEnd;
        Cells cells;
    };
    const Case cases[] = {
        {"1,2,3", true, {"1", "2", "3"}},
        {"1,2", true, {"1", "2", ""}},            // fewer values: the rest stays empty
        {"1,2,3,4,5", true, {"1", "2", "3"}},     // more values: ignored
        {"\"1,5\",x,y", true, {"1,5", "x", "y"}},
        {"\"q\",x,y", true, {"q", "x", "y"}},
        {"\"a\"b,x,y", true, {"a", "", "x"}},     // whatever follows the closing quote is the separator
        {"x,\"open,y", true, {"x", "open,y", ""}},  // no closing quote: the rest of the line
        {"x,\"open,y", false, {"x", "open,y", ""}},  // ... every byte of it, without a line feed too
        {"a,b,-9999", true, {"a", "b", ""}},      // "-9999" in the last column filled
        {"a,b,-9999", false, {"a", "b", ""}},
        {"-9999,-9999,c", true, {"-9999", "-9999", "c"}},
        {"a,-9999", true, {"a", "-9999", ""}},    // the line feed fills the next column
        {"a,-9999", false, {"a", "", ""}},        // the last line of a file without line feed
        {"", true, {"", "", ""}},                 // an empty line is a row of empty cells
        {"a\r,b", true, {"a\r", "b", ""}},        // a carriage return inside the line stays
        // Two quotes in a row inside a quoted field are one quote of it.
        {"\"BANK \"\"A\"\"\",x,y", true, {"BANK \"A\"", "x", "y"}},
        {"\"\"\"q\"\", r\",x,y", true, {"\"q\", r", "x", "y"}},
        {"\"\",x,y", true, {"", "x", "y"}},
        {"x,\"open \"\"q\"\",y", true, {"x", "open \"q\",y", ""}},  // ... in a field no quote closes too
        {"12\" pipe,x,y", true, {"12\" pipe", "x", "y"}},  // a quote in a field that does not start with one
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(engine->NormaliseRow(TapeLine{c.text, c.lineEnd}, 1)) << c.text;
        EXPECT_EQ(RowCells(), c.cells) << c.text << " lineEnd=" << c.lineEnd;
    }
    EXPECT_FALSE(engine->SplitRow(TapeLine{"", false}, 3));
}

TEST_F(TapevetRowEngine, HeaderOrderAndNormalisedLine) {
    engine->CheckHeaderLine(TapeLine{"C,A", true});
    const std::string* line = engine->NormaliseRow(TapeLine{"c1,\"a,1\",ignored", true}, 1);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, "\"a,1\",,c1");
    // A value with a comma or a quote first is enclosed, its quotes doubled,
    // so that it reads back the same; a quote elsewhere stays as it is.
    for (const auto& [text, normalised] : std::vector<std::pair<std::string, std::string>>{
             {"\"q \"\"x\"\", y\",\"\"\"p\"\"\"", "\"\"\"p\"\"\",,\"q \"\"x\"\", y\""},
             {"\"BANK \"\"A\"\"\",12\" pipe", "12\" pipe,,BANK \"A\""}}) {
        line = engine->NormaliseRow(TapeLine{text, true}, 1);
        ASSERT_TRUE(line) << text;
        EXPECT_EQ(*line, normalised) << text;
    }
    EXPECT_EQ(engine->NormaliseRow(TapeLine{"", false}, 2), nullptr);  // a line without text
    EXPECT_EQ(engine->NoFieldResult().Count(Severity::Error, finding::FieldCount), 1);
    EXPECT_EQ(engine->NoFieldResult().Rows(Severity::Error, finding::FieldCount), (std::vector<std::int32_t>{2}));
}

TEST_F(TapevetRowEngine, ABooleanTheCheckReadsAsTrueIsWrittenSoThatLumorunReadsItTrue) {
    // lumorun reads a flag by its first character and takes only 1, Y, y, S
    // and s for true: "T" and "t", true to the check, are written "1".
    engine = std::make_unique<TapeEngine>();
    for (const auto& [code, type] : {std::pair{"flag", EDatatype::Boolean}, std::pair{"text", EDatatype::Text}})
        engine->AddFieldRule(std::make_shared<FieldRule>(engine->DefineField(code, code, type, nullptr)));
    struct Case {
        std::string line;
        std::string normalised;
    };
    const Case cases[] = {
        {"T,T", "1,T"},    {"t,t", "1,t"},    // a text column keeps its T
        {"1,x", "1,x"},    {"Y,x", "Y,x"},    {"y,x", "y,x"}, {"S,x", "S,x"}, {"s,x", "s,x"},
        {"0,x", "0,x"},    {"N,x", "N,x"},    {"n,x", "n,x"}, {"F,x", "F,x"}, {"f,x", "f,x"},
        {",x", ",x"},                         // empty: missing to both programs
        {"TRUE,x", "TRUE,x"}, {"yes,x", "yes,x"},  // no boolean: a format error, kept as written
        {"Tt,x", "Tt,x"},
    };
    for (const Case& c : cases) {
        const std::string* line = engine->NormaliseRow(TapeLine{c.line, true}, 1);
        ASSERT_TRUE(line) << c.line;
        EXPECT_EQ(*line, c.normalised) << c.line;
        // The check reads the value as the tape has it.
        EXPECT_EQ(engine->Row().At(0), c.line.substr(0, c.line.find(','))) << c.line;
    }
}

TEST_F(TapevetRowEngine, HeaderErrors) {
    struct Case {
        TapeLine line;
        std::string error;
    };
    const Case cases[] = {
        {{"A,B,A", true}, "Duplication of code in header file: A"},
        {{"A,X", true}, "Unexpected code in header file: X"},
        {{"A,0", true}, "Unexpected code in header file: 0"},
        {{"A,\"B\"\"\"", true}, "Unexpected code in header file: B\""},
        {{"", false}, "Cannot validation header file: wrong format."},
        // A quote no quote closes would take the codes after it into one.
        {{"A,\"B,C", true}, "Quote not closed in header file: the quote that opens column 2 is closed by no quote of "
                           "the line"},
        // A control character of a code is shown, so that the log line
        // stays one line of text.
        {{std::string_view("A,B\0\tC", 6), true}, "Unexpected code in header file: B\\x00\\tC"},
    };
    for (const auto& c : cases) {
        SetUp();
        try {
            engine->CheckHeaderLine(c.line);
            ADD_FAILURE() << c.error;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

// The header file's line is read by the CSV rule of the tape: a code may
// stand in quotes, the blanks around a code are none of it. A column
// without a code (a comma at the end, two in a row) is read into no field;
// the fields without a column are empty in every row, and told.
TEST_F(TapevetRowEngine, HeaderCodesAreReadByTheCsvRule) {
    struct Case {
        std::string header;
        std::string line;
        Cells cells;  // A, B, C
        std::vector<std::string> withoutColumn;
        std::vector<int> unnamed;
    };
    const Case cases[] = {
        {"\"C\",\"A\"", "c,a", {"a", "", "c"}, {"B"}, {}},
        {"C, A ,\tB", "c,a,b", {"a", "b", "c"}, {}, {}},
        {"C,A,", "c,a,x", {"a", "", "c"}, {"B"}, {3}},
        {"C,,A", "c,x,a", {"a", "", "c"}, {"B"}, {2}},
        {"\" B\",C", "b,c", {"", "b", "c"}, {"A"}, {}},
    };
    for (const auto& c : cases) {
        SetUp();
        engine->CheckHeaderLine(TapeLine{c.header, true});
        EXPECT_EQ(engine->FieldsWithoutColumn(), c.withoutColumn) << c.header;
        EXPECT_EQ(engine->UnnamedColumns(), c.unnamed) << c.header;
        ASSERT_TRUE(engine->NormaliseRow(TapeLine{c.line, true}, 1)) << c.header;
        EXPECT_EQ(RowCells(), c.cells) << c.header;
        // The line has as many fields as the header file has columns.
        EXPECT_TRUE(engine->RowFindings().empty()) << c.header;
    }
}

// Each rule holds what it found, not every rule of its kind and severity:
// a row is the finding of the first rule it fails, counted there alone
// (two bounds of one kind once listed each other's rows).
TEST_F(TapevetRowEngine, EachRuleHoldsItsOwnFindings) {
    engine = std::make_unique<TapeEngine>();
    auto term = std::make_shared<FieldRule>(engine->DefineField("T", "T", EDatatype::Integer, nullptr));
    term->AddBound(Severity::Error, false, true, 480);   // rule 0: MaxInclusive 480
    term->AddBound(Severity::Error, false, false, 300);  // rule 1: MaxExclusive 300
    term->AddUnique(Severity::Error);                    // rule 2
    term->AddBound(Severity::Warning, false, true, 100); // rule 3: MaxInclusive 100, a warning
    engine->AddFieldRule(term);
    auto other = std::make_shared<FieldRule>(engine->DefineField("U", "U", EDatatype::Integer, nullptr));
    engine->AddFieldRule(other);
    auto balance = std::make_shared<FieldRule>(engine->DefineField("B", "B", EDatatype::Decimal, nullptr));
    balance->AddComparison(Severity::Warning, {"T"}, finding::GreaterThan, {}, true);  // rule 0: B > T
    balance->AddComparison(Severity::Warning, {"U"}, finding::GreaterThan, {}, true);  // rule 1: B > U
    engine->AddFieldRule(balance);
    // Row by row: T against 480, 300, the values before it and 100; B
    // against T, then U.
    const char* lines[] = {
        "600,1000,5",    // 600 > 480: rule 0 only; B below both
        "400,1000,500",  // 400 >= 300: rule 1; B 500 > T 400: B's rule 0
        "200,1000,300",  // 200 > 100: T's rule 3, a warning; B 300 > T 200: B's rule 0
        "200,1000,250",  // 200 seen in row 3: rule 2, the unique, before rule 3; B's rule 0
        "50,1000,60",    // T passes; B 60 > T 50: B's rule 0
        "50,1000,60",    // T 50 seen: rule 2; B's rule 0
        "90,10,20",      // T passes; B 20 below T, above U 10: B's rule 1
    };
    for (int row = 1; row <= 7; ++row) {
        ASSERT_TRUE(engine->NormaliseRow(TapeLine{lines[row - 1], true}, row));
        engine->CheckRow(row);
    }
    const FieldResult& t = *engine->FindResult("T");
    const std::vector<std::vector<std::int32_t>> tRows = {{1}, {2}, {4, 6}, {3}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(t.CheckRows(k), tRows[static_cast<std::size_t>(k)]) << "rule " << k;
        EXPECT_EQ(t.CheckCount(k), static_cast<std::int32_t>(tRows[static_cast<std::size_t>(k)].size())) << k;
    }
    const FieldResult& b = *engine->FindResult("B");
    EXPECT_EQ(b.CheckRows(0), (std::vector<std::int32_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(b.CheckRows(1), (std::vector<std::int32_t>{7}));
    // By kind and severity the two bounds stay counted together.
    EXPECT_EQ(t.Count(Severity::Error, finding::Maximum), 2);
}

TEST_F(TapevetRowEngine, FindingsKeepAsManyRowsAsTheDocumentShows) {
    Settings().MaxDetailErrors = 2;
    Settings().MaxDetailWarnings = 0;
    engine = std::make_unique<TapeEngine>();
    auto rule = std::make_shared<FieldRule>(engine->DefineField("A", "A", EDatatype::Integer, nullptr));
    rule->AddMandatory(Severity::Warning);
    engine->AddFieldRule(rule);
    const char* cells[] = {"x", "x", "", "x", "", "1"};
    std::int64_t bytes = 0;
    for (int row = 1; row <= 6; ++row) {
        ASSERT_TRUE(engine->NormaliseRow(TapeLine{cells[row - 1], true}, row));
        bytes += engine->CheckRow(row);
    }
    EXPECT_EQ(bytes, 24);
    const FieldResult& result = *engine->FindResult("A");
    EXPECT_EQ(result.Count(Severity::Error, finding::Format), 3);
    EXPECT_EQ(result.Rows(Severity::Error, finding::Format), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(result.Count(Severity::Warning, finding::Mandatory), 2);
    EXPECT_EQ(result.Rows(Severity::Warning, finding::Mandatory), (std::vector<std::int32_t>{3}));  // the first always
}

TEST_F(TapevetRowEngine, BusinessHitsCountPerSeverityPosition) {
    Settings().MaxDetailWarnings = 2;
    engine = std::make_unique<TapeEngine>();
    for (const char* code : {"A", "B"})
        engine->AddFieldRule(std::make_shared<FieldRule>(engine->DefineField(code, code, EDatatype::Text, nullptr)));
    auto missingA = std::make_shared<BRFieldsMissing>(Severity::Error);
    missingA->AddField("A");
    missingA->MaxMissing = 0;
    auto missingB = std::make_shared<BRFieldsMissing>(Severity::Warning);
    missingB->AddField("B");
    missingB->MaxMissing = 0;
    auto missingAny = std::make_shared<BRFieldsMissing>(Severity::Error);
    missingAny->AddField("A");
    missingAny->AddField("B");
    missingAny->AddField("NotAField");  // never counts as empty
    missingAny->MaxMissing = 1;
    for (const auto& r : {missingA, missingB, missingAny}) engine->AddBusinessRule(r);
    engine->SizeBusinessResults(Severity::Error);
    engine->SizeBusinessResults(Severity::Warning);
    const char* lines[] = {",", ",b", "a,", ",", ","};
    for (int row = 1; row <= 5; ++row) {
        ASSERT_TRUE(engine->NormaliseRow(TapeLine{lines[row - 1], true}, row));
        engine->CheckRow(row);
    }
    EXPECT_EQ(engine->BusinessCounts(Severity::Error), (std::vector<std::int32_t>{4, 3}));
    EXPECT_EQ(engine->BusinessRows(Severity::Error)[0], (std::vector<std::int32_t>{1, 2}));  // capped by the warning limit
    EXPECT_EQ(engine->BusinessRows(Severity::Error)[1], (std::vector<std::int32_t>{1, 4}));
    EXPECT_EQ(engine->BusinessCounts(Severity::Warning), (std::vector<std::int32_t>{4}));
    EXPECT_EQ(engine->BusinessRows(Severity::Warning)[0], (std::vector<std::int32_t>{1, 3}));
}

// The fields of a line as the split cuts it: a quoted field's commas are its
// own, the character after a closing quote separates, a line feed is no field.
TEST(TapevetFieldCount, CountsTheFieldsTheSplitCuts) {
    const struct {
        std::string text;
        int fields;
    } cases[] = {
        {"", 1},                 // an empty line: one empty field
        {"a", 1},
        {"a,b,c", 3},
        {"a,b,", 3},             // a trailing comma: an empty last field
        {",,", 3},
        {"\"1,5\",x", 2},
        {"\"x\"", 1},
        {"\"x\",", 2},
        {"\"x\"y,z", 3},         // y separates: x, an empty field, z
        {"a,\"open,b", 2},       // no closing quote: the rest of the line
        {"88,400,70121.83", 3},  // a thousands separator is a field more
        {"\"BANK \"\"A\"\"\",x", 2},  // a doubled quote is a quote of the field
        {"\"a\"\",\"\"b\",c", 2},   // ... whatever stands between
    };
    for (const auto& c : cases) EXPECT_EQ(TapeEngine::CountFields(c.text), c.fields) << c.text;
}

// A row with another number of fields than the definitions (or than the
// header file names), and a first line that names the fields, are faults of
// the row, each in one text. The header line is neither transformed, written
// nor checked; a row of the wrong length still is.
TEST_F(TapevetRowEngine, RowsOfAnotherLengthAndAHeaderLineAreNamed) {
    engine = std::make_unique<TapeEngine>();
    for (const auto& [code, name] : {std::pair{"A", "Alpha"}, std::pair{"B", "Beta"}, std::pair{"C", "Gamma"}})
        engine->AddFieldRule(std::make_shared<FieldRule>(engine->DefineField(code, name, EDatatype::Text, nullptr)));
    const struct {
        const char* line;
        bool written;
    } rows[] = {
        {"A,Beta,C", false},  // row 1: codes and names of fields
        {"1,2,3", true},
        {"1,2,3,4", true},
        {"1,2", true},
        {"A,B,C", true},      // not the first line: a row like the others
        {"\"1,5\",2,3", true},
    };
    for (int row = 1; row <= 6; ++row) {
        const std::string* line = engine->NormaliseRow(TapeLine{rows[row - 1].line, true}, row);
        ASSERT_TRUE(line);
        EXPECT_EQ(!line->empty(), rows[row - 1].written) << row;
    }
    std::vector<std::pair<std::int32_t, std::string>> found;
    for (const auto& f : engine->RowFindings()) found.emplace_back(f.row, f.text);
    EXPECT_EQ(found, (std::vector<std::pair<std::int32_t, std::string>>{
                         {1, "row 1 is a header line: its cells are the names of fields (A, Beta, C); it is not "
                             "checked and not written to the normalised tape"},
                         {3, "row 3 has 4 fields; the definitions have 3"},
                         {4, "row 4 has 2 fields; the definitions have 3"}}));
    EXPECT_EQ(engine->RowFindingCount(), 3);

    // With a header file, its columns are the row's.
    SetUp();
    engine->CheckHeaderLine(TapeLine{"C,A", true});
    ASSERT_TRUE(engine->NormaliseRow(TapeLine{"1,2,3", true}, 1));
    ASSERT_EQ(engine->RowFindings().size(), 1u);
    EXPECT_EQ(engine->RowFindings()[0].text, "row 1 has 3 fields; the header file has 2");
}

TEST_F(TapevetRowEngine, AHeaderLineIsMostlyNamesOfFields) {
    const struct {
        const char* line;
        bool header;
    } cases[] = {
        {"A,B,C", true},
        {"A,B,x", true},       // two of three
        {"A,x,y", false},      // one of three
        {"A,B,x,y", false},    // half is not more than half
        {"\"A\",\"B\",C", true},
        {"a,b,c", false},      // names are compared exactly
        {"", false},
    };
    engine->Prepare();
    for (const auto& c : cases) EXPECT_EQ(engine->IsHeaderLine(TapeLine{c.line, true}), c.header) << c.line;
}

// A rule that keeps the values of the forms it reads and empties the others
// has lost what it emptied: a fault of the row, with the rule, the field and
// the value. Rules that empty a value on purpose (a placeholder, a field not
// used) and a removed row say nothing.
TEST_F(TapevetRowEngine, AValueARuleCannotReadAndEmptiesIsAFindingOfTheRow) {
    engine = std::make_unique<TapeEngine>();
    const struct {
        const char* code;
        EDatatype type;
        const char* rule;
    } fields[] = {{"date", EDatatype::Date, "RuleDateDefaultNull"},     {"amount", EDatatype::Decimal, "RuleDecimalNull"},
                  {"count", EDatatype::Integer, "RuleUnsignedIntegerNull"}, {"nd", EDatatype::Text, "RuleNDToNull"},
                  {"unused", EDatatype::Text, "RuleTextToNull"},       {"zero", EDatatype::Text, "RuleZeroToNull"},
                  {"balance", EDatatype::Decimal, "RuleRemoveLoanIfLessEqualZero"}};
    for (const auto& f : fields) {
        engine->AddFieldRule(std::make_shared<FieldRule>(engine->DefineField(f.code, f.code, f.type, nullptr)));
        engine->AddTransformation(TransformationRuleFactory::Make(f.rule, f.code));
    }
    const char* lines[] = {
        "2018-05-20,1.5,7,ND,x,0,100",      // read as they are, or emptied on purpose
        "20180520,1.5,7,,,,100",             // a compact date
        "15/03/2012,\"1,5\",-3,,,,100",      // a date the rule rewrites; a decimal comma; a sign
        "20180520,abc,x,,,,0",               // a removed row
        ",,,,,,100",                         // nothing to read
    };
    for (int row = 1; row <= 5; ++row) ASSERT_TRUE(engine->NormaliseRow(TapeLine{lines[row - 1], true}, row));
    std::vector<std::pair<std::int32_t, std::string>> found;
    for (const auto& f : engine->RowFindings()) found.emplace_back(f.row, f.text);
    EXPECT_EQ(found,
              (std::vector<std::pair<std::int32_t, std::string>>{
                  {2, "row 2: RuleDateDefaultNull emptied the date value '20180520', which it does not read"},
                  {3, "row 3: RuleDecimalNull emptied the amount value '1,5', which it does not read"},
                  {3, "row 3: RuleUnsignedIntegerNull emptied the count value '-3', which it does not read"}}));
}

// A year alone in a date field is read by the date rules as a count of days
// after 1899-12-30: the row finding says what it became. Other counts of
// days (a spreadsheet's dates) and a year field say nothing.
TEST_F(TapevetRowEngine, AYearAloneReadAsACountOfDaysIsAFindingOfTheRow) {
    engine = std::make_unique<TapeEngine>();
    engine->AddFieldRule(std::make_shared<FieldRule>(engine->DefineField("date", "date", EDatatype::Date, nullptr)));
    engine->AddTransformation(TransformationRuleFactory::Make("RuleDateDefaultNull", "date"));
    engine->AddFieldRule(std::make_shared<FieldRule>(engine->DefineField("later", "later", EDatatype::Date, nullptr)));
    engine->AddTransformation(TransformationRuleFactory::Make("RuleDateDefault2100", "later"));
    engine->AddFieldRule(std::make_shared<FieldRule>(engine->DefineField("year", "year", EDatatype::Integer, nullptr)));
    engine->AddTransformation(TransformationRuleFactory::Make("RuleYearDefault2100", "year"));
    const char* lines[] = {"2018,38000,2018", "38000,1899,2020", "2018-05-20,2100,1999"};
    for (int row = 1; row <= 3; ++row) ASSERT_TRUE(engine->NormaliseRow(TapeLine{lines[row - 1], true}, row));
    std::vector<std::pair<std::int32_t, std::string>> found;
    for (const auto& f : engine->RowFindings()) found.emplace_back(f.row, f.text);
    EXPECT_EQ(found, (std::vector<std::pair<std::int32_t, std::string>>{
                         {1, "row 1: RuleDateDefaultNull took the date value '2018', a year alone, for that many days "
                             "after 1899-12-30: '1905-07-10'"},
                         {3, "row 3: RuleDateDefault2100 took the later value '2100', a year alone, for that many days "
                             "after 1899-12-30: '1905-09-30'"}}));
}

// The document lists the first row findings, as many as MaxDetailErrors,
// and counts them all.
TEST_F(TapevetRowEngine, RowFindingsKeepAsManyAsTheErrorLimit) {
    Settings().MaxDetailErrors = 2;
    engine = std::make_unique<TapeEngine>();
    engine->AddFieldRule(std::make_shared<FieldRule>(engine->DefineField("A", "A", EDatatype::Text, nullptr)));
    for (int row = 1; row <= 5; ++row) ASSERT_TRUE(engine->NormaliseRow(TapeLine{"x,y", true}, row));
    ASSERT_EQ(engine->RowFindings().size(), 2u);
    EXPECT_EQ(engine->RowFindings()[1].text, "row 2 has 2 fields; the definitions have 1");
    EXPECT_EQ(engine->RowFindingCount(), 5);
}

// A value with a control character is a fault of its row, named with its
// field, once per value, in the order of the fields, as the value stands
// after the transformation rules: a rule that empties it says so itself,
// and a removed row says nothing.
TEST_F(TapevetRowEngine, AValueWithAControlCharacterIsAFindingOfTheRow) {
    engine = std::make_unique<TapeEngine>();
    const struct {
        const char* code;
        EDatatype type;
    } fields[] = {{"id", EDatatype::Text}, {"date", EDatatype::Date}, {"amount", EDatatype::Decimal},
                  {"note", EDatatype::Text}};
    for (const auto& f : fields)
        engine->AddFieldRule(std::make_shared<FieldRule>(engine->DefineField(f.code, f.code, f.type, nullptr)));
    engine->AddTransformation(TransformationRuleFactory::Make("RuleDateDefaultNull", "date"));
    engine->AddTransformation(TransformationRuleFactory::Make("RuleRemoveLoanIfLessEqualZero", "amount"));
    const std::string lines[] = {
        "L1,2018-05-20,100,plain",
        "L\x01" "2,2018-05-20,100\v,\"a\tb\x1B\t\"",  // three values, one of them quoted
        "L3,2018\x1B-05-20,100,x",                   // the date rule empties it
        "L4\x01,2018-05-20,0,x",                     // a removed row
        "L5,2018-05-20,100,x,\x01",                  // in a column no field reads
    };
    for (int row = 1; row <= 5; ++row)
        ASSERT_TRUE(engine->NormaliseRow(TapeLine{lines[row - 1], true}, row)) << row;
    std::vector<std::pair<std::int32_t, std::string>> found;
    for (const auto& f : engine->RowFindings()) found.emplace_back(f.row, f.text);
    EXPECT_EQ(found, (std::vector<std::pair<std::int32_t, std::string>>{
                         {2, "row 2: the id value 'L\x01" "2' holds a control character (\x01), written to the "
                             "normalised tape as it is"},
                         {2, "row 2: the amount value '100\v' holds a control character (\v), written to the "
                             "normalised tape as it is"},
                         {2, "row 2: the note value 'a\tb\x1B\t' holds control characters (\t, \x1B), written to the "
                             "normalised tape as it is"},
                         {3, "row 3: RuleDateDefaultNull emptied the date value '2018\x1B-05-20', which it does not "
                             "read"},
                         {5, "row 5 has 5 fields; the definitions have 4"}}));
    EXPECT_TRUE(engine->RowWarnings().empty());
}

// A byte-order mark that starts a line inside the tape is left out of the
// line (MakeTapeLine) and named as a warning of its row, which is read as
// the same line without it.
TEST_F(TapevetRowEngine, AByteOrderMarkThatStartsARowIsAWarningOfTheRow) {
    Settings().MaxDetailWarnings = 1;
    engine = std::make_unique<TapeEngine>();
    for (const char* code : {"A", "B", "C"})
        engine->AddFieldRule(std::make_shared<FieldRule>(engine->DefineField(code, code, EDatatype::Text, nullptr)));
    const std::string lines[] = {"\xEF\xBB\xBF" "a,b,c\n", "x,y,z\n", "\xEF\xBB\xBF" "\"q,1\",r\n"};
    std::vector<std::string> normalised;
    for (int row = 1; row <= 3; ++row) {
        const std::string& bytes = lines[row - 1];
        const std::string* line = engine->NormaliseRow(MakeTapeLine(bytes.data(), bytes.size() - 1, true), row);
        ASSERT_TRUE(line);
        normalised.push_back(*line);
    }
    EXPECT_EQ(normalised, (std::vector<std::string>{"a,b,c", "x,y,z", "\"q,1\",r,"}));
    ASSERT_EQ(engine->RowWarnings().size(), 1u);  // MaxDetailWarnings of them
    EXPECT_EQ(engine->RowWarnings()[0].row, 1);
    EXPECT_EQ(engine->RowWarnings()[0].text,
              "row 1 starts with a byte-order mark (U+FEFF), which belongs at the start of a file: the row is read "
              "and written to the normalised tape without it");
    EXPECT_EQ(engine->RowWarningCount(), 2);
    // Only the third row has a fault: a field less.
    ASSERT_EQ(engine->RowFindings().size(), 1u);
    EXPECT_EQ(engine->RowFindings()[0].text, "row 3 has 2 fields; the definitions have 3");
}

}  // namespace
