// Reading the configuration document by the one accessor: general settings,
// lists, field definitions, what the reading names and the texts it
// refuses, which would leave a check checking nothing or flagging every row.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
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

// Runs LoadConfiguration on a document written to a temporary file and keeps the warnings that the
// load logged. The results are read from the shared run settings, so a test that loads several
// documents calls Reset between them where leftovers of the last load would matter. A refused
// document throws out of Load; LoadError turns that exception into its text so that a test can
// compare it.
class TapevetConfiguration : public ::testing::Test {
protected:
    // The run settings are shared by the whole process. Without the reset a test would start with
    // the engine, lists and limits of the test before it.
    void SetUp() override { Settings().Reset(); }
    void TearDown() override {
        std::error_code ec;
        fs::remove(path_, ec);
    }
    // Loads a document whose root holds `sections`; keeps the warnings it
    // writes (its log lines, on standard output, without their time stamps).
    void Load(const std::string& sections) {
        std::ofstream(path_) << "<?xml version=\"1.0\"?>\n<Config>" << sections << "</Config>\n";
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // A start value that LoadConfiguration does not return: it gives 0 after a read and -1
        // when the XML library cannot start.
        int loaded = -2;
        try {
            loaded = LoadConfiguration(path_.string());
        } catch (...) {
            // The captures have to be ended on this path too, or the next load could not begin its
            // own. It also fills warnings_ before the exception leaves, so a test can check what
            // was logged ahead of a refusal.
            Captured();
            throw;
        }
        Captured();
        // A failed ASSERT returns from Load only; the calling test goes on.
        ASSERT_EQ(loaded, 0);
    }
    // Returns the text of the refusal, or "no error" when the document loads. Callers compare the
    // whole text, so a document that loads unexpectedly shows up as a mismatch and not as a crash.
    // An exception not derived from std::exception passes through.
    std::string LoadError(const std::string& sections) {
        try {
            Load(sections);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    }
    // There is an engine only after a load whose document has FieldsAndBaseValidation;
    // ReadSections returns before creating one otherwise. Call this only after such a load,
    // because the pointer is dereferenced unchecked.
    TapeEngine& Engine() { return *Settings().engine; }
    const FieldDef& Field(const std::string& code) { return *Engine().FindResult(code)->Field(); }

    std::vector<std::string> warnings_;
    // The process id keeps test processes that run side by side from writing the same file. Within
    // one process the loads reuse the path, each overwriting the document before it.
    fs::path path_ = fs::temp_directory_path() / ("tapevet_cfg_" + std::to_string(::getpid()) + ".xml");

private:
    // Ends both captures and checks that the two streams agree. A line on standard output must be
    // a time-stamped warning, whose text is kept without the stamp, and standard error must hold
    // the same warnings in the same order, each after "Warning: ". Anything else printed on either
    // stream during a load fails the test.
    void Captured() {
        static const std::regex line(R"(\d{4}-\d{1,2}-\d{1,2} \d{1,2}:\d{1,2}:\d{1,2},Warning,(.*))");
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        // Cleared on each load, so in a test that loops over documents the list holds the warnings
        // of the latest one only.
        warnings_.clear();
        std::string onStandardError;
        std::istringstream lines(out);
        for (std::string text; std::getline(lines, text);) {
            std::smatch match;
            EXPECT_TRUE(std::regex_match(text, match, line)) << text;
            warnings_.push_back(match[1]);
            onStandardError += "Warning: " + std::string(match[1]) + "\n";
        }
        EXPECT_EQ(err, onStandardError);
    }
};

// An INTEGER field without checks, for tests that need an engine but no rule. Its RuleCount is 0,
// which the tests of ignored names count on.
const std::string kField = "<F><Code>A</Code><Name>Alpha</Name><Datatype>INTEGER</Datatype></F>";

TEST_F(TapevetConfiguration, GeneralSettings) {
    Load("<General><SampleSize>0.1</SampleSize><MaxDetailErrors>12abc</MaxDetailErrors>"
         "<MaxDetailWarnings>\n 7\n</MaxDetailWarnings><Other>x</Other></General>"
         "<FieldsAndBaseValidation>" + kField + "</FieldsAndBaseValidation>");
    // The share is read in single precision and then widened, so it equals 0.1f and not the double
    // 0.1: the two differ from about the ninth decimal on.
    EXPECT_EQ(Settings().SampleFraction, static_cast<double>(0.1f));
    EXPECT_EQ(Settings().MaxDetailErrors, 12);
    EXPECT_EQ(Engine().ErrorDetailLimit(), 12);
    // The text of this limit has line breaks and a blank around the 7. They are dropped without a
    // warning, unlike the letters after 12 in the other limit.
    EXPECT_EQ(Engine().WarningDetailLimit(), 7);
    EXPECT_EQ(WarningDetailLimit(), 7);
    // The comparison covers the order as well. The unknown element is named first although it
    // stands last in General, and the text that was read only in part follows.
    EXPECT_EQ(warnings_, (std::vector<std::string>{
                             "General: element Other is not read: it is ignored",
                             "General: <MaxDetailErrors>12abc</MaxDetailErrors> is not a whole number: it is read as 12"}));
}

// Sections are found by their names: General's limits reach the fields
// wherever it stands, and a section written twice is read whole.
TEST_F(TapevetConfiguration, SectionsAreReadByTheirNamesWhereverTheyStand) {
    // Here the fields and the automatic list come before General and Lists. ReadSections asks for
    // the sections by name in its own order, so the limit of 3 is set before the fields take it,
    // and field A exists before the automatic list refers to it.
    Load("<!-- c --><FieldsAndBaseValidation>" + kField + "</FieldsAndBaseValidation>"
         "<AutoLists><FieldRef><Code>A</Code></FieldRef></AutoLists>"
         "<General><SampleSize>0.5</SampleSize><MaxDetailErrors>3</MaxDetailErrors></General>"
         "<Lists><List><Code>l1</Code><Items><Item><Name>X</Name></Item></Items></List></Lists>"
         "<Lists><List><Code>l2</Code><Items><Item><Name>Y</Name></Item></Items></List></Lists>");
    EXPECT_EQ(Settings().SampleFraction, 0.5);
    EXPECT_EQ(Engine().ErrorDetailLimit(), 3);
    // MaxDetailWarnings is not given, so the field keeps the default of the run settings.
    EXPECT_EQ(Engine().WarningDetailLimit(), 50000);
    // Lists is written twice and holds one list each time. Finding l1 and l2 both shows that the
    // second section adds to the first and does not replace it.
    EXPECT_EQ(Settings().lists->count("l1"), 1u);
    EXPECT_EQ(Settings().lists->count("l2"), 1u);
    ASSERT_EQ(Engine().AutoLists().size(), 1u);
    // The automatic list refers to its field by Code in the document and by the field's index once
    // it is bound.
    EXPECT_EQ(Engine().AutoLists()[0]->Column(), Field("A").Index());
}

// The options of General by the one number rule: a refusal names the
// element and its line (the standard conversions' bare texts named
// neither), an exponent form is read whole (1e2 was 1), and a limit below
// 1, which would list no row of a finding, is refused.
TEST_F(TapevetConfiguration, BadGeneralValues) {
    const std::string limits = "the counts of rows a finding lists (1 to 2147483647)";
    const struct {
        std::string general;
        std::string error;
    } cases[] = {
        {"<MaxDetailErrors>abc</MaxDetailErrors>",
         "General (line 2): <MaxDetailErrors>abc</MaxDetailErrors> is not a whole number: the count of rows a finding "
         "lists could not be read"},
        {"<MaxDetailWarnings>99999999999</MaxDetailWarnings>",
         "General (line 2): <MaxDetailWarnings>99999999999</MaxDetailWarnings> lies beyond " + limits +
             ": the count could not be kept"},
        {"<MaxDetailErrors>0</MaxDetailErrors>",
         "General (line 2): <MaxDetailErrors>0</MaxDetailErrors> lies beyond " + limits +
             ": a finding would list none of its rows"},
        {"<MaxDetailWarnings>-1</MaxDetailWarnings>",
         "General (line 2): <MaxDetailWarnings>-1</MaxDetailWarnings> lies beyond " + limits +
             ": a finding would list none of its rows"},
        {"<SampleSize>x</SampleSize>",
         "General (line 2): <SampleSize>x</SampleSize> is not a number: no share of the tape could be read"},
        {"<SampleSize/>", "General (line 2): <SampleSize></SampleSize> is not a number: no share of the tape could be read"},
        {"<SampleSize>1e40</SampleSize>",
         "General (line 2): <SampleSize>1e40</SampleSize> lies beyond the numbers of single precision: no share of the "
         "tape could be read"},
        {"<SampleSize>nan</SampleSize>",
         "General (line 2): <SampleSize>nan</SampleSize> is no number a value compares with: no share of the tape "
         "could be read"},
    };
    // These documents hold General alone. That is enough, since General is read before any other
    // section and its refusal ends the load before fields are looked for.
    for (const auto& c : cases) {
        Settings().Reset();
        EXPECT_EQ(LoadError("<General>" + c.general + "</General>"), c.error) << c.general;
    }
    Settings().Reset();
    // Limits are whole numbers by value and not by spelling: 2.5e1 has a decimal point but is 25,
    // so it is accepted without a warning, as 1e2 is for 100.
    Load("<General><MaxDetailErrors>1e2</MaxDetailErrors><MaxDetailWarnings>2.5e1</MaxDetailWarnings>"
         "<SampleSize>5e-1</SampleSize></General><FieldsAndBaseValidation>" + kField + "</FieldsAndBaseValidation>");
    EXPECT_EQ(Engine().ErrorDetailLimit(), 100);
    EXPECT_EQ(Engine().WarningDetailLimit(), 25);
    EXPECT_EQ(Settings().SampleFraction, 0.5);
}

// Each field is read from its own element, its parts in any order: no field
// takes the Name or list of the one before it.
TEST_F(TapevetConfiguration, FieldsAreNumberedEachReadFromItsOwnParts) {
    // Fields are numbered by a counter that other tests in the process may have advanced, so the
    // test takes its present value as the first index and does not assume 0.
    const int first = FieldDef::CreatedCount();
    // B stands between two LIST fields and has neither Name nor ListCode, so anything carried over
    // from A would show in it. C gives its ListCode before its Datatype and its Code last, which
    // must make no difference to what is read.
    Load("<Lists><List><Code>l1</Code><Items><Item><Name>X</Name><ID>1</ID></Item></Items></List></Lists>"
         "<FieldsAndBaseValidation>"
         "<F><Code>A</Code><Name>Alpha</Name><ListCode>l1</ListCode><Datatype>LIST</Datatype></F>"
         "<G><Datatype>\n  DECIMAL\n</Datatype><Code>B</Code></G>"
         "<H><ListCode>l1</ListCode><Datatype>LIST</Datatype><Name>Gamma</Name><Code>C</Code></H>"
         "</FieldsAndBaseValidation>");
    EXPECT_EQ(Engine().ConfigurationOrder(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Field("A").Index(), first);
    EXPECT_EQ(Field("C").Index(), first + 2);
    // The missing Name stays empty and does not become Alpha, the name of the field before.
    EXPECT_EQ(Field("B").Name(), "");
    EXPECT_EQ(Field("B").Datatype(), EDatatype::Decimal);
    EXPECT_EQ(Field("C").Name(), "Gamma");
    EXPECT_TRUE(Field("C").ListKnows("X"));
    // There is a result under the code "0" that belongs to no configured field. Code that walks
    // the results or looks them up has to expect a null Field.
    EXPECT_EQ(Engine().FindResult("0")->Field(), nullptr);
    EXPECT_EQ(warnings_, std::vector<std::string>{});
}

// The Code identifies a field for its results and for the rules that name it, so a second field
// with the same one ends the load. The text names the code without a place in the document.
TEST_F(TapevetConfiguration, DuplicateFieldCode) {
    EXPECT_EQ(LoadError("<FieldsAndBaseValidation>" + kField + kField + "</FieldsAndBaseValidation>"),
              "class MapMultiEntryException - You cannot define twice the same field code\n--> A");
}

TEST_F(TapevetConfiguration, ValidationElements) {
    Load("<FieldsAndBaseValidation>"
         "<F><Code>D</Code><Datatype>DATE</Datatype><ValidationError>"
         "<MinInclusive>\n  2020-01-31\n</MinInclusive><IsMandatory>false</IsMandatory><IsUnique>FALSE</IsUnique>"
         "</ValidationError></F>"
         "<F><Code>I</Code><Datatype>INTEGER</Datatype><ValidationWarning>"
         "<MinInclusive>2020-01-31</MinInclusive><IsMandatory>True</IsMandatory><IsUnique><!-- c -->TRUE</IsUnique>"
         "<IsGreaterThan><FieldName>N</FieldName></IsGreaterThan><Unknown>x</Unknown></ValidationWarning></F>"
         "<F><Code>N</Code><Datatype>DECIMAL</Datatype></F>"
         "</FieldsAndBaseValidation>");
    const auto& rules = Engine().FieldRules();
    ASSERT_EQ(rules.size(), 3u);
    // D has three check elements but only the bound counts, because both switches are off.
    EXPECT_EQ(rules[0]->RuleCount(), 1u);  // FALSE in any letter case switches a check off
    // The bound, the two switches and the comparison make four; the unknown element adds none.
    EXPECT_EQ(rules[1]->RuleCount(), 4u);
    RowValues row;
    row.Define({"D", "I", "N"});
    FindingKind kind = finding::Start;
    Severity severity = Severity::None;
    // One day before the bound of 2020-01-31, so the value falls below the minimum by the smallest
    // step a date can take.
    rules[0]->Validate("2020-01-30", kind, severity, row);
    EXPECT_EQ(kind, finding::Minimum);  // the bound is the date's day number
    // The severity is what tells a finding from none, so it is cleared before the next call. The
    // kind still holds Minimum from the first call; the Warning expected below is what shows that
    // the second call made its own finding.
    severity = Severity::None;
    rules[1]->Validate("2019", kind, severity, row);  // the bound is the leading number 2020, named
    EXPECT_EQ(kind, finding::Minimum);
    EXPECT_EQ(severity, Severity::Warning);
    EXPECT_EQ(warnings_,
              (std::vector<std::string>{
                  "FieldsAndBaseValidation/F I/ValidationWarning: element Unknown is not read: it is ignored",
                  "FieldsAndBaseValidation/F I/ValidationWarning: <MinInclusive>2020-01-31</MinInclusive> is not a "
                  "whole number: it is read as 2020"}));
}

TEST_F(TapevetConfiguration, TransformationSwitches) {
    // Three of the four rules are switched on: TRUE, True between line breaks, and true.
    // RuleZeroToNull is off and must leave no entry. Small letters are accepted here, whereas the
    // switch of a check refuses true, as a later test shows. Transformation also stands before
    // Datatype, which must not matter.
    Load("<FieldsAndBaseValidation><F><Code>A</Code><Transformation>"
         "<RuleNDToNull>TRUE</RuleNDToNull><RuleZeroToNull>false</RuleZeroToNull>"
         "<RuleI15ND>\n  True\n</RuleI15ND><RuleNDNumberToND>true</RuleNDNumberToND>"
         "</Transformation><Datatype>TEXT</Datatype></F></FieldsAndBaseValidation>");
    // This refers into the engine of the load above, so it is read before the next load, which may
    // replace that engine.
    const auto& rules = Engine().Transformations();
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0]->GetName(), "TransformationRuleFactory::makeRuleNDToNull");
    EXPECT_EQ(rules[1]->GetName(), "TransformationRuleFactory::makeRuleI15ND");
    EXPECT_EQ(rules[2]->GetFieldCode(), "A");
    // A name that matches a rule except for letter case is refused like any unknown one, and the
    // text then adds the rule it resembles. The next document leaves out a letter, so it gets no
    // such hint.
    EXPECT_EQ(LoadError("<FieldsAndBaseValidation><F><Code>A</Code><Datatype>TEXT</Datatype><Transformation>"
                        "<ruleNDToNull>true</ruleNDToNull></Transformation></F></FieldsAndBaseValidation>"),
              "class TransformRuleException - With TransformationRule\n--> ruleNDToNull is no transformation rule "
              "(field A, line 2) (RuleNDToNull differs only in letter case)");
    EXPECT_EQ(LoadError("<FieldsAndBaseValidation><F><Code>A</Code><Datatype>TEXT</Datatype><Transformation>"
                        "<RuleNDToNul>true</RuleNDToNul></Transformation></F></FieldsAndBaseValidation>"),
              "class TransformRuleException - With TransformationRule\n--> RuleNDToNul is no transformation rule "
              "(field A, line 2)");
}

