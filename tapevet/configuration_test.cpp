// Reading the configuration document: general settings, lists, field
// definitions and the configuration errors that end a run.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "tapevet/auto_list.h"
#include "tapevet/configuration.h"
#include "tapevet/run_settings.h"
#include "tapevet/tape_engine.h"
#include "tapevet/tape_values.h"

namespace {

namespace fs = std::filesystem;

class TapevetConfiguration : public ::testing::Test {
protected:
    void SetUp() override { Settings().Reset(); }
    void TearDown() override {
        std::error_code ec;
        fs::remove(path_, ec);
    }
    // Loads a document whose root holds `sections`.
    void Load(const std::string& sections) {
        std::ofstream(path_) << "<?xml version=\"1.0\"?>\n<Config>" << sections << "</Config>\n";
        ASSERT_EQ(LoadConfiguration(path_.string()), 0);
    }
    std::string LoadError(const std::string& sections) {
        try {
            Load(sections);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    }
    TapeEngine& Engine() { return *Settings().engine; }
    const FieldDef& Field(const std::string& code) { return *Engine().FindResult(code)->Field(); }

    fs::path path_ = fs::temp_directory_path() / ("tapevet_cfg_" + std::to_string(::getpid()) + ".xml");
};

const std::string kField = "<F><Code>A</Code><Name>Alpha</Name><Datatype>INTEGER</Datatype></F>";

TEST_F(TapevetConfiguration, GeneralSettings) {
    Load("<General><SampleSize>0.1</SampleSize><MaxDetailErrors>12abc</MaxDetailErrors>"
         "<MaxDetailWarnings> 7</MaxDetailWarnings><Other>x</Other></General>"
         "<FieldsAndBaseValidation>" + kField + "</FieldsAndBaseValidation>");
    EXPECT_EQ(Settings().SampleFraction, static_cast<double>(0.1f));
    EXPECT_EQ(Settings().MaxDetailErrors, 12);
    EXPECT_EQ(Engine().ErrorDetailLimit(), 12);
    EXPECT_EQ(Engine().WarningDetailLimit(), 7);
    EXPECT_EQ(WarningDetailLimit(), 7);
}

TEST_F(TapevetConfiguration, GeneralAfterTheFieldsLeavesTheFieldsWithDefaultLimits) {
    Load("<!-- c --><FieldsAndBaseValidation>" + kField + "</FieldsAndBaseValidation>"
         "<Unknown/><General><SampleSize>0.5</SampleSize><MaxDetailErrors>3</MaxDetailErrors></General>");
    EXPECT_EQ(Settings().SampleFraction, 0.5);
    EXPECT_EQ(Settings().MaxDetailErrors, 3);
    EXPECT_EQ(Engine().ErrorDetailLimit(), 50000);
    EXPECT_EQ(Engine().WarningDetailLimit(), 50000);
}

TEST_F(TapevetConfiguration, BadGeneralValues) {
    EXPECT_EQ(LoadError("<General><MaxDetailErrors>abc</MaxDetailErrors></General>"), "invalid stoi argument");
    EXPECT_EQ(LoadError("<General><MaxDetailWarnings>99999999999</MaxDetailWarnings></General>"),
              "stoi argument out of range");
    EXPECT_EQ(LoadError("<General><SampleSize>x</SampleSize></General>"), "invalid stof argument");
    EXPECT_EQ(LoadError("<General><SampleSize/></General>"), "invalid stof argument");
    EXPECT_EQ(LoadError("<General><SampleSize>1e40</SampleSize></General>"), "stof argument out of range");
}

TEST_F(TapevetConfiguration, FieldsAreNumberedAndKeepNameAndListFromThePreviousElement) {
    const int first = FieldDef::CreatedCount();
    Load("<Lists><List><Code>l1</Code><Items><Item><Name>X</Name></Item></Items></List></Lists>"
         "<FieldsAndBaseValidation>"
         "<F><Code>A</Code><Name>Alpha</Name><ListCode>l1</ListCode><Datatype>LIST</Datatype></F>"
         "<G><Code>B</Code><Datatype>LIST</Datatype></G>"
         "<H><Code>C</Code><Datatype>Decimal</Datatype></H>"
         "</FieldsAndBaseValidation>");
    EXPECT_EQ(Engine().ConfigurationOrder(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Field("A").Index(), first);
    EXPECT_EQ(Field("C").Index(), first + 2);
    EXPECT_EQ(Field("B").Name(), "Alpha");
    EXPECT_TRUE(Field("B").ListKnows("X"));
    EXPECT_EQ(Field("C").Datatype(), EDatatype::Text);  // data type names are case-sensitive
    EXPECT_EQ(Engine().FindResult("0")->Field(), nullptr);
}

TEST_F(TapevetConfiguration, DuplicateFieldCode) {
    EXPECT_EQ(LoadError("<FieldsAndBaseValidation>" + kField + kField + "</FieldsAndBaseValidation>"),
              "class MapMultiEntryException - You cannot define twice the same field code\n--> A");
}

TEST_F(TapevetConfiguration, ValidationElements) {
    Load("<FieldsAndBaseValidation>"
         "<F><Code>D</Code><Datatype>DATE</Datatype><ValidationError>"
         "<MinInclusive>2020-01-31</MinInclusive><IsMandatory>true</IsMandatory><IsUnique/></ValidationError></F>"
         "<F><Code>I</Code><Datatype>INTEGER</Datatype><ValidationWarning>"
         "<MinInclusive>2020-01-31</MinInclusive><IsMandatory>True</IsMandatory><IsUnique>TRUE</IsUnique>"
         "<IsGreaterThan><FieldName>D</FieldName></IsGreaterThan><Unknown>x</Unknown></ValidationWarning></F>"
         "</FieldsAndBaseValidation>");
    const auto& rules = Engine().FieldRules();
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0]->RuleCount(), 1u);  // "true" is not "True"; an empty IsUnique is skipped
    EXPECT_EQ(rules[1]->RuleCount(), 4u);
    RowValues row;
    row.Define({"D", "I"});
    FindingKind kind = finding::Start;
    Severity severity = Severity::None;
    rules[0]->Validate("2020-01-30", kind, severity, row);
    EXPECT_EQ(kind, finding::Minimum);  // the bound is the date's day number
    severity = Severity::None;
    rules[1]->Validate("2019", kind, severity, row);  // the bound is the leading number 2020
    EXPECT_EQ(kind, finding::Minimum);
    EXPECT_EQ(severity, Severity::Warning);
}

TEST_F(TapevetConfiguration, TransformationSwitches) {
    Load("<FieldsAndBaseValidation><F><Code>A</Code><Transformation>"
         "<RuleNDToNull>TRUE</RuleNDToNull><RuleZeroToNull>false</RuleZeroToNull><RuleTextToNull>yes</RuleTextToNull>"
         "<RuleDecimalNull/><RuleI15ND>True</RuleI15ND><RuleListND>true</RuleListND>"
         "</Transformation><Datatype>TEXT</Datatype></F></FieldsAndBaseValidation>");
    const auto& rules = Engine().Transformations();
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0]->GetName(), "TransformationRuleFactory::makeRuleNDToNull");
    EXPECT_EQ(rules[1]->GetName(), "TransformationRuleFactory::makeRuleI15ND");
    EXPECT_EQ(rules[2]->GetFieldCode(), "A");
    EXPECT_EQ(LoadError("<FieldsAndBaseValidation><F><Code>A</Code><Transformation>"
                        "<ruleNDToNull>true</ruleNDToNull></Transformation></F></FieldsAndBaseValidation>"),
              "class TransformRuleException - With TransformationRule\n--> ruleNDToNull is no transformation rule "
              "(field A, line 2)");
}

