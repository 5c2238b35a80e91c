// The bundled EDW example deal (examples/edw, a French pool of model code
// "FRE") run end to end through lumorun on a tape of its own generator: one
// finite row per loan and scenario, and pool figures that order the
// scenarios as their stress does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/generated_examples.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kEdwScenarios = {"AAA", "AA", "A", "BBB", "BB", "B", "EXP"};

// The numbers of a line's cells.
std::vector<double> EdwNumbers(const std::string& line) {
    std::vector<double> numbers;
    std::size_t start = 0;
    for (;;) {
        const std::size_t next = line.find(',', start);
        numbers.push_back(std::strtod(line.substr(start, next - start).c_str(), nullptr));
        if (next == std::string::npos) return numbers;
        start = next + 1;
    }
}

// The Value numbers of each Result of a deal result XML.
std::map<std::string, std::vector<double>> DealNumbers(const std::string& xml) {
    std::map<std::string, std::vector<double>> values;
    const std::regex result(R"(<Result>[\s\S]*?</Result>)");
    const std::regex code(R"(<Code>([^<]*)</Code>)");
    const std::regex value(R"(<Value>([^<]*)</Value>)");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), result); it != std::sregex_iterator(); ++it) {
        const std::string block = it->str();
        std::smatch m;
        if (!std::regex_search(block, m, code)) continue;
        auto& list = values[m[1].str()];
        for (auto v = std::sregex_iterator(block.begin(), block.end(), value); v != std::sregex_iterator(); ++v)
            list.push_back(std::strtod((*v)[1].str().c_str(), nullptr));
    }
    return values;
}

class LumorunEdwExample : public ::testing::Test {
protected:
    void SetUp() override {
        python_ = e2e::FindPython();
        if (python_.empty()) GTEST_SKIP() << "python3 not found";
    }
    std::string python_;
};

TEST_F(LumorunEdwExample, TheShippedConfigurationIsWhatItsScriptWrites) {
    // The script takes the shared writers from the folder above it.
    e2e::ScratchDir examples;
    fs::copy(std::string(EXAMPLES_DIR) + "/edw", examples / "edw", fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(EXAMPLES_DIR))
        if (entry.path().extension() == ".py") fs::copy_file(entry.path(), examples / entry.path().filename());
    const std::string shipped = e2e::ReadFile(examples / "edw" / "config.xml");
    fs::remove(examples / "edw" / "config.xml");
    ASSERT_EQ(e2e::Run(python_, {"make_config.py"}, examples / "edw").exitCode, 0);
    EXPECT_EQ(e2e::ReadFile(examples / "edw" / "config.xml"), shipped);
}

