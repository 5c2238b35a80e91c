// The bundled US example deal (examples/us) run end to end through lumorun on
// a tape of its own generator: the shipped configuration and tables are what
// make_config.py writes, every loan row of every scenario is finite, every
// excluded loan has its diagnostic row, and the pool figures order the
// scenarios as their stress does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_model.h"

namespace {

namespace fs = std::filesystem;
using e2e::Number;

const std::vector<std::string> kUsScenarios = {"AAA", "AA", "A", "BBB", "BB", "B"};
constexpr std::size_t kLoans = 400;

// The values of a report of a deal result XML, in document order.
std::vector<double> UsDealValues(const std::string& deal, const std::string& code) {
    std::vector<double> values;
    for (const std::string& text : e2e::ReportValues(deal, code)) values.push_back(e2e::Number(text));
    return values;
}

class LumorunUSExample : public ::testing::Test {
protected:
    void SetUp() override {
        python_ = e2e::FindPython();
        if (python_.empty()) GTEST_SKIP() << "python3 not found";
        fs::copy(std::string(EXAMPLES_DIR) + "/us", dir_.path(), fs::copy_options::recursive);
    }
    std::string python_;
    e2e::ScratchDir dir_;
};

TEST_F(LumorunUSExample, TheShippedConfigurationAndTablesAreWhatItsScriptWrites) {
    // The script takes the shared writer from the folder above it.
    e2e::ScratchDir examples;
    fs::copy(std::string(EXAMPLES_DIR) + "/us", examples / "us", fs::copy_options::recursive);
    fs::copy_file(std::string(EXAMPLES_DIR) + "/config_xml.py", examples / "config_xml.py");
    std::map<std::string, std::string> shipped;
    shipped["config.xml"] = e2e::ReadFile(examples / "us" / "config.xml");
    for (const auto& entry : fs::directory_iterator(examples / "us" / "tables"))
        shipped["tables/" + entry.path().filename().string()] = e2e::ReadFile(entry.path());
    fs::remove(examples / "us" / "config.xml");
    fs::remove_all(examples / "us" / "tables");
    ASSERT_EQ(e2e::Run(python_, {"make_config.py"}, examples / "us").exitCode, 0);
    EXPECT_EQ(shipped.size(), 11u);
    for (const auto& [name, text] : shipped) EXPECT_EQ(e2e::ReadFile(examples / "us" / name), text) << name;
    std::size_t written = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(examples / "us" / "tables")) ++written;
    EXPECT_EQ(written + 1, shipped.size());
}

