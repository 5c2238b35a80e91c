// The bundled Australian example deal (examples/aus) run end to end through
// lumorun on a tape of its own generator: one finite row per loan and
// scenario, and pool figures that order the scenarios as their stress does.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e_model.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kAusScenarios = {"AAA", "AA", "A", "BBB", "BB", "B"};

class LumorunAustralianExample : public ::testing::Test {
protected:
    void SetUp() override {
        python_ = e2e::FindPython();
        if (python_.empty()) GTEST_SKIP() << "python3 not found";
        fs::copy(std::string(EXAMPLES_DIR) + "/aus", dir_.path(), fs::copy_options::recursive);
    }
    // The cell values of a per-scenario report of the deal result XML.
    std::vector<double> Report(const std::string& code) {
        std::vector<double> values;
        for (const std::string& text :
             e2e::ReportValues(e2e::ReadFile(dir_ / "Result_AustraliaExample_Deal.xml"), code))
            values.push_back(std::strtod(text.c_str(), nullptr));
        return values;
    }
    std::string python_;
    e2e::ScratchDir dir_;
};

TEST_F(LumorunAustralianExample, TheShippedFilesAreWhatItsScriptWrites) {
    e2e::ScratchDir examples;
    fs::copy(std::string(EXAMPLES_DIR) + "/aus", examples / "aus", fs::copy_options::recursive);
    fs::copy_file(std::string(EXAMPLES_DIR) + "/config_xml.py", examples / "config_xml.py");
    const char* const files[] = {"config.xml", "index_house.csv", "index_unit.csv"};
    std::map<std::string, std::string> shipped;
    for (const char* name : files) {
        shipped[name] = e2e::ReadFile(examples / "aus" / name);
        fs::remove(examples / "aus" / name);
    }
    ASSERT_EQ(e2e::Run(python_, {"make_config.py"}, examples / "aus").exitCode, 0);
    for (const char* name : files) EXPECT_EQ(e2e::ReadFile(examples / "aus" / name), shipped[name]) << name;
}

TEST_F(LumorunAustralianExample, AGeneratedTapeRunsThroughEveryScenario) {
    ASSERT_EQ(e2e::Run(python_, {"generate_tape.py", "400"}, dir_.path()).exitCode, 0);
    ASSERT_EQ(e2e::Run(python_, {"generate_tape.py", "400", "again.csv"}, dir_.path()).exitCode, 0);
    EXPECT_EQ(e2e::ReadFile(dir_ / "Pool_AustraliaExample.csv"), e2e::ReadFile(dir_ / "again.csv"));
    EXPECT_EQ(e2e::SplitLines(e2e::ReadFile(dir_ / "Pool_AustraliaExample.csv")).size(), 400u);

    // One thread: a loaded machine makes the loops' barriers slow.
    const e2e::RunResult r =
        e2e::Run("/usr/bin/env", {"OMP_NUM_THREADS=1", LUMORUN_EXE, "config.xml", "log.csv"}, dir_.path());
    const std::string log = e2e::ReadFile(dir_ / "log.csv");
    ASSERT_EQ(r.exitCode, 0) << log << r.err;
    ASSERT_EQ(log.substr(log.size() - 3), ",OK") << log;

    for (const std::string& scenario : kAusScenarios) {
        const auto lines = e2e::SplitLines(e2e::ReadFile(dir_ / ("Result_AustraliaExample_" + scenario + ".csv")));
        ASSERT_EQ(lines.size(), 400u) << scenario;
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("nan"), std::string::npos) << scenario << ": " << line;
            EXPECT_EQ(line.find("inf"), std::string::npos) << scenario << ": " << line;
        }
    }
    // The stress falls from AAA to B.
    for (const char* code : {"rWAFoF", "rWAMVD", "rExpectedLoss", "rAUSWAFF", "rAUSWAMVD", "rAUSWACE"}) {
        const std::vector<double> values = Report(code);
        ASSERT_EQ(values.size(), 6u) << code;
        for (std::size_t i = 1; i < values.size(); ++i) EXPECT_LE(values[i], values[i - 1]) << code << " " << i;
        EXPECT_GT(values[5], 0.0) << code;
    }
    // The standard balance-weighted frequency is the model's WAFF.
    const std::vector<double> standard = Report("rWAFoF"), model = Report("rAUSWAFF");
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(standard[i], model[i], 1e-9) << i;
    const std::vector<double> warr = Report("rAUSWARR");
    for (std::size_t i = 1; i < warr.size(); ++i) EXPECT_GE(warr[i], warr[i - 1]) << i;
    // Mortgage insurance lowers the enhancement; its notches raise it back.
    const std::vector<double> wace = Report("rAUSWACE"), lmi = Report("rAUSWACE_LMI_0"),
                              none = Report("rAUSWACE_LMI_5");
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_LE(lmi[i], wace[i]) << i;
        EXPECT_GE(none[i], lmi[i]) << i;
    }
    const std::string deal = e2e::ReadFile(dir_ / "Result_AustraliaExample_Deal.xml");
    EXPECT_NE(deal.find("<Value>AAA ,AA</Value>"), std::string::npos);
    EXPECT_NE(deal.find("<Value>Example pool - cut-off 31 March 2021</Value>"), std::string::npos);
}

}  // namespace
