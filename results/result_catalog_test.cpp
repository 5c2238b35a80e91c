/*
 * Tests which report definitions a catalogue takes in, which rows its start-of-row calculations
 * let through, and what the end-of-row and end-of-model notifications do to the figures. A typical
 * test builds definition XML with Report, Calc and Arg, hands it to Read, picks a scenario with
 * SetScenario, notifies rows and then reads a calculation's result. Columns, filter references and
 * the scenario count come from the context of the Catalog, so a test that needs other values
 * changes them before they are used. Refusals are compared as exact texts, which makes their
 * wording part of what is checked.
 */
#include "results/testing/catalog_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

using namespace catalogtest;

// Returns the message of a refused definition, or "added" when Read throws nothing. That word
// alone does not prove that the report was taken in, because Read also passes over a report
// without throwing; ReportCount is the check for that.
std::string ReadFailure(Catalog& c, const std::string& report, bool filter = false) {
    try {
        c.Read(report, filter);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "added";
}

// Adds up the column bal at the end of each row. The tests count on bal being 1 in row 0 and 3 in
// row 2, so the figure tells which row was added.
const std::string kCatalogSumBal = Calc("c", "EndDatarow", "SUM", Arg("Var", "bal"));

// Outside the filter section the Run text decides, and its case counts: "TRUE" is read and "true"
// is not. A report that is passed over leaves ReportCount at 0 and raises no error.
TEST(ReportAdmission, RunFlagOutsideTheFilterSection) {
    const struct {
        const char* run;
        bool filter;
        int added;
    } cases[] = {{"TRUE", false, 1}, {"true", false, 0}, {"FALSE", false, 0}, {"", false, 1}, {"FALSE", true, 0}};
    for (const auto& c : cases) {
        Catalog cat;
        cat.context->filterOn = true;
        // Only rF is referenced, so rX in the last case has neither a reference nor a Run of TRUE.
        // The other cases are read outside the filter section, where rX needs no reference.
        cat.context->filterRefs = {"rF"};
        cat.Read(Report("rX", "FirstScenario", kCatalogSumBal, c.run), c.filter);
        EXPECT_EQ(cat.catalog.ReportCount(), c.added) << c.run << " " << c.filter;
    }
}

// With the switch on, a report of the filter section is read only if its code is among filterRefs:
// rF is, rOther is not. With it off, rF for one scenario is left out, while rOther for
// AllScenarios is read without a reference. The Run text is a further condition in both settings.
TEST(ReportAdmission, FilterSectionNeedsTheSwitchAReferenceAndItsRun) {
    const struct {
        bool switchOn;
        const char* code;
        const char* executeFor;
        const char* run;
        int added;
    } cases[] = {
        {true, "rF", "FirstScenario", "TRUE", 1},   {true, "rOther", "FirstScenario", "TRUE", 0},
        {false, "rF", "FirstScenario", "TRUE", 0},  {false, "rOther", "AllScenarios", "TRUE", 1},
        // A row filter whose Run is not TRUE is not read, as no Result is.
        {true, "rF", "FirstScenario", "FALSE", 0},  {true, "rF", "FirstScenario", "no", 0},
        {false, "rOther", "AllScenarios", "FALSE", 0}, {true, "rF", "FirstScenario", "", 1},
    };
    for (const auto& c : cases) {
        Catalog cat;
        cat.context->filterOn = c.switchOn;
        cat.context->filterRefs = {"rF"};
        cat.Read(Report(c.code, c.executeFor, kCatalogSumBal, c.run), true);
        EXPECT_EQ(cat.catalog.ReportCount(), c.added) << c.code << " " << c.switchOn << " " << c.executeFor << " "
                                                      << c.run;
    }
}

// A bad definition ends Read with an exception whose text starts with REPORTCALCDEF and the
// report's code, followed in some cases by the reason. The count of 0 afterwards shows that a
// refused report leaves no entry behind in the catalogue.
TEST(ReportAdmission, DefinitionErrorsNameTheReport) {
    const struct {
        std::string xml;
        const char* text;
    } cases[] = {
        {Report("rX", "FirstScenario", Calc("c", "EndDatarow", "FOO", Arg("Val", "1"))), "REPORTCALCDEF,rX"},
        {Report("rX", "FirstScenario", Calc("c", "EndDatarow", "SUM", Arg("Result", "rLater"))),
         "REPORTCALCDEF,rX,Result rLater names no report computed before this one"},
        {Report("rX", "FirstScenario", Calc("c", "EndDatarow", "SUM", Arg("SubResult", "none"))),
         "REPORTCALCDEF,rX,SubResult none names no Calculation before it in the report"},
        // A column the loan table lacks is named after the report.
        {Report("rX", "FirstScenario", Calc("c", "EndDatarow", "SUM", Arg("Var", "noColumn"))),
         "REPORTCALCDEF,rX,Var noColumn names no column of the loan table: no field of RezaDedi and no calculated "
         "column of the model has this Code"},
        // A calculation before any "ExecuteFor", and one without "Args".
        {"<Result><Code>rY</Code><Calculations>" + kCatalogSumBal + "</Calculations></Result>", "REPORTCALCDEF,rY"},
        {Report("rZ", "FirstScenario", "<Calculation><Code>c</Code><Operator>SUM</Operator></Calculation>"),
         "REPORTCALCDEF,rZ"},
        {Report("rS", "AllScenarios", "<Calculation><Operator>SUM</Operator></Calculation>"), "REPORTCALCDEF,rS"},
        // A Result is read whole: a Code after its Calculations names it.
        {"<Result><Calculations><ExecuteFor>FirstScenario</ExecuteFor>" +
             Calc("c", "EndDatarow", "FOO", Arg("Val", "1")) + "</Calculations><Code>rLate</Code></Result>",
         "REPORTCALCDEF,rLate"},
    };
    for (const auto& c : cases) {
        Catalog cat;
        EXPECT_EQ(ReadFailure(cat, c.xml), c.text) << c.xml;
        EXPECT_EQ(cat.catalog.ReportCount(), 0);
    }
}

// A report of one scenario cannot choose among the figures of a report that keeps one per
// scenario, so the reference is refused while the definition is being read. Between two
// AllScenarios reports the same reference is accepted.
TEST(ReportAdmission, AReportOfOneScenarioReadsNoReportOfEvery) {
    const std::string every = Report("rAll", "AllScenarios", kCatalogSumBal);
    const std::string reading = Calc("c", "", "+", Arg("Result", "rAll") + Arg("Val", "0"));
    const struct {
        const char* executeFor;
        const char* refusal;  // empty: read
    } cases[] = {
        {"FirstScenario",
         "REPORTCALCDEF,rOne,Result rAll is a report of every scenario (<ExecuteFor>AllScenarios</ExecuteFor>), and "
         "this report is of one scenario: it has no scenario to read of it; give this report "
         "<ExecuteFor>AllScenarios</ExecuteFor> too, or read a report of one scenario"},
        {"AllScenarios", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executeFor);
        Catalog cat;
        cat.Read(every);
        const std::string failure = ReadFailure(cat, Report("rOne", c.executeFor, reading));
        // The first character decides: an empty refusal means that the definition must be taken.
        // The count is then 2, and after a refusal 1, because rAll was read before and stays.
        EXPECT_EQ(failure, *c.refusal ? c.refusal : "added");
        EXPECT_EQ(cat.catalog.ReportCount(), *c.refusal ? 1 : 2);
    }
}

// LastScenario gives the context's count, here 17. A text that is not recognised falls back to 1
// instead of failing: SixteenthScenario gives 1 although the run has more than 16 scenarios, and
// so does firstscenario, because case matters.
TEST(ReportAdmission, ScenarioNumbersOfExecuteFor) {
    Catalog cat;
    cat.context->scenarios = 17;
    const struct {
        const char* text;
        int number;
    } cases[] = {{"FirstScenario", 1},     {"ThirdScenario", 3},  {"FifteenthScenario", 15},
                 {"LastScenario", 17},     {"SixteenthScenario", 1}, {"firstscenario", 1}};
    for (const auto& c : cases) EXPECT_EQ(cat.catalog.ScenarioNumber(c.text), c.number) << c.text;
}

// A second definition of a code is not refused, nor does it remove the first. FindReport leads to
// index 1, the later report, while the earlier one stays reachable at index 0 and goes on
// collecting rows.
TEST(ReportAdmission, ASecondReportOfTheSameCodeTakesTheName) {
    Catalog cat;
    cat.Read(Report("rX", "FirstScenario", kCatalogSumBal));
    cat.Read(Report("rX", "SecondScenario", kCatalogSumBal));
    EXPECT_EQ(cat.catalog.ReportCount(), 2);
    EXPECT_EQ(cat.catalog.FindReport("rX"), 1);
    // Both are notified.
    for (int i = 0; i < 2; ++i) cat.catalog.GetReport(i)->SetScenario(1);
    cat.catalog.NotifyEndDatarow(0);
    EXPECT_EQ(cat.catalog.GetReport(0)->GetResultCalculation()->GetResult(), 1);
    EXPECT_EQ(cat.catalog.GetReport(1)->GetResultCalculation()->GetResult(), 1);
}

// rB has no trigger and no scenario is set on it; asked for scenario n, it reads the figure rA
// holds for scenario n. Scenario 1 of rA is still 0, which gives 0 + 100 = 100, and scenario 2
// holds 3, which gives 103.
TEST(ReportAdmission, ResultsReachEarlierReportsOfTheSameScenario) {
    Catalog cat;
    cat.Read(Report("rA", "AllScenarios", kCatalogSumBal));
    cat.Read(Report("rB", "AllScenarios", Calc("c", "", "+", Arg("Result", "rA") + Arg("Val", "100"))));
    // Has to come before the row is notified, since it selects the scenario that the sum goes
    // into.
    cat.catalog.GetReport(0)->SetScenario(2);
    cat.catalog.NotifyEndDatarow(2);  // 3 into scenario 2 of rA only
    auto* rB = cat.catalog.GetReport(1);
    EXPECT_EQ(rB->GetScenarioResultCalculation(1)->GetResult(), 100);
    EXPECT_EQ(rB->GetScenarioResultCalculation(2)->GetResult(), 103);
}

// Filter reports of the given start-of-row values per row.
std::string Filter(const std::string& code, const std::string& column) {
    // The second operand of 0 leaves the column's own value as the result, so the column alone
    // decides whether a row stays in.
    return Report(code, "FirstScenario", Calc("f", "StartDatarow", "+", Arg("Var", column) + Arg("Val", "0")));
}

// A row stays in when no report has a start-of-row calculation, or when one of these gives
// something other than 0. With zero and two, row 1 sees 0 and 2 and is included; with zero and
// flag, rows 0 and 2 see only zeros and are left out.
TEST(RowInclusion, StartOfRowCalculationsDecide) {
    {
        Catalog cat;
        cat.Read(Report("rX", "FirstScenario", kCatalogSumBal));
        EXPECT_TRUE(cat.catalog.IsDatarowIncluded(0));  // no start-of-row report
    }
    {
        Catalog cat;
        cat.Read(Filter("rA", "zero"));
        cat.Read(Filter("rB", "two"));
        // No start-of-row notification came before this question, so the answer has to come from
        // the row number passed in.
        EXPECT_TRUE(cat.catalog.IsDatarowIncluded(1));
    }
    {
        Catalog cat;
        cat.Read(Filter("rA", "zero"));
        cat.Read(Filter("rB", "flag"));
        // All three rows are started before the first question. Row 1 must still be judged by its
        // own values and not by those of row 2, the last one started.
        for (int row = 0; row < 3; ++row) cat.catalog.NotifyStartDatarow(row);
        EXPECT_FALSE(cat.catalog.IsDatarowIncluded(0));
        EXPECT_TRUE(cat.catalog.IsDatarowIncluded(1));
        EXPECT_FALSE(cat.catalog.IsDatarowIncluded(2));
    }
    {
        Catalog cat;
        // NaN compares unequal to 0, so a row whose filter value is NaN counts as included.
        cat.context->columns["nan"] = {std::numeric_limits<double>::quiet_NaN()};
        cat.Read(Filter("rN", "nan"));
        EXPECT_TRUE(cat.catalog.IsDatarowIncluded(0));
    }
}

// The calculation gives 0 for the row, a value that would speak against it in a filter of one
// scenario. A report of every scenario has no say, and the row stays in as if there were no
// filter.
TEST(RowInclusion, AReportForAllScenariosNeverFilters) {
    Catalog cat;
    cat.Read(Report("rS", "AllScenarios", Calc("f", "StartDatarow", "+", Arg("Var", "zero") + Arg("Val", "0"))));
    EXPECT_TRUE(cat.catalog.IsDatarowIncluded(0));
}

// An error at the start of a row is caught inside the catalogue and written to stderr, and the
// call returns normally. At the end of a row a failure can reach the caller instead.
TEST(RowInclusion, AStartOfRowFailureIsReportedAndSkipped) {
    Catalog cat;
    // A key of 9 lies outside the codes 0 .. 2 of the column's two-item list.
    cat.context->columns["nine"] = {9};
    cat.Read(Report("rBad", "FirstScenario",
                   Calc("s", "StartDatarow", "LISTSUM", Arg("Var", "nine") + Arg("Val", "1")) +
                       Calc("t", "StartDatarow", "SUM", Arg("Var", "bal"))));
    testing::internal::CaptureStderr();
    cat.catalog.NotifyStartDatarow(0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ResultCatalog::NotifyStartDatarowError: invalid vector<T> subscript\n"), std::string::npos);
    EXPECT_NE(err.find("ResultCatalog::NotifyStartDatarowvResultAlgo_ Index=0\n"), std::string::npos);
    EXPECT_NE(err.find("ResultCatalog::NotifyStartDatarowGetResultSize=1\n"), std::string::npos);
    EXPECT_NE(err.find("ResultCatalog::NotifyStartDatarowvResultAlgo_ report name =rBad\n"), std::string::npos);
    // The second start-of-row calculation of the report was skipped.
    EXPECT_EQ(cat.catalog.GetReport(0)->FindCalculation("t")->GetResult(), 0);
}

// At the end of a row the failing report stops the run. The exception carries the report's code,
// while the row index appears only in the stderr lines, so both have to be checked.
TEST(EndOfRow, AFailureEndsTheRunNamingTheReport) {
    Catalog cat;
    cat.context->columns["nine"] = {9};
    cat.Read(Report("rBad", "FirstScenario", Calc("s", "EndDatarow", "LISTSUM", Arg("Var", "nine") + Arg("Val", "1"))));
    cat.catalog.GetReport(0)->SetScenario(1);
    testing::internal::CaptureStderr();
    try {
        cat.catalog.NotifyEndDatarow(0);
        // Reached only if nothing was thrown; without it a missing exception would go unnoticed
        // here.
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "RESULT ALGO :rBad");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ResultCatalog::NotifyEndDatarowError: RESULT ALGO NotifyEndDatarow, idxDatarow 0\n"),
              std::string::npos);
    EXPECT_NE(err.find("ResultCatalog::NotifyEndDatarowvResultAlgo_ report name =rBad\n"), std::string::npos);
}

// The failing report sits at index 0, but its code rX now leads to index 1. Neither an exception
// nor a line with the report name follows, and the notification goes on to the second report,
// whose sum reaches 1.
TEST(EndOfRow, AFailingReportWhoseNameWasTakenOverIsSkipped) {
    Catalog cat;
    cat.context->columns["nine"] = {9};
    cat.Read(Report("rX", "FirstScenario", Calc("s", "EndDatarow", "LISTSUM", Arg("Var", "nine") + Arg("Val", "1"))));
    cat.Read(Report("rX", "FirstScenario", kCatalogSumBal));
    for (int i = 0; i < 2; ++i) cat.catalog.GetReport(i)->SetScenario(1);
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(cat.catalog.NotifyEndDatarow(0));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("report name"), std::string::npos);
    EXPECT_EQ(cat.catalog.GetReport(1)->GetResultCalculation()->GetResult(), 1);
}

