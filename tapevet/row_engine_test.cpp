// The row engine: header order, splitting a line into cells, the normalised
// line, and the counting of findings and business-rule hits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tapevet/business_rules.h"
#include "tapevet/run_settings.h"
#include "tapevet/tape_engine.h"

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
        {"x,\"open,y", false, {"x", "open,", ""}},  // ... less its last character
        {"a,b,-9999", true, {"a", "b", ""}},      // "-9999" in the last column filled
        {"a,b,-9999", false, {"a", "b", ""}},
        {"-9999,-9999,c", true, {"-9999", "-9999", "c"}},
        {"a,-9999", true, {"a", "-9999", ""}},    // the line feed fills the next column
        {"a,-9999", false, {"a", "", ""}},        // the last line of a file without line feed
        {"", true, {"", "", ""}},                 // an empty line is a row of empty cells
        {"a\r,b", true, {"a\r", "b", ""}},        // a carriage return inside the line stays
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
    EXPECT_EQ(engine->NormaliseRow(TapeLine{"", false}, 2), nullptr);  // a line without text
    EXPECT_EQ(engine->NoFieldResult().Count(Severity::Error, finding::FieldCount), 1);
    EXPECT_EQ(engine->NoFieldResult().Rows(Severity::Error, finding::FieldCount), (std::vector<std::int32_t>{2}));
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
        {{"A,", true}, "Unexpected code in header file: "},
        {{"", false}, "Cannot validation header file: wrong format."},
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

}  // namespace
