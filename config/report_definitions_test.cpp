// The one reading of a Model's Reports: what the catalogues compute and the
// writer fills, every copy of the element read as one; the numbers of Val
// by the one number rule; what cannot give a figure refused before any
// loan, and what is read otherwise than written named.

#include "config/report_definitions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/name_findings.h"
#include "config/testing/config_fragment.h"
#include "core/xml_dom.h"

namespace {

using report_definitions::Argument;
using report_definitions::Report;
using report_definitions::ReportDefinitions;

// The findings are reached through free functions of name_findings, not through an object the
// fixture owns, so what one reading names is still there for the next. The tests compare the whole
// list from Texts(), not a part of it, which makes one leftover finding a failure. A test that
// reads several documents and wants the findings of one must therefore call Clear() itself between
// the readings.
class ReportReading : public testing::Test {
protected:
    // Cleared before as well as after: SetUp drops what code outside this fixture may have named,
    // TearDown keeps this test's findings from whatever runs next.
    void SetUp() override { name_findings::Clear(); }
    void TearDown() override { name_findings::Clear(); }

    // The reading of a Reports element (or of a Country's, written in
    // several).
    ReportDefinitions Read(const std::string& xml, report_definitions::Settings settings = {}) {
        // The XML declaration is put in front here, so the text handed in must start with its root
        // element and carry no declaration of its own.
        const config_test::Fragment fragment =
            parser_.ParseMemory("<?xml version=\"1.0\"?>" + xml, "t")->getDocumentElement();
        // rfind with position 0 tests the start of the text alone. A Country is walked down
        // through Child, so that Reports elements standing in several Models, or several in one
        // Model, reach the reading as one element; any other root is taken as the Reports element
        // itself.
        if (xml.rfind("<Country>", 0) == 0)
            return report_definitions::Read(fragment.As("Country", "Country UK").Child("Model").Child("Reports"),
                                            settings);
        // The place given here matches the one the Country path leads to, "Country UK,
        // Model/Reports", so the expected messages begin alike whichever way a test writes its
        // document.
        return report_definitions::Read(fragment.As("Country/Model/Reports", "Country UK, Model/Reports"),
                                        settings);
    }
    // The text the reading refuses with; "read" when it reads.
    std::string Refusal(const std::string& xml) {
        // The reading itself is dropped; what counts is whether it throws. The settings are the
        // default ones, run mode 0 without filters, so MainResults is among the sets that are read
        // and filled.
        try {
            Read(xml);
        } catch (const std::exception& e) {
            // The return type is std::string, so the text is copied out before the exception that
            // owns it is destroyed.
            return e.what();
        }
        return "read";
    }