// A sum over bal would stand at 1 after row 0. Here it is still 0 after both the row and the
// end-of-model notification.
TEST(EndModel, CalculationsOfEndModelAreBuiltButNeverEvaluated) {
    Catalog cat;
    cat.Read(Report("rM", "FirstScenario", Calc("m", "EndModel", "SUM", Arg("Var", "bal"))));
    cat.catalog.GetReport(0)->SetScenario(1);
    cat.catalog.NotifyEndDatarow(0);
    cat.catalog.NotifyEndModel();
    EXPECT_EQ(cat.catalog.GetReport(0)->GetResultCalculation()->GetResult(), 0);
}

// A SubResult names the last Calculation of its Code before it, whatever
// its trigger, and a report of every scenario reads it as a report of one
// does: the same figure, or the same refusal. (A report of every scenario
// read a Code it could not find as its first end-of-row calculation.)
TEST(SubResults, AReportOfEveryScenarioReadsThemAsAReportOfOne) {
    const std::string num = Calc("num", "EndDatarow", "SUM", Arg("Var", "two"));
    const std::string den = Calc("den", "EndDatarow", "SUM", Arg("Var", "bal"));
    // Without a trigger the ratio is taken from the finished sums when it is read. For num / den
    // that is 6 / 6 = 1, whereas adding the row quotients 2/1, 2/2 and 2/3 would give about 3.67.
    const auto ratio = [](const std::string& code, const std::string& a, const std::string& b) {
        return Calc(code, "", "/", Arg("SubResult", a) + Arg("SubResult", b));
    };
    const struct {
        const char* what;
        std::string calculations;
        std::string refusal;  // empty: the figure is `value`
        double value;
    } cases[] = {
        // bal 1 + 2 + 3 = 6, two 2 + 2 + 2 = 6.
        {"num / den", num + den + ratio("value", "num", "den"), "", 1},
        {"den / num", num + den + ratio("value", "den", "num"), "", 1},
        {"a misspelt Code", num + den + ratio("value", "num", "Den"),
         "SubResult Den names no Calculation before it in the report", 0},
        {"the ratio before its sums", ratio("value", "num", "den") + num + den,
         "SubResult num names no Calculation before it in the report", 0},
        {"a chain over a calculation without trigger",
         num + den + ratio("ratio", "num", "den") +
             Calc("value", "", "*", Arg("SubResult", "ratio") + Arg("Val", "4")),
         "", 4},
        // An EndModel calculation is never evaluated on its own, but a
        // SubResult evaluates it where its calculation is evaluated: here
        // for each loan, bal + 1 summed, 2 + 3 + 4.
        {"an EndModel calculation read through a SubResult",
         Calc("m", "EndModel", "+", Arg("Var", "bal") + Arg("Val", "1")) +
             Calc("value", "EndDatarow", "SUM", Arg("SubResult", "m")),
         "", 9},
        {"a Code given twice: the later one", num + Calc("num", "EndDatarow", "SUM", Arg("Var", "bal")) +
                                                  Calc("value", "", "+", Arg("SubResult", "num") + Arg("Val", "0")),
         "", 6},
    };
    // Each definition runs once per kind of report against the same expected refusal or figure,
    // which holds both kinds to one behaviour.
    for (const auto& c : cases)
        for (const char* executeFor : {"FirstScenario", "AllScenarios"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + executeFor);
            Catalog cat;
            cat.context->columns["bal"] = {1, 2, 3};
            const std::string failure = ReadFailure(cat, Report("rR", executeFor, c.calculations));
            if (!c.refusal.empty()) {
                EXPECT_EQ(failure, "REPORTCALCDEF,rR," + c.refusal);
                continue;
            }
            // An ASSERT, because GetReport(0) is dereferenced next and a refused definition would
            // leave no report there.
            ASSERT_EQ(failure, "added");
            ResultAlgo& report = *cat.catalog.GetReport(0);
            report.SetScenario(1);
            for (int row = 0; row < 3; ++row) cat.catalog.NotifyEndDatarow(row);
            // Scenario 1 is asked for by number on both kinds, so a report of one scenario has to
            // answer this call as well.
            EXPECT_DOUBLE_EQ(report.GetScenarioResultCalculation(1)->GetResult(), c.value);
        }
}

}  // namespace