// A value the run reads once, given more than once (a check's switch, a
// transformation rule's, a business rule's parameter), is read once, the
// last, and named with it, as a Code given twice is.
TEST_F(TapevetConfiguration, AValueReadOnceGivenTwiceIsNamedAndTheLastRead) {
    const std::string at = "FieldsAndBaseValidation/F A";
    // The counts tell the last value from the first. In the first case IsMandatory ends as FALSE,
    // which leaves the bound as the one check. In the second the three IsUnique under
    // ValidationError come from two elements but count as one switch, and the one under
    // ValidationWarning is separate, which makes two checks. The two RuleZeroToNull cases swap the
    // order of on and off, so each would give another count if the first value were used.
    const struct {
        std::string parts;  // of the DECIMAL field A
        std::size_t checks;
        std::size_t transformations;
        std::vector<std::string> warnings;
    } cases[] = {
        {"<ValidationError><IsMandatory>TRUE</IsMandatory><MinInclusive>0</MinInclusive>"
         "<IsMandatory>FALSE</IsMandatory></ValidationError>",
         1, 0,
         {at + "/ValidationError: it holds 2 IsMandatorys: the last, <IsMandatory>FALSE</IsMandatory>, is read"}},
        // ... in two elements of one severity too; the other severity's is a
        // check of its own.
        {"<ValidationError><IsUnique>FALSE</IsUnique></ValidationError><ValidationWarning><IsUnique>TRUE</IsUnique>"
         "</ValidationWarning><ValidationError><IsUnique>TRUE</IsUnique><IsUnique>TRUE</IsUnique></ValidationError>",
         2, 0,
         {at + "/ValidationError: it holds 3 IsUniques: the last, <IsUnique>TRUE</IsUnique>, is read"}},
        {"<Transformation><RuleZeroToNull>TRUE</RuleZeroToNull><RuleNDToNull>TRUE</RuleNDToNull>"
         "<RuleZeroToNull>false</RuleZeroToNull></Transformation>",
         0, 1,
         {at + "/Transformation: it holds 2 RuleZeroToNulls: the last, <RuleZeroToNull>false</RuleZeroToNull>, is "
               "read"}},
        {"<Transformation><RuleZeroToNull>FALSE</RuleZeroToNull><RuleZeroToNull>TRUE</RuleZeroToNull></Transformation>",
         0, 1,
         {at + "/Transformation: it holds 2 RuleZeroToNulls: the last, <RuleZeroToNull>TRUE</RuleZeroToNull>, is "
               "read"}},
    };
    for (const auto& c : cases) {
        Settings().Reset();
        // The document has a single field, so the first entry of FieldRules is A's.
        Load("<FieldsAndBaseValidation><F><Code>A</Code><Datatype>DECIMAL</Datatype>" + c.parts +
             "</F></FieldsAndBaseValidation>");
        EXPECT_EQ(Engine().FieldRules()[0]->RuleCount(), c.checks) << c.parts;
        EXPECT_EQ(Engine().Transformations().size(), c.transformations) << c.parts;
        EXPECT_EQ(warnings_, c.warnings) << c.parts;
    }
}