// Every element that no reader knows is named in a warning, in the log (standard
// output) and on standard error, and the reading goes on without it; a rule
// that is switched on and does not exist ends the run, naming field and line.
TEST_F(TapevetConfiguration, NamesThatTakeNoEffectAreNamedWithFieldAndLine) {
    const std::regex timestamp(R"(\d{4}-\d{1,2}-\d{1,2} \d{1,2}:\d{1,2}:\d{1,2},Warning,)");
    const struct {
        std::string sections;
        std::vector<std::string> warnings;
        std::size_t rules;  // of the first field
    } cases[] = {
        {"<General>\n<MaxDetailError>3</MaxDetailError><SampleSize>1</SampleSize></General>"
         "<FieldsAndBaseValidation>" + kField + "</FieldsAndBaseValidation>",
         {"unknown element MaxDetailError in General (line 3) is ignored"}, 0},
        {"<FieldsAndBaseValidation>\n<F><Code>A</Code><Datatype>INTEGER</Datatype>\n<ValidationWarning>"
         "<MaxInclusiv>12</MaxInclusiv><MinInclusive>0</MinInclusive><Empty/><!-- c --></ValidationWarning>\n"
         "<ValidationErrors><IsMandatory>TRUE</IsMandatory></ValidationErrors></F></FieldsAndBaseValidation>",
         {"unknown element MaxInclusiv in ValidationWarning of field A (line 4) is ignored",
          "unknown element Empty in ValidationWarning of field A (line 4) is ignored",
          "unknown element ValidationErrors in field A (line 5) is ignored"},
         1},
        {"<FieldsAndBaseValidation><F><Code>A</Code><Datatype>INTEGER</Datatype><ValidationError>\n"
         "<IsGreaterThan><FieldName>B</FieldName><FieldNam>C</FieldNam></IsGreaterThan>\n"
         "<IfNoEmptyOneFieldIsSet><FieldName>B</FieldName><ItemName>x</ItemName><NotItem>y</NotItem>"
         "</IfNoEmptyOneFieldIsSet></ValidationError></F>"
         "<F><Code>B</Code><Datatype>INTEGER</Datatype></F></FieldsAndBaseValidation>",
         {"unknown element FieldNam in IsGreaterThan of ValidationError of field A (line 3) is ignored",
          "unknown element NotItem in IfNoEmptyOneFieldIsSet of ValidationError of field A (line 4) is ignored"},
         2},
        {"<FieldsAndBaseValidation><F><Code>A</Code><Transformation>\n<RuleNDToNul>false</RuleNDToNul>"
         "<RuleNDToNull>TRUE</RuleNDToNull></Transformation><Datatype>TEXT</Datatype></F></FieldsAndBaseValidation>",
         {"unknown element RuleNDToNul in Transformation of field A (line 3) is ignored"}, 0},
        {"<FieldsAndBaseValidation><F><Datatype>TEXT</Datatype><Codes>A</Codes></F></FieldsAndBaseValidation>",
         {"unknown element Codes in a field without Code (line 2) is ignored"}, 0},
    };
    for (const auto& c : cases) {
        Settings().Reset();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Load(c.sections);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        std::string outText, errText;
        for (const auto& w : c.warnings) {
            outText += "TS,Warning," + w + "\n";
            errText += "Warning: " + w + "\n";
        }
        EXPECT_EQ(std::regex_replace(out, timestamp, "TS,Warning,"), outText);
        EXPECT_EQ(err, errText);
        EXPECT_EQ(Engine().FieldRules()[0]->RuleCount(), c.rules) << c.sections;
    }
    Settings().Reset();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::string error =
        LoadError("<FieldsAndBaseValidation>\n<F><Code>A</Code><Datatype>DATE</Datatype>\n<ValidationWarning>"
                  "<MaxInclusiv>1</MaxInclusiv></ValidationWarning>\n<Transformation>\n"
                  "<RuleDateDefaultNul>True</RuleDateDefaultNul></Transformation></F></FieldsAndBaseValidation>");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(error, "class TransformRuleException - With TransformationRule\n--> RuleDateDefaultNul is no "
                     "transformation rule (field A, line 6)");
    // The warnings before it are written all the same.
    const std::string warning = "unknown element MaxInclusiv in ValidationWarning of field A (line 4) is ignored\n";
    EXPECT_EQ(std::regex_replace(out, timestamp, "TS,Warning,"), "TS,Warning," + warning);
    EXPECT_EQ(err, "Warning: " + warning);
}

