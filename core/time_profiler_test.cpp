#include "core/time_profiler.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>

namespace {

TEST(TimeProfilerLine, SharesAndSecondsAsTheReportWritesThem) {
    struct Case {
        double seconds, total;
        std::string expected;
    };
    const Case cases[] = {
        // Two significant digits, not two decimals; the share is rounded up.
        {12.34, 100, " [   12% ],          12.34,K\n"},
        {5.68, 100, " [  5.7% ],           5.68,K\n"},
        {0.05, 100, " [ 0.05% ],           0.05,K\n"},
        {2, 2, " [ 1e+02% ],              2,K\n"},
        {0.00004, 1, " [ 0.01% ],          4e-05,K\n"},
        {1234567.0, 2469134.0, " [   50% ],    1.23457e+06,K\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeProfiler::ReportLine("K", c.seconds, c.total), c.expected) << c.seconds;
}

TEST(TimeProfilerReport, SectionsChargeOnlyTheInnermostAndListInByteOrder) {
    TimeProfiler::Create();
    TimeProfiler::Enter("LOAN_CALCS_DTI", "AlgoManager::Run");
    TimeProfiler::Enter("LOAN_CALCS", "AlgoManager::Run");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    TimeProfiler::Leave();
    TimeProfiler::Leave();
    TimeProfiler::Enter("CONFIG_XML_LOAD", "Model::SetCountrySpecifics");
    TimeProfiler::Leave();
    const std::string report = TimeProfiler::Report();

    const std::string head =
        "\n============================\nRMBS TIME PROFILER\n\nUnit:,SECONDS\nTotal duration of "
        "running:,";
    ASSERT_EQ(report.substr(0, head.size()), head);
    const auto modules = report.find("Module time profiling results:\n[<PERCENT>],<ACCUM. "
                                     "DURATION>,<MODULE NAME>\n");
    const auto functions = report.find(
        "\nModule\\Function time profiling results:\n[<PERCENT>],<ACCUM. "
        "DURATION>,<MODULE\\Function NAME>\n");
    ASSERT_NE(modules, std::string::npos);
    ASSERT_NE(functions, std::string::npos);
    EXPECT_LT(modules, functions);
    const std::string tail = "\n\n============================\n";
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail);

    auto pos = [&](const std::string& key) { return report.find("," + key + "\n"); };
    // Byte order: upper-case module names before "Default", "LOAN_CALCS" before its longer kin.
    EXPECT_LT(pos("CONFIG_XML_LOAD"), pos("Default"));
    EXPECT_LT(pos("Default"), pos("LOAN_CALCS"));
    EXPECT_LT(pos("LOAN_CALCS"), pos("LOAN_CALCS_DTI"));
    EXPECT_LT(pos("LOAN_CALCS_DTI"), functions);
    EXPECT_GT(pos("+---LOAN_CALCS\\AlgoManager::Run"), functions);
    EXPECT_GT(pos("+---Default\\"), functions);

    // The sleep is charged to LOAN_CALCS alone, and the module and its
    // function key carry the same seconds.
    auto seconds = [&](const std::string& key) {
        const auto end = pos(key);
        const auto start = report.rfind(',', end - 1);
        return std::stod(report.substr(start + 1, end - start - 1));
    };
    EXPECT_GE(seconds("LOAN_CALCS"), 0.019);
    EXPECT_LT(seconds("LOAN_CALCS_DTI"), 0.019);
    EXPECT_EQ(seconds("LOAN_CALCS"), seconds("+---LOAN_CALCS\\AlgoManager::Run"));
    EXPECT_EQ(seconds("Default"), seconds("+---Default\\"));
}

TEST(TimeProfilerReport, StraightAfterStartDefaultHoldsNearlyEverything) {
    TimeProfiler::Create();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string report = TimeProfiler::Report();
    const std::regex defaultLine(R"( \[ (1e\+02|  99)% \],\s+[0-9.e+-]+,Default\n)");
    EXPECT_TRUE(std::regex_search(report, defaultLine)) << report;
    const std::regex functionLine(R"( \[ (1e\+02|  99)% \],\s+[0-9.e+-]+,\+---Default\\\n)");
    EXPECT_TRUE(std::regex_search(report, functionLine)) << report;
}

TEST(TimeProfilerLeave, UnbalancedLeaveOnAnEmptyStackIsHarmless) {
    TimeProfiler::Create();
    TimeProfiler::Leave();
    TimeProfiler::Leave();
    const std::string report = TimeProfiler::Report();
    EXPECT_NE(report.find(",Default\n"), std::string::npos);
}

}  // namespace
