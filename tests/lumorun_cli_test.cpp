// Lumorun's command line, run log and exit codes, seen from outside.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/lumorun_files_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::ScratchDir;
using e2e::WriteFile;

// Runs lumorun as a separate program in a scratch folder and checks what a caller can see: the
// exit code, standard output, standard error and the log file. The fixture writes a working
// config.xml into that folder, and tests name their files relative to it. Tests of usage errors,
// and of configurations that select no model, start this executable directly, while the others go
// through the fixture's Lumorun helper. Outputs with a time stamp or elapsed seconds are matched
// whole against regular expressions, so extra text fails a test too.
const std::string kLumorunExe = LUMORUN_EXE;
using e2e::kTimestamp;
using e2e::kSeconds;

// Builds the usage message expected after an argument error. It starts with argv0 as given, then
// the whole command line joined by bars: argv0 "lumorun" with arguments a and b gives "lumorun",
// then "|lumorun|a|b" on the next line. The program name is passed separately because the command
// format line shows it without its folders. Callers compare the text exactly, so a change of
// wording, tabs or line ends in the program has to be made here too.
std::string UsageText(const std::string& argv0, const std::vector<std::string>& args,
                      const std::string& program) {
    std::string text = argv0 + "\n|" + argv0;
    for (const auto& a : args) text += "|" + a;
    text +=
        "\n-----------------------\nEXPECTED COMMAND FORMAT \n\n-----------------------\n" +
        program +
        " <LumoEMEA_Config.xml> -log <logfile.txt> -tprof <yes/no> -dlog <yes/no>\n\n"
        ". <LumoEMEA_Config.xml>\tis mandatory and must be the first input parameter\n"
        ". <log.csv>[optional] The path of the log file\n"
        ". -log <logfile.txt>\t[optional] Provide the output file for logs\n"
        ". -tprof <yes/no>\t[optional] Switch on/off the RMBS engine time profiler (default: "
        "no)\n"
        ". -dlog <yes/no>\t[optional] Switch on/off debug level logs (default: no)\n";
    return text;
}

// The command line of a run of the small test model, which has lumorun's
// own main: a configuration that runs, on a tape of five loans.
class LumorunCli : public lumorun_files::LumorunFiles {
protected:
    void SetUp() override {
        LumorunFiles::SetUp();
        WriteFile(dir / "config.xml", Config());
    }
    bool Exists(const std::string& name) { return fs::exists(dir / name); }
};

// Tries no argument at all and ten arguments, one count below the accepted range and one above it.
// The log and options are not looked at: the complaint comes once, followed by the usage text.
TEST_F(LumorunCli, WrongArgumentCountsPrintUsageAndExitMinusOne) {
    const std::vector<std::vector<std::string>> argLists = {
        {},
        {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"},
    };
    for (const auto& args : argLists) {
        const auto r = e2e::Run(kLumorunExe, args, dir.path(), "some\\folder/lumorun.exe");
        // An exit code of -1 reaches the parent as its low eight bits, hence 255.
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(r.err, "Wrong number of parameters, Please try again.\n" +
                             UsageText("some\\folder/lumorun.exe", args, "lumorun.exe"));
        EXPECT_EQ(r.out, "");
    }
}

// Either separator counts on every platform, because the program cuts the string itself. With both
// in one path, as in some\folder/lumorun.exe above, the later one decides.
TEST_F(LumorunCli, ProgramNameInUsageIsCutAtTheLastSlashOrBackslash) {
    const std::vector<std::pair<std::string, std::string>> names = {
        {"C:\\tools\\lumo\\Lumorun.exe", "Lumorun.exe"},
        {"/opt/lumo/lumorun", "lumorun"},
        {"lumorun", "lumorun"},
    };
    for (const auto& [argv0, program] : names) {
        const auto r = e2e::Run(kLumorunExe, {}, dir.path(), argv0);
        // The leading line end and the following " <" pin both ends of the name. Without the line
        // end, a path that was not cut would match as well, since it ends in the same name.
        EXPECT_NE(r.err.find("\n" + program + " <LumoEMEA_Config.xml>"), std::string::npos) << argv0;
    }
}

TEST_F(LumorunCli, OnlyTheConfigurationWritesTheDefaultLog) {
    const auto r = Lumorun({"config.xml"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(Exists("log.csv_tmp"));
    ASSERT_TRUE(Exists("log.csv"));
    // One line without line end: the start time stamp, a comma and OK.
    EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + ",OK"))) << Read("log.csv");
    // Standard output repeats the log's line, this time with a line end, and then gives the
    // elapsed seconds on a line of their own.
    EXPECT_TRUE(std::regex_match(r.out, std::regex(kTimestamp + ",OK\n" + kSeconds + "\n"))) << r.out;
    EXPECT_EQ(r.err, "");
}