    xmldom::SafeParser parser_;
};

// A Result of one calculation, SUM of Val 1 with the given trigger.
std::string Result(const std::string& code, const std::string& executeFor = "FirstScenario",
                   const std::string& after = "<Value/>", const std::string& trigger = "EndDatarow") {
    // The arguments are pasted in unescaped, which lets `after` be markup: a Value, a whole
    // matrix, or nothing for a Result with no place for its figure. The Calculation's Code is
    // fixed as "value", which is why expected places read "Calculation value".
    return "<Result><Code>" + code + "</Code><Run>TRUE</Run><Datatype>DECIMAL</Datatype><Calculations><ExecuteFor>" +
           executeFor + "</ExecuteFor><Calculation><Code>value</Code><Trigger>" + trigger +
           "</Trigger><Operator>SUM</Operator><Args><Arg><Val>1</Val></Arg></Args></Calculation></Calculations>" +
           after + "</Result>";
}

// Calling this twice in one document gives two copies of the element, the case in which positions
// restart but Codes must still differ.
std::string ReportsElement(const std::string& sets) { return "<Reports>" + sets + "</Reports>"; }
std::string Main(const std::string& results) { return "<MainResults>" + results + "</MainResults>"; }

// Each string is the inside of one Cell, not just its index, so a test can leave out the IDX1 or
// the Value, repeat an index, or change the order of the two.
std::string Cells(const std::vector<std::string>& cells) {
    std::string xml = "<Matrix1D><CellDatatype>DECIMAL</CellDatatype>";
    for (const std::string& cell : cells) xml += "<Cell>" + cell + "</Cell>";
    return xml + "</Matrix1D>";
}

// The codes keep document order, so an expected list checks the order as well as the choice.
// `mark` is a plain function pointer: a named function or a lambda without captures fits, a
// capturing lambda does not.
std::vector<std::string> Codes(const ReportDefinitions& read, bool (*mark)(const Report&)) {
    std::vector<std::string> codes;
    for (const Report& report : read.reports)
        if (mark(report)) codes.push_back(report.code);
    return codes;
}

bool Computed(const Report& r) { return r.computed; }
bool Filled(const Report& r) { return r.filled; }

// One document is read under two run modes. It holds a Result for each reason not to be computed:
// rOff by its Run, rLabel for want of a Calculation, rBase by its set. The two Models also show
// that the second copy's Results follow the first's.
TEST_F(ReportReading, EveryResultOfEveryCopyInDocumentOrderWhatTheRunModeComputesAndFills) {
    // Reports written twice, in two Model elements; a set of another run
    // mode; a Result that does not run; one without Calculation.
    const std::string model =
        "<Country><Model>" + ReportsElement(Main(Result("rA")) + "<SurveillianceResults>" + Result("rSurv") +
                            "</SurveillianceResults>") +
        "</Model><Model>" +
        ReportsElement(Main(Result("rB") +
                     "<Result><Code>rOff</Code><Run>FALSE</Run><Calculations><ExecuteFor>FirstScenario</ExecuteFor>"
                     "<Calculation><Args><Arg><Assumption>aOff</Assumption></Arg></Args></Calculation>"
                     "</Calculations></Result>"
                     "<Result><Code>rLabel</Code><Value>label</Value></Result>") +
                "<BaseRunLumoInvestorResults><Result><Code>rBase</Code><Calculations><ExecuteFor>FirstScenario"
                "</ExecuteFor><Calculation><Args><Arg><Assumption>aBase</Assumption></Arg></Args></Calculation>"
                "</Calculations></Result></BaseRunLumoInvestorResults>") +
        "</Model></Country>";
    // Run mode 0, the filter switch off and no filter Codes.
    const ReportDefinitions standard = Read(model, {0, false, {}});
    std::vector<std::string> all;
    for (const Report& report : standard.reports) all.push_back(report.set + " " + report.code);
    // Set and Code are joined by a space, so the Result of the set that is not read, whose Code
    // stays empty, appears as the set's name with a trailing space.
    EXPECT_EQ(all, (std::vector<std::string>{"MainResults rA", "SurveillianceResults rSurv", "MainResults rB",
                                             "MainResults rOff", "MainResults rLabel",
                                             // A set the run mode does not read is read for the names
                                             // of its Assumption arguments only.
                                             "BaseRunLumoInvestorResults "}));
    // rSurv counts beside rA and rB: run mode 0 takes SurveillianceResults together with
    // MainResults, and both marks agree for these sets.
    EXPECT_EQ(Codes(standard, Computed), (std::vector<std::string>{"rA", "rSurv", "rB"}));
    EXPECT_EQ(Codes(standard, Filled), (std::vector<std::string>{"rA", "rSurv", "rB"}));
    // The names the Assumption arguments read, in every set.
    EXPECT_EQ(standard.assumptionNames, (std::set<std::string>{"aBase", "aOff"}));
    // Positions count from 1 in each set element.
    EXPECT_EQ(standard.reports[2].position, 1);
    EXPECT_EQ(standard.reports[4].position, 3);
    // The investor run mode reads other sets.
    const ReportDefinitions investor = Read(model, {2, false, {}});
    // Not even rBase is computed: run mode 2 does not read BaseRunLumoInvestorResults either.
    EXPECT_EQ(Codes(investor, Computed), std::vector<std::string>{});
    // Nothing is cleared between the two readings, so this list covers both. rLabel is named once,
    // by the reading that takes its set; the investor reading adds nothing, and rOff, which has a
    // Calculation and is merely switched off, is not named.
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{"Country UK, Model/Reports/MainResults/Result rLabel: the Result has no "
                                        "Calculation: it has no figure, and the deal result XML keeps it as written"}));
}

