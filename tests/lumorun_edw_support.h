#pragma once
// Runs the built lumorun on the small EDW fixtures (tests/fixtures/edw,
// written by its make_fixtures.py): the Greek deal's configuration template
// with its placeholders filled, the one-loan tape and the pool tape, and
// readers for the result rows and the deal result XML.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace edwe2e {

namespace fs = std::filesystem;

inline const std::string kFixtures = std::string(FIXTURES_DIR) + "/edw/";
inline const std::string kSeconds = R"(\d+(\.\d+)?(e[+-]\d+)?)";
// The scenario codes of the values 1 to 7.
inline const std::vector<std::string> kScenarios = {"AAA", "AA", "A", "BBB", "BB", "B", "EXP"};

class EdwRun : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tape : {"tape.csv", "tape_pool.csv"}) fs::copy_file(kFixtures + tape, dir / tape);
        settings = {{"@CHUNK@", "100"},
                    {"@TAPE@", "tape.csv"},
                    {"@SERIALIZE@", "FALSE"},
                    {"@USEBIN@", "FALSE"},
                    {"@LARGECACHE@", "FALSE"},
                    {"@CODE@", "GRE"},
                    {"@NAME@", "Greece"},
                    {"@OVERRIDDEN@", "TRUE"},
                    {"@HPD@", e2e::ReadFile(kFixtures + "hpd.xml")},
                    {"@BORROWER@", e2e::ReadFile(kFixtures + "iborr_id.xml")}};
        for (int s = 1; s <= 7; ++s) settings["@RUN" + std::to_string(s) + "@"] = "TRUE";
    }

    // Writes the configuration and runs lumorun; threads > 0 sets
    // OMP_NUM_THREADS.
    e2e::RunResult Lumorun(int threads = 0) {
        return e2e::RunOnConfig(LUMORUN_EXE, e2e::ReadFile(kFixtures + "config.xml"), settings, dir.path(), threads);
    }

    std::string Read(const std::string& name) { return e2e::ReadFile(dir / name); }
    void ExpectOk(const e2e::RunResult& r) { EXPECT_TRUE(e2e::EndedOk(r, dir.path())); }

    // The run ends with the elapsed seconds alone on standard output and the
    // error record at the end of the log.
    void ExpectError(const e2e::RunResult& r, const std::string& text) {
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(std::regex_match(r.out, std::regex(kSeconds + "\n"))) << r.out;
        const std::string log = Read("log.csv");
        const std::string record = ",Error," + text + "\n";
        EXPECT_TRUE(log.size() > record.size() && log.compare(log.size() - record.size(), record.size(), record) == 0)
            << log;
    }

    // The cells of a result file's rows (the row number first).
    std::vector<std::vector<std::string>> Rows(const std::string& name) {
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line : e2e::SplitLines(Read(name))) {
            std::vector<std::string> cells;
            std::size_t start = 0;
            for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
                cells.push_back(line.substr(start, comma - start));
            cells.push_back(line.substr(start));
            rows.push_back(cells);
        }
        return rows;
    }

    // The Value texts of each Result of the deal result XML, in document order.
    std::map<std::string, std::vector<std::string>> DealValues(const std::string& name = "deal.xml") {
        std::map<std::string, std::vector<std::string>> values;
        const std::string xml = Read(name);
        const std::regex result(R"(<Result>[\s\S]*?</Result>)");
        const std::regex code(R"(<Code>([^<]*)</Code>)");
        const std::regex value(R"(<Value>([^<]*)</Value>)");
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), result); it != std::sregex_iterator(); ++it) {
            const std::string block = it->str();
            std::smatch m;
            if (!std::regex_search(block, m, code)) continue;
            auto& list = values[m[1].str()];
            for (auto v = std::sregex_iterator(block.begin(), block.end(), value); v != std::sregex_iterator(); ++v)
                list.push_back((*v)[1].str());
        }
        return values;
    }

    e2e::ScratchDir dir;
    std::map<std::string, std::string> settings;
};

}  // namespace edwe2e