TEST_F(TapevetConfiguration, ComparisonItemsAndMode) {
    Load("<Lists><List><Code>l</Code><Items><Item><Name>A</Name></Item><Item><Name>B</Name></Item></Items></List></Lists>"
         "<FieldsAndBaseValidation><F><Code>X</Code><ListCode>l</ListCode><Datatype>LIST</Datatype>"
         "<ValidationError><IfNoEmptyOneFieldIsSet><FieldName>Y</FieldName><ItemName>A</ItemName>"
         "<NotItemName>B</NotItemName></IfNoEmptyOneFieldIsSet></ValidationError></F>"
         "<F><Code>Y</Code><Datatype>TEXT</Datatype></F></FieldsAndBaseValidation>");
    // Items A, B in excluded mode: the rule applies to every cell that differs from A or from B.
    RowValues row;
    row.Define({"X", "Y"});
    FindingKind kind = finding::Start;
    Severity severity = Severity::None;
    Engine().FieldRules()[0]->Validate("A", kind, severity, row);
    EXPECT_EQ(kind, finding::IfNoEmptyOneFieldIsSet);
    EXPECT_EQ(severity, Severity::Error);
}

TEST_F(TapevetConfiguration, TwoListSectionsAndAutoLists) {
    Load("<Lists><List><Code>l1</Code><Items><Item><Name>X</Name></Item></Items></List></Lists>"
         "<Lists><List><Code>l2</Code><Items><Item><Name>Y</Name></Item></Items></List></Lists>"
         "<FieldsAndBaseValidation><F><Code>A</Code><ListCode>l2</ListCode><Datatype>LIST</Datatype></F>"
         "<F><Code>B</Code><Datatype>TEXT</Datatype></F></FieldsAndBaseValidation>"
         "<AutoLists><FieldRef><Code>B</Code></FieldRef><FieldRef><Code>A</Code></FieldRef></AutoLists>");
    EXPECT_EQ(Settings().lists->count("l1"), 0u);
    ASSERT_EQ(Engine().AutoLists().size(), 2u);
    EXPECT_EQ(Engine().AutoLists()[0]->Code(), "B");
    EXPECT_EQ(Engine().AutoLists()[0]->Column(), Field("B").Index());
    EXPECT_EQ(LoadError("<Lists><List><Code>l1</Code><Items><Item><Name>X</Name></Item></Items></List></Lists>"
                        "<Lists/><FieldsAndBaseValidation><F><Code>A</Code><ListCode>l1</ListCode>"
                        "<Datatype>LIST</Datatype></F></FieldsAndBaseValidation>"),
              "Unknown list code for field A: l1");
}

