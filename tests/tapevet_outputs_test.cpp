// Tapevet's outputs are never half-written under their names, never written
// over its inputs, and its inputs are files: outputs that clash with inputs
// or with one another, a folder or device as tape, header or configuration,
// a byte-order mark before the tape, a log that cannot be written or renamed,
// a run killed while it writes the normalised tape, and a run that fails.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/background_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::ScratchDir;
using e2e::WriteFile;

const std::string kOutputsTapevet = TAPEVET_EXE;
using e2e::kTimestamp;
using e2e::kEarlierLog;

const std::string kOutputsConfig =
    "<?xml version=\"1.0\"?>\n<Config>\n"
    "  <General><SampleSize>1</SampleSize></General>\n"
    "  <FieldsAndBaseValidation>\n"
    "    <Field><Code>loanID</Code><Name>Loan</Name><Datatype>TEXT</Datatype>"
    "<ValidationError><IsUnique>TRUE</IsUnique></ValidationError></Field>\n"
    "    <Field><Code>balance</Code><Name>Balance</Name><Datatype>DECIMAL</Datatype></Field>\n"
    "  </FieldsAndBaseValidation>\n"
    "</Config>\n";
const std::string kOutputsTape = "L1,100\nL2,200\n";

class TapevetOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir / "config.xml", kOutputsConfig);
        WriteFile(dir / "tape.csv", kOutputsTape);
    }
    e2e::RunResult Tapevet(const std::vector<std::string>& args) { return e2e::Run(kOutputsTapevet, args, dir.path()); }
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

// An output over an input or another output refuses the run before anything
// else is touched; the refusal is the log's outcome unless the log is the clash.
TEST_F(TapevetOutputs, OutputThatIsAnInputOrAnotherOutputStopsTheRunBeforeAnythingIsTouched) {
    WriteFile(dir / "header.csv", "loanID,balance\n");
    fs::create_symlink("tape.csv", dir / "link.csv");
    // Inputs at the names a failed run keeps its outputs under: a run would
    // rename its incomplete output over them, and a later run remove them.
    WriteFile(dir / "tapeNorm.csv.incomplete", "loanID,balance\n");
    fs::copy_file(dir / "config.xml", dir / "result.xml.incomplete");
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
        {{"config.xml", "tape.csv", "result.xml", "log.csv", "tapeNorm.csv.incomplete"},
         "Output file tapeNorm.csv.incomplete is the same file as input file tapeNorm.csv.incomplete"},
        {{"result.xml.incomplete", "tape.csv", "result.xml", "log.csv"},
         "Output file result.xml.incomplete is the same file as input file result.xml.incomplete"},
        {{"config.xml", "tape.csv", "result.xml", "./tapeNorm.csv.incomplete"},
         "Output file ./tapeNorm.csv.incomplete is the same file as output file tapeNorm.csv.incomplete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WriteFile(dir / "log.csv", "2026-1-1 0:0:0,OK\n");  // an earlier run's
        const std::vector<std::string> before = Listing();
        const auto r = Tapevet(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_EQ(r.err, c.message + "\n");
        EXPECT_EQ(Read("tape.csv"), kOutputsTape);
        EXPECT_EQ(Read("config.xml"), kOutputsConfig);
        EXPECT_EQ(Read("header.csv"), "loanID,balance\n");
        EXPECT_EQ(Read("tapeNorm.csv.incomplete"), "loanID,balance\n");
        EXPECT_EQ(Read("result.xml.incomplete"), kOutputsConfig);
        EXPECT_EQ(Listing(), before) << c.message;
        // A log that is not itself the clash carries the refusal, so that
        // the earlier run's "OK" does not stand for this one.
        if (c.args[3] == "log.csv") {
            EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + "," + c.message + "\n"))) << Read("log.csv");
        } else {
            EXPECT_EQ(Read("log.csv"), "2026-1-1 0:0:0,OK\n");
        }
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
        // The normalised tape is made before the header is read.
        {{"config.xml", "tape.csv", "result.xml", "log.csv", "folder.csv"},
         "Cannot open file: folder.csv,incomplete files: tapeNorm\\.csv\\.incomplete"},
    };
    for (const Case& c : cases) {
        const auto r = Tapevet(c.args);
        EXPECT_EQ(r.exitCode, 0) << c.record;
        EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + "," + c.record + "\n"))) << Read("log.csv");
        EXPECT_FALSE(Exists("result.xml"));
        EXPECT_FALSE(Exists("tapeNorm.csv"));
        fs::remove(dir / "tapeNorm.csv.incomplete");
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
    for (const auto& [log, reason] : {std::pair<std::string, std::string>{"full.csv", "No space left on device"},
                                      {"absent/log.csv", "No such file or directory"}}) {
        const auto r = Tapevet({"config.xml", "tape.csv", "result.xml", log});
        EXPECT_EQ(r.exitCode, 2) << log;
        EXPECT_EQ(r.err, "Cannot write in file: " + log + ": " + reason + "\n");
    }
    EXPECT_TRUE(fs::is_symlink(dir / "full.csv")) << "a device is written in place";
    // The run's outcome is known nowhere: none of its files takes its name.
    EXPECT_FALSE(Exists("tapeNorm.csv"));
    EXPECT_FALSE(Exists("result.xml"));
}

