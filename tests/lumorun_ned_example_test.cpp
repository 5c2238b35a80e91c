// The bundled Dutch example deal (examples/ned) run end to end through
// lumorun on a tape of its own generator: one finite row per loan and
// scenario, the two guarantee files in their layout, pool figures that
// order the scenarios as their stress does, and the guarantee files' year
// lines and weighted frequency as docs/models/ned.md works them out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/e2e_support.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kNedScenarios = {"AAA", "AA", "A", "BBB", "BB", "B"};

// The comma-separated numbers of a line after its first cell.
std::vector<double> NedNumbers(const std::string& line) {
    std::vector<double> numbers;
    std::size_t start = line.find(',');
    while (start != std::string::npos) {
        const std::size_t next = line.find(',', start + 1);
        numbers.push_back(std::strtod(line.substr(start + 1, next - start - 1).c_str(), nullptr));
        start = next;
    }
    return numbers;
}

class LumorunDutchExample : public ::testing::Test {
protected:
    void SetUp() override {
        python_ = e2e::FindPython();
        if (python_.empty()) GTEST_SKIP() << "python3 not found";
        fs::copy(std::string(EXAMPLES_DIR) + "/ned", dir_.path(), fs::copy_options::recursive);
    }
    std::string python_;
    e2e::ScratchDir dir_;
};

TEST_F(LumorunDutchExample, TheShippedConfigurationIsWhatItsScriptWrites) {
    // The script takes the shared writer from the folder above it.
    e2e::ScratchDir examples;
    fs::copy(std::string(EXAMPLES_DIR) + "/ned", examples / "ned", fs::copy_options::recursive);
    fs::copy_file(std::string(EXAMPLES_DIR) + "/config_xml.py", examples / "config_xml.py");
    const std::string shipped = e2e::ReadFile(examples / "ned" / "config.xml");
    fs::remove(examples / "ned" / "config.xml");
    ASSERT_EQ(e2e::Run(python_, {"make_config.py"}, examples / "ned").exitCode, 0);
    EXPECT_EQ(e2e::ReadFile(examples / "ned" / "config.xml"), shipped);
}