// What takes no effect is named in a warning, in the log (standard output)
// and on standard error, and the reading goes on without it; a rule that is
// switched on and does not exist ends the run, naming field and line, the
// warnings before it written all the same.
TEST_F(TapevetConfiguration, NamesThatTakeNoEffectAreNamed) {
    // Rules counts the checks that survive beside the ignored names. In the third case both
    // comparisons stay although each has a child that is left out, so the count is 2. In the
    // fourth the count is 0 because a transformation is not a check. Warnings are compared in
    // order, and the unknown elements of a section come before those of the sections inside it.
    const struct {
        std::string sections;
        std::vector<std::string> warnings;
        std::size_t rules;  // of the first field
    } cases[] = {
        {"<General>\n<MaxDetailError>3</MaxDetailError><SampleSize>1</SampleSize></General>"
         "<FieldsAndBaseValidation>" + kField + "</FieldsAndBaseValidation><BusinessValidationError/>",
         {"Config: element BusinessValidationError is not read: it is ignored",
          "General: element MaxDetailError is not read: it is ignored"},
         0},
        {"<FieldsAndBaseValidation>\n<F><Code>A</Code><Datatype>INTEGER</Datatype>\n<ValidationWarning>"
         "<MaxInclusiv>12</MaxInclusiv><MinInclusive>0</MinInclusive><Empty/><!-- c --></ValidationWarning>\n"
         "<ValidationErrors><IsMandatory>TRUE</IsMandatory></ValidationErrors></F></FieldsAndBaseValidation>",
         {"FieldsAndBaseValidation/F A: element ValidationErrors is not read: it is ignored",
          "FieldsAndBaseValidation/F A/ValidationWarning: element MaxInclusiv is not read: it is ignored",
          "FieldsAndBaseValidation/F A/ValidationWarning: element Empty is not read: it is ignored"},
         1},
        {"<FieldsAndBaseValidation><F><Code>A</Code><Datatype>INTEGER</Datatype><ValidationError>\n"
         "<IsGreaterThan><FieldName>B</FieldName><FieldNam>C</FieldNam></IsGreaterThan>\n"
         "<IfNoEmptyOneFieldIsSet><FieldName>B</FieldName><ItemName>x</ItemName><NotItem>y</NotItem>"
         "</IfNoEmptyOneFieldIsSet></ValidationError></F>"
         "<F><Code>B</Code><ListCode>l</ListCode><Datatype>INTEGER</Datatype></F></FieldsAndBaseValidation>",
         {"FieldsAndBaseValidation/F A/ValidationError/IsGreaterThan: element FieldNam is not read: it is ignored",
          "FieldsAndBaseValidation/F A/ValidationError/IfNoEmptyOneFieldIsSet: element NotItem is not read: it is "
          "ignored",
          "FieldsAndBaseValidation/F A/ValidationError/IfNoEmptyOneFieldIsSet: <ItemName>x</ItemName> is not read: "
          "the field is INTEGER, not LIST",
          "FieldsAndBaseValidation/F B: <ListCode>l</ListCode> is not read: the field is INTEGER, not LIST"},
         2},
        {"<FieldsAndBaseValidation><F><Code>A</Code><Transformation>\n<RuleNDToNul>false</RuleNDToNul>"
         "<RuleNDToNull>TRUE</RuleNDToNull></Transformation><Datatype>TEXT</Datatype></F></FieldsAndBaseValidation>",
         {"FieldsAndBaseValidation/F A/Transformation: element RuleNDToNul is no transformation rule: switched off, "
          "it is ignored"},
         0},
        // A value given twice is read once, the last; an attribute is never read.
        // (The accessor places the field by the Code it reads, the last.)
        {"<FieldsAndBaseValidation><F kind=\"key\"><Code>B</Code><Datatype>TEXT</Datatype><Code>A</Code>"
         "</F></FieldsAndBaseValidation>",
         {"FieldsAndBaseValidation/F A: attribute kind=\"key\" is not read: attributes are never read, it is ignored",
          "FieldsAndBaseValidation/F A: it holds 2 Codes: the last, <Code>A</Code>, is read"},
         0},
    };
    for (const auto& c : cases) {
        Settings().Reset();
        // LoadError is used although these documents should load, so that an unexpected refusal
        // fails its own case and the loop goes on to the next.
        const std::string error = LoadError(c.sections);
        if (error != "no error") {
            ADD_FAILURE() << error;
            // After a refusal there may be no engine, and the expectations below would dereference
            // it.
            continue;
        }
        EXPECT_EQ(warnings_, c.warnings) << c.sections;
        EXPECT_EQ(Engine().FieldRules()[0]->RuleCount(), c.rules) << c.sections;
    }
    Settings().Reset();
    const std::string error =
        LoadError("<General><SampleSiz>1</SampleSiz></General><FieldsAndBaseValidation>\n<F><Code>A</Code>"
                  "<Datatype>DATE</Datatype>\n<ValidationWarning><MaxInclusive>2020-1-1</MaxInclusive>"
                  "</ValidationWarning>\n<Transformation>\n<RuleDateDefaultNul>True</RuleDateDefaultNul>"
                  "</Transformation></F></FieldsAndBaseValidation>");
    EXPECT_EQ(error, "class TransformRuleException - With TransformationRule\n--> RuleDateDefaultNul is no "
                     "transformation rule (field A, line 6)");
    // The warning about General was collected before the refusal. LoadConfiguration writes the
    // collected findings in its catch block too, so it must be there even though the load failed.
    EXPECT_EQ(warnings_, std::vector<std::string>{"General: element SampleSiz is not read: it is ignored"});
}

