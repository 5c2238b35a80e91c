// Business rules: the catalogue, parameters and the rules' conditions.

#include <gtest/gtest.h>

#include <string>

#include "core/xml_dom.h"
#include "tapevet/business_rules.h"
#include "tapevet/run_settings.h"
#include "tapevet/tape_engine.h"
#include "tapevet/tape_values.h"

namespace {

std::string Parameter(const std::string& code, const std::string& type, const std::string& value) {
    return "<Parameter><Code>" + code + "</Code><Datatype>" + type + "</Datatype><Value>" + value +
           "</Value></Parameter>";
}

class TapevetBusinessRules : public ::testing::Test {
protected:
    void SetUp() override {
        Settings().Reset();
        engine = std::make_unique<TapeEngine>();
        for (const char* code : {"A", "B", "C", "D"})
            engine->AddFieldRule(std::make_shared<FieldRule>(engine->DefineField(code, code, EDatatype::Text, nullptr)));
        row.Define({"A", "B", "C", "D"});
    }
    // Reads a section of rule descriptions; returns the error text or "".
    std::string Read(const std::string& rules, Severity severity = Severity::Error) {
        xmldom::SafeParser parser;
        auto* doc = parser.ParseMemory("<S>" + rules + "</S>", "rules");
        try {
            ReadBusinessRules(doc->getDocumentElement(), severity, *engine);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    int Evaluate(size_t index, const std::vector<std::string>& cells) {
        for (int i = 0; i < 4; ++i) row.At(i) = cells[static_cast<size_t>(i)];
        int unused = 0;
        return engine->BusinessRules()[index]->Evaluate(row, unused);
    }
    std::unique_ptr<TapeEngine> engine;
    RowValues row;
};

TEST_F(TapevetBusinessRules, FieldsMissing) {
    ASSERT_EQ(Read("<R><Code>BRFieldsMissing</Code><Fields><FieldRef>A</FieldRef><FieldRef>B</FieldRef>"
                   "<FieldRef>C</FieldRef></Fields><ValueParameters>" +
                   Parameter("MaxMissing", "INTEGER", "1.5") + "</ValueParameters></R>"),
              "");
    auto* rule = static_cast<BRFieldsMissing*>(engine->BusinessRules()[0].get());
    EXPECT_EQ(rule->MaxMissing, 1);
    EXPECT_EQ(Evaluate(0, {"", "", "c", ""}), 2);
    EXPECT_EQ(Evaluate(0, {"", "b", "c", ""}), 0);
    rule->MaxMissing = 0;
    EXPECT_EQ(Evaluate(0, {"a", "", "c", ""}), 2);
    EXPECT_EQ(Evaluate(0, {"a", "b", "c", ""}), 0);
}

TEST_F(TapevetBusinessRules, GermanRtmFiresFromTheLimitDayOn) {
    ASSERT_EQ(Read("<R><Code>BRGermanRTM</Code><Fields><FieldRef>D</FieldRef></Fields><ValueParameters>" +
                       Parameter("CutOffDate", "DATE", "2020-01-01") + Parameter("MaxYearRTM", "INTEGER", "30") +
                       "</ValueParameters></R>",
                   Severity::Warning),
              "");
    auto* rule = static_cast<BRGermanRTM*>(engine->BusinessRules()[0].get());
    EXPECT_EQ(rule->CutOffDate, JulianDayNumber(2020, 1, 1));
    struct Case {
        std::string date;
        int result;
    };
    const Case cases[] = {{"2049-12-31", 0},  // 10957 days, below 30 x 365.25
                          {"2050-01-01", 1},  // 10958 days
                          {"2060-05-05", 1},
                          {"", 0},
                          {"not a date", 0}};
    for (const auto& c : cases) EXPECT_EQ(Evaluate(0, {"", "", "", c.date}), c.result) << c.date;
}

// The first field over the second, both decimals and the second above 0:
// above MaxRatio fires. Single precision, like a DECIMAL cell.
TEST_F(TapevetBusinessRules, MaxRatioFiresAboveTheBound) {
    ASSERT_EQ(Read("<R><Code>BRMaxRatio</Code><Fields><FieldRef>A</FieldRef><FieldRef>B</FieldRef></Fields>"
                   "<ValueParameters>" + Parameter("MaxRatio", "DECIMAL", "1.25") + "</ValueParameters></R>"),
              "");
    EXPECT_EQ(static_cast<BRMaxRatio*>(engine->BusinessRules()[0].get())->MaxRatio, 1.25);
    const struct {
        std::string part, whole;
        int result;
    } cases[] = {
        {"230000", "40000", 2},   // 5.75: an LTV of 575 %
        {"125000", "100000", 0},  // 1.25 itself
        {"125001", "100000", 2},
        {"95000", "100000", 0},
        {"-5", "100000", 0},
        {"230000", "0", 0},       // no value to divide by: the value's own checks speak
        {"230000", "-1", 0},
        {"230000", "", 0},
        {"", "40000", 0},
        {"230,000", "40000", 0},  // no decimal
    };
    for (const auto& c : cases) EXPECT_EQ(Evaluate(0, {c.part, c.whole, "", ""}), c.result) << c.part << " / " << c.whole;
}

TEST_F(TapevetBusinessRules, ConfigurationErrors) {
    struct Case {
        std::string rules;
        std::string error;
    };
    const std::string fields = "<Fields><FieldRef>A</FieldRef><FieldRef>B</FieldRef></Fields>";
    const Case cases[] = {
        {"<R><Code>BRfieldsMissing</Code></R>", "Unknown BusinessRuleCatalog:BRfieldsMissing"},
        {"<R><Code>BRFieldsMissing</Code>" + fields + "<ValueParameters>" + Parameter("MaxMissing", "INTEGER", "abc") +
             "</ValueParameters></R>",
         "invalid stoi argument"},
        // A parameter of the wrong type or an unknown name is ignored, which leaves the rule unconfigured.
        {"<R><Code>BRGermanRTM</Code><Fields><FieldRef>D</FieldRef></Fields><ValueParameters>" +
             Parameter("CutOffDate", "INTEGER", "5") + Parameter("MaxYearRTM", "INTEGER", "30") +
             "</ValueParameters></R>",
         "Business rule BRGermanRTM (rule 1 of S) is not configured: fields or parameters missing or of the wrong type"},
        {"<R><Code>BRFieldsMissing</Code>" + fields + "<ValueParameters>" + Parameter("MaxMisssing", "INTEGER", "1") +
             "</ValueParameters></R>",
         "Business rule BRFieldsMissing (rule 1 of S) is not configured: fields or parameters missing or of the wrong "
         "type"},
        {"<R><Code>BRFieldsMissing</Code>" + fields + "<ValueParameters>" + Parameter("MaxMissing", "INTEGER", "2") +
             "</ValueParameters></R>",
         "Business rule BRFieldsMissing (rule 1 of S) is not configured: fields or parameters missing or of the wrong "
         "type"},
        // A ratio of one field, or without its bound, or of a field that is none.
        {"<R><Code>BRMaxRatio</Code><Fields><FieldRef>A</FieldRef></Fields><ValueParameters>" +
             Parameter("MaxRatio", "DECIMAL", "1.25") + "</ValueParameters></R>",
         "Business rule BRMaxRatio (rule 1 of S) is not configured: fields or parameters missing or of the wrong type"},
        {"<R><Code>BRMaxRatio</Code>" + fields + "<ValueParameters>" + Parameter("MaxRatio", "INTEGER", "1") +
             "</ValueParameters></R>",
         "Business rule BRMaxRatio (rule 1 of S) is not configured: fields or parameters missing or of the wrong type"},
        {"<R><Code>BRMaxRatio</Code><Fields><FieldRef>A</FieldRef><FieldRef>Bee</FieldRef></Fields><ValueParameters>" +
             Parameter("MaxRatio", "DECIMAL", "1.25") + "</ValueParameters></R>",
         "Business rule BRMaxRatio (rule 1 of S) names Bee, which is no field"},
    };
    for (const auto& c : cases) {
        SetUp();
        EXPECT_EQ(Read(c.rules), c.error) << c.rules;
    }
}

TEST_F(TapevetBusinessRules, DescriptionWithoutCodeAddsToThePreviousRule) {
    ASSERT_EQ(Read("<R><Fields><FieldRef>C</FieldRef></Fields></R>"  // before any rule: ignored
                   "<R><Code>BRFieldsMissing</Code><Fields><FieldRef>A</FieldRef></Fields></R>"
                   "<R><Fields><FieldRef>B</FieldRef></Fields><ValueParameters>" +
                   Parameter("MaxMissing", "INTEGER", "1") + "</ValueParameters></R>"),
              "");
    ASSERT_EQ(engine->BusinessRules().size(), 1u);
    EXPECT_EQ(engine->BusinessRules()[0]->Fields(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(engine->BusinessCounts(Severity::Error).size(), 1u);
    EXPECT_EQ(engine->BusinessCounts(Severity::Warning).size(), 0u);
}

}  // namespace