TEST_F(LumorunDutchExample, AGeneratedTapeRunsThroughEveryScenarioWithTheGuaranteeFiles) {
    ASSERT_EQ(e2e::Run(python_, {"generate_tape.py", "300"}, dir_.path()).exitCode, 0);
    ASSERT_EQ(e2e::Run(python_, {"generate_tape.py", "300", "again.csv"}, dir_.path()).exitCode, 0);
    EXPECT_EQ(e2e::ReadFile(dir_ / "Pool_DutchExample.csv"), e2e::ReadFile(dir_ / "again.csv"));
    EXPECT_EQ(e2e::SplitLines(e2e::ReadFile(dir_ / "Pool_DutchExample.csv")).size(), 300u);

    // One thread: a loaded machine makes the loops' barriers slow.
    const e2e::RunResult r =
        e2e::Run("/usr/bin/env", {"OMP_NUM_THREADS=1", LUMORUN_EXE, "config.xml", "log.csv"}, dir_.path());
    const std::string log = e2e::ReadFile(dir_ / "log.csv");
    ASSERT_EQ(r.exitCode, 0) << log << r.err;
    ASSERT_TRUE(std::regex_search(log, std::regex(",OK\\s*$"))) << log << r.err;

    for (const std::string& scenario : kNedScenarios) {
        const auto rows = e2e::SplitLines(e2e::ReadFile(dir_ / ("Result_DutchExample_" + scenario + ".csv")));
        ASSERT_EQ(rows.size(), 300u) << scenario;
        for (const std::string& row : rows) {
            // 15 columns, the amortisation profile a quoted text.
            EXPECT_TRUE(row.find(",\"Rep\",") != std::string::npos || row.find(",\"Int\",") != std::string::npos)
                << row;
            const std::size_t text = row.find(",\"");
            const std::vector<double> before = NedNumbers(row.substr(0, text));
            const std::vector<double> after = NedNumbers(row.substr(text + 6));
            for (double cell : before) EXPECT_TRUE(std::isfinite(cell)) << scenario << ": " << row;
            for (double cell : after) EXPECT_TRUE(std::isfinite(cell)) << scenario << ": " << row;
            ASSERT_EQ(before.size() + after.size() + 1, 15u) << row;
            EXPECT_GE(before[0], 0.0) << row;
            EXPECT_LE(before[0], 1.0) << row;
        }
    }

    // The guarantee files: the averages, an empty line, 31 years; recovery
    // rates capped at 1. The more stressed the scenario, the lower the
    // recovery and the higher the loss.
    const auto rr = e2e::SplitLines(e2e::ReadFile(dir_ / "Result_NHG_RR.csv"));
    const auto ls = e2e::SplitLines(e2e::ReadFile(dir_ / "Result_NHG_LS.csv"));
    ASSERT_EQ(rr.size(), 33u);
    ASSERT_EQ(ls.size(), 33u);
    EXPECT_EQ(rr[0].rfind("WA RR (incl. NHG benefit),", 0), 0u);
    EXPECT_EQ(ls[0].rfind("WA LS (incl. NHG benefit),", 0), 0u);
    EXPECT_EQ(rr[1], "");
    const std::vector<double> warr = NedNumbers(rr[0]);
    const std::vector<double> wals = NedNumbers(ls[0]);
    ASSERT_EQ(warr.size(), 6u);
    ASSERT_EQ(wals.size(), 6u);
    for (std::size_t j = 0; j < 6; ++j) {
        EXPECT_GT(warr[j], 0.0);
        EXPECT_LE(warr[j], 1.0);
        if (j > 0) {
            EXPECT_GE(warr[j], warr[j - 1]) << rr[0];
            EXPECT_LE(wals[j], wals[j - 1]) << ls[0];
        }
    }
    for (int k = 0; k <= 30; ++k) {
        const std::string& line = rr[static_cast<std::size_t>(k + 2)];
        EXPECT_EQ(line.rfind("Year " + std::to_string(k) + " ,", 0), 0u) << line;
        for (double value : NedNumbers(line)) EXPECT_LE(value, 1.0) << line;
    }

    // The getters in the deal result XML agree with the files.
    const std::string deal = e2e::ReadFile(dir_ / "Result_DutchExample_Deal.xml");
    const std::size_t at = deal.find("<Code>rNHGWARR</Code>");
    ASSERT_NE(at, std::string::npos);
    std::smatch m;
    const std::string tail = deal.substr(at);
    ASSERT_TRUE(std::regex_search(tail, m, std::regex("<Value>([0-9.]+)</Value>")));
    EXPECT_NEAR(std::stod(m[1]), warr[0], 5e-6);
}