// Four Results cover the choice: fOn is asked for, fOther is not, fAll is a report of every
// scenario, and fOff is asked for but has Run FALSE.
TEST_F(ReportReading, RowFiltersOfFilterResultsAreComputedWhenFiltersSwitchThemOnAndRun) {
    const std::string filter =
        "<FilterResults>" + Result("fOn") + Result("fOther") + Result("fAll", "AllScenarios") +
        "<Result><Code>fOff</Code><Run>FALSE</Run><Calculations><ExecuteFor>FirstScenario</ExecuteFor>"
        "<Calculation/></Calculations></Result></FilterResults>";
    // The switch is on and the Filters name fOn and fOff. fOff drops out by its Run, fOther
    // because no Filter names it, while fAll is computed without being named.
    const ReportDefinitions on = Read(ReportsElement(filter), {0, true, {"fOn", "fOff"}});
    EXPECT_EQ(Codes(on, Computed), (std::vector<std::string>{"fOn", "fAll"}));
    // Being computed does not imply being filled: figures of FilterResults are not written into
    // the deal result XML, although these Results hold a Value.
    EXPECT_EQ(Codes(on, Filled), std::vector<std::string>{});
    // fOff is not computed, yet FilterReport still finds it by falling back to the first Result of
    // that Code. A caller can so tell a filter that is switched off from a Code that does not
    // exist, which gives null.
    EXPECT_EQ(on.FilterReport("fOff")->runs, false);
    EXPECT_EQ(on.FilterReport("fNone"), nullptr);
    // With the switch off the Code in the Filters has no effect: fOn drops out, and fAll stays
    // because it depends on neither setting.
    const ReportDefinitions off = Read(ReportsElement(filter), {0, false, {"fOn"}});
    EXPECT_EQ(Codes(off, Computed), std::vector<std::string>{"fAll"});
}

