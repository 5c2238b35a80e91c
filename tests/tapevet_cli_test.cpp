// Tapevet's command line, log, output names and exit codes, seen from outside.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::ScratchDir;
using e2e::WriteFile;

const std::string kTapevetExe = TAPEVET_EXE;
using e2e::kTimestamp;
using e2e::kSeconds;

const std::string kConfig =
    "<?xml version=\"1.0\"?>\n<Config>\n"
    "  <General><SampleSize>1</SampleSize></General>\n"
    "  <FieldsAndBaseValidation>\n"
    "    <Field><Code>loanID</Code><Name>Loan</Name><Datatype>TEXT</Datatype></Field>\n"
    "    <Field><Code>balance</Code><Name>Balance</Name><Datatype>DECIMAL</Datatype></Field>\n"
    "  </FieldsAndBaseValidation>\n"
    "</Config>\n";

class TapevetCli : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir / "config.xml", kConfig);
        WriteFile(dir / "tape.csv", "L1,100\nL2,200\n");
    }
    e2e::RunResult Tapevet(const std::vector<std::string>& args) { return e2e::Run(kTapevetExe, args, dir.path()); }
    bool Exists(const std::string& name) { return fs::exists(dir / name); }
    std::string Read(const std::string& name) { return ReadFile(dir / name); }
    static bool Matches(const std::string& text, const std::string& pattern) {
        return std::regex_match(text, std::regex(pattern));
    }

    ScratchDir dir;
};

TEST_F(TapevetCli, FewerThanFourArgumentsPrintUsageAndExitOne) {
    const std::string usage =
        "Needs 4 arguments - E.G.:\n"
        "Tapevet.exe xmlConfig.xml dataFile.csv xmlResult.xml log.csv\n"
        "Or Needs 5 arguments - E.G.:n"
        "Tapevet.exe xmlConfig.xml dataFile.csv xmlResult.xml log.csv header.csv\n";
    const std::vector<std::vector<std::string>> argLists = {
        {}, {"config.xml"}, {"config.xml", "tape.csv", "result.xml"}};
    for (const auto& args : argLists) {
        const auto r = Tapevet(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, usage);
        EXPECT_EQ(r.err, "");
    }
    EXPECT_FALSE(Exists("tapeNorm.csv"));
}

