#pragma once
// The end-to-end tests of Lumorun's files on the small test model
// (tests/lumorun_run_test_model.cpp): a configuration from the template of
// tests/fixtures/lumorun_run with settings and edits, a tape of five loans in
// two chunks that a loan of the region "PAUSE" holds at a known point, and
// the files a run left.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/background_run.h"
#include "tests/e2e_support.h"

namespace lumorun_files {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;

inline const std::string kFixtures = std::string(FIXTURES_DIR) + "/lumorun_run/";
using e2e::kTimestamp;
using e2e::kSeconds;
// Chunk size 2 cuts this tape into the loans 1, 3, 2 and the loans 4, 5.
inline const std::string kTape = "1,B1,P1,1000,North\n2,B2,P2,2000,South\n3,B1,P3,3000,North\n4,B3,P4,4000,X\n5,B4,P5,5000,South\n";

// The tape with the loan at `line` (from 0) in the region "PAUSE", which holds
// the test model's run there until "go" exists.
inline std::string PausingTape(int line) {
    std::vector<std::string> lines = SplitLines(kTape);
    auto& l = lines[static_cast<std::size_t>(line)];
    l = l.substr(0, l.rfind(',') + 1) + "PAUSE";
    std::string text;
    for (const auto& x : lines) text += x + "\n";
    return text;
}

// A lumorun run in the background, its output in "background.out".
class Background : public background_run::Background {
public:
    Background(const std::vector<std::string>& args, const fs::path& cwd)
        : background_run::Background(LUMORUN_RUN_TESTMODEL_EXE, args, cwd, "background.out") {}
};

// Waits, without a time limit of its own, until `ready` holds.
template <typename Ready>
void WaitUntil(Ready ready) {
    while (!ready()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

class LumorunFiles : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir / "tape.csv", kTape);
        settings = {{"@CHUNK@", "2"},       {"@COUNTRY@", "SVI"},   {"@FILES@", dir.path().string()},
                    {"@DEAL@", "deal.xml"}, {"@RUNMODE@", "StandardModel"},
                    {"@SERIALIZE@", "FALSE"}, {"@USEBIN@", "FALSE"}, {"@SELECTED@", "ALL"},
                    {"@TAPE@", "tape.csv"}, {"@RESULT@", "res"},    {"@OVERRIDES@", ""},
                    {"@SECONDFILE@", ""},   {"@LOGICAL@", "FALSE"}, {"@OVERRIDDEN@", ""}};
    }
    std::string Config() const { return Filled(ReadFile(kFixtures + "config.xml")); }
    // A configuration template with the edits and settings applied.
    std::string Filled(std::string text) const {
        for (const auto& [from, to] : edits) text.replace(text.find(from), from.size(), to);
        for (const auto& [key, value] : settings)
            for (std::size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
        return text;
    }
    e2e::RunResult Lumorun(const std::vector<std::string>& args = {"config.xml", "log.csv"},
                           const e2e::Environment& environment = {}) {
        WriteFile(dir / "config.xml", Config());
        return e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, args, dir.path(), "", environment);
    }
    std::string Read(const std::string& name) const { return ReadFile(dir / name); }
    // The files a run of process `pid` writes under temporary names, by final name.
    std::map<std::string, std::string> Partials(pid_t pid) const {
        std::map<std::string, std::string> partials;
        const std::string mark = ".partial-" + std::to_string(pid) + "-";
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            const auto at = name.find(mark);
            if (at != std::string::npos) partials[name.substr(0, at)] = ReadFile(entry.path());
        }
        return partials;
    }
    bool LogEndsOk(const std::string& name) const {
        const std::string log = fs::exists(dir / name) ? Read(name) : "";
        return log.size() >= 3 && log.compare(log.size() - 3, 3, ",OK") == 0;
    }
    // The run ended with exit code 0 and the log's one record the Error `text`.
    void ExpectError(const e2e::RunResult& r, const std::string& text) const {
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + kSeconds + ",Error," + Escaped(text) + "\n")))
            << Read("log.csv");
    }
    static std::string Escaped(const std::string& text) {
        return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    }
    std::vector<std::string> RowsOf(const std::string& name) const { return SplitLines(Read(name)); }
    e2e::ScratchDir dir;
    std::map<std::string, std::string> settings;
    // Texts of the configuration template replaced before the settings.
    std::vector<std::pair<std::string, std::string>> edits;
};

}  // namespace lumorun_files