// Each row gives a text, the number and flag it must yield, and the finding it must leave. A
// number is taken from the front as far as it reads: "150,000" stops at the comma and gives 150,
// "0x10" stops at the x and gives 0. The flag is set by the exact text TRUE alone; "false" passes
// without a finding, whereas "True" is named and read as 0.
TEST_F(ReportReading, ValsAreReadByTheOneNumberRuleAndNamedWhenNotReadWhole) {
    const struct {
        const char* text;
        double number;
        bool flag;
        const char* finding;  // after "<place>: "; empty: read whole
    } cases[] = {
        {"TRUE", 1, true, ""},
        {"FALSE", 0, false, ""},
        {"150000", 150000, false, ""},
        {"-2.5e3", -2500, false, ""},
        {"false", 0, false, ""},
        {"150,000", 150, false, "<Val>150,000</Val> is not wholly a number: it is read as 150"},
        {"0,5", 0, false, "<Val>0,5</Val> is not wholly a number: it is read as 0"},
        {"50%", 50, false, "<Val>50%</Val> is not wholly a number: it is read as 50"},
        {"True", 0, false, "<Val>True</Val> is neither TRUE nor FALSE: it is read as FALSE, 0"},
        {"yes", 0, false, "<Val>yes</Val> is not a number: it is read as 0"},
        {"0x10", 0, false, "<Val>0x10</Val> is not wholly a number: it is read as 0"},
        {"", 0, false, "its Val is empty: it is read as 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this the findings of earlier rows would pile up and the comparison with a single
        // text would fail from the second named row on.
        name_findings::Clear();
        const ReportDefinitions read =
            Read(ReportsElement(Main("<Result><Code>rV</Code><Calculations><ExecuteFor>FirstScenario</ExecuteFor>"
                              "<Calculation><Code>v</Code><Operator>+</Operator><Args><Arg><Val>" +
                              std::string(c.text) + "</Val></Arg><Arg><Val>0</Val></Arg></Args></Calculation>"
                              "</Calculations></Result>")));
        // The first Arg carries the text under test; the second, a plain 0, just gives the
        // operator + its other argument. at() turns a missing Result, Calculation or argument into
        // an exception instead of an access out of range.
        const Argument& val = read.reports.at(0).calculations.at(0).args.at(0);
        EXPECT_EQ(val.kind, Argument::Kind::kVal);
        // Comparing doubles exactly is sound here, because the expected numbers are all whole
        // numbers that a double holds without rounding.
        EXPECT_EQ(val.number, c.number);
        EXPECT_EQ(val.flag, c.flag);
        const std::string place = "Country UK, Model/Reports/MainResults/Result rV/Calculations/Calculation v/Args/Arg";
        // An empty `finding` means the list must be empty, so a text that reads whole may not be
        // named at all.
        EXPECT_EQ(name_findings::Texts(),
                  *c.finding ? std::vector<std::string>{place + ": " + c.finding} : std::vector<std::string>{});
    }
}

// Texts written other ways than the examples write them read as they do.
TEST_F(ReportReading, RightTextsWrittenOtherWaysReadAsMeant) {
    // The plain document is the yardstick: rA with a Value and rB with a matrix of two cells. A
    // variant added below must describe these same two Results in this order, since they are
    // compared index by index.
    const std::string cells = Cells({"<IDX1>1</IDX1><Value/>", "<IDX1>2</IDX1><Value/>"});
    const ReportDefinitions plain = Read(ReportsElement(Main(Result("rA") + Result("rB", "AllScenarios", cells))));
    const std::string others[] = {
        // White space, line ends, comments and CDATA around values.
        ReportsElement(Main("<Result>\r\n <Code> rA </Code><Run><!-- on -->TRUE</Run><Datatype>DECIMAL</Datatype>"
                     "<Calculations><ExecuteFor>\tFirstScenario\n</ExecuteFor><Calculation><Code>value</Code>"
                     "<Trigger><![CDATA[EndDatarow]]></Trigger><Operator>SUM</Operator><Args><Arg><Val> 1 </Val>"
                     "</Arg></Args></Calculation></Calculations><Value/></Result>" +
                     Result("rB", "AllScenarios",
                            Cells({"<IDX1> 1 </IDX1><Value/>", "<IDX1><!-- 3 -->2</IDX1><Value/>"})))),
        // Children in another order, the Reports split in two.
        "<Country><Model>" +
            ReportsElement(Main("<Result><Calculations><Calculation><Args><Arg><Val>1</Val></Arg></Args><Operator>SUM"
                         "</Operator><Trigger>EndDatarow</Trigger><Code>value</Code></Calculation><ExecuteFor>"
                         "FirstScenario</ExecuteFor></Calculations><Value/><Datatype>DECIMAL</Datatype><Run>TRUE"
                         "</Run><Code>rA</Code></Result>")) +
            ReportsElement(Main(Result("rB", "AllScenarios", Cells({"<Value/><IDX1>1</IDX1>", "<Value/><IDX1>2</IDX1>"})))) +
            "</Model></Country>",
    };
    for (const std::string& other : others) {
        SCOPED_TRACE(other);
        name_findings::Clear();
        const ReportDefinitions read = Read(other);
        // Fatal on a difference, because the loop below uses one index for both lists; the check
        // on the cells further down is fatal for the same reason.
        ASSERT_EQ(read.reports.size(), plain.reports.size());
        for (std::size_t r = 0; r < read.reports.size(); ++r) {
            const Report& a = read.reports[r];
            const Report& b = plain.reports[r];
            EXPECT_EQ(a.code, b.code);
            EXPECT_EQ(a.computed, b.computed);
            EXPECT_EQ(a.filled, b.filled);
            EXPECT_EQ(a.executeFor, b.executeFor);
            EXPECT_EQ(a.target, b.target);
            ASSERT_EQ(a.cells.size(), b.cells.size());
            for (std::size_t c = 0; c < a.cells.size(); ++c) EXPECT_EQ(a.cells[c].idx1, b.cells[c].idx1);
            // Both rA and rB hold the one Calculation "value", so the fixed expectations that
            // follow fit either Result. This check is fatal since the next lines take element 0.
            ASSERT_EQ(a.calculations.size(), 1u);
            EXPECT_EQ(a.calculations[0].code, "value");
            EXPECT_EQ(a.calculations[0].trigger, "EndDatarow");
            EXPECT_EQ(a.calculations[0].op, "SUM");
            EXPECT_EQ(a.calculations[0].args.at(0).number, 1);
        }
        // Reading the same values is not enough: harmless differences in white space, comments,
        // CDATA or order must not be named either.
        EXPECT_EQ(name_findings::Texts(), std::vector<std::string>{});
    }
}

// The whole refusal is compared, place and advice included, so a change of wording in the reader
// has to be made here too. In the case of two equal Cells, "02" and "2" clash because indexes are
// compared as numbers. Two Results can both be called "Result 1", as each copy of the set counts
// from 1 again.
TEST_F(ReportReading, WhatCannotGiveItsFigureIsRefusedBeforeAnyLoan) {
    const std::string place = "CONFIG,Country UK, Model/Reports";
    const std::string matrix = "CONFIG,Country UK, Model/Reports/MainResults/Result rW/Matrix1D: ";
    const struct {
        const char* what;
        std::string reports;
        std::string refusal;
    } cases[] = {
        {"a Result without Code",
         ReportsElement(Main(Result("rA") +
                      "<Result><Run>TRUE</Run><Calculations><ExecuteFor>FirstScenario</ExecuteFor><Calculation>"
                      "<Code>c</Code><Args/></Calculation></Calculations><Value/></Result>")),
         place + ": MainResults/Result 2 (counted from 1 in its set) has no Code: the run would compute a figure "
                 "that no name writes into the deal result XML and no Result can ask for; give it a Code"},
        {"two Results of one Code, in two copies of the Reports",
         "<Country><Model>" + ReportsElement(Main(Result("rA"))) + "</Model><Model>" +
             ReportsElement(Main(Result("rA", "SecondScenario"))) + "</Model></Country>",
         place + ": MainResults/Result 1 and MainResults/Result 1 (counted from 1 in their sets) have the same Code "
                 "rA: the deal result XML would show one report's figures under both; give each Result a Code of "
                 "its own"},
        {"a Cell without IDX1",
         ReportsElement(Main(Result("rW", "AllScenarios", Cells({"<IDX1>1</IDX1><Value/>", "<Value/>"})))),
         matrix + "Cell 2 (counted from 1) has no IDX1: no figure belongs to it, and the writer would give it the "
                  "figure of the Cell before it; give each Cell its IDX1"},
        {"two Cells of one IDX1",
         ReportsElement(Main(Result("rW", "AllScenarios",
                             Cells({"<IDX1>1</IDX1><Value/>", "<IDX1>2</IDX1><Value/>", "<IDX1>02</IDX1><Value/>"})))),
         matrix + "Cell 2 and Cell 3 (counted from 1) have the same IDX1 2: both would show one figure; give each "
                  "Cell an IDX1 of its own"},
        {"a Cell without Value",
         ReportsElement(Main(Result("rW", "AllScenarios", Cells({"<IDX1>1</IDX1><Value/>", "<IDX1>2</IDX1>"})))),
         matrix + "Cell 2 (IDX1 2) has no Value: its figure would be written nowhere; give it a <Value/>"},
        {"a Matrix2D Cell without IDX2",
         ReportsElement(Main(Result("rW", "AllScenarios",
                             "<Matrix2D><Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value/></Cell><Cell><IDX1>1</IDX1><Value/>"
                             "</Cell></Matrix2D>"))),
         "CONFIG,Country UK, Model/Reports/MainResults/Result rW/Matrix2D: Cell 2 (counted from 1) has no IDX2: no "
         "figure belongs to it, and the writer would give it the figure of the Cell before it; give each Cell its "
         "IDX1 and IDX2"},
        {"a Calculation before any ExecuteFor",
         ReportsElement(Main("<Result><Code>rE</Code><Calculations><Calculation/></Calculations></Result>")),
         "REPORTCALCDEF,rE"},
    };
    // An operator takes its arguments by their places: an Arg that gives
    // none, however it comes to be empty, would move the later ones up.
    const std::string argPlace = "CONFIG,Country UK, Model/Reports/MainResults/Result rS/Calculations/Calculation "
                                 "value/Args/Arg ";
    // The tail shared by the rows of emptyArgs; the number of the Arg is put between the place and
    // this text.
    const std::string noArgument = " (counted from 1): the Arg holds no argument (no Var, Val, ValText, Assumption, "
                                   "AlgoMethod, List, Spectrum, SubResult, Result or Args): the arguments after it "
                                   "would take its place; give it its argument, or take it out";
    // Wraps the given Args in a Result rS that is otherwise complete, so that an Arg is the one
    // thing left to refuse.
    const auto scalars = [](const std::string& args) {
        return ReportsElement(Main("<Result><Code>rS</Code><Calculations><ExecuteFor>FirstScenario</ExecuteFor>"
                                   "<Calculation><Code>value</Code><Operator>SCALARTOMATRIX1D</Operator><Args>" +
                                   args + "</Args></Calculation></Calculations><Value/></Result>"));
    };
    const std::string first = "<Arg><Val>1</Val></Arg>";
    // `arg` is the place of the empty Arg counted from 1, not the number of arguments. For
    // "<Arg><Val>1</Val></Arg><Arg/><Arg><Val>3</Val></Arg>" it is 2: if the empty one were
    // skipped, the 3 would become the second argument. The row of blanks puts the empty Arg first,
    // hence its 1.
    const struct {
        const char* what;
        std::string args;
        int arg;
    } emptyArgs[] = {
        {"an empty Arg", first + "<Arg/><Arg><Val>3</Val></Arg>", 2},
        {"an Arg of blanks", "<Arg>\r\n  </Arg>" + first, 1},
        {"an Arg commented out", first + "<Arg><!-- <Val>2</Val> --></Arg>", 2},
        {"an Arg of an element no reader knows", first + "<Arg><Vall>2</Vall></Arg>", 2},
        {"an Arg of an Operator without Args", first + "<Arg><Operator>+</Operator></Arg>", 2},
    };
    for (const auto& c : emptyArgs) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Refusal(scalars(c.args)), argPlace + std::to_string(c.arg) + noArgument);
    }
    // One argument of each Arg, or two in one, is what the Args give.
    const ReportDefinitions two = Read(scalars(first + "<Arg><Val>2</Val><Val>3</Val></Arg>"));
    // Arguments are counted, not Arg elements: the first Arg gives one and the second gives two,
    // which makes 3 from two Args.
    EXPECT_EQ(two.reports.front().calculations.front().args.size(), 3u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Refusal(c.reports), c.refusal);
    }
    // The same in a set the run mode does not fill, or in a Result that does
    // not run, takes no figure: nothing to refuse.
    for (const std::string& reports :
         {ReportsElement("<BaseRunLumoInvestorResults>" + Result("rW", "AllScenarios", Cells({"<Value/>", "<Value/>"})) +
                  "</BaseRunLumoInvestorResults>"),
          ReportsElement(Main("<Result><Run>FALSE</Run><Calculations><ExecuteFor>FirstScenario</ExecuteFor><Calculation/>"
                       "</Calculations></Result>"))})
        EXPECT_EQ(Refusal(reports), "read");
}

