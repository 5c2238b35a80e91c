// Tapevet's outputs are never half-written under their names, never written
// over its inputs, and its inputs are files: outputs that clash with inputs
// or with one another, a folder or device as tape, header or configuration,
// a byte-order mark before the tape, a log that cannot be written, and a run
// killed while it writes the normalised tape.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/background_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::ScratchDir;
using e2e::WriteFile;

const std::string kExe = TAPEVET_EXE;
using e2e::kTimestamp;

const std::string kConfig =
    "<?xml version=\"1.0\"?>\n<Config>\n"
    "  <General><SampleSize>1</SampleSize></General>\n"
    "  <FieldsAndBaseValidation>\n"
    "    <Field><Code>loanID</Code><Name>Loan</Name><Datatype>TEXT</Datatype>"
    "<ValidationError><IsUnique>TRUE</IsUnique></ValidationError></Field>\n"
    "    <Field><Code>balance</Code><Name>Balance</Name><Datatype>DECIMAL</Datatype></Field>\n"
    "  </FieldsAndBaseValidation>\n"
    "</Config>\n";
const std::string kTape = "L1,100\nL2,200\n";

class TapevetOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir / "config.xml", kConfig);
        WriteFile(dir / "tape.csv", kTape);
    }
    e2e::RunResult Tapevet(const std::vector<std::string>& args) { return e2e::Run(kExe, args, dir.path()); }
    bool Exists(const std::string& name) { return fs::exists(dir / name); }
    std::string Read(const std::string& name) { return ReadFile(dir / name); }
    std::vector<std::string> Listing() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchDir dir;
};

TEST_F(TapevetOutputs, OutputThatIsAnInputOrAnotherOutputStopsTheRunBeforeAnythingIsTouched) {
    WriteFile(dir / "header.csv", "loanID,balance\n");
    fs::create_symlink("tape.csv", dir / "link.csv");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"config.xml", "tape.csv", "result.xml", "tape.csv"}, "Output file tape.csv is the same file as input file tape.csv"},
        {{"config.xml", "tape.csv", "tape.csv", "log.csv"}, "Output file tape.csv is the same file as input file tape.csv"},
        {{"config.xml", "tape.csv", "result.xml", "config.xml"}, "Output file config.xml is the same file as input file config.xml"},
        {{"config.xml", "tape.csv", "result.xml", "./header.csv", "header.csv"},
         "Output file ./header.csv is the same file as input file header.csv"},
        {{"config.xml", "tape.csv", "result.xml", "link.csv"}, "Output file link.csv is the same file as input file tape.csv"},
        {{"config.xml", "tape.csv", "tapeNorm.csv", "log.csv"},
         "Output file tapeNorm.csv is the same file as output file tapeNorm.csv"},
        {{"config.xml", "tape.csv", "out.xml", "out.xml"}, "Output file out.xml is the same file as output file out.xml"},
    };
    const std::vector<std::string> before = Listing();
    for (const Case& c : cases) {
        const auto r = Tapevet(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_EQ(r.err, c.message + "\n");
        EXPECT_EQ(Read("tape.csv"), kTape);
        EXPECT_EQ(Read("config.xml"), kConfig);
        EXPECT_EQ(Read("header.csv"), "loanID,balance\n");
        EXPECT_EQ(Listing(), before) << c.message;
    }
}

TEST_F(TapevetOutputs, TapeHeaderOrConfigurationThatIsNoFileCannotBeOpened) {
    fs::create_directory(dir / "folder.csv");
    struct Case {
        std::vector<std::string> args;
        std::string record;
    };
    const std::vector<Case> cases = {
        {{"config.xml", "folder.csv", "result.xml", "log.csv"}, "Cannot open file: folder.csv"},
        {{"folder.csv", "tape.csv", "result.xml", "log.csv"}, "Cannot open file: folder.csv"},
        {{"/dev/null", "tape.csv", "result.xml", "log.csv"}, "Cannot open file: /dev/null"},
        {{"config.xml", "tape.csv", "result.xml", "log.csv", "folder.csv"}, "Cannot open file: folder.csv"},
    };
    for (const Case& c : cases) {
        const auto r = Tapevet(c.args);
        EXPECT_EQ(r.exitCode, 0) << c.record;
        EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + "," + c.record + "\n"))) << Read("log.csv");
        EXPECT_FALSE(Exists("result.xml"));
        fs::remove(dir / "tapeNorm.csv");
    }
}

