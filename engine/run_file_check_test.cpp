#include "engine/run_file_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class RunFileCheck : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("run_file_check_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "folder");
        std::ofstream(dir_ / "tape.csv") << "1\n";
        std::ofstream(dir_ / "config.xml") << "<a/>";
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string P(const std::string& name) const { return (dir_ / name).string(); }
    // The message of the failure, or "" when the check passes.
    static std::string Failure(const std::vector<RunFile>& inputs, const std::vector<RunFile>& outputs,
                               bool* logInput = nullptr) {
        try {
            CheckRunFiles(inputs, outputs);
            return "";
        } catch (const FileClash& clash) {
            if (logInput) *logInput = clash.InvolvesLog();
            return clash.what();
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    fs::path dir_;
};

TEST_F(RunFileCheck, InputsMustBeRegularFiles) {
    const std::vector<RunFile> outputs = {{P("res.csv"), ""}};
    EXPECT_EQ(Failure({{P("tape.csv"), "", false, true}}, outputs), "");
    EXPECT_EQ(Failure({{P("missing.csv"), "", false, true}}, outputs), "Cannot open file " + P("missing.csv"));
    EXPECT_EQ(Failure({{P("folder"), "", false, true}}, outputs), "Cannot open file " + P("folder"));
    EXPECT_EQ(Failure({{"/dev/zero", "", false, true}}, outputs), "Cannot open file /dev/zero");
    // An input read only when it exists may be missing, but not a folder.
    EXPECT_EQ(Failure({{P("missing.csv"), "", false, false}, {"", "", false, true}}, outputs), "");
    EXPECT_EQ(Failure({{P("folder"), "", false, false}}, outputs), "Cannot open file " + P("folder"));
}

TEST_F(RunFileCheck, OutputsMayNotBeInputsOrOneAnother) {
    const std::vector<RunFile> inputs = {{P("config.xml"), "", false, true}, {P("tape.csv"), "", false, true}};
    bool logInput = false;
    EXPECT_EQ(Failure(inputs, {{P("log.csv"), "", true}, {P("folder/../tape.csv"), ""}}, &logInput),
              "Output file " + P("folder/../tape.csv") + " is the input file " + P("tape.csv"));
    EXPECT_FALSE(logInput);
    EXPECT_EQ(Failure(inputs, {{P("config.xml"), "", true}}, &logInput),
              "Output file " + P("config.xml") + " is the input file " + P("config.xml"));
    EXPECT_TRUE(logInput);
    EXPECT_EQ(Failure(inputs, {{P("a.csv"), "result 0"}, {P("./a.csv"), "result 16"}}, &logInput),
              "Output files " + P("a.csv") + " and " + P("./a.csv") + " are one file");
    EXPECT_FALSE(logInput);
    // A log path that names a result file: the log cannot carry the message.
    EXPECT_EQ(Failure(inputs, {{P("a.csv"), "", true}, {P("b.csv"), "result 0"}, {P("./a.csv"), "result 1"}}, &logInput),
              "Output files " + P("a.csv") + " and " + P("./a.csv") + " are one file");
    EXPECT_TRUE(logInput);
    // One scenario's result file of two data files, and sinks such as
    // /dev/null, are shared by design.
    EXPECT_EQ(Failure(inputs, {{P("a.csv"), "result 0"}, {P("a.csv"), "result 0"}, {"/dev/null", ""}, {"/dev/null", ""},
                               {"", ""}, {"", ""}}),
              "");
}

// A failed run leaves its outputs under their incomplete names, which are
// outputs too: never an input, never another output. The log keeps its own
// name whatever happens, and devices are written in place.
TEST_F(RunFileCheck, IncompleteNamesOfOutputsClashLikeTheOutputs) {
    const std::vector<RunFile> inputs = {{P("config.xml"), "", false, true}, {P("tape.csv"), "", false, true}};
    const struct {
        const char* what;
        std::vector<RunFile> inputs;
        std::vector<RunFile> outputs;
        std::string failure;
    } cases[] = {
        {"the tape named as a result's incomplete file", {{P("res.csv.incomplete"), "", false, false}},
         {{P("log.csv"), "", true}, {P("res.csv"), "result 0"}},
         "Output file " + P("res.csv.incomplete") + " is the input file " + P("res.csv.incomplete")},
        {"a deal XML at another result's incomplete name", inputs,
         {{P("res.csv"), "result 0"}, {P("res.csv.incomplete"), ""}},
         "Output files " + P("res.csv.incomplete") + " and " + P("res.csv.incomplete") + " are one file"},
        {"the log at a result's incomplete name", inputs, {{P("res.csv.incomplete"), "", true}, {P("res.csv"), ""}},
         "Output files " + P("res.csv.incomplete") + " and " + P("res.csv.incomplete") + " are one file"},
        {"the log has no incomplete name", {{P("log.csv.incomplete"), "", false, false}},
         {{P("log.csv"), "", true}, {P("log.csv_tmp"), "", true}}, ""},
        {"one result file of two data files shares its incomplete file", inputs,
         {{P("res.csv"), "result 1"}, {P("./res.csv"), "result 1"}}, ""},
        {"a device has no incomplete name", {{"/dev/null.incomplete", "", false, false}},
         {{"/dev/null", ""}, {"/dev/null", ""}}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Failure(c.inputs, c.outputs), c.failure) << c.what;
}

// Thousands of outputs (a run of many logical groups) are checked by file,
// with the first clash in the order of the list reported as before.
TEST_F(RunFileCheck, ManyOutputsReportTheFirstClashInListOrder) {
    std::vector<RunFile> outputs;
    for (int i = 0; i < 3000; ++i) outputs.push_back({P("res_" + std::to_string(i) + ".csv"), ""});
    EXPECT_EQ(Failure({{P("tape.csv"), "", false, true}}, outputs), "");
    outputs.push_back({P("res_7.csv"), ""});
    outputs.push_back({P("folder/../res_3.csv"), ""});
    EXPECT_EQ(Failure({{P("tape.csv"), "", false, true}}, outputs),
              "Output files " + P("res_7.csv") + " and " + P("res_7.csv") + " are one file");
    outputs.insert(outputs.begin() + 1, {P("folder/../tape.csv"), ""});
    EXPECT_EQ(Failure({{P("tape.csv"), "", false, true}}, outputs),
              "Output file " + P("folder/../tape.csv") + " is the input file " + P("tape.csv"));
}

}  // namespace
