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
            if (logInput) *logInput = clash.InvolvesLogInput();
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
    EXPECT_EQ(Failure(inputs, {{P("a.csv"), "result 0"}, {P("./a.csv"), "result 16"}}),
              "Output files " + P("a.csv") + " and " + P("./a.csv") + " are one file");
    // One scenario's result file of two data files, and sinks such as
    // /dev/null, are shared by design.
    EXPECT_EQ(Failure(inputs, {{P("a.csv"), "result 0"}, {P("a.csv"), "result 0"}, {"/dev/null", ""}, {"/dev/null", ""},
                               {"", ""}, {"", ""}}),
              "");
}

}  // namespace
