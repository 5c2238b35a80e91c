// The slips a user makes on lumorun's command line, on the bundled examples
// that write files of their own: a log path that names one of the run's
// outputs, the two programs' configurations swapped, a file of another kind
// at the log path. Each is refused before anything is written, on standard
// error with exit code 1, and every file in the folder stays byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/generated_examples.h"

namespace {

namespace fs = std::filesystem;

// Every file in `folder`, by name.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = e2e::ReadFile(entry.path());
    return files;
}

class LumorunLogSlips : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        python_ = e2e::FindPython();
        if (python_.empty()) GTEST_SKIP() << "python3 not found";
        ASSERT_EQ(e2e::CopyGeneratedExample(GetParam(), {"200"}, dir_.path()), 0);
        before_ = Files(dir_.path());
        const e2e::RunResult r = e2e::Run(LUMORUN_EXE, {"config.xml", "log.csv"}, dir_.path());
        ASSERT_TRUE(e2e::EndedOk(r, dir_.path())) << r.err;
        for (const auto& [name, text] : Files(dir_.path()))
            if (!before_.count(name)) outputs_.push_back(name);
        before_ = Files(dir_.path());
    }
    // The run is refused with `message` on standard error, and nothing in
    // the folder has changed.
    void ExpectRefused(const std::vector<std::string>& args, const std::string& message) {
        SCOPED_TRACE(args.size() > 1 ? args[1] + (args.size() > 3 ? " " + args[3] : "") : args[0]);
        const e2e::RunResult r = e2e::Run(LUMORUN_EXE, args, dir_.path());
        EXPECT_EQ(r.exitCode, 1);
        // A configuration that cannot be read is reported before.
        const std::string last = message + "\n";
        EXPECT_TRUE(r.err.size() >= last.size() && r.err.compare(r.err.size() - last.size(), last.size(), last) == 0)
            << r.err;
        EXPECT_EQ(Files(dir_.path()), before_);
    }
    std::string python_;
    e2e::ScratchDir dir_;
    std::map<std::string, std::string> before_;
    std::vector<std::string> outputs_;
};

// Every result file, deal result XML and model file of the run, given as the
// log path or as the log's final name.
TEST_P(LumorunLogSlips, ALogPathThatNamesAnOutputIsRefused) {
    ASSERT_GT(outputs_.size(), 3u);
    for (const std::string& output : outputs_) {
        if (output == "log.csv") continue;
        for (const std::vector<std::string>& args : {std::vector<std::string>{"config.xml", output},
                                                     std::vector<std::string>{"config.xml", "log.csv", "-log", output}}) {
            const e2e::RunResult r = e2e::Run(LUMORUN_EXE, args, dir_.path());
            SCOPED_TRACE(output);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.err.rfind("Output files " + output + " and ", 0), 0u) << r.err;
            EXPECT_NE(r.err.find(output + " are one file\n"), std::string::npos) << r.err;
            EXPECT_EQ(Files(dir_.path()), before_);
        }
    }
}

// The tapevet configuration given to lumorun, with the tape where the log
// goes; a file of another kind whose first line merely starts with a date.
TEST_P(LumorunLogSlips, SwappedProgramsAndAFileThatIsNoLogAreRefused) {
    std::string tape;
    for (const auto& [name, text] : before_)
        if (name.rfind("Pool_", 0) == 0) tape = name;
    ASSERT_FALSE(tape.empty());
    e2e::WriteFile(dir_ / "tapevet.xml", e2e::ReadFile(std::string(EXAMPLES_DIR) + "/tapevet/config.xml"));
    e2e::WriteFile(dir_ / "fx.csv", "2024-01-31 00:00:00,EUR,1.0834\n");
    before_ = Files(dir_.path());
    for (const char* config : {"tapevet.xml", "missing.xml"})
        ExpectRefused({config, tape}, "Not written: " + tape + " holds no log of an earlier run");
    for (const char* config : {"tapevet.xml", "missing.xml", "config.xml"})
        ExpectRefused({config, "fx.csv"}, "Not written: fx.csv holds no log of an earlier run");
}

INSTANTIATE_TEST_SUITE_P(Examples, LumorunLogSlips, ::testing::Values("uk", "ger", "ned", "us"));

}  // namespace