// The guarantee files' year lines and rNHGWAFF are what docs/models/ned.md
// says they are: per scenario and year, over the borrowers' last loans, the
// sum of weight x rate over the sum of the weights, the weight being the
// balance outstanding that year times cFoFAdjperBorrower, and 0 where that
// balance lies more than a cent below 0; rNHGWAFF the borrowers'
// cFoFAdjperBorrower weighted by cBalRRperBorrower. The tape takes one more
// borrower: a copy of a guaranteed annuity with an associated loan
// (30,000 originated, 20,000 outstanding) that matures in 2034, year 10 of
// the run of 2024-06-30, where it owes 20,000 less than nothing.
TEST_F(LumorunDutchExample, TheYearLinesAndTheGuaranteeFrequencyAreThoseThePageGives) {
    ASSERT_EQ(e2e::Run(python_, {"generate_tape.py", "300"}, dir_.path()).exitCode, 0);
    std::string config = e2e::ReadFile(dir_ / "config.xml");
    std::string tape = e2e::ReadFile(dir_ / "Pool_DutchExample.csv");
    const auto column = [&](const char* name) { return e2e::TapeColumn(config, name); };
    std::vector<std::string> added;
    for (const std::string& line : e2e::SplitLines(tape)) {
        const std::vector<std::string> cells = e2e::SplitCells(line);
        if (cells[column("loanMortgageType")] == "Annuity" && cells[column("loanNHGguarantee")] == "Y") {
            added = cells;
            break;
        }
    }
    ASSERT_FALSE(added.empty());
    const std::pair<const char*, const char*> changes[] = {
        {"rowNumber", "301"}, {"loanID", "NLX"}, {"borrowerID", "BX"}, {"propertyID", "PX"},
        {"loanDateOrig", "2014-7-1"}, {"loanMaturityDate", "2034-7-1"}, {"loanTermOrig", "240"},
        {"loanInterestResetDate", "2019-7-1"}, {"propValueDateLatest", "2014-7-1"}, {"loanBalOrig", "150000.00"},
        {"loanBalCurr", "90000.00"}, {"loanAssoLoanBalOrig", "30000"}, {"loanAssoLoanBalCurr", "20000"},
        {"loanSaving", "0"}};
    for (const auto& [name, value] : changes) added[column(name)] = value;
    tape += e2e::JoinCells(added) + "\n";
    e2e::WriteFile(dir_ / "Pool_DutchExample.csv", tape);

    // The borrower's figures after the example's own columns.
    std::vector<std::string> shown = {"cFoFAdjperBorrower", "cBalRRperBorrower"};
    for (const char* series : {"cNHGOutstandingBalanceTotal", "cNHGRRVectorTotal", "cNHGLSVectorTotal"})
        for (int k = 0; k <= 30; ++k) shown.push_back(series + std::to_string(k));
    const std::size_t at = config.find("</CalculatedFields>");
    ASSERT_NE(at, std::string::npos);
    config.insert(at, e2e::VisibleFields(shown));
    e2e::WriteFile(dir_ / "config.xml", config);
    const e2e::RunResult r =
        e2e::Run("/usr/bin/env", {"OMP_NUM_THREADS=1", LUMORUN_EXE, "config.xml", "log.csv"}, dir_.path());
    const std::string log = e2e::ReadFile(dir_ / "log.csv");
    ASSERT_TRUE(std::regex_search(log, std::regex(",OK\\s*$"))) << log << r.err;

    const auto rr = e2e::SplitLines(e2e::ReadFile(dir_ / "Result_NHG_RR.csv"));
    const auto ls = e2e::SplitLines(e2e::ReadFile(dir_ / "Result_NHG_LS.csv"));
    ASSERT_EQ(rr.size(), 33u);
    ASSERT_EQ(ls.size(), 33u);
    const auto deal = e2e::ResultValues(e2e::ReadFile(dir_ / "Result_DutchExample_Deal.xml"));
    ASSERT_EQ(deal.count("rNHGWAFF"), 1u);
    ASSERT_EQ(deal.at("rNHGWAFF").size(), 6u);
    const auto near = [](double file, double page) { return std::fabs(file - page) <= 1e-5 * std::max(1.0, std::fabs(page)); };
    for (std::size_t j = 0; j < kNedScenarios.size(); ++j) {
        SCOPED_TRACE(kNedScenarios[j]);
        double weights[31] = {}, recoveries[31] = {}, losses[31] = {};
        double weightedFrequency = 0, balance = 0;
        bool owesLessThanNothing = false;
        for (const std::string& row : e2e::SplitLines(e2e::ReadFile(dir_ / ("Result_DutchExample_" + kNedScenarios[j] + ".csv")))) {
            const std::vector<std::string> cells = e2e::SplitCells(row);
            ASSERT_GE(cells.size(), shown.size());
            const std::size_t first = cells.size() - shown.size();
            const auto cell = [&](std::size_t i) { return e2e::Number(cells[first + i]); };
            const double frequency = cell(0);
            weightedFrequency += cell(1) * frequency;
            balance += cell(1);
            for (std::size_t k = 0; k <= 30; ++k) {
                const double owed = cell(2 + k);
                if (owed < -10000) owesLessThanNothing = true;
                const double weight = owed < -0.01 ? 0.0 : owed * frequency;
                weights[k] += weight;
                recoveries[k] += weight * cell(33 + k);
                losses[k] += weight * cell(64 + k);
            }
        }
        EXPECT_TRUE(owesLessThanNothing);
        for (std::size_t k = 0; k <= 30; ++k) {
            const bool any = weights[k] > 1e-13;
            const double file[] = {NedNumbers(rr[k + 2]).at(j), NedNumbers(ls[k + 2]).at(j)};
            const double page[] = {any ? recoveries[k] / weights[k] : 0.0, any ? losses[k] / weights[k] : 0.0};
            EXPECT_TRUE(near(file[0], page[0])) << rr[k + 2] << ": the page gives " << page[0];
            EXPECT_TRUE(near(file[1], page[1])) << ls[k + 2] << ": the page gives " << page[1];
        }
        EXPECT_NEAR(std::stod(deal.at("rNHGWAFF")[j]), weightedFrequency / balance, 1e-9);
    }
}

}  // namespace