TEST_F(LumorunEdwExample, AGeneratedTapeRunsThroughTheSevenScenarios) {
    // The folder alone, copied anywhere, generates its tape and runs.
    e2e::ScratchDir dir;
    fs::copy(std::string(EXAMPLES_DIR) + "/edw", dir.path(), fs::copy_options::recursive);
    ASSERT_EQ(e2e::Run(python_, {"generate_tape.py", "400"}, dir.path()).exitCode, 0);
    ASSERT_EQ(e2e::Run(python_, {"generate_tape.py", "400", "again.csv"}, dir.path()).exitCode, 0);
    EXPECT_EQ(e2e::ReadFile(dir / "Pool_EDWExample.csv"), e2e::ReadFile(dir / "again.csv"));
    EXPECT_EQ(e2e::SplitLines(e2e::ReadFile(dir / "Pool_EDWExample.csv")).size(), 400u);

    const e2e::RunResult r =
        e2e::Run("/usr/bin/env", {"OMP_NUM_THREADS=1", LUMORUN_EXE, "config.xml", "log.csv"}, dir.path());
    const std::string log = e2e::ReadFile(dir / "log.csv");
    ASSERT_EQ(r.exitCode, 0) << log << r.err;
    ASSERT_TRUE(std::regex_search(log, std::regex(",OK\\s*$"))) << log << r.err;

    for (const std::string& scenario : kEdwScenarios) {
        const auto rows = e2e::SplitLines(e2e::ReadFile(dir / ("Result_EDWExample_" + scenario + ".csv")));
        ASSERT_EQ(rows.size(), 400u) << scenario;
        for (const std::string& row : rows) {
            const std::vector<double> cells = EdwNumbers(row);
            ASSERT_EQ(cells.size(), 15u) << row;
            for (double cell : cells) EXPECT_TRUE(std::isfinite(cell)) << scenario << ": " << row;
            // The frequency and the recovery rate of the loan.
            EXPECT_GT(cells[1], 0.0) << row;
            EXPECT_LE(cells[1], 1.0) << row;
            EXPECT_GE(cells[9], 0.0) << row;
            EXPECT_LE(cells[9], 1.0) << row;
        }
    }

    // The more stressed the scenario, the higher the frequency, the decline
    // and the loss and the lower the recovery.
    const auto deal = DealNumbers(e2e::ReadFile(dir / "Result_EDWExample_Deal.xml"));
    EXPECT_EQ(deal.at("rLoanCount"), std::vector<double>{400});
    for (const char* code : {"rEDW_WAFF", "rEDW_WARR", "rEDW_WAMVD", "rEDW_Loss", "rWAFoF", "rExpectedLoss"})
        ASSERT_EQ(deal.at(code).size(), 7u) << code;
    for (std::size_t v = 1; v < 7; ++v) {
        EXPECT_LT(deal.at("rEDW_WAFF")[v], deal.at("rEDW_WAFF")[v - 1]) << v;
        EXPECT_LT(deal.at("rEDW_WAMVD")[v], deal.at("rEDW_WAMVD")[v - 1]) << v;
        EXPECT_GE(deal.at("rEDW_WARR")[v], deal.at("rEDW_WARR")[v - 1]) << v;
        EXPECT_LT(deal.at("rEDW_Loss")[v], deal.at("rEDW_Loss")[v - 1]) << v;
        EXPECT_LT(deal.at("rWAFoF")[v], deal.at("rWAFoF")[v - 1]) << v;
        EXPECT_LT(deal.at("rExpectedLoss")[v], deal.at("rExpectedLoss")[v - 1]) << v;
    }
    EXPECT_GT(deal.at("rEDW_AppliedPaf")[0], 0.0);
    EXPECT_EQ(deal.at("rEDW_Amortisation")[0], 1.0);
}

TEST_F(LumorunEdwExample, EightThreadsWriteTheFilesOfOneOverSeveralSlicesOfLoans) {
    // Enough loans that the family's loops run on the team, in several
    // slices: every result file and the deal XML as one thread writes them.
    const std::string loans = "9000";
    std::vector<fs::path> dirs;
    std::vector<e2e::ScratchDir> scratch(2);
    for (std::size_t k = 0; k < 2; ++k) {
        const fs::path dir = scratch[k].path();
        ASSERT_EQ(e2e::CopyGeneratedExample("edw", {loans}, dir), 0);
        const std::string threads = k == 0 ? "OMP_NUM_THREADS=1" : "OMP_NUM_THREADS=8";
        const e2e::RunResult r = e2e::Run("/usr/bin/env", {threads, LUMORUN_EXE, "config.xml", "log.csv"}, dir);
        ASSERT_EQ(r.exitCode, 0) << e2e::ReadFile(dir / "log.csv") << r.err;
        dirs.push_back(dir);
    }
    for (const std::string& scenario : kEdwScenarios) {
        const std::string file = "Result_EDWExample_" + scenario + ".csv";
        EXPECT_EQ(e2e::ReadFile(dirs[0] / file), e2e::ReadFile(dirs[1] / file)) << file;
    }
    const std::string deal = "Result_EDWExample_Deal.xml";
    EXPECT_EQ(e2e::ReadFile(dirs[0] / deal), e2e::ReadFile(dirs[1] / deal));
}

}  // namespace