TEST_F(TapevetCli, SuccessfulRunWritesOneOkLineAndTheNormalisedTape) {
    WriteFile(dir / "log.csv", e2e::kEarlierLog);
    const auto r = Tapevet({"config.xml", "tape.csv", "result.xml", "log.csv"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(Matches(Read("log.csv"), kTimestamp + ",OK\n")) << Read("log.csv");
    EXPECT_FALSE(Exists("log.csv_tmp"));
    EXPECT_EQ(Read("tapeNorm.csv"), "L1,100\nL2,200\n");
    EXPECT_TRUE(Exists("result.xml"));
    EXPECT_TRUE(Matches(r.out, "Validation: " + kSeconds + "\nm,s,t: 0, 0, 0\n" + kSeconds + "\n")) << r.out;
}

TEST_F(TapevetCli, NormalisedTapeIsNamedAfterTheDataFile) {
    fs::create_directory(dir / "in");
    const std::vector<std::pair<std::string, std::string>> names = {
        {"in/tape.csv", "in/tapeNorm.csv"}, {"in/tape.v2.csv", "in/tape.v2Norm.csv"}, {"in/T.CSV", "in/TNorm.csv"},
        {"in/t.Csv", "in/tNorm.csv"}};
    for (const auto& [data, normalised] : names) {
        WriteFile(dir / data, "L1,1\n");
        WriteFile(dir / normalised, "stale");
        const auto r = Tapevet({"config.xml", data, "result.xml", "log.csv"});
        EXPECT_EQ(r.exitCode, 0) << data;
        EXPECT_EQ(Read(normalised), "L1,1\n") << data;
    }
}

// A data file that is no CSV file refuses the run: standard error says why,
// and so does the log, in place of an earlier run's outcome.
TEST_F(TapevetCli, DataFileThatIsNoCsvStopsBeforeTheRun) {
    for (const std::string data : {"tape.csv.bak", "tapecsv", "in.csv/tape"}) {
        WriteFile(dir / "log.csv", e2e::kEarlierLog);
        const auto r = Tapevet({"config.xml", data, "result.xml", "log.csv"});
        EXPECT_NE(r.exitCode, 0) << data;
        EXPECT_EQ(r.err, "class WrongFormatException - Wrong format exception\n--> " + data + "\n");
        EXPECT_TRUE(Matches(Read("log.csv"), kTimestamp + ",class WrongFormatException - Wrong format exception --> " +
                                                 data + "\n"))
            << Read("log.csv");
        EXPECT_FALSE(Exists("log.csv_tmp"));
        EXPECT_FALSE(Exists("result.xml"));
    }
}

TEST_F(TapevetCli, DuplicateFieldCodeEndsTheRunWithItsLogLine) {
    WriteFile(dir / "config.xml",
              "<Config><FieldsAndBaseValidation>"
              "<Field><Code>loanID</Code><Datatype>TEXT</Datatype></Field>"
              "<Field><Code>loanID</Code><Datatype>INTEGER</Datatype></Field>"
              "</FieldsAndBaseValidation></Config>");
    const auto r = Tapevet({"config.xml", "tape.csv", "result.xml", "log.csv"});
    EXPECT_EQ(r.exitCode, 0);
    // One outcome line, though the error's text has two.
    EXPECT_TRUE(Matches(Read("log.csv"), kTimestamp +
                                             ",class MapMultiEntryException - You cannot define twice the same field "
                                             "code --> loanID\n"))
        << Read("log.csv");
    EXPECT_FALSE(Exists("result.xml"));
    EXPECT_FALSE(Exists("tapeNorm.csv"));
}

// A configuration that cannot be read, or that is refused, ends the run with
// a log line naming the document and why; a readable one without field
// definitions ends it for want of them. No output is written.
TEST_F(TapevetCli, ConfigurationThatCannotBeReadEndsWithAnErrorLine) {
    // 100,000 elements nested under General once made the result document
    // as deep, and the serialiser overflowed its stack writing it.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<G>";
    for (int i = 0; i < 100000; ++i) deep += "</G>";
    const std::string kUnreadable = "An error occurred during parsing\n \n";
    const std::string kDocument = ",Cannot read the configuration document config\\.xml: ";
    const struct {
        std::string config;
        std::string stderrText;
        std::string logLine;  // a pattern after the time stamp
    } cases[] = {
        {"<Config><General>", kUnreadable,
         kDocument + "line 1, column 18: input ended before all started tags were ended; last tag started is "
                     "'General'\n"},
        {"<?xml version=\"1.0\"?><!DOCTYPE Config [<!ENTITY c \"loanID\">]><Config><FieldsAndBaseValidation>"
         "<Field><Code>&c;</Code><Datatype>TEXT</Datatype></Field></FieldsAndBaseValidation></Config>",
         kUnreadable, kDocument + "it declares a DOCTYPE; DTDs and entities are not accepted\n"},
        {kConfig.substr(0, kConfig.find("</Config>")) + "<General>" + deep + "</General></Config>", kUnreadable,
         kDocument + "its elements nest deeper than 200 levels\n"},
        {"<Config><General/></Config>", "",
         ",No field definitions: the configuration has no readable FieldsAndBaseValidation section\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logLine);
        WriteFile(dir / "config.xml", c.config);
        const auto r = Tapevet({"config.xml", "tape.csv", "result.xml", "log.csv"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(Matches(Read("log.csv"), kTimestamp + c.logLine)) << Read("log.csv");
        // The outcome line follows the reader's message on standard error.
        EXPECT_EQ(r.err, c.stderrText + Read("log.csv"));
        EXPECT_FALSE(Exists("result.xml"));
        EXPECT_FALSE(Exists("tapeNorm.csv"));
    }
}

TEST_F(TapevetCli, NormalisedTapeThatCannotBeWrittenEndsTheLogWithItsError) {
    fs::create_directory(dir / "tapeNorm.csv");  // a folder that the run cannot delete or replace
    WriteFile(dir / "tapeNorm.csv" / "inside", "");
    const auto r = Tapevet({"config.xml", "tape.csv", "result.xml", "log.csv"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(Matches(Read("log.csv"), kTimestamp + ",Cannot write in file: tapeNorm.csv: Is a directory\n")) << Read("log.csv");
    EXPECT_FALSE(Exists("result.xml"));
}

TEST_F(TapevetCli, MissingDataFileIsALogLine) {
    const auto r = Tapevet({"config.xml", "absent.csv", "result.xml", "log.csv"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(Matches(Read("log.csv"), kTimestamp + ",Cannot open file: absent.csv\n")) << Read("log.csv");
}

TEST_F(TapevetCli, FifthArgumentIsTheHeaderAndFurtherArgumentsAreIgnored) {
    WriteFile(dir / "header.csv", "balance,loanID\n");
    const auto r = Tapevet({"config.xml", "tape.csv", "result.xml", "log.csv", "header.csv", "extra", "more"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(Matches(Read("log.csv"), kTimestamp + ",OK\n")) << Read("log.csv");
    EXPECT_EQ(Read("tapeNorm.csv"), "100,L1\n200,L2\n");
}

TEST_F(TapevetCli, SampleSizeLimitsTheRowsRead) {
    WriteFile(dir / "tape.csv", "1,1\n2,2\n3,3\n4,4\n5,5\n6,6\n7,7\n");
    // 3.5 rounds away from zero to 4.
    std::string half = kConfig;
    half.replace(half.find("<SampleSize>1<"), 14, "<SampleSize>0.5<");
    WriteFile(dir / "config.xml", half);
    Tapevet({"config.xml", "tape.csv", "result.xml", "log.csv"});
    EXPECT_EQ(Read("tapeNorm.csv"), "1,1\n2,2\n3,3\n4,4\n");
    // A share of no row, of any tape or of this one (7 x 0.05 = 0.35 rounds
    // to 0), would still read the first row, and say nothing of it: refused
    // before the tape is read.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"0", "<SampleSize>0</SampleSize> is not above 0: no share of the tape's rows would be read\n"},
        {"0.05", "<SampleSize>0.05</SampleSize> is a share of no row of the tape's 7 lines: no row would be read\n"},
    };
    for (const auto& [fraction, text] : refused) {
        fs::remove(dir / "tapeNorm.csv");
        fs::remove(dir / "result.xml");
        std::string config = kConfig;
        config.replace(config.find("<SampleSize>1<"), 14, "<SampleSize>" + fraction + "<");
        WriteFile(dir / "config.xml", config);
        Tapevet({"config.xml", "tape.csv", "result.xml", "log.csv"});
        EXPECT_NE(Read("log.csv").find(text), std::string::npos) << Read("log.csv");
        EXPECT_FALSE(Exists("tapeNorm.csv")) << fraction;
        EXPECT_FALSE(Exists("result.xml")) << fraction;
    }
}

// A folder at the log path is refused before anything is written, and kept.
TEST_F(TapevetCli, LogPathThatIsAFolderIsRefusedAndKept) {
    for (const bool empty : {true, false}) {
        fs::remove_all(dir / "log.csv");
        fs::create_directory(dir / "log.csv");
        if (!empty) fs::create_directory(dir / "log.csv" / "inside");
        const auto r = Tapevet({"config.xml", "tape.csv", "result.xml", "log.csv"});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, "Cannot write in file: log.csv: Is a directory\n");
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(fs::is_directory(dir / "log.csv"));
        EXPECT_EQ(fs::is_directory(dir / "log.csv" / "inside"), !empty);
        EXPECT_FALSE(Exists("tapeNorm.csv"));
    }
}

TEST_F(TapevetCli, LogInAMissingFolderRefusesTheRun) {
    const auto r = Tapevet({"config.xml", "tape.csv", "result.xml", "absent/log.csv"});
    // Nothing else would tell the run's outcome: standard error and the exit
    // code do, and no output is written.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "Cannot write in file: absent/log.csv: No such file or directory\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(Exists("tapeNorm.csv"));
    EXPECT_FALSE(Exists("result.xml"));
}

}  // namespace