TEST_F(TapevetConfiguration, ComparisonItemsAndMode) {
    Load("<Lists><List><Code>l</Code><Items><Item><Name>A</Name></Item><Item><Name>B</Name></Item></Items></List></Lists>"
         "<FieldsAndBaseValidation><F><Code>X</Code><ListCode>l</ListCode><Datatype>LIST</Datatype>"
         "<ValidationError><IfNoEmptyOneFieldIsSet><FieldName>Y</FieldName><ItemName>A</ItemName>"
         "<NotItemName>B</NotItemName></IfNoEmptyOneFieldIsSet></ValidationError></F>"
         "<F><Code>Y</Code><Datatype>TEXT</Datatype></F></FieldsAndBaseValidation>");
    // Items A, B in excluded mode: the rule applies to every cell that differs from A or from B.
    RowValues row;
    // Y is left unfilled, so the rule reports as soon as its items select the cell of X.
    row.Define({"X", "Y"});
    FindingKind kind = finding::Start;
    Severity severity = Severity::None;
    // The cell A is one of the named items but differs from B, and in excluded mode that is enough
    // to select it. If ItemName alone set the mode, A would be selected as well, so the cell does
    // not tell the two modes apart.
    Engine().FieldRules()[0]->Validate("A", kind, severity, row);
    EXPECT_EQ(kind, finding::IfNoEmptyOneFieldIsSet);
    EXPECT_EQ(severity, Severity::Error);
}

