#pragma once
// Runs the built lumorun on the small Dutch fixtures (tests/fixtures/ned):
// the configuration template with its placeholders filled, and readers for
// the result rows, the guarantee files and the deal result XML.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace nede2e {

namespace fs = std::filesystem;

inline const std::string kFixtures = std::string(FIXTURES_DIR) + "/ned/";
inline const std::string kSeconds = R"(\d+(\.\d+)?(e[+-]\d+)?)";

// The visible calculated columns of a configuration, in order.
inline std::string Fields(const std::vector<std::string>& columns) {
    std::string xml;
    for (const std::string& column : columns) xml += "<Field><Code>" + column + "</Code><IsVisible>TRUE</IsVisible></Field>";
    return xml;
}

// "aNHGDefaultDistribution" over rows 1 to `rows` and columns 1 to 3: year 0
// is the first curve, year 1 the second, and the third takes half of each.
inline std::string Distribution(int rows = 31) {
    std::string xml;
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= 3; ++j) {
            const char* value = (i == 1 && j == 1) || (i == 2 && j == 2) ? "1" : (i <= 2 && j == 3) ? "0.5" : "0";
            xml += "<Cell><IDX1>" + std::to_string(i) + "</IDX1><IDX2>" + std::to_string(j) + "</IDX2><Value>" +
                   value + "</Value></Cell>";
        }
    return xml;
}

inline std::string VectorCells(const std::vector<std::pair<int, std::string>>& cells) {
    std::string xml;
    for (const auto& [index, value] : cells)
        xml += "<Cell><IDX1>" + std::to_string(index) + "</IDX1><Value>" + value + "</Value></Cell>";
    return xml;
}

class NedRun : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tape : {"tape.csv", "tape_pool.csv"}) fs::copy_file(kFixtures + tape, dir / tape);
        settings = {{"@CHUNK@", "100"},
                    {"@TAPE@", "tape.csv"},
                    {"@SERIALIZE@", "FALSE"},
                    {"@USEBIN@", "FALSE"},
                    {"@AARUN@", "FALSE"},
                    {"@BADRUN@", "FALSE"},
                    {"@FIELDS@", Fields({"cFoFAdjperLoan"})},
                    {"@COMPLIANCE@", VectorCells({{1, "0.95"}, {2, "0.9"}})},
                    {"@DISTRIBUTION@", Distribution()}};
    }

    // Writes the configuration and runs lumorun; threads > 0 sets OMP_NUM_THREADS.
    e2e::RunResult Lumorun(int threads = 0) {
        return e2e::RunOnConfig(LUMORUN_EXE, e2e::ReadFile(kFixtures + "config.xml"), settings, dir.path(), threads);
    }

    std::string Read(const std::string& name) { return e2e::ReadFile(dir / name); }

    void ExpectOk(const e2e::RunResult& r) { EXPECT_TRUE(e2e::EndedOk(r, dir.path())); }

    // The run ends with only the elapsed seconds on standard output and the
    // error record as the log's last line.
    void ExpectError(const e2e::RunResult& r, const std::string& text) {
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(std::regex_match(r.out, std::regex(kSeconds + "\n"))) << r.out;
        const std::string log = Read("log.csv");
        const std::string record = ",Error," + text + "\n";
        EXPECT_TRUE(log.size() > record.size() && log.compare(log.size() - record.size(), record.size(), record) == 0)
            << log;
    }

    // The cells of the result file's rows by tape row number.
    std::map<int, std::vector<std::string>> Rows(const std::string& name) {
        std::map<int, std::vector<std::string>> rows;
        for (const std::string& line : e2e::SplitLines(Read(name))) {
            std::vector<std::string> cells;
            std::size_t start = 0;
            for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
                cells.push_back(line.substr(start, comma - start));
            cells.push_back(line.substr(start));
            rows[std::stoi(cells[0])] = std::vector<std::string>(cells.begin() + 1, cells.end());
        }
        return rows;
    }

    // The Value texts of each Result of the deal result XML, in document order.
    std::map<std::string, std::vector<std::string>> DealValues(const std::string& name) {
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

}  // namespace nede2e
