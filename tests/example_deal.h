#pragma once
// A bundled example copied into a scratch folder with a generated tape, its
// configuration and tape edited by a test and run by the built lumorun.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/generated_examples.h"

namespace e2e {

// The lumorun a test of the examples runs: the one LUMO_TEST_LUMORUN names
// (another build, to show a case on it), else the one built here.
inline std::string TestedLumorun() {
    const char* chosen = std::getenv("LUMO_TEST_LUMORUN");
    return chosen && *chosen ? std::string(chosen) : std::string(LUMORUN_EXE);
}

// A copy of an example with a tape of `loans` loans, in a scratch folder.
class ExampleDeal {
public:
    // (The tape generated once for the suite: tests/generated_examples.h.)
    ExampleDeal(const std::string& example, int loans) : dir_(scratch_ / example) {
        EXPECT_FALSE(FindPython().empty());
        EXPECT_EQ(CopyGeneratedExample(example, {std::to_string(loans)}, dir_), 0);
        config_ = ReadFile(dir_ / "config.xml");
    }

    // Takes the field definition of `code` out of the configuration and its
    // cell out of every line of the tape `tape` (a tape without quotes).
    void LeaveOut(const std::string& code, const std::string& tape) {
        const std::size_t position = Column(code);
        LeaveOutDefinition(code);
        std::string cut;
        for (const std::string& line : SplitLines(ReadFile(dir_ / tape))) {
            std::vector<std::string> cells;
            std::size_t start = 0;
            for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
                cells.push_back(line.substr(start, comma - start));
            cells.push_back(line.substr(start));
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(position));
            for (std::size_t c = 0; c < cells.size(); ++c) cut += (c == 0 ? "" : ",") + cells[c];
            cut += "\n";
        }
        WriteFile(dir_ / tape, cut);
    }
    // Takes the field definition of `code` out of the configuration alone:
    // for the last columns of the tape, whose cells a short definition list
    // does not read.
    void LeaveOutDefinition(const std::string& code) {
        const std::regex field("<Field><Code>" + code + "</Code>.*?</Field>");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(config_, match, field)) << code;
        config_.erase(static_cast<std::size_t>(match.position(0)), static_cast<std::size_t>(match.length(0)));
    }
    // The position of `code` among the field definitions.
    std::size_t Column(const std::string& code) const {
        const std::size_t at = config_.find("<Field><Code>" + code + "</Code>");
        EXPECT_NE(at, std::string::npos) << code;
        std::size_t position = 0;
        for (std::size_t f = config_.find("<Field>", config_.find("<FieldsAndBaseValidation>")); f < at;
             f = config_.find("<Field>", f + 1))
            ++position;
        return position;
    }
    void Replace(const std::string& from, const std::string& to) {
        const std::size_t at = config_.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        config_.replace(at, from.size(), to);
    }

    // Runs `program` (the lumorun LUMO_TEST_LUMORUN names, else the one
    // built here, unless a test names another) on the configuration as edited.
    RunResult Run(bool debug, const std::string& program = TestedLumorun()) {
        WriteFile(dir_ / "config.xml", config_);
        std::vector<std::string> args = {"config.xml", "log.csv"};
        if (debug) args.insert(args.end(), {"-dlog", "true"});
        return e2e::Run(program, args, dir_);
    }
    std::vector<std::string> LogLines() { return SplitLines(ReadFile(dir_ / "log.csv")); }
    // The log's last record after its time: "Error,<text>" or "OK"; "(no
    // log)" when the run left none.
    std::string Outcome() {
        const std::vector<std::string> log = LogLines();
        if (log.empty()) return "(no log)";
        const std::size_t comma = log.back().find(',');
        return comma == std::string::npos ? log.back() : log.back().substr(comma + 1);
    }
    // The names of the files of the folder a run began or wrote its results
    // to (Result_...), sorted.
    std::vector<std::string> ResultFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("Result_", 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    const std::filesystem::path& Folder() const { return dir_; }

private:
    ScratchDir scratch_;
    std::filesystem::path dir_;
    std::string config_;
};

}  // namespace e2e