// A text that would leave a check checking nothing, or flagging every row,
// ends the run, naming the element and its line.
TEST_F(TapevetConfiguration, ATextThatWouldCheckNothingIsRefused) {
    const std::string lists =
        "<Lists><List><Code>lstType</Code><Items><Item><Name>IO</Name><ID>1</ID></Item>"
        "<Item><Name>REPAY</Name><ID>2</ID></Item></Items></List></Lists>";
    // A field of `type` with `parts` (its checks), then the field B.
    const auto field = [&](const std::string& type, const std::string& parts) {
        // Only a LIST field gets a ListCode, since any other type would have it named as not read.
        // B is a DATE field on purpose: a DATE field A can be compared with it, while an INTEGER A
        // is refused for comparing with another type.
        return lists + "<FieldsAndBaseValidation><Field><Code>A</Code>" +
               (type == "LIST" ? "<ListCode>lstType</ListCode>" : "") + "<Datatype>" + type + "</Datatype>" + parts +
               "</Field><Field><Code>B</Code><Datatype>DATE</Datatype></Field></FieldsAndBaseValidation>";
    };
    // Wraps a check in ValidationError, so the expected texts of these cases start with the place
    // held in error. Cases that need ValidationWarning, or both, build their parts with field.
    const auto check = [&](const std::string& type, const std::string& rule) {
        return field(type, "<ValidationError>" + rule + "</ValidationError>");
    };
    const std::string at = "FieldsAndBaseValidation/Field A";
    const std::string error = at + "/ValidationError";
    struct Case {
        std::string sections;
        std::string error;
    };
    // The reason in each text depends on what the check would do. MaxInclusive 2147483648 lets
    // every INTEGER pass and would check nothing, while MaxExclusive -3e9 lets none pass and would
    // flag every row. Bounds are also taken together: above 5 and below 6 leaves no whole number,
    // and above 5 and at most 5 leaves no decimal. That holds across severities, as the DATE case
    // with one bound as a warning and one as an error shows. The text blames the bound written
    // later.
    const Case cases[] = {
        // Switches
        {check("TEXT", "<IsMandatory>true</IsMandatory>"),
         error + " (line 2): <IsMandatory>true</IsMandatory> is neither TRUE nor FALSE: the check would check nothing "
                 "(TRUE differs only in letter case)"},
        {check("TEXT", "<IsUnique>Yes</IsUnique>"),
         error + " (line 2): <IsUnique>Yes</IsUnique> is neither TRUE nor FALSE: the check would check nothing"},
        {check("TEXT", "<IsMandatory/>"),
         error + " (line 2): <IsMandatory></IsMandatory> is neither TRUE nor FALSE: the check would check nothing"},
        {field("TEXT", "<Transformation><RuleTextToNull>yes</RuleTextToNull></Transformation>"),
         at + "/Transformation (line 2): <RuleTextToNull>yes</RuleTextToNull> is neither TRUE nor FALSE: the rule "
              "would change nothing"},
        {field("TEXT", "<Transformation><RuleDecimalNull/></Transformation>"),
         at + "/Transformation (line 2): <RuleDecimalNull></RuleDecimalNull> is neither TRUE nor FALSE: the rule "
              "would change nothing"},
        // Data types and lists
        {field("Decimal", ""),
         at + " (line 2): <Datatype>Decimal</Datatype> is none of DECIMAL, INTEGER, DATE, LIST, BOOLEAN and TEXT: the "
              "field would be read as a text, without the check of its type, bounds or comparisons (DECIMAL differs "
              "only in letter case)"},
        {field("NUMBER", ""),
         at + " (line 2): <Datatype>NUMBER</Datatype> is none of DECIMAL, INTEGER, DATE, LIST, BOOLEAN and TEXT: the "
              "field would be read as a text, without the check of its type, bounds or comparisons"},
        {lists + "<FieldsAndBaseValidation><Field><Code>A</Code><Datatype>LIST</Datatype></Field>"
                 "</FieldsAndBaseValidation>",
         at + " (line 2): the LIST field has no ListCode: its values could be checked against no list"},
        {lists + "<FieldsAndBaseValidation><Field><Code>A</Code><ListCode>lsttype</ListCode><Datatype>LIST</Datatype>"
                 "</Field></FieldsAndBaseValidation>",
         at + " (line 2): <ListCode>lsttype</ListCode> names no List of Lists: the field's values could be checked "
              "against no list (lstType differs only in letter case)"},
        // Fields without Code or Datatype
        {"<FieldsAndBaseValidation><Field><Code>A</Code><Datatype>TEXT</Datatype></Field>"
         "<Field><Name>n</Name><Datatype>TEXT</Datatype></Field></FieldsAndBaseValidation>",
         "FieldsAndBaseValidation/Field (line 2): the field after A, has no Code: no finding could name it"},
        {"<FieldsAndBaseValidation><Field><Code> </Code><Datatype>TEXT</Datatype></Field></FieldsAndBaseValidation>",
         "FieldsAndBaseValidation/Field (line 2): the Code of the field, the first, is empty: no finding could name it"},
        {"<FieldsAndBaseValidation><Field><Code>A</Code><Name>n</Name></Field></FieldsAndBaseValidation>",
         at + " (line 2): the field has no Datatype: none of its values could be checked"},
        // Bounds
        {check("DATE", "<MinInclusive>01/01/1990</MinInclusive>"),
         error + " (line 2): <MinInclusive>01/01/1990</MinInclusive> is not a date (year-month-day): the rule would "
                 "compare with none"},
        {check("DECIMAL", "<MinExclusive/>"),
         error + " (line 2): <MinExclusive></MinExclusive> is not a number: the rule would compare with none"},
        {check("INTEGER", "<MaxInclusive>ten</MaxInclusive>"),
         error + " (line 2): <MaxInclusive>ten</MaxInclusive> is not a whole number: the rule would compare with none"},
        {check("TEXT", "<MaxInclusive>10</MaxInclusive>"),
         error + "/MaxInclusive (line 2): it would check nothing on a TEXT field"},
        // Checks a field's type does not have
        {check("BOOLEAN", "<IsMandatory>TRUE</IsMandatory>"),
         error + "/IsMandatory (line 2): it would check nothing on a BOOLEAN field"},
        {check("LIST", "<IsUnique>TRUE</IsUnique>"), error + "/IsUnique (line 2): it would check nothing on a LIST field"},
        {check("TEXT", "<IsGreaterThan><FieldName>B</FieldName></IsGreaterThan>"),
         error + "/IsGreaterThan (line 2): it would check nothing on a TEXT field"},
        {check("DATE", "<IfEmptyOneFieldIsNoSet><FieldName>B</FieldName></IfEmptyOneFieldIsNoSet>"),
         error + "/IfEmptyOneFieldIsNoSet (line 2): it has no condition: it would check nothing"},
        {check("LIST", "<IfNoEmptyOneFieldIsSet><FieldName>B</FieldName></IfNoEmptyOneFieldIsSet>"),
         error + "/IfNoEmptyOneFieldIsSet (line 2): on a LIST field it compares only the values its ItemName or "
                 "NotItemName select, and it has none: it would check nothing"},
        // Lists of items and fields
        {check("LIST", "<IsIn></IsIn>"), error + "/IsIn (line 2): it lists no ItemName: it would flag every value"},
        {check("LIST", "<IsIn><ItemName>Repay</ItemName></IsIn>"),
         error + "/IsIn (line 2): <ItemName>Repay</ItemName> names no item of lstType: no value of it could pass (the "
                 "item REPAY differs only in letter case)"},
        {check("LIST", "<IfNoEmptyOneFieldIsSet><FieldName>B</FieldName><NotItemName>PART</NotItemName>"
                       "</IfNoEmptyOneFieldIsSet>"),
         error + "/IfNoEmptyOneFieldIsSet (line 2): <NotItemName>PART</NotItemName> names no item of lstType: the "
                 "rule would compare every value"},
        {check("DATE", "<IsGreaterEqualThan></IsGreaterEqualThan>"),
         error + "/IsGreaterEqualThan (line 2): it names no FieldName: it would flag every row"},
        {check("DATE", "<IsGreaterEqualThan><FieldName>b</FieldName></IsGreaterEqualThan>"),
         error + "/IsGreaterEqualThan (line 2): <FieldName>b</FieldName> names no field of FieldsAndBaseValidation: "
                 "the rule would compare with nothing in its place (B differs only in letter case)"},
        {check("DATE", "<IsGreaterEqualThan><FieldName/></IsGreaterEqualThan>"),
         error + "/IsGreaterEqualThan (line 2): <FieldName></FieldName> names no field of FieldsAndBaseValidation: "
                 "the rule would compare with nothing in its place"},
        // A field compared with itself, or with one of another type.
        {check("DATE", "<IsGreaterEqualThan><FieldName>B</FieldName><FieldName>A</FieldName></IsGreaterEqualThan>"),
         error + "/IsGreaterEqualThan (line 2): <FieldName>A</FieldName> names the field the rule stands in: compared "
                 "with itself, the rule would flag every filled value"},
        {check("TEXT", "<IfNoEmptyOneFieldIsSet><FieldName>A</FieldName></IfNoEmptyOneFieldIsSet>"),
         error + "/IfNoEmptyOneFieldIsSet (line 2): <FieldName>A</FieldName> names the field the rule stands in: "
                 "compared with itself, the rule would check nothing"},
        {check("INTEGER", "<IsLessThan><FieldName>B</FieldName></IsLessThan>"),
         error + "/IsLessThan (line 2): <FieldName>B</FieldName> is a DATE field: an INTEGER value compares with "
                 "numbers (DECIMAL or INTEGER fields): the rule would flag every row"},
        {lists + "<FieldsAndBaseValidation><Field><Code>A</Code><Datatype>DATE</Datatype><ValidationWarning>"
                 "<IsLessThan><FieldName>B</FieldName></IsLessThan></ValidationWarning></Field>"
                 "<Field><Code>B</Code><ListCode>lstType</ListCode><Datatype>LIST</Datatype></Field>"
                 "</FieldsAndBaseValidation>",
         at + "/ValidationWarning/IsLessThan (line 2): <FieldName>B</FieldName> is a LIST field: a DATE value compares "
              "with dates (DATE fields): the rule would flag every row"},
        // A bound beyond the values of the type, and bounds that leave none.
        {check("INTEGER", "<MaxInclusive>2147483648</MaxInclusive>"),
         error + " (line 2): <MaxInclusive>2147483648</MaxInclusive> lies beyond the whole numbers of an INTEGER field "
                 "(-2147483648 to 2147483647): no value lies above it: the rule would check nothing"},
        {check("INTEGER", "<MaxExclusive>-3e9</MaxExclusive>"),
         error + " (line 2): <MaxExclusive>-3e9</MaxExclusive> lies beyond the whole numbers of an INTEGER field "
                 "(-2147483648 to 2147483647): every value lies above it: the rule would flag every row"},
        {check("DECIMAL", "<MinInclusive>1e39</MinInclusive>"),
         error + " (line 2): <MinInclusive>1e39</MinInclusive> lies beyond the numbers of a DECIMAL field (single "
                 "precision): every value lies below it: the rule would flag every row"},
        {check("DECIMAL", "<MinInclusive>nan</MinInclusive>"),
         error + " (line 2): <MinInclusive>nan</MinInclusive> is no number a value compares with: the rule would flag "
                 "every row"},
        {check("INTEGER", "<MaxInclusive>inf</MaxInclusive>"),
         error + " (line 2): <MaxInclusive>inf</MaxInclusive> lies beyond the whole numbers of an INTEGER field "
                 "(-2147483648 to 2147483647): no value lies above it: the rule would check nothing"},
        // One bound alone may leave no value of the field's type.
        {check("INTEGER", "<MinExclusive>2147483647</MinExclusive>"),
         error + " (line 2): <MinExclusive>2147483647</MinExclusive> leaves no value of an INTEGER field: the rule "
                 "would flag every row"},
        {check("INTEGER", "<MaxExclusive>-2147483648</MaxExclusive>"),
         error + " (line 2): <MaxExclusive>-2147483648</MaxExclusive> leaves no value of an INTEGER field: the rule "
                 "would flag every row"},
        {check("INTEGER", "<MinExclusive>5</MinExclusive><MaxExclusive>6</MaxExclusive>"),
         error + " (line 2): <MaxExclusive>6</MaxExclusive> leaves no value that <MinExclusive>5</MinExclusive> "
                 "passes: the field's bounds would flag every row"},
        {check("DECIMAL", "<MaxInclusive>5</MaxInclusive><MinExclusive>5</MinExclusive>"),
         error + " (line 2): <MinExclusive>5</MinExclusive> leaves no value that <MaxInclusive>5</MaxInclusive> "
                 "passes: the field's bounds would flag every row"},
        {field("DATE", "<ValidationWarning><MaxInclusive>2020-01-01</MaxInclusive></ValidationWarning>"
                       "<ValidationError><MinInclusive>2020-01-02</MinInclusive></ValidationError>"),
         error + " (line 2): <MinInclusive>2020-01-02</MinInclusive> leaves no value that "
                 "<MaxInclusive>2020-01-01</MaxInclusive> passes: the field's bounds would flag every row"},
        // A rule of lists on a field without one.
        {field("INTEGER", "<Transformation><RuleListLastElement>TRUE</RuleListLastElement></Transformation>"),
         at + "/Transformation (line 2): <RuleListLastElement>TRUE</RuleListLastElement> takes the values of a LIST "
              "field: on an INTEGER field, which has no list, it would change every value"},
        {"<General><SampleSize>-0.5</SampleSize></General>" + field("TEXT", ""),
         "General (line 2): <SampleSize>-0.5</SampleSize> is not above 0: no share of the tape's rows would be read"},
    };
    for (const auto& c : cases) {
        // Most of these loads end midway, so the settings are cleared before the next one. Nothing
        // that an earlier case had already read can then affect its outcome.
        Settings().Reset();
        EXPECT_EQ(LoadError(c.sections), c.error) << c.sections;
    }
}