TEST_F(LumorunUSExample, AGeneratedTapeRunsThroughEveryScenario) {
    const std::string count = std::to_string(kLoans);
    ASSERT_EQ(e2e::Run(python_, {"generate_tape.py", count}, dir_.path()).exitCode, 0);
    ASSERT_EQ(e2e::Run(python_, {"generate_tape.py", count, "again.csv"}, dir_.path()).exitCode, 0);
    EXPECT_EQ(e2e::ReadFile(dir_ / "Pool_USExample.csv"), e2e::ReadFile(dir_ / "again.csv"));
    EXPECT_EQ(e2e::SplitLines(e2e::ReadFile(dir_ / "Pool_USExample.csv")).size(), kLoans);

    // One thread: a loaded machine makes the loops' barriers slow.
    const e2e::RunResult r =
        e2e::Run("/usr/bin/env", {"OMP_NUM_THREADS=1", LUMORUN_EXE, "config.xml", "log.csv"}, dir_.path());
    const std::string log = e2e::ReadFile(dir_ / "log.csv");
    ASSERT_EQ(r.exitCode, 0) << log << r.err;
    ASSERT_TRUE(std::regex_search(log, std::regex(",OK\\s*$"))) << log << r.err;

    // Loan rows: the row number and the twelve calculated columns (the last
    // two quoted texts); excluded loans: exclusions, warnings, loan number.
    const std::regex diagnostic("[^,]*,[^,]*,US[0-9]{7}");
    std::size_t loanRows = 0;
    for (const std::string& scenario : kUsScenarios) {
        const auto rows = e2e::SplitLines(e2e::ReadFile(dir_ / ("Result_USExample_" + scenario + ".csv")));
        ASSERT_EQ(rows.size(), kLoans) << scenario;
        std::size_t loans = 0, excluded = 0;
        for (const std::string& row : rows) {
            if (std::regex_match(row, diagnostic)) {
                ++excluded;
                EXPECT_NE(row.find("Missing"), std::string::npos) << row;
                continue;
            }
            ++loans;
            const auto cells = e2e::SplitCells(row);
            ASSERT_EQ(cells.size(), 13u) << scenario << ": " << row;
            for (std::size_t c = 0; c < 11; ++c)
                EXPECT_TRUE(std::isfinite(Number(cells[c]))) << scenario << ": " << row;
            EXPECT_EQ(cells[11].front(), '"') << row;
            EXPECT_EQ(cells[12].front(), '"') << row;
            const double fico = Number(cells[1]), fof = Number(cells[6]), ls = Number(cells[9]);
            EXPECT_GE(fico, 300) << row;
            EXPECT_LE(fico, 850) << row;
            EXPECT_GE(fof, 0) << row;
            EXPECT_GE(ls, 0) << row;
            EXPECT_LE(ls, 1) << row;
        }
        EXPECT_GT(excluded, 0u) << scenario;
        EXPECT_GT(loans, kLoans * 9 / 10) << scenario;
        if (loanRows == 0) loanRows = loans;
        EXPECT_EQ(loans, loanRows) << scenario;
    }

    // The pool figures: the loan count of the loan rows; the more stressed
    // the scenario, the higher the foreclosure frequency, the severity and
    // the loss; the loss multiple of scenario B is 1.
    const std::string deal = e2e::ReadFile(dir_ / "Result_USExample_Deal.xml");
    ASSERT_EQ(UsDealValues(deal, "rLoanCount").size(), 1u);
    EXPECT_EQ(UsDealValues(deal, "rLoanCount")[0], static_cast<double>(loanRows));
    EXPECT_GT(UsDealValues(deal, "rPoolBalance")[0], 0);
    const std::vector<double> oltv = UsDealValues(deal, "rWAOLTV");
    ASSERT_EQ(oltv.size(), 1u);
    EXPECT_GT(oltv[0], 0.5);
    EXPECT_LT(oltv[0], 1.0);
    for (const char* code : {"rWAFoF", "rWALS", "rExpectedLoss", "rExpectedLossAmount", "rFoFSmallPool", "rLossSmallPool", "rFoFAdjustedTop",
                             "rLossMultipleToB"}) {
        const std::vector<double> values = UsDealValues(deal, code);
        ASSERT_EQ(values.size(), 6u) << code;
        for (std::size_t j = 0; j < values.size(); ++j) {
            EXPECT_TRUE(std::isfinite(values[j])) << code;
            EXPECT_GT(values[j], 0) << code;
            if (j > 0) {
                EXPECT_LT(values[j], values[j - 1]) << code << " scenario " << j + 1;
            }
        }
    }
    EXPECT_DOUBLE_EQ(UsDealValues(deal, "rLossMultipleToB")[5], 1.0);
    // The small-pool adjustment only raises the foreclosure frequency.
    const std::vector<double> waff = UsDealValues(deal, "rWAFoF"), adjusted = UsDealValues(deal, "rFoFSmallPool");
    for (std::size_t j = 0; j < 6; ++j) EXPECT_GE(adjusted[j], waff[j]) << j + 1;
    const std::vector<double> effective = UsDealValues(deal, "rEffectiveLoans");
    ASSERT_EQ(effective.size(), 1u);
    EXPECT_GT(effective[0], 0);
    EXPECT_LE(effective[0], static_cast<double>(loanRows));

    // The scripts that print them read the file: the example's own (the
    // clone's, run in the copy as its README runs it: it reads with the
    // clone's shared reader) and the shared one of the demo.
    const e2e::RunResult figures = e2e::Run(python_, {std::string(EXAMPLES_DIR) + "/us/pool_figures.py"}, dir_.path());
    EXPECT_EQ(figures.exitCode, 0) << figures.err;
    EXPECT_NE(figures.out.find("AAA"), std::string::npos) << figures.out;
    const e2e::RunResult shared = e2e::Run(
        python_, {std::string(EXAMPLES_DIR) + "/pool_figures.py", "Result_USExample_Deal.xml"}, dir_.path());
    EXPECT_EQ(shared.exitCode, 0) << shared.err;
    EXPECT_NE(shared.out.find("WA FoF"), std::string::npos) << shared.out;
    EXPECT_NE(shared.out.find("WA OLTV"), std::string::npos) << shared.out;
}

}  // namespace
