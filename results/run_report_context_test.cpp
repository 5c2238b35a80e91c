/*
 * Checks that the names in report definitions become leaves that read a small in-memory run, and
 * that wrong names are refused. The fixture builds an assumption set, a loan table and an
 * algorithm anew for each test, and the tests pass their addresses to MakeRunReportContext.
 * Getters of another model are told apart by the algorithm's ownGetters_, which one test changes
 * from case to case. The last test takes the whole path: XML is read into definitions, the
 * catalogue builds reports from them, and scenario and row calls fill the results before they are
 * formatted.
 */
#include "config/assumptions.h"
#include "config/report_definitions.h"
#include "core/data_container.h"
#include "core/data_field_columns.h"
#include "core/xml_dom.h"
#include "results/algo_country_base_super.h"
#include "results/expression_builder.h"
#include "results/report_leaves.h"
#include "results/result_catalog.h"

#include "config/testing/config_fragment.h"
#include <gtest/gtest.h>

namespace {

// Reports no missing assumption and derives nothing, so the tests rest on the lists, spectra and
// scenario count that the fixture sets.
class ContextSet : public Assumptions {
public:
    std::string GetMissingAssumptions() override { return {}; }
    void SetDerivedAssumptions() override {}
};

// Answers 9 for one getter, a figure that cannot be mistaken for the 0 of a leaf that reads
// nothing.
class ContextAlgo : public AlgoCountryBaseSuper {
public:
    explicit ContextAlgo(Assumptions* a) : AlgoCountryBaseSuper(a) {}
    void SetCountryDataContainer(DataContainer*) override {}
    double getLossTotal() override { return 9; }
};

// A three-row loan table with decimal, boolean, list and date columns, the
// list "lstCode" of three items and the spectrum "sprLTV" with bounds 0, 50.
class RunContext : public testing::Test {
protected:
    RunContext() : table(&set, 3), algo(&set) {
        // A one-item list goes in ahead of lstCode, so a lookup that fell back to the first list
        // would show 1 item instead of 3.
        set.AddLookupList(Parse("<List><Code>lstFirst</Code><Items><Item><Name>F</Name><ID>1</ID></Item></Items>"
                                "</List>"));
        set.AddLookupList(Parse("<List><Code>lstCode</Code><Items><Item><Name>A</Name><ID>1</ID></Item>"
                                "<Item><Name>B</Name><ID>2</ID></Item><Item><Name>C</Name><ID>3</ID></Item>"
                                "</Items></List>"));
        // The same guard for spectra: sprFirst has one bound and the ID 7, neither of which the
        // tests expect from sprLTV.
        set.SetSpectrum(Parse("<Spectrum><Code>sprFirst</Code><Items><Item><Name>x</Name><ID>7</ID>"
                              "<MinInclusive>0</MinInclusive></Item></Items></Spectrum>"));
        set.SetSpectrum(Parse("<Spectrum><Code>sprLTV</Code><Items>"
                              "<Item><Name>low</Name><ID>1</ID><MinInclusive>0</MinInclusive></Item>"
                              "<Item><Name>high</Name><ID>2</ID><MinInclusive>50</MinInclusive></Item>"
                              "</Items></Spectrum>"));
        set.stressScenarioCount_ = 2;
        auto* bal = table.AddCalculatedFieldDecimal(false, false, "bal", "");
        auto* flag = table.AddCalculatedFieldBoolean(false, "flag", "");
        auto* code = table.AddCalculatedFieldList(false, "code", "");
        auto* date = table.AddCalculatedFieldDate(false, "dateOrig", "");
        // The attached list is what gives this column an item count of 3; bal has no list and
        // counts 0.
        code->SetLookupList(set.FindLookupList("lstCode"), "");
        // Rows 0 to 2 hold bal 10.5, 21 and 31.5, codes 1, 2 and 3, and dates 2458854 to 2458856;
        // flag is true in row 1 alone. The expected figures below follow from these cells.
        for (int row = 0; row < 3; ++row) {
            bal->SetNumber(row, 10.5 * (row + 1));
            flag->SetBool(row, row == 1);
            code->SetInt(row, row + 1);
            date->SetDate(row, 2458854 + row);
        }
    }
    config_test::Fragment Parse(const std::string& xml) {
        return parser.ParseMemory("<?xml version=\"1.0\"?>" + xml, "t")->getDocumentElement();
    }
    // The order of these members matters. table and algo are constructed with the address of set,
    // so set must come before them, and since destruction runs in reverse, parser outlives the
    // objects filled from its documents.
    xmldom::SafeParser parser;
    ContextSet set;
    DataContainer table;
    ContextAlgo algo;
};

TEST_F(RunContext, LeavesReadTheColumnsListsAndSpectra) {
    auto context = MakeRunReportContext(&table, &set, &algo);
    auto bal = context->MakeVar("bal");
    EXPECT_EQ(bal->CalcDatarow(1), 21);
    EXPECT_EQ(bal->GetResult(), 0);  // no whole form
    auto flag = context->MakeVar("flag");
    EXPECT_TRUE(flag->CalcBoolDatarow(1));
    EXPECT_FALSE(flag->CalcBoolDatarow(0));
    // The cell holds 21, so a non-zero number in a decimal column does not count as true.
    EXPECT_FALSE(bal->CalcBoolDatarow(1));  // not a boolean column
    auto code = context->MakeVar("code");
    EXPECT_EQ(code->CalcIntDatarow(2), 3);
    // A cast to a reference throws std::bad_cast when the leaf is of another kind, so the line
    // checks the leaf's type as well as its count.
    EXPECT_EQ(dynamic_cast<ResultFunctorVar&>(*code).GetListItemCount(), 3);
    EXPECT_EQ(dynamic_cast<ResultFunctorVar&>(*bal).GetListItemCount(), 0);
    EXPECT_EQ(context->MakeVar("dateOrig")->CalcIntDatarow(0), 2458854);
    EXPECT_EQ(context->MakeVar("noColumn"), nullptr);

    auto list = context->MakeList("lstCode");
    EXPECT_EQ(dynamic_cast<ResultFunctorList&>(*list).GetItemCount(), 3);
    EXPECT_EQ(dynamic_cast<ResultFunctorList&>(*list).GetNameOfValue(2), "B");
    auto spectrum = context->MakeSpectrum("sprLTV");
    EXPECT_EQ(dynamic_cast<ResultFunctorSpectrum&>(*spectrum).GetBoundCount(), 2);
    // 60 lies above the second bound, 50, so the band is the item with ID 2.
    EXPECT_EQ(dynamic_cast<ResultFunctorSpectrum&>(*spectrum).GetBandID(60), 2);
    EXPECT_EQ(context->MakeAlgoMethod("getLossTotal")->GetResult(), 9);
    EXPECT_NE(context->MakeAssumption("aDateRun"), nullptr);
    EXPECT_NE(context->MakeAssumption("countryName"), nullptr);
    EXPECT_EQ(context->StressScenarioCount(), 2);
}

// A name that names nothing binds no leaf (the catalogue then refuses the
// report naming it), never the first list or spectrum, nor a leaf that
// reads 0.
TEST_F(RunContext, ANameOfNothingBindsNoLeaf) {
    auto context = MakeRunReportContext(&table, &set, &algo);
    EXPECT_EQ(context->MakeList("lstUnknown"), nullptr);
    // Differs from lstCode only in case: names must match exactly, as with getlosstotal below.
    EXPECT_EQ(context->MakeList("lstcode"), nullptr);
    EXPECT_EQ(context->MakeSpectrum("sprUnknown"), nullptr);
    EXPECT_EQ(context->MakeAlgoMethod("getlosstotal"), nullptr);
    EXPECT_EQ(context->MakeAlgoMethod("getNED_NHG_FF_reduction"), nullptr);
    EXPECT_EQ(context->MakeAssumption("aDateRn"), nullptr);
}

// Told the getters of the model that runs, a report that reads another
// model's getter, which this one answers with 0 or an empty text, is
// refused naming the model's own; a getter every model answers alike is
// read in any.
TEST_F(RunContext, AnotherModelsGetterIsRefusedNamingTheModelsOwn) {
    // Turns the three outcomes into one comparable text: "read" for a leaf, "names nothing" for a
    // null pointer, and the exception's argument text for a refusal.
    const auto refusal = [&](const std::vector<std::string>& own, const std::string& name) -> std::string {
        // Even an empty list counts as told here: the model then has no getters of its own, which
        // is not the same as an unset ownGetters_.
        algo.ownGetters_ = own;
        auto context = MakeRunReportContext(&table, &set, &algo);
        try {
            return context->MakeAlgoMethod(name) ? "read" : "names nothing";
        } catch (const ReportArgumentError& e) {
            return e.Argument();
        }
    };
    const std::string other = " is a getter of another model: the model that runs answers it with 0, or an empty "
                              "text; ";
    // A trailing * in an own name stands for any ending. getUKP_WAFF is refused although it starts
    // with getUK, because neither getUK_ nor getUKIo begins it, while getLossTotal is listed in
    // full and matches as it stands.
    const struct {
        std::vector<std::string> own;
        const char* name;
        std::string result;
    } cases[] = {
        {{"getNED*"}, "getNED_NHG_CE", "read"},
        {{"getNED*"}, "getEDW_WAFF", "AlgoMethod getEDW_WAFF" + other + "its own getters are getNED*"},
        {{"getUK_*", "getUKIo*"}, "getUKP_WAFF",
         "AlgoMethod getUKP_WAFF" + other + "its own getters are getUK_* and getUKIo*"},
        {{"getUK_*", "getUKIo*"}, "getUKIoTopConcentrationFirstText", "read"},
        {{"getUS_*", "getWAFF_AM", "getLossTotal"}, "getLossTotal", "read"},
        {{"getUS_*", "getWAFF_AM", "getLossTotal"}, "getWAGL_AM",
         "AlgoMethod getWAGL_AM" + other + "its own getters are getUS_*, getWAFF_AM and getLossTotal"},
        {{}, "getAUS_WAFF", "AlgoMethod getAUS_WAFF" + other + "it has no getters of its own"},
        // The scenario, the filter result and the figures 0 in every model.
        {{}, "get_STRESS_SCENARIO", "read"},
        {{}, "getCummCutOffBal_AM", "read"},
        // A name of no getter is no other model's: it names nothing.
        {{}, "getNoSuchFigure", "names nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c.own, c.name), c.result);
    }
    // An algorithm not told its getters (one a test builds) reads them all.
    algo.ownGetters_.reset();
    // With the list unset the check is skipped, so the getter that the first model above refused
    // now gives a leaf.
    EXPECT_NE(MakeRunReportContext(&table, &set, &algo)->MakeAlgoMethod("getEDW_WAFF"), nullptr);
}

TEST_F(RunContext, AReportOverTheLoanTableFromDefinitionToText) {
    ResultCatalog catalog(&table, &set, &algo);
    // The two reports write their operands differently: rByCode has one Arg per Var, rFlagged puts
    // both Vars into a single Arg. rFlagged also has no Run element, yet it is handed to the
    // catalogue like the other.
    const auto reading = report_definitions::Read(
        Parse("<Reports><MainResults><Result><Code>rByCode</Code><Run>TRUE</Run><Calculations>"
              "<ExecuteFor>FirstScenario</ExecuteFor><Calculation><Code>c</Code>"
              "<Trigger>EndDatarow</Trigger><Operator>LISTSUM</Operator><Args>"
              "<Arg><Var>code</Var></Arg><Arg><Var>bal</Var></Arg></Args></Calculation>"
              "</Calculations></Result>"
              "<Result><Code>rFlagged</Code><Calculations><ExecuteFor>AllScenarios</ExecuteFor>"
              "<Calculation><Code>c</Code><Trigger>EndDatarow</Trigger><Operator>FIRSTIF</Operator>"
              "<Args><Arg><Var>flag</Var><Var>dateOrig</Var></Arg></Args></Calculation>"
              "</Calculations></Result></MainResults></Reports>"),
        {});
    for (const auto& report : reading.reports) catalog.ReadResult(report);
    // Each scenario keeps the order of a run: all reports are set to the scenario, then the rows
    // are notified, then the reports close it. The rows therefore pass twice in total.
    for (int s : {1, 2}) {
        for (int i = 0; i < catalog.ReportCount(); ++i) catalog.GetReport(i)->SetScenario(s);
        for (int row = 0; row < 3; ++row) catalog.NotifyEndDatarow(row);
        for (int i = 0; i < catalog.ReportCount(); ++i) catalog.GetReport(i)->EndScenario(s);
    }
    // No row has code 0, but the cell exists and reads 0.
    EXPECT_EQ(catalog.FormatResultCell(0, "rByCode", "DECIMAL"), "0.0000000000");
    // Code 2 occurs only in row 1, so its sum is 21. It is not 42 after two passes, since rByCode
    // executes for the first scenario only.
    EXPECT_EQ(catalog.FormatResultCell(2, "rByCode", "DECIMAL"), "21.0000000000");
    EXPECT_EQ(catalog.FormatResultCell(3, "rByCode", "DECIMAL"), "31.5000000000");
    // The list's three codes give cells 0 to 3, so 4 is the first index out of range and must
    // throw instead of reading 0.
    EXPECT_THROW(catalog.FormatResultCell(4, "rByCode", "DECIMAL"), std::runtime_error);
    // FIRSTIF takes the date of the first row whose flag is true, row 1: 2458854 + 1 = 2458855.
    EXPECT_EQ(catalog.FormatResultCell(2, "rFlagged", ""), "2458855.0000000000");
    // The same number read as a Julian day: 2458850 is 2020-1-1, and five days later is 2020-1-6,
    // written without leading zeros.
    EXPECT_EQ(catalog.FormatResult("rFlagged", "DATE"), "2020-1-6");
}

}  // namespace