// The cells of a report of every scenario stand for scenario Values 1 to
// the number of lstStressScenarios' items: one that stands for none could
// only fail to be written, after every loan.
TEST_F(ReportReading, ACellOfEveryScenarioThatStandsForNoScenarioIsRefused) {
    // CheckScenarioCells is a step of its own after Read, as the number of scenarios is not part
    // of the Reports element. It is given the count and the wording of where the count comes from,
    // which it repeats in its message.
    const std::string matrix = "CONFIG,Country UK, Model/Reports/MainResults/Result rW/Matrix1D: ";
    const std::string fromList = "the scenarios are the Values 1 to 3";
    // The return type is written out on purpose to matter: deduced, it would be a const char* into
    // the exception's text, which is gone once the handler ends. A refusal by Read is caught here
    // as well, so the cells of a row must be complete for the check behind it to be reached.
    const auto refusal = [&](const std::string& cells, int count) -> std::string {
        try {
            report_definitions::CheckScenarioCells(Read(ReportsElement(Main(Result("rW", "AllScenarios", cells)))),
                                                   count, fromList);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "read";
    };
    // `what` is the index that stands for the scenario, IDX1 in a Matrix1D and IDX2 in a Matrix2D;
    // it appears twice in the tail, in the reason and in the advice.
    const auto because = [&](const std::string& what) {
        return ", which is no scenario's: the report is one of every scenario (<ExecuteFor>AllScenarios"
               "</ExecuteFor>), whose " + what + " is a scenario Value, and " + fromList +
               "; its figure could not be written once every loan is through: give each Cell the " + what +
               " of a scenario";
    };
    // With a count of 3 the valid Values are 1, 2 and 3, so the rows try 4 past the end and 0
    // before the start. Where the text written is not the number read, the message shows both. In
    // the Matrix2D row the first Cell passes with IDX1 9, since its IDX2 is 3; the second fails by
    // its IDX2 5, although its IDX1 is 1.
    const struct {
        const char* what;
        std::string cells;
        int count;
        std::string refusal;
    } cases[] = {
        {"cells 1 to 3", Cells({"<IDX1>1</IDX1><Value/>", "<IDX1>2</IDX1><Value/>", "<IDX1>3</IDX1><Value/>"}), 3,
         "read"},
        {"a cell past the list", Cells({"<IDX1>1</IDX1><Value/>", "<IDX1>4</IDX1><Value/>"}), 3,
         matrix + "Cell 2 (counted from 1) has the <IDX1>4</IDX1>" + because("IDX1")},
        {"a cell 0", Cells({"<IDX1>0</IDX1><Value/>"}), 3,
         matrix + "Cell 1 (counted from 1) has the <IDX1>0</IDX1>" + because("IDX1")},
        // A full-width digit is no number: read as 0.
        {"a cell of a full-width digit", Cells({"<IDX1>\xef\xbc\x92</IDX1><Value/>"}), 3,
         matrix + "Cell 1 (counted from 1) has the <IDX1>\xef\xbc\x92</IDX1> (read as 0)" + because("IDX1")},
        {"a Matrix2D's IDX2 is the scenario",
         "<Matrix2D><Cell><IDX1>9</IDX1><IDX2>3</IDX2><Value/></Cell><Cell><IDX1>1</IDX1><IDX2>5</IDX2><Value/></Cell>"
         "</Matrix2D>",
         3,
         "CONFIG,Country UK, Model/Reports/MainResults/Result rW/Matrix2D: Cell 2 (counted from 1) has the "
         "<IDX2>5</IDX2>" + because("IDX2")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusal(c.cells, c.count), c.refusal);
    }
    // A report of one scenario indexes its own figure, not the scenarios.
    EXPECT_NO_THROW(report_definitions::CheckScenarioCells(
        Read(ReportsElement(Main(Result("rW", "FirstScenario", Cells({"<IDX1>9</IDX1><Value/>"}))))), 3, fromList));
}

// These documents are read, not refused, and each must leave exactly one finding. The keywords are
// matched by exact spelling: EndDataRow differs from EndDatarow in one capital and counts as no
// trigger. "1.0" is named although it reads as 1, because an index must be written as a whole
// number. rR has no Calculation either, but as it does not run, its Run alone is named.
TEST_F(ReportReading, WhatIsReadOtherwiseThanWrittenIsNamed) {
    const std::string result = "Country UK, Model/Reports/MainResults/Result ";
    const struct {
        const char* what;
        std::string reports;
        std::string finding;
    } cases[] = {
        {"a Trigger of no kind", ReportsElement(Main(Result("rT", "FirstScenario", "<Value/>", "EndDataRow"))),
         result + "rT/Calculations/Calculation value: <Trigger>EndDataRow</Trigger> is none of EndDatarow, "
                  "StartDatarow and EndModel: the calculation is read without a trigger, evaluated when the figure "
                  "is written"},
        {"an ExecuteFor of no kind", ReportsElement(Main(Result("rE", "AllScenario"))),
         result + "rE/Calculations: <ExecuteFor>AllScenario</ExecuteFor> is none of AllScenarios, FirstScenario, "
                  "SecondScenario ... FifteenthScenario and LastScenario: it is read as FirstScenario, the figure of "
                  "scenario value 1"},
        {"two Calculations of one Code",
         ReportsElement(Main("<Result><Code>rD</Code><Calculations><ExecuteFor>FirstScenario</ExecuteFor><Calculation>"
                      "<Code>num</Code></Calculation><Calculation><Code>num</Code></Calculation></Calculations>"
                      "</Result>")),
         result + "rD/Calculations: Calculation 1 and Calculation 2 (counted from 1) have the Code num: a SubResult "
                  "num after both reads the later one, and the earlier is read by none after it"},
        {"a row filter of every scenario", ReportsElement(Main(Result("fAll", "AllScenarios", "", "StartDatarow"))),
         result + "fAll/Calculations: Calculation value has the Trigger StartDatarow, but the report is one of "
                  "every scenario (<ExecuteFor>AllScenarios</ExecuteFor>): it filters no loan, and its StartDatarow "
                  "calculations are never evaluated"},
        {"an IDX1 not wholly a whole number",
         ReportsElement(Main(Result("rI", "AllScenarios", Cells({"<IDX1>1.0</IDX1><Value/>"})))),
         result + "rI/Matrix1D/Cell: <IDX1>1.0</IDX1> is not a whole number: it is read as 1"},
        {"a Run neither TRUE nor FALSE",
         ReportsElement(Main("<Result><Code>rR</Code><Run>yes</Run></Result>")),
         result + "rR: <Run>yes</Run> is neither TRUE nor FALSE: it is read as FALSE, the report is not computed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The findings of the row before must go first, as the comparison below allows one text
        // and no more.
        name_findings::Clear();
        Read(c.reports);
        EXPECT_EQ(name_findings::Texts(), std::vector<std::string>{c.finding});
    }
}

}  // namespace
