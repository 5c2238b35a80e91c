/*
 * Checks how configuration XML reaches a chunk's manager: small XML texts are parsed by the
 * section readers, the parsed structures go through AlgoManager's Read methods, and the assertions
 * look at the loan table, the name findings and the result catalogue. Each test builds its own
 * Readers fixture, so columns and marks start afresh. The name findings are shared by the whole
 * process instead, which is why the tests that compare them clear them before and after. The
 * override tests need the field definitions read first, because an override code is looked up
 * among the columns that exist by then.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "config/calculated_fields.h"
#include "config/config_parser.h"
#include "config/field_definition_list.h"
#include "config/name_findings.h"
#include "core/codes.h"
#include "core/data_container.h"
#include "core/data_field_columns.h"
#include "engine/algo_manager.h"
#include "engine/testing/run_test_support.h"
#include "results/result_catalog.h"

namespace {

// The manager's constructor throws for a code with no registered loan table, so the fixture
// registers this one before it builds the manager.
constexpr int kReadersTestCode = 37;

// Member order matters here. The country is registered before anything else is built, and the
// manager, declared last, is destroyed first, while the assumptions and the algorithm that it
// points to but does not own still exist.
struct Readers {
    Readers() {
        manager = std::make_unique<AlgoManager>(&assumptions, &algo, 2, kReadersTestCode);
        // The table belongs to the manager, so the algorithm can be given it only once the manager
        // exists.
        algo.SetDataContainer(manager->GetDataContainer());
    }
    DataContainer& table() { return *manager->GetDataContainer(); }
    runtest::ScopedTestCountry country{kReadersTestCode};
    runtest::TestAssumptions assumptions;
    runtest::TraceAlgorithm algo{assumptions, nullptr};
    runtest::Xml xml;
    std::unique_ptr<AlgoManager> manager;
};

std::string Field(const std::string& children) { return "<Field>" + children + "</Field>"; }

// A field without a Datatype takes the one before it: propValueDateOrig becomes a date column and
// x2 a decimal one.
TEST(FieldDefinitionReader, BothSectionsGiveInputColumnsAndTheirOwnCounts) {
    Readers r;
    r.manager->ReadFieldDefinitions(
        ReadFieldSection(r.xml("<FieldsAndBaseValidation>" + Field("<Code>loanID</Code><Datatype>TEXT</Datatype>") +
                               Field("<Datatype>DATE</Datatype><Code>loanDateOrig</Code>") +
                               // No Datatype: the previous field's DATE stays in force.
                               Field("<Code>propValueDateOrig</Code>") + "</FieldsAndBaseValidation>")),
        false);
    // ReadFieldDefinitions counts from zero on each call and writes to the counter its flag
    // selects, so this call sets the hidden count to 2 and leaves the visible count at 3, while
    // the columns add up to 5.
    r.manager->ReadFieldDefinitions(
        ReadFieldSection(r.xml("<FieldsNotVisible>" + Field("<Code>x1</Code><Datatype>DECIMAL</Datatype>") +
                               Field("<Code>x2</Code>") + "</FieldsNotVisible>")),
        true);
    DataContainer& t = r.table();
    EXPECT_EQ(t.InputFieldCount(), 5);
    EXPECT_EQ(t.visibleFieldCount_, 3);
    EXPECT_EQ(t.hiddenFieldCount_, 2);
    // The cast gives null for a column of another class, so this checks the inherited data type
    // and not just that the column exists.
    EXPECT_NE(dynamic_cast<DataFieldDate*>(t.GetInputField("propValueDateOrig")), nullptr);
    EXPECT_NE(dynamic_cast<DataFieldDecimal*>(t.GetInputField("x2")), nullptr);
    // Bound by name to the table's members.
    EXPECT_EQ(t.loanID, t.GetInputField("loanID"));
    EXPECT_EQ(t.loanDateOrig, t.GetInputField("loanDateOrig"));
}

// Lower-case "true" and "yes" leave cForeclosureCost unmarked on both counts, so of the three
// entries only cRTM and cServicerRating are written, in the order of the settings.
TEST(FieldDefinitionReader, CalculatedFieldMarksNeedTheExactTextTRUE) {
    Readers r;
    r.manager->ReadCalculatedFields(ReadCalculatedFields(r.xml(
        "<CalculatedFields>"
        "<F><Code>cRTM</Code><Datatype>DECIMAL</Datatype><IsVisible>TRUE</IsVisible><IsRIVisible>TRUE</IsRIVisible></F>"
        "<F><Code>cForeclosureCost</Code><IsVisible>true</IsVisible><IsRIVisible>yes</IsRIVisible></F>"
        // An entry is read whole: IsVisible before its Code marks its own column.
        "<F><IsVisible>TRUE</IsVisible><Code>cServicerRating</Code></F>"
        "</CalculatedFields>")));
    DataContainer& t = r.table();
    // The size is asserted, not just expected, because the next lines index the list.
    ASSERT_EQ(t.outputFields_.size(), 2u);
    EXPECT_EQ(t.outputFields_[0], t.GetCalculatedField("cRTM"));
    EXPECT_EQ(t.outputFields_[1], t.GetCalculatedField("cServicerRating"));
    EXPECT_TRUE(t.GetCalculatedField("cRTM")->IsRIVisible(0));
    EXPECT_FALSE(t.GetCalculatedField("cForeclosureCost")->IsRIVisible(0));
}

// A calculated field to write that names no column is named: the result
// files have no header, and the later columns stand where it was meant to.
TEST(FieldDefinitionReader, ACalculatedFieldOfNoColumnIsNamed) {
    name_findings::Clear();
    Readers r;
    // One entry for each case: cRTMx is to be written, cRTMy has only the investor mark, and both
    // are named. cNotShown carries neither mark, so it is never looked up and gives no finding
    // although it has no column either.
    r.manager->ReadCalculatedFields(ReadCalculatedFields(r.xml(
        "<CalculatedFields>"
        "<F><Code>cRTMx</Code><IsVisible>TRUE</IsVisible></F>"
        "<F><Code>cRTMy</Code><IsVisible>FALSE</IsVisible><IsRIVisible>TRUE</IsRIVisible></F>"
        "<F><Code>cNotShown</Code><IsVisible>FALSE</IsVisible></F>"
        "<F><Code>cRTM</Code><IsVisible>TRUE</IsVisible></F>"
        "</CalculatedFields>")));
    // The manager still passes cRTMx on to the table after naming it, so this also shows that an
    // unknown code adds no entry, not even a null one, to the output list.
    EXPECT_EQ(r.table().outputFields_, (std::vector<DataFieldBase*>{r.table().GetCalculatedField("cRTM")}));
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{
                  "CalculatedFields/F cRTMx: <Code>cRTMx</Code> names no calculated column: it is not written",
                  "CalculatedFields/F cRTMy: <Code>cRTMy</Code> names no calculated column: it is not written"}));
    EXPECT_EQ(name_findings::Count(), 2u);
    name_findings::Clear();
}

// The overridden fields of the test: an unknown input code, then a known one.
const char* kOverridden =
    "<OverriddenFields><InputFields><A><Code>noSuchColumn</Code></A><B><Code>balance</Code></B></InputFields>"
    "<CalculatedFields><C><Code>cRTM</Code></C></CalculatedFields><Other><D><Code>loanID</Code></D></Other>"
    "</OverriddenFields>";

// Puts loanID at column 0 and balance at column 1, the positions that the override tests expect,
// and then reads the overrides against them.
void ReadFieldsAndOverrides(Readers& r, const char* overridden) {
    r.manager->ReadFieldDefinitions(
        ReadFieldSection(r.xml("<FieldsAndBaseValidation>" + Field("<Code>loanID</Code><Datatype>TEXT</Datatype>") +
                               Field("<Code>balance</Code><Datatype>DECIMAL</Datatype>") + "</FieldsAndBaseValidation>")),
        false);
    r.manager->ReadOverriddenFields(ReadOverriddenFieldCodes(r.xml(overridden)));
}

// The Other section also lists loanID, yet position 0 turns up in neither list: only the input and
// calculated sections count.
TEST(OverriddenFieldReader, AnUnknownCodeIsSkippedAndKeepsTheFileColumnsAligned) {
    Readers r;
    ReadFieldsAndOverrides(r, kOverridden);
    DataContainer& t = r.table();
    EXPECT_EQ(t.overriddenInputCount_, 2);
    // noSuchColumn keeps its place as -1 and balance follows with its column position, 1.
    EXPECT_EQ(t.overriddenInput_, (std::vector<int>{-1, 1}));
    EXPECT_EQ(t.overriddenCalculatedCount_, 1);
    EXPECT_EQ(t.overriddenCalculated_, (std::vector<int>{t.calculatedIndex_.at("cRTM")}));
    EXPECT_EQ(t.inputIndex_.count("noSuchColumn"), 0u);

    t.ParseDataRow("L1,10\n", 0);
    // After the key, the values pair up with the override list entry by entry: "ignored" meets -1
    // and is dropped, and 77 meets 1 and replaces the balance of 10.
    t.ParseInputOverrideRow("key,ignored,77\n", 0);
    EXPECT_EQ(t.GetInputField("loanID")->GetText(0), "L1");  // column 0 untouched
    EXPECT_EQ(t.GetInputField("balance")->GetNumber(0), 77.0);
    t.LockOverriddenFields();  // a skipped entry names no column to lock
}

// A Field whose Code is left out (commented out) keeps its place among the
// fields of the override file, so the field after it still overrides its
// own column, and is named.
TEST(OverriddenFieldReader, AFieldWithoutCodeKeepsItsPlaceAndIsNamed) {
    name_findings::Clear();
    Readers r;
    ReadFieldsAndOverrides(r, "<OverriddenFields><InputFields><Field><!-- <Code>loanID</Code> --></Field>"
                              "<Field><Code>balance</Code></Field></InputFields></OverriddenFields>");
    DataContainer& t = r.table();
    // An empty code is stored as -1 just like an unknown one, but the manager adds no finding for
    // it, so the text expected below comes from reading the XML.
    EXPECT_EQ(t.overriddenInput_, (std::vector<int>{-1, 1}));
    t.ParseDataRow("L1,10\n", 0);
    t.ParseInputOverrideRow("key,skipped,77\n", 0);
    EXPECT_EQ(t.GetInputField("loanID")->GetText(0), "L1");
    EXPECT_EQ(t.GetInputField("balance")->GetNumber(0), 77.0);
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{"OverriddenFields/InputFields/Field: the field has no Code: its field of the "
                                        "input override file is skipped, and the later fields keep their places"}));
    name_findings::Clear();
}

// The skipped code is a name of the configuration that takes no effect:
// kept once per run although every chunk manager of both passes reads the
// fields, and counted like the other names (its Warning record, written
// with the others, is only in the debug log).
TEST(OverriddenFieldReader, TheSkippedCodeIsANameFindingKeptOncePerRun) {
    name_findings::Clear();
    const char* overridden = "<OverriddenFields><InputFields><A><Code>warnedColumn</Code></A></InputFields>"
                             "<CalculatedFields><C><Code>warnedCalculated</Code></C></CalculatedFields>"
                             "</OverriddenFields>";
    // Three managers in turn each report both codes, six additions in all, and the findings must
    // still hold two texts.
    for (int manager = 0; manager < 3; ++manager) {
        Readers r;
        ReadFieldsAndOverrides(r, overridden);
    }
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{
                  "Overridden input field warnedColumn names no input column; it is skipped",
                  "Overridden calculated field warnedCalculated names no calculated column; it is skipped"}));
    EXPECT_EQ(name_findings::Count(), 2u);
    name_findings::Clear();
}

// One report per set, plus a filter report.
const std::string kReportSets = [] {
    // Each set holds one result named "r" plus the set's name, such as rMainResults, so finding
    // that code in the catalogue shows that the set was read.
    std::string xml = "<Reports>";
    for (const char* set : {"SharedResults", "MainResults", "BaseRunLumoInvestorResults", "UserRunLumoInvestorResults",
                            "SurveillianceResults", "FilterResults", "OtherResults"})
        xml += std::string("<") + set + "><Result><Code>r" + set +
               "</Code><Run>TRUE</Run><Datatype>DECIMAL</Datatype><Calculations><ExecuteFor>AllScenarios"
               "</ExecuteFor><Calculation><Code>c</Code><Trigger>EndDatarow</Trigger><Operator>SUM</Operator>"
               "<Args><Arg><Val>1</Val></Arg></Args></Calculation></Calculations></Result><Other/></" +
               set + ">";
    return xml + "</Reports>";
}();

// OtherResults is probed in every mode but expected in none, so a reader that took every set would
// fail.
TEST(ReportSetReader, TheRunModeChoosesTheSetsAndFilterResultsAreAlwaysRead) {
    const struct {
        int runMode;
        std::vector<std::string> sets;
    } cases[] = {
        {0, {"SharedResults", "MainResults", "SurveillianceResults"}},
        {4, {"SharedResults", "MainResults", "SurveillianceResults"}},
        {1, {"SharedResults", "MainResults", "BaseRunLumoInvestorResults", "UserRunLumoInvestorResults"}},
        {3, {"SharedResults", "MainResults", "BaseRunLumoInvestorResults", "UserRunLumoInvestorResults"}},
        {2, {"SharedResults", "UserRunLumoInvestorResults"}},
        {5, {}},
    };
    for (const auto& c : cases) {
        Readers r;
        r.manager->ReadReports(r.xml.Reports(kReportSets, c.runMode));
        ResultCatalog& catalog = *r.manager->GetResultCatalog();
        std::vector<std::string> expected = c.sets;
        // Added for every case, so run mode 5, with no sets of its own, expects exactly
        // FilterResults.
        expected.push_back("FilterResults");
        std::vector<std::string> read;
        for (const char* set : {"SharedResults", "MainResults", "BaseRunLumoInvestorResults",
                                "UserRunLumoInvestorResults", "SurveillianceResults", "FilterResults", "OtherResults"})
            if (catalog.FindReport(std::string("r") + set) >= 0) read.push_back(set);
        // The probing order and the table's order differ, so both lists are sorted; the order of
        // the reports in the catalogue is not tested.
        std::sort(read.begin(), read.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(read, expected) << "run mode " << c.runMode;
    }
}

TEST(ReportSetReader, StressScenarioCountComesFromItsList) {
    Readers r;
    r.assumptions.AddLookupList(r.xml(
        "<List><Code>lstStressScenarios</Code><Items><Item><Name>AAA</Name><ID>0</ID></Item>"
        "<Item><Name>AA</Name><ID>1</ID></Item><Item><Name>A</Name><ID>2</ID></Item></Items></List>"));
    // An empty Reports element still creates a catalogue, with no reports in it, and the scenario
    // count is set from the list's three items.
    r.manager->ReadReports(r.xml.Reports("<Reports/>"));
    EXPECT_EQ(r.assumptions.stressScenarioCount_, 3);
    ASSERT_NE(r.manager->GetResultCatalog(), nullptr);
    EXPECT_EQ(r.manager->GetResultCatalog()->ReportCount(), 0);

    Readers without;
    // Starts from a value other than zero, so that the expected 0 proves that the reader resets
    // the count when the list is absent.
    without.assumptions.stressScenarioCount_ = 9;
    without.manager->ReadReports(without.xml.Reports("<Reports/>"));
    EXPECT_EQ(without.assumptions.stressScenarioCount_, 0);
}

}  // namespace