TEST_F(TapevetOutputs, ByteOrderMarkBeforeTapeOrHeaderIsNoPartOfTheFirstCell) {
    // Without the mark skipped, "L1" and "<mark>L1" would be two values, and
    // the header's first code would be unknown.
    const std::string mark = "\xEF\xBB\xBF";
    WriteFile(dir / "plain.csv", "L1,100\nL1,200\n");
    WriteFile(dir / "marked.csv", mark + "L1,100\nL1,200\n");
    WriteFile(dir / "header.csv", mark + "loanID,balance\n");
    ASSERT_EQ(Tapevet({"config.xml", "plain.csv", "plain.xml", "log.csv"}).exitCode, 0);
    ASSERT_EQ(Tapevet({"config.xml", "marked.csv", "marked.xml", "log.csv", "header.csv"}).exitCode, 0);
    EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + ",OK\n"))) << Read("log.csv");
    EXPECT_EQ(Read("markedNorm.csv"), "L1,100\nL1,200\n");
    EXPECT_EQ(Read("marked.xml"), Read("plain.xml"));
    // The second row repeats the first loan: one finding, at row 2.
    const std::string marked = Read("marked.xml");
    EXPECT_TRUE(std::regex_search(marked, std::regex(R"(<IsUnique>TRUE\s*<Count>1</Count>\s*<RowNumber>2</RowNumber>)")))
        << marked;
}

TEST_F(TapevetOutputs, LogThatCannotBeWrittenIsReportedOnStandardErrorWithAFailingExitCode) {
    // A full disk, through a link in the scratch folder: a program that
    // renamed a file over the link would replace the link, never the device.
    if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
    fs::create_symlink("/dev/full", dir / "full.csv");
    for (const std::string log : {"full.csv", "absent/log.csv"}) {
        const auto r = Tapevet({"config.xml", "tape.csv", "result.xml", log});
        EXPECT_EQ(r.exitCode, 2) << log;
        EXPECT_EQ(r.err, "Cannot write in file: " + log + "\n");
    }
    EXPECT_TRUE(fs::is_symlink(dir / "full.csv")) << "a device is written in place";
    EXPECT_FALSE(Exists("full.csv_tmp"));
}

TEST_F(TapevetOutputs, KilledRunLeavesNoNormalisedTapeUnderItsName) {
    // Far more normalised text than a pipe holds.
    std::string tape;
    for (int i = 1; i <= 20000; ++i) tape += "L" + std::to_string(i) + "," + std::to_string(i) + ".5\n";
    WriteFile(dir / "tape.csv", tape);
    WriteFile(dir / "tapeNorm.csv", "the previous run's tape\n");
    for (const int signal : {SIGKILL, SIGTERM}) {
        const auto outcome = background_run::KillWhileWriting(
            kExe, {"config.xml", "tape.csv", "result.xml", "log.csv"}, dir.path(),
            [](long pid) { return "tapeNorm.csv.partial-" + std::to_string(pid) + "-1"; }, signal);
        ASSERT_TRUE(outcome.wroteThroughTemporaryName);
        EXPECT_TRUE(outcome.killed);
        EXPECT_FALSE(Exists("tapeNorm.csv")) << "removed at the start, and never a cut tape";
        EXPECT_FALSE(Exists("result.xml"));
        EXPECT_FALSE(Exists("log.csv"));
        for (const auto& name : Listing())
            EXPECT_TRUE(name == "config.xml" || name == "tape.csv" || name == "log.csv_tmp" ||
                        name.rfind("tapeNorm.csv.partial-", 0) == 0)
                << name;
    }
}

}  // namespace
