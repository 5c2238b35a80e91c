#include "results/testing/catalog_test_support.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <stdexcept>
#include <vector>

#include "core/parallel_groups.h"

namespace {

using namespace catalogtest;

constexpr int kRows = 2000;

// Values whose sums depend on the order of addition.
std::vector<double> Mixed(int salt) {
    std::vector<double> values(kRows);
    for (int i = 0; i < kRows; ++i) values[static_cast<std::size_t>(i)] = (i % 2 ? 1e16 : -1e16) + (i * salt) % 97 * 0.37;
    return values;
}

// The same reports twice: one catalogue is notified row by row, the other
// by the pass, on all threads.
struct Twin {
    explicit Twin(const std::vector<std::string>& reports) {
        for (Catalog* c : {&rowByRow, &byPass}) {
            c->context->columns["big"] = Mixed(3);
            c->context->columns["other"] = Mixed(7);
            std::vector<double> keys(kRows, 1.0);
            keys[500] = 9;  // outside the codes 0 to 2 of the column's list
            keys[700] = 9;
            c->context->columns["keys"] = keys;
            std::vector<double> late(kRows, 1.0);
            late[600] = 9;
            c->context->columns["late"] = late;
            for (const std::string& report : reports) c->Read(report);
            for (int i = 0; i < c->catalog.ReportCount(); ++i) c->catalog.GetReport(i)->SetScenario(1);
        }
    }
    // The rows in a shuffled but fixed order, as a property-group order is.
    static std::vector<int> Rows() {
        std::vector<int> rows(kRows);
        for (int i = 0; i < kRows; ++i) rows[static_cast<std::size_t>(i)] = (i * 7) % kRows;
        return rows;
    }
    Catalog rowByRow;
    Catalog byPass;
};

void RunPass(ResultCatalog& catalog, int threads) {
    parallel_groups::SetThreadCount(threads);
    ResultCatalog::EndOfRowPass pass(catalog, Twin::Rows());
    parallel_groups::ForEachGroupInBlocks(pass.TaskCount(), 1, [&](int task) { pass.RunTask(task); });
    parallel_groups::SetThreadCount(0);
    pass.Finish();
}

TEST(EndOfRowPass, ReportsReachTheirRowByRowFiguresWhateverTheThreads) {
    for (int threads : {1, 3, 8}) {
        // rB takes rA's sum as an argument, so every row adds to rA's sum a
        // second time, right after rA itself: the two must stay together.
        Twin twin({Report("rA", "FirstScenario", Calc("s", "EndDatarow", "SUM", Arg("Var", "big"))),
                   Report("rB", "FirstScenario",
                          Calc("b", "EndDatarow", "+", Arg("Result", "rA") + Arg("Val", "1"))),
                   Report("rC", "FirstScenario", Calc("c", "EndDatarow", "SUM", Arg("Var", "other"))),
                   Report("rD", "FirstScenario", Calc("d", "EndDatarow", "MAX", Arg("Var", "other"))),
                   Report("rE", "AllScenarios", Calc("e", "EndDatarow", "SUM", Arg("Var", "big"))),
                   // Its "=" prints a line on standard output at every row.
                   Report("rSeasoning_Flag_RR_1", "FirstScenario",
                          Calc("f", "EndDatarow", "SUM", "<Arg><Operator>=</Operator><Args>" + Arg("Var", "big") +
                                                             Arg("Val", "0") + "</Args></Arg>"))});
        testing::internal::CaptureStdout();
        for (int row : Twin::Rows()) twin.rowByRow.catalog.NotifyEndDatarow(row);
        const std::string rowByRowPrinted = testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        RunPass(twin.byPass.catalog, threads);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), rowByRowPrinted) << threads;
        EXPECT_EQ(rowByRowPrinted.size(), kRows * std::string("Calc Right\n").size());
        for (int i = 0; i < twin.rowByRow.catalog.ReportCount(); ++i) {
            EXPECT_EQ(twin.byPass.catalog.GetReport(i)->GetResultCalculation()->GetResult(),
                      twin.rowByRow.catalog.GetReport(i)->GetResultCalculation()->GetResult())
                << threads << " report " << i;
        }
        // The order told the sums apart: not a check of nothing.
        EXPECT_NE(twin.byPass.catalog.GetReport(0)->GetResultCalculation()->GetResult(), 0.0);
        ResultCatalog::EndOfRowPass pass(twin.byPass.catalog, {});
        EXPECT_EQ(pass.TaskCount(), 5) << "rA and rB share a task";
    }
}

TEST(EndOfRowPass, FailuresAreWrittenAndThrownAsRowByRow) {
    // rX's first report fails at rows 500 and 700 but has lost its name to
    // the second rX: its failures are only written. rN fails at row 600
    // and ends the pass there, after the failure at row 500 and before the
    // one at row 700.
    const std::vector<std::string> reports = {
        Report("rX", "FirstScenario", Calc("x", "EndDatarow", "LISTSUM", Arg("Var", "keys") + Arg("Val", "1"))),
        Report("rX", "FirstScenario", Calc("s", "EndDatarow", "SUM", Arg("Var", "big"))),
        Report("rN", "FirstScenario", Calc("n", "EndDatarow", "LISTSUM", Arg("Var", "late") + Arg("Val", "1")))};
    Twin twin(reports);
    std::string rowByRowError;
    testing::internal::CaptureStderr();
    try {
        for (int row = 0; row < kRows; ++row) twin.rowByRow.catalog.NotifyEndDatarow(row);
    } catch (const std::runtime_error& e) {
        rowByRowError = e.what();
    }
    const std::string rowByRowText = testing::internal::GetCapturedStderr();
    ASSERT_EQ(rowByRowError, "RESULT ALGO :rN");
    ASSERT_NE(rowByRowText.find("idxDatarow 500"), std::string::npos);
    ASSERT_EQ(rowByRowText.find("idxDatarow 700"), std::string::npos);

    std::vector<int> inOrder(kRows);
    std::iota(inOrder.begin(), inOrder.end(), 0);
    for (int threads : {1, 8}) {
        Twin again(reports);
        parallel_groups::SetThreadCount(threads);
        ResultCatalog::EndOfRowPass pass(again.byPass.catalog, inOrder);
        parallel_groups::ForEachGroupInBlocks(pass.TaskCount(), 1, [&](int task) { pass.RunTask(task); });
        parallel_groups::SetThreadCount(0);
        testing::internal::CaptureStderr();
        std::string error;
        try {
            pass.Finish();
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), rowByRowText) << threads;
        EXPECT_EQ(error, rowByRowError) << threads;
    }
}

}  // namespace