// The second argument normally names the log. Here -log overrides it, so first.csv must keep its
// text and get no temporary file beside it, while final.csv receives the new log.
TEST_F(LumorunCli, LogOptionMovesTheFinishedLogAndDeletesTheOldOne) {
    WriteFile(dir / "final.csv", "2026-12-1 9:0:0,OK");
    WriteFile(dir / "first.csv", "not touched");
    const auto r = Lumorun({"config.xml", "first.csv", "-log", "final.csv"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Read("first.csv"), "not touched");
    EXPECT_FALSE(Exists("first.csv_tmp"));
    EXPECT_TRUE(std::regex_match(Read("final.csv"), std::regex(kTimestamp + ",OK"))) << Read("final.csv");
}

TEST_F(LumorunCli, LaterLogOptionWins) {
    const auto r = Lumorun({"config.xml", "first.csv", "-log", "a.csv", "-log", "b.csv"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(Exists("a.csv"));
    EXPECT_TRUE(Exists("b.csv"));
}

// All cases write the same log.csv, so each run also has to replace the log of the case before it.
TEST_F(LumorunCli, ProfilerReportOnlyWithTrueAndAValue) {
    struct Case {
        std::vector<std::string> args;
        bool report;
    };
    const Case cases[] = {
        {{"config.xml", "log.csv", "-tprof"}, false},                   // three arguments: ignored
        {{"config.xml", "log.csv", "-tprof", "yes"}, false},            // only "true" switches on
        {{"config.xml", "log.csv", "-tprof", "TRUE"}, false},           // compared with case
        {{"config.xml", "log.csv", "-tprof", "true", "-dlog"}, true},   // lone -dlog is skipped
        {{"config.xml", "log.csv", "-tprof", "true", "-tprof", "no"}, true},  // stays on
    };
    for (const auto& c : cases) {
        const auto r = Lumorun(c.args);
        EXPECT_EQ(r.exitCode, 0);
        const std::string log = Read("log.csv");
        if (c.report) {
            // The report stands between the time stamp and ",OK". In this regex grammar [^]
            // matches any character including line ends, which a dot does not, so [^]* can span
            // the module lines, while [^\n]+ stays within one line.
            EXPECT_TRUE(std::regex_match(
                log, std::regex(kTimestamp +
                                "\n============================\nRMBS TIME PROFILER\n\nUnit:,"
                                "SECONDS\nTotal duration of running:,[^\n]+\n\nModule time "
                                "profiling results:\n[^]*,Default\n[^]*\n=================="
                                "==========\n\n,OK")))
                << log;
        } else {
            EXPECT_TRUE(std::regex_match(log, std::regex(kTimestamp + ",OK"))) << log;
        }
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(LumorunCli, DebugLogHasItsHeaderAndFiveCellRecords) {
    const auto r = Lumorun({"config.xml", "log.csv", "-dlog", "true"});
    EXPECT_EQ(r.exitCode, 0);
    const std::vector<std::string> lines = e2e::SplitLines(Read("log.csv"));
    // Six header lines and at least one record. The assertion stops the test here, as the fixed
    // indexes and lines.back() below need these lines to exist.
    ASSERT_GE(lines.size(), 7u);
    // The header names the log as it is found: by its final name.
    EXPECT_EQ(lines[0], "log.csv");
    // The date has the layout of ctime, where a day below ten is padded with a space: day 5
    // appears as " 5", hence [ \d]\d.
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4})"))) << lines[1];
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "<TIME>,<MODE>,<FILE>,<LINE>,<COMMENTARY>");
    EXPECT_EQ(lines[5], "");
    // The first four cells cannot contain a comma, but the commentary takes the rest of the line,
    // commas included.
    const std::regex record(kSeconds + ",(Debug|Info),[^,]+,\\d+,.*");
    for (std::size_t i = 6; i < lines.size(); ++i) EXPECT_TRUE(std::regex_match(lines[i], record)) << lines[i];
    EXPECT_TRUE(std::regex_match(lines.back(), std::regex(kSeconds + ",Info,main,129,OK"))) << lines.back();
}

// Options start at argv[3], after the program, the configuration and the log. After an unknown
// argument the parser moves on by one, not by a pair: in the first case -x and then y are both
// reported. The last argument has no value after it and is not reported, so -z and other.csv do
// not appear. In the second case -dlog true is still read as a valid pair after -x.
TEST_F(LumorunCli, InvalidOptionsAreNamedOneArgumentAtATime) {
    WriteFile(dir / "log.csv", "2026-12-1 9:0:0,OK");
    struct Case {
        std::vector<std::string> args;
        std::string errors;
    };
    const Case cases[] = {
        {{"config.xml", "log.csv", "-x", "y", "-z"},
         "Not enought or invalid arguments, please try again.\nargv[3] = -x\n"
         "Not enought or invalid arguments, please try again.\nargv[4] = y\n"},
        {{"config.xml", "log.csv", "-x", "-dlog", "true"},
         "Not enought or invalid arguments, please try again.\nargv[3] = -x\n"},
        {{"config.xml", "log.csv", "-Log", "other.csv"},
         "Not enought or invalid arguments, please try again.\nargv[3] = -Log\n"},
    };
    for (const auto& c : cases) {
        const auto r = e2e::Run(kLumorunExe, c.args, dir.path(), "lumorun");
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(r.err, c.errors + UsageText("lumorun", c.args, "lumorun"));
        EXPECT_EQ(r.out, "");
        // An argument error touches no log.
        EXPECT_EQ(Read("log.csv"), "2026-12-1 9:0:0,OK");
        EXPECT_FALSE(Exists("log.csv_tmp"));
    }
}

// A configuration that selects no model to run (one of the other program,
// one without a country, one whose scenarios are all switched off) ends in
// an Error: nothing was run.
TEST_F(LumorunCli, AConfigurationThatRunsNoModelEndsInAnError) {
    std::string switchedOff = Config();
    // Only a Run element that closes a StressScenario is changed. The 15 characters replaced are
    // exactly "<Run>TRUE</Run>", so the closing scenario tag stays, and the loop ends because the
    // new text no longer matches the search.
    for (std::size_t at; (at = switchedOff.find("<Run>TRUE</Run></StressScenario>")) != std::string::npos;)
        switchedOff.replace(at, 15, "<Run>FALSE</Run>");
    const struct {
        const char* what;
        std::string config;
    } cases[] = {
        {"no country", "<?xml version=\"1.0\"?>\n<LumoConfig><General/></LumoConfig>\n"},
        {"tapevet's configuration", ReadFile(std::string(EXAMPLES_DIR) + "/uk/tapevet.xml")},
        {"every scenario switched off", switchedOff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir / "other.xml", c.config);
        // Removes the log of the previous case, so that the Error checked below can only come from
        // this run.
        fs::remove(dir / "log.csv");
        const auto r = e2e::Run(kLumorunExe, {"other.xml", "log.csv"}, dir.path());
        // A run that got past its arguments and could write its log exits with 0 even when it
        // failed; the outcome is told by the log and standard error.
        EXPECT_EQ(r.exitCode, 0);
        ExpectError(r, "No model was run: no Country of other.xml selects a scenario (a StressScenario whose Run is TRUE)");
        EXPECT_TRUE(std::regex_match(r.out, std::regex(kSeconds + "\n"))) << r.out;
    }
}

TEST_F(LumorunCli, FailureBeforeTheRunEndsInOrderWithAnErrorRecord) {
    const auto r = Lumorun({"missing.xml", "run.csv"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err, "");
    EXPECT_NE(r.err.find("missing.xml"), std::string::npos);
    // No OK line, only the elapsed seconds.
    EXPECT_TRUE(std::regex_match(r.out, std::regex(kSeconds + "\n"))) << r.out;
    EXPECT_FALSE(Exists("run.csv_tmp"));
    // The error record follows the time stamp directly.
    EXPECT_TRUE(std::regex_match(Read("run.csv"),
                                 std::regex(kTimestamp + kSeconds + ",Error,[^\n]*missing\\.xml[^\n]*\n")))
        << Read("run.csv");
}

// A log that does not open cannot tell the outcome, and a log elsewhere would
// not be found: standard error names the file and why, the exit code is not
// 0, and the run does not start.
TEST_F(LumorunCli, AnUnopenableLogIsReportedOnStandardErrorWithAFailingExitCode) {
    const auto r = Lumorun({"config.xml", "no/such/folder/run.csv"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Cannot write file no/such/folder/run.csv: No such file or directory\n");
    // log.csv is the default log name, so this shows that the run does not fall back to it.
    EXPECT_FALSE(Exists("log.csv"));
}

}  // namespace