// A document that cannot be parsed is reported on standard error, reads
// nothing and ends the run with a text naming the document and the parser's
// report (it once read nothing and let the run fail later for the missing
// field definitions).
TEST_F(TapevetConfiguration, ParseFailureReadsNothingAndNamesTheDocument) {
    // Config is level 1 and General level 2, so 199 nested elements reach level 201, one more than
    // the 200 that are accepted. Keep both loops at the same count, or the document fails for an
    // unclosed element instead.
    std::string deep;  // levels 3 to 201 under General
    for (int i = 0; i < 199; ++i) deep += "<G>";
    for (int i = 0; i < 199; ++i) deep += "</G>";
    // Each document holds a readable SampleSize of 0.5 or an entity standing for it, so a reader
    // that took in sections before the parse had succeeded would change the share. The first is 55
    // characters long and never closes Config, which is why the parser reports column 56, just
    // past its end.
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
            // The reason after the path is the parser's own, passed on by the ParseError handler
            // of Parsed. The handler for other exceptions ends the text at the path.
            EXPECT_EQ(std::string(e.what()), "Cannot read the configuration document " + path_.string() + ": " + c.reason);
        }
        // The report is the same short text for all three documents; what sets them apart is found
        // only in the exception.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "An error occurred during parsing\n \n");
        // Still the value that Reset leaves, not the 0.5 of the document: the parse has to finish
        // before ReadSections takes anything from it, and for the same reason no engine exists.
        EXPECT_EQ(Settings().SampleFraction, 1.0);
        EXPECT_EQ(Settings().engine, nullptr);
    }
}

}  // namespace
