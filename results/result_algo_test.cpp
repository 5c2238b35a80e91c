/*
 * Checks in which scenario runs a report sums rows, how a report for all scenarios keeps its
 * figures apart, and how chunk catalogues merge. The catalogue tests read a definition, send rows
 * through the scenario runs and then read the figure, so a wrong activity decision shows up as a
 * wrong total. Two tests file calculations straight into a ResultAlgo to check its bookkeeping
 * without a catalogue.
 */
#include "results/testing/catalog_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace catalogtest;

// The totals below rest on the balances 1, 2 and 3 of the three rows: one active scenario run adds
// 6, two add 12.
const std::string kSumBal = Calc("c", "EndDatarow", "SUM", Arg("Var", "bal"));

// Runs the scenario values in turn over rows 0..2, as the run manager does.
void RunScenarios(ResultCatalog& catalog, std::initializer_list<int> scenarios) {
    // SetScenario has to come before the rows, because it decides whether a report takes them;
    // EndScenario closes the run before the next value is set.
    for (int s : scenarios) {
        for (int i = 0; i < catalog.ReportCount(); ++i) catalog.GetReport(i)->SetScenario(s);
        for (int row = 0; row < 3; ++row) catalog.NotifyEndDatarow(row);
        for (int i = 0; i < catalog.ReportCount(); ++i) catalog.GetReport(i)->EndScenario(s);
    }
}

// No scenarios of the run are given here, so the first run counts as well as the report's own. In
// {1, 2, 3} the report is active in 1 and 3, which gives 12; in {3} both are the same run, which
// counts once and gives 6.
TEST(ScenarioActivity, AOneScenarioReportRunsInTheFirstRunAndItsOwn) {
    const struct {
        std::initializer_list<int> run;
        double total;  // 6 per active scenario run
    } cases[] = {{{1, 2, 3}, 12}, {{3}, 6}, {{2}, 6}, {{1, 2}, 6}, {{2, 3}, 12}};
    for (const auto& c : cases) {
        // A fresh catalogue per case, since both the sum and the knowledge that a first run has
        // passed would carry over.
        Catalog cat;
        cat.Read(Report("rX", "ThirdScenario", kSumBal));
        RunScenarios(cat.catalog, c.run);
        EXPECT_EQ(cat.catalog.GetReport(0)->GetResultCalculation()->GetResult(), c.total);
    }
}

// Told the scenarios of the run, a report sums the loans of its own
// scenario alone where the run runs it, and those of the run's first
// scenario where it does not: never those of two scenarios.
TEST(ScenarioActivity, AOneScenarioReportSumsItsOwnScenarioWhereTheRunRunsIt) {
    const struct {
        std::vector<int> run;
        const char* executeFor;
        // The scenario runs the report is active in.
        std::vector<int> active;
    } cases[] = {
        {{1, 2, 3}, "ThirdScenario", {3}},
        {{1, 2, 3}, "FirstScenario", {1}},
        {{2, 3}, "ThirdScenario", {3}},
        // Scenario 3 does not run: the run's first scenario, whatever it is.
        {{1, 2}, "ThirdScenario", {1}},
        {{2, 4}, "ThirdScenario", {2}},
        {{3}, "ThirdScenario", {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.executeFor) + " in a run of " + std::to_string(c.run.size()) + " scenarios");
        Catalog cat;
        cat.context->scenarios = 4;
        cat.context->scenariosRun = c.run;
        cat.Read(Report("rX", c.executeFor, kSumBal));
        ResultAlgo& report = *cat.catalog.GetReport(0);
        std::vector<int> active;
        // The rows are sent in inactive runs too, so the total of 6 also proves that those runs
        // add nothing.
        for (const int s : c.run) {
            report.SetScenario(s);
            if (report.IsActive()) active.push_back(s);
            for (int row = 0; row < 3; ++row) cat.catalog.NotifyEndDatarow(row);
            report.EndScenario(s);
        }
        EXPECT_EQ(active, c.active);
        // The balances 1, 2 and 3 once: 6.
        EXPECT_EQ(report.GetResultCalculation()->GetResult(), 6);
    }
}

// The calculation is filed for scenario 3. Run 1 is active only as the first run, run 2 is neither
// first nor own, and run 3 is the report's own.
TEST(ScenarioActivity, ActiveFlagFollowsSetAndEndScenario) {
    ResultAlgo report;
    testleaves::Numbers x({});
    report.AddCalculation(&x, "EndDatarow", "c", 3);
    EXPECT_FALSE(report.IsActive());
    report.SetScenario(1);
    EXPECT_TRUE(report.IsActive());
    report.EndScenario(1);
    report.SetScenario(2);
    EXPECT_FALSE(report.IsActive());
    report.SetScenario(3);
    EXPECT_TRUE(report.IsActive());
}

