#pragma once
// Runs the built lumorun on the small UKP fixtures (tests/fixtures/ukp): the
// configuration template with its placeholders filled, the one-loan and the
// pool tapes, and readers for the result rows and the deal result XML.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace ukpe2e {

namespace fs = std::filesystem;

inline const std::string kFixtures = std::string(FIXTURES_DIR) + "/ukp/";
inline const std::string kSeconds = R"(\d+(\.\d+)?(e[+-]\d+)?)";
// The result files of the scenario values 1 to 7.
inline const std::vector<std::string> kScenarioNames = {"AAA", "AA", "A", "BBB", "BB", "B", "EXP"};

class UkpRun : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tape : {"tape.csv", "tape_pool.csv"}) fs::copy_file(kFixtures + tape, dir / tape);
        settings = {{"@CODE@", "UKP"},        {"@CHUNK@", "300000"},   {"@TAPE@", "tape.csv"},
                    {"@SERIALIZE@", "FALSE"}, {"@USEBIN@", "FALSE"},   {"@OVERRIDDEN@", "TRUE"},
                    {"@HPD@", e2e::ReadFile(kFixtures + "hpd.xml")}};
        for (int v = 1; v <= 7; ++v) settings["@RUN" + std::to_string(v) + "@"] = "TRUE";
    }

    // Writes the configuration and runs lumorun under OMP_NUM_THREADS=threads
    // (the family's steps run on one thread whatever the count; only the
    // loan table's column resets use more).
    e2e::RunResult Lumorun(int threads = 1) {
        return e2e::RunOnConfig(LUMORUN_EXE, e2e::ReadFile(kFixtures + "config.xml"), settings, dir.path(), threads);
    }
    std::string Read(const std::string& name) { return e2e::ReadFile(dir / name); }
    void ExpectOk(const e2e::RunResult& r) { EXPECT_TRUE(e2e::EndedOk(r, dir.path())); }

    // The run ends with only the elapsed seconds on standard output and the
    // error record last in the log.
    void ExpectError(const e2e::RunResult& r, const std::string& text) {
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(std::regex_match(r.out, std::regex(kSeconds + "\n"))) << r.out;
        const std::string log = Read("log.csv");
        const std::string record = ",Error," + text + "\n";
        EXPECT_TRUE(log.size() > record.size() && log.compare(log.size() - record.size(), record.size(), record) == 0)
            << log;
    }

    // The cells of a result file's rows.
    std::vector<std::vector<std::string>> Rows(const std::string& name) {
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line : e2e::SplitLines(Read(name))) {
            std::vector<std::string> cells;
            std::stringstream in(line);
            for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
            rows.push_back(cells);
        }
        return rows;
    }

    // The Value texts of a report in the deal result XML, in document order.
    std::vector<std::string> DealValues(const std::string& code) {
        const std::string deal = Read("deal.xml");
        const std::size_t start = deal.find("<Code>" + code + "</Code>");
        EXPECT_NE(start, std::string::npos) << code;
        if (start == std::string::npos) return {};
        const std::size_t end = deal.find("</Result>", start);
        std::vector<std::string> values;
        const std::regex value("<Value>([^<]*)</Value>");
        for (std::sregex_iterator it(deal.begin() + static_cast<std::ptrdiff_t>(start),
                                     deal.begin() + static_cast<std::ptrdiff_t>(end), value),
             last;
             it != last; ++it)
            values.push_back((*it)[1]);
        return values;
    }

    // Every output file of a run, by name.
    std::map<std::string, std::string> Outputs() {
        std::map<std::string, std::string> files;
        for (const std::string& name : kScenarioNames) files["result_" + name + ".csv"] = Read("result_" + name + ".csv");
        files["deal.xml"] = Read("deal.xml");
        return files;
    }

    e2e::ScratchDir dir;
    std::map<std::string, std::string> settings;
};

inline double Number(const std::string& cell) {
    char* end = nullptr;
    const double value = std::strtod(cell.c_str(), &end);
    EXPECT_TRUE(!cell.empty() && *end == '\0') << "not a number: " << cell;
    return value;
}

}  // namespace ukpe2e