TEST_F(TapevetConfiguration, ErrorsThatWouldCrashEndTheRun) {
    struct Case {
        std::string sections;
        std::string error;
    };
    const Case cases[] = {
        {"<FieldsAndBaseValidation>" + kField + "</FieldsAndBaseValidation><AutoLists><FieldRef><Code>Z</Code>"
         "</FieldRef></AutoLists>",
         "AutoLists names a field that is not defined: Z"},
        {"<AutoLists/>", "AutoLists comes before FieldsAndBaseValidation"},
        {"<BusinessValidationErrors/>", "BusinessValidationErrors comes before FieldsAndBaseValidation"},
        {"<Lists><List><Code>l</Code><Items><Item><ID>1</ID><ID>2</ID><Name>A</Name></Item></Items></List></Lists>",
         "List l has more IDs than item names"},
        {"<FieldsAndBaseValidation><F><Code>A</Code><Name>n</Name></F></FieldsAndBaseValidation>",
         "Field definition without Datatype: A"},
        {"<FieldsAndBaseValidation><F><Code>A</Code><ValidationError><IsMandatory>TRUE</IsMandatory>"
         "</ValidationError><Datatype>TEXT</Datatype></F></FieldsAndBaseValidation>",
         "ValidationError element before the Datatype of field A"},
        {"<FieldsAndBaseValidation><F><Transformation><RuleNDToNull>true</RuleNDToNull></Transformation>"
         "<Code>A</Code><Datatype>TEXT</Datatype></F></FieldsAndBaseValidation>",
         "Transformation element before the field's Code"},
    };
    for (const auto& c : cases) {
        Settings().Reset();
        EXPECT_EQ(LoadError(c.sections), c.error) << c.sections;
    }
}

// A document that cannot be parsed is reported on standard error, reads
// nothing and ends the run with a text naming the document and the parser's
// report (it once read nothing and let the run fail later for the missing
// field definitions).
TEST_F(TapevetConfiguration, ParseFailureReadsNothingAndNamesTheDocument) {
    std::string deep;  // levels 3 to 201 under General
    for (int i = 0; i < 199; ++i) deep += "<G>";
    for (int i = 0; i < 199; ++i) deep += "</G>";
    const struct {
        std::string document;
        std::string reason;
    } cases[] = {
        {"<Config><General><SampleSize>0.5</SampleSize></General>",
         "line 1, column 56: input ended before all started tags were ended; last tag started is 'Config'"},
        {"<!DOCTYPE Config [<!ENTITY h \"0.5\">]><Config><General><SampleSize>&h;</SampleSize></General></Config>",
         "it declares a DOCTYPE; DTDs and entities are not accepted"},
        {"<Config><General><SampleSize>0.5</SampleSize>" + deep + "</General></Config>",
         "its elements nest deeper than 200 levels"},
    };
    for (const auto& c : cases) {
        Settings().Reset();
        std::ofstream(path_) << c.document;
        testing::internal::CaptureStderr();
        try {
            LoadConfiguration(path_.string());
            ADD_FAILURE() << "no failure for " << c.document;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot read the configuration document " + path_.string() + ": " + c.reason);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "An error occurred during parsing\n \n");
        EXPECT_EQ(Settings().SampleFraction, 1.0);
        EXPECT_EQ(Settings().engine, nullptr);
    }
}

}  // namespace