// Killed outright, a run leaves its normalised tape only under a temporary
// name; stopped by SIGTERM or SIGINT, it removes it and its log's. The
// previous run's files stand.
TEST_F(TapevetOutputs, KilledRunLeavesNoNormalisedTapeUnderItsName) {
    // Far more normalised text than a pipe holds.
    std::string tape;
    for (int i = 1; i <= 20000; ++i) tape += "L" + std::to_string(i) + "," + std::to_string(i) + ".5\n";
    WriteFile(dir / "tape.csv", tape);
    // The previous result document: its root is the configuration's.
    const std::string previousResult = "<Config>the previous run's</Config>\n";
    for (const int signal : {SIGKILL, SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        WriteFile(dir / "tapeNorm.csv", "the previous run's\n");
        WriteFile(dir / "result.xml", previousResult);
        WriteFile(dir / "log.csv", kEarlierLog);
        const auto outcome = background_run::KillWhileWriting(
            kOutputsTapevet, {"config.xml", "tape.csv", "result.xml", "log.csv"}, dir.path(), FAULT_SHIM, "tapeNorm.csv", signal);
        ASSERT_NE(outcome.writtenPath.find("/tapeNorm.csv.partial-"), std::string::npos) << outcome.writtenPath;
        EXPECT_TRUE(outcome.killed);
        EXPECT_EQ(Read("tapeNorm.csv"), "the previous run's\n");
        EXPECT_EQ(Read("result.xml"), previousResult);
        EXPECT_EQ(Read("log.csv"), kEarlierLog);
        for (const auto& name : Listing()) {
            const bool temporary = name.rfind("tapeNorm.csv.partial-", 0) == 0 || name.rfind("log.csv.partial-", 0) == 0;
            EXPECT_TRUE(name == "config.xml" || name == "tape.csv" || name == "tapeNorm.csv" || name == "result.xml" ||
                        name == "log.csv" || (temporary && signal == SIGKILL))
                << name;
        }
    }
}

// A run that fails part of the way (a cell its transformation cannot take,
// or writes refused as on a full disk) keeps the previous normalised tape and
// result document whole; what it wrote is kept under "<name>.incomplete"
// names, which the log's one outcome line lists.
TEST_F(TapevetOutputs, AFailedRunKeepsThePreviousNormalisedTapeAndResultDocument) {
    std::string firstHalf, secondHalf;
    for (int i = 1; i <= 3000; ++i)
        (i <= 1500 ? firstHalf : secondHalf) += "L" + std::to_string(i) + "," + std::to_string(i) + ".5\n";
    WriteFile(dir / "tape.csv", firstHalf + secondHalf);
    ASSERT_EQ(Tapevet({"config.xml", "tape.csv", "result.xml", "log.csv"}).exitCode, 0);
    const std::string normalised = Read("tapeNorm.csv"), result = Read("result.xml");
    // Writes to files whose path holds `match` fail after `limit` bytes.
    const auto fullAfter = [](const char* match, const char* limit) {
        return e2e::Environment{{"LD_PRELOAD", FAULT_SHIM},
                                {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"},
                                {"LUMO_FAULT_WRITE_MATCH", match},
                                {"LUMO_FAULT_WRITE_LIMIT", limit}};
    };
    const struct {
        const char* what;
        std::string config;
        std::string middleLine;  // put between the tape's halves
        e2e::Environment environment;
        std::string outcome;  // a pattern
        std::vector<std::string> kept;
    } cases[] = {
        {"a full disk under the normalised tape", kOutputsConfig, "", fullAfter("tapeNorm.csv", "1000"),
         "Cannot write in file: tapeNorm\\.csv: No space left on device,incomplete files: tapeNorm\\.csv\\.incomplete",
         {"tapeNorm.csv.incomplete"}},
        {"a full disk under the result document", kOutputsConfig, "", fullAfter("result.xml", "100"),
         "Cannot write in file: result\\.xml: No space left on device,incomplete files: tapeNorm\\.csv\\.incomplete; "
         "result\\.xml\\.incomplete",
         {"tapeNorm.csv.incomplete", "result.xml.incomplete"}},
        {"a cell that overflows the transformation",
         std::regex_replace(kOutputsConfig, std::regex("<Datatype>DECIMAL</Datatype>"),
                            "<Datatype>INTEGER</Datatype><Transformation>"
                            "<RuleI15ND>true</RuleI15ND></Transformation>"),
         "L0,99999999999999999999\n", {}, "stoi argument out of range,incomplete files: tapeNorm\\.csv\\.incomplete", {"tapeNorm.csv.incomplete"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir / "config.xml", c.config);
        WriteFile(dir / "tape.csv", firstHalf + c.middleLine + secondHalf);
        const auto r = e2e::Run(kOutputsTapevet, {"config.xml", "tape.csv", "result.xml", "log.csv"}, dir.path(), "",
                                c.environment);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // The log's last line is its one outcome line.
        const std::string log = Read("log.csv");
        EXPECT_TRUE(std::regex_search(log, std::regex("(^|\n)" + kTimestamp + "," + c.outcome + "\n$"))) << log;
        EXPECT_EQ(Read("tapeNorm.csv"), normalised);
        EXPECT_EQ(Read("result.xml"), result);
        for (const std::string& name : c.kept) EXPECT_TRUE(Exists(name)) << name;
        for (const auto& name : Listing()) {
            EXPECT_EQ(name.find(".partial-"), std::string::npos) << name;
            if (name.find(".incomplete") != std::string::npos) fs::remove(dir / name);
        }
    }
}

// Every rename to the log's name fails: the commit is undone and the Error
// log cannot take its name either. The previous outputs and the previous log
// stay (only a full disk makes the previous log give way): standard error
// says that it tells of an earlier run, the console that the log was not
// renamed, the exit code is not 0, and the run's files are kept incomplete.
TEST_F(TapevetOutputs, AFailedRenameOfTheLogIsAFailure) {
    ASSERT_EQ(Tapevet({"config.xml", "tape.csv", "result.xml", "log.csv"}).exitCode, 0);
    const std::string normalised = Read("tapeNorm.csv"), result = Read("result.xml");
    const std::string previousLog = Read("log.csv");
    WriteFile(dir / "tape.csv", "L1,101\nL2,201\n");
    const auto r = e2e::Run(kOutputsTapevet, {"config.xml", "tape.csv", "result.xml", "log.csv"}, dir.path(), "",
                            {{"LD_PRELOAD", FAULT_SHIM},
                             {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"},
                             {"LUMO_FAULT_RENAME_FAIL_MATCH", "log.csv"}});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "Cannot write in file: log.csv: Permission denied\n"
                     "The previous log log.csv is kept as it was: it tells of an earlier run, not of this one\n");
    EXPECT_TRUE(std::regex_match(r.out, std::regex("Validation: " + e2e::kSeconds + "\n" + kTimestamp +
                                                   ",Error renaming file\nm,s,t: 0, 0, 0\n" + e2e::kSeconds + "\n")))
        << r.out;
    EXPECT_EQ(Listing(), (std::vector<std::string>{"config.xml", "log.csv", "result.xml", "result.xml.incomplete", "tape.csv",
                                                   "tapeNorm.csv", "tapeNorm.csv.incomplete"}));
    EXPECT_EQ(Read("log.csv"), previousLog);
    EXPECT_EQ(Read("tapeNorm.csv"), normalised);
    EXPECT_EQ(Read("result.xml"), result);
}

// A log path that holds a file which is no log of these programs (a tape,
// a configuration, a result document, a file whose first line merely starts
// with a date) is refused before anything is written: standard error says
// why, the exit code is 2 and the file stays byte for byte. An empty file
// and a log of an earlier run, warnings included, are replaced.
TEST_F(TapevetOutputs, ALogPathHoldingNoLogIsRefusedAndKept) {
    ASSERT_EQ(Tapevet({"config.xml", "tape.csv", "result.xml", "log.csv"}).exitCode, 0);
    const std::string resultDocument = Read("result.xml");
    const struct {
        std::string text;
        bool refused;
    } cases[] = {
        {kOutputsTape, true},
        {kOutputsConfig, true},
        {resultDocument, true},
        {"2024-01-31 00:00:00,EUR,1.0834\n", true},
        {"2024-1-31 0:0:0,OK\nL1,100\n", true},
        {"", false},
        {kEarlierLog, false},
        {"2026-12-14 9:5:3,Warning,unknown element X in General is ignored\n2026-12-14 9:5:3,OK\n", false},
        {"2026-1-2 10:43:410.0123,Error,Cannot write file a.csv\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (const char* name : {"tapeNorm.csv", "result.xml"}) fs::remove(dir / name);
        WriteFile(dir / "earlier.csv", c.text);
        const auto r = Tapevet({"config.xml", "tape.csv", "result.xml", "earlier.csv"});
        if (c.refused) {
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_EQ(r.err, "Not written: earlier.csv holds no log of an earlier run\n");
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(Read("earlier.csv"), c.text);
            EXPECT_EQ(Listing(), (std::vector<std::string>{"config.xml", "earlier.csv", "log.csv", "tape.csv"}));
        } else {
            EXPECT_EQ(r.exitCode, 0);
            EXPECT_TRUE(std::regex_match(Read("earlier.csv"), std::regex(kTimestamp + ",OK\n"))) << Read("earlier.csv");
        }
    }
}

// Inputs whose names are those of files a killed run leaves
// ("<output>.partial-<pid>-<n>", of a process that is gone) are never taken
// for such files: the configuration, the header, and the tape read through a
// link, all stay byte for byte.
TEST_F(TapevetOutputs, InputsNamedLikeLeftoversOfAKilledRunAreKept) {
    // A process id above the system's highest cannot be alive.
    long pidMax = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    const std::string gone = std::to_string(pidMax + 1);
    const struct {
        std::string input, text;  // the input named like a leftover
        std::vector<std::string> args;
        std::string normalisedName, normalised;
    } cases[] = {
        {"log.csv.partial-" + gone + "-1", kOutputsConfig, {"log.csv.partial-" + gone + "-1", "tape.csv", "result.xml", "log.csv"},
         "tapeNorm.csv", kOutputsTape},
        {"tapeNorm.csv.partial-" + gone + "-2", "balance,loanID\n",
         {"config.xml", "tape.csv", "result.xml", "log.csv", "tapeNorm.csv.partial-" + gone + "-2"}, "tapeNorm.csv",
         "100,L1\n200,L2\n"},
        {"result.xml.partial-" + gone + "-3", "loanID,balance\n",
         {"config.xml", "tape.csv", "result.xml", "log.csv", "result.xml.partial-" + gone + "-3"}, "tapeNorm.csv", kOutputsTape},
        // tape.csv itself under that name, read through a link.
        {"linkNorm.csv.partial-" + gone + "-1", kOutputsTape, {"config.xml", "link.csv", "result.xml", "log.csv"}, "linkNorm.csv",
         kOutputsTape},
    };
    fs::create_symlink("linkNorm.csv.partial-" + gone + "-1", dir / "link.csv");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        WriteFile(dir / c.input, c.text);
        const auto r = Tapevet(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + ",OK\n"))) << Read("log.csv");
        EXPECT_EQ(Read(c.normalisedName), c.normalised);
        EXPECT_EQ(Read(c.input), c.text);
        fs::remove(dir / c.input);
    }
}

}  // namespace
