#include "core/time_profiler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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

// A clock that stands still until the test moves it.
struct HandClock {
    std::int64_t nanoseconds = 0;
    void AdvanceMilliseconds(int ms) { nanoseconds += std::int64_t{ms} * 1000000; }
    TimeProfiler::Clock Reader() {
        return [this] { return nanoseconds; };
    }
};

TEST(TimeProfilerReport, SectionsChargeOnlyTheInnermostAndListInByteOrder) {
    HandClock clock;
    TimeProfiler::Create(clock.Reader());
    clock.AdvanceMilliseconds(3);  // Default
    TimeProfiler::Enter("LOAN_CALCS_DTI", "AlgoManager::Run");
    clock.AdvanceMilliseconds(2);  // LOAN_CALCS_DTI
    TimeProfiler::Enter("LOAN_CALCS", "AlgoManager::Run");
    clock.AdvanceMilliseconds(20);  // LOAN_CALCS alone, not its enclosing section
    TimeProfiler::Leave();
    clock.AdvanceMilliseconds(1);  // LOAN_CALCS_DTI again
    TimeProfiler::Leave();
    clock.AdvanceMilliseconds(4);  // Default again
    TimeProfiler::Enter("CONFIG_XML_LOAD", "Model::SetCountrySpecifics");
    clock.AdvanceMilliseconds(10);
    TimeProfiler::Leave();
    const std::string report = TimeProfiler::Report();

    // 40 ms in all: Default 7 ms (17.5% rounded up to 18), LOAN_CALCS_DTI
    // 3 ms (7.5%), LOAN_CALCS 20 ms (50%), CONFIG_XML_LOAD 10 ms (25%); each
    // function key carries its module's seconds. Keys in byte order:
    // upper-case module names before "Default", "LOAN_CALCS" before its
    // longer kin, "+---" keys in a list of their own.
    const std::string expected =
        "\n============================\n"
        "RMBS TIME PROFILER\n\n"
        "Unit:,SECONDS\n"
        "Total duration of running:,0.04\n\n"
        "Module time profiling results:\n"
        "[<PERCENT>],<ACCUM. DURATION>,<MODULE NAME>\n"
        " [   25% ],           0.01,CONFIG_XML_LOAD\n"
        " [   18% ],          0.007,Default\n"
        " [   50% ],           0.02,LOAN_CALCS\n"
        " [  7.5% ],          0.003,LOAN_CALCS_DTI\n"
        "\n"
        "Module\\Function time profiling results:\n"
        "[<PERCENT>],<ACCUM. DURATION>,<MODULE\\Function NAME>\n"
        " [   25% ],           0.01,+---CONFIG_XML_LOAD\\Model::SetCountrySpecifics\n"
        " [   18% ],          0.007,+---Default\\\n"
        " [   50% ],           0.02,+---LOAN_CALCS\\AlgoManager::Run\n"
        " [  7.5% ],          0.003,+---LOAN_CALCS_DTI\\AlgoManager::Run\n"
        "\n============================\n";
    EXPECT_EQ(report, expected);
}

TEST(TimeProfilerReport, StraightAfterStartDefaultHoldsEverything) {
    // "Default" is open from the very start, so it is charged the whole run.
    HandClock clock;
    clock.nanoseconds = 123456789;  // the clock's zero is not the start
    TimeProfiler::Create(clock.Reader());
    clock.AdvanceMilliseconds(5);
    const std::string report = TimeProfiler::Report();
    EXPECT_NE(report.find("Total duration of running:,0.005\n"), std::string::npos) << report;
    EXPECT_NE(report.find(" [ 1e+02% ],          0.005,Default\n"), std::string::npos) << report;
    EXPECT_NE(report.find(" [ 1e+02% ],          0.005,+---Default\\\n"), std::string::npos) << report;
}

TEST(TimeProfilerLeave, UnbalancedLeaveOnAnEmptyStackIsHarmless) {
    TimeProfiler::Create();
    TimeProfiler::Leave();
    TimeProfiler::Leave();
    const std::string report = TimeProfiler::Report();
    EXPECT_NE(report.find(",Default\n"), std::string::npos);
}

}  // namespace