// Only scenario 4 of 17 is run, so each other position must still show the start value of its
// operators: 0 for SUM and -1e19 for MAX. The report's value is that of "d", the calculation filed
// last.
TEST(ScenarioActivity, AReportForAllScenariosKeepsOneTreePerScenario) {
    Catalog cat;
    cat.context->scenarios = 17;
    cat.Read(Report("rS", "AllScenarios", kSumBal + Calc("d", "EndDatarow", "MAX", Arg("Var", "bal"))));
    auto* report = cat.catalog.GetReport(0);
    ASSERT_TRUE(report->IsAllScenarios());
    RunScenarios(cat.catalog, {4});
    for (int s = 1; s <= 17; ++s) {
        EXPECT_EQ(report->FindScenarioCalculation("c", s)->GetResult(), s == 4 ? 6 : 0) << s;
        EXPECT_EQ(report->GetScenarioResultCalculation(s)->GetResult(), s == 4 ? 3 : -1e19) << s;
        // GetCalculation counts positions from 0 while the Find methods take scenario values from
        // 1, hence s - 1; index 1 is "d", the second one filed.
        EXPECT_EQ(report->GetCalculation(1, s - 1), report->FindScenarioCalculation("d", s));
    }
    // A Code that no calculation has names none, as in a report of one
    // scenario.
    EXPECT_EQ(report->FindScenarioCalculation("nope", 2), nullptr);
    // Values just outside 1..17 give null instead of a neighbouring scenario's tree.
    EXPECT_EQ(report->FindScenarioCalculation("c", 0), nullptr);
    EXPECT_EQ(report->FindScenarioCalculation("c", 18), nullptr);
    // Without a scenario argument the lookup uses the position of the scenario run last, here 4.
    EXPECT_EQ(report->FindCalculation("d"), report->FindScenarioCalculation("d", 4));
}

// The runs of 7 and 0 come after that of 2 on purpose: if their rows went to the position set
// last, scenario 2 would show 18 instead of 6.
TEST(ScenarioActivity, AScenarioValueBeyondTheReportsPositionsLeavesItOut) {
    Catalog cat;
    cat.context->scenarios = 3;
    cat.Read(Report("rS", "AllScenarios", kSumBal));
    RunScenarios(cat.catalog, {2, 7, 0});
    auto* report = cat.catalog.GetReport(0);
    EXPECT_EQ(report->GetScenarioResultCalculation(2)->GetResult(), 6);
    EXPECT_EQ(report->GetScenarioResultCalculation(1)->GetResult(), 0);
    EXPECT_EQ(report->GetScenarioResultCalculation(3)->GetResult(), 0);
}

// "enddatarow" is not the trigger "EndDatarow", so b is missing from the end-of-row list and index
// 1 throws. It is still filed by Code, where it replaces a, and as the report's value; Scenario()
// follows the latest filing.
TEST(ScenarioActivity, TriggersAreExactAndTheLastCalculationIsTheReportsValue) {
    ResultAlgo report;
    testleaves::Numbers a({}, 1), b({}, 2), c({}, 3);
    report.AddCalculation(&a, "EndDatarow", "x", 1);
    report.AddCalculation(&b, "enddatarow", "x", 2);
    EXPECT_EQ(report.GetResultCalculation(), &b);
    EXPECT_EQ(report.FindCalculation("x"), &b);
    EXPECT_EQ(report.GetCalculation(0, 1), &a);
    EXPECT_THROW(report.GetCalculation(1, 1), std::out_of_range);
    EXPECT_EQ(report.Scenario(), 2);
    report.AddCalculation(&c, "StartDatarow", "y", 2);
    EXPECT_TRUE(report.HasStartDatarowCalculations());
    EXPECT_EQ(report.FindCalculation("none"), nullptr);
}

// Three chunk catalogues of one definition merge into the run catalogue.
TEST(ChunkMerge, ThreeChunksAddUpReportByReport) {
    const std::string definitions[] = {
        Report("rSum", "FirstScenario", kSumBal),
        Report("rFirst", "FirstScenario",
               Calc("f", "EndDatarow", "FIRSTIF", Arg("Var", "flag") + Arg("Var", "bal"))),
        Report("rTotal", "FirstScenario", kSumBal + Calc("t", "", "*", Arg("SubResult", "c") + Arg("Val", "10"))),
        Report("rAll", "AllScenarios", kSumBal),
    };
    // This catalogue gets no rows, so each figure read from it below comes from the merges.
    Catalog run;
    for (const auto& d : definitions) run.Read(d);
    const std::vector<std::vector<double>> chunkBalances = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    const std::vector<std::vector<double>> chunkFlags = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    for (int chunk = 0; chunk < 3; ++chunk) {
        Catalog part;
        part.context->columns["bal"] = chunkBalances[static_cast<std::size_t>(chunk)];
        part.context->columns["flag"] = chunkFlags[static_cast<std::size_t>(chunk)];
        for (const auto& d : definitions) part.Read(d);
        RunScenarios(part.catalog, {1, 2});
        // Chunks are merged in row order, which FIRSTIF depends on: chunk 2 flags a row with
        // balance 0 and chunk 3 one with balance 3, and the earlier one must win.
        run.catalog.MergeResults(part.catalog);
    }
    EXPECT_EQ(run.catalog.FormatResult("rSum", "DECIMAL"), "6.0000000000");
    // Chunk 2 has the first flagged row (its balance is 0 there).
    EXPECT_EQ(run.catalog.FormatResult("rFirst", "DECIMAL"), "0.0000000000");
    // A calculation without trigger is evaluated from the merged node it references.
    EXPECT_EQ(run.catalog.FormatResult("rTotal", "DECIMAL"), "60.0000000000");
    // Scenarios 1 and 2 were run in each chunk and add up to 1 + 2 + 3 separately; scenario 3 was
    // not run and stays 0.
    EXPECT_EQ(run.catalog.FormatResultCell(1, "rAll", ""), "6.0000000000");
    EXPECT_EQ(run.catalog.FormatResultCell(2, "rAll", ""), "6.0000000000");
    EXPECT_EQ(run.catalog.FormatResultCell(3, "rAll", ""), "0.0000000000");
}

}  // namespace
