#pragma once
// The US fixture (tests/fixtures/us) through lumorun: its configuration
// template filled in a scratch folder, the result rows split into cells and
// the report values of the deal result XML.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace ustest {

namespace fs = std::filesystem;

inline const std::string kUsFixtures = std::string(FIXTURES_DIR) + "/us/";

// Visible calculated columns, in result-file order.
inline std::string Outputs(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += "<Field><Code>" + name + "</Code><IsVisible>TRUE</IsVisible></Field>";
    return text;
}

inline std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    if (!line.empty() && line.back() == ',') cells.push_back("");
    return cells;
}

class LumorunUS : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tape : {"tape.csv", "tape_l2.csv", "tape_groups.csv"})
            fs::copy_file(kUsFixtures + tape, dir / tape);
        // The tables are copied too: the cache of large tables is written
        // beside them.
        fs::create_directory(dir / "tables");
        for (const auto& entry : fs::directory_iterator(kUsFixtures + "tables"))
            fs::copy_file(entry.path(), dir / "tables" / entry.path().filename());
    }

    e2e::RunResult Lumorun(int threads = 0) {
        return e2e::RunOnConfig(LUMORUN_EXE, e2e::ReadFile(kUsFixtures + "config.xml"), settings, dir.path(),
                                threads);
    }
    void ExpectOk(const e2e::RunResult& r) { EXPECT_TRUE(e2e::EndedOk(r, dir.path())); }
    std::string Read(const std::string& name) { return e2e::ReadFile(dir / name); }
    std::vector<std::vector<std::string>> Rows(const std::string& name) {
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line : e2e::SplitLines(Read(name))) rows.push_back(Cells(line));
        return rows;
    }
    // The Value texts of a report in the deal result XML, in document order.
    std::vector<std::string> DealValues(const std::string& code, const std::string& file = "deal.xml") {
        const std::string deal = Read(file);
        const std::size_t start = deal.find("<Code>" + code + "</Code>");
        EXPECT_NE(start, std::string::npos) << code << "\n" << deal;
        if (start == std::string::npos) return {};
        const std::size_t end = deal.find("</Result>", start);
        std::vector<std::string> values;
        const std::regex value("<Value>([^<]*)</Value>");
        for (std::sregex_iterator it(deal.begin() + static_cast<long>(start), deal.begin() + static_cast<long>(end),
                                     value),
             last;
             it != last; ++it)
            values.push_back((*it)[1]);
        return values;
    }
    // The log holds the one error record `text` (a regular expression).
    void ExpectError(const std::string& text) {
        const std::string log = Read("log.csv");
        EXPECT_TRUE(std::regex_match(log, std::regex("[^,]*,Error," + text + "\n"))) << log;
    }

    e2e::ScratchDir dir;
    std::map<std::string, std::string> settings = {
        {"@CHUNK@", "300000"},  {"@TAPE@", "tape.csv"}, {"@TABLES@", (dir / "tables").string()},
        {"@SERIALIZE@", "FALSE"}, {"@USEBIN@", "FALSE"}, {"@SERLARGE@", "FALSE"},
        {"@USELARGE@", "FALSE"},  {"@BRUN@", "TRUE"},    {"@OUTPUTS@", ""},
        {"@EXCLUSION@", "TRUE"},  {"@GROUPS@", "FALSE"}, {"@MINCOUNT@", "1"},
        {"@FOFLIMIT@", "1"},      {"@REPORTS@", ""},
    };
};

}  // namespace ustest
