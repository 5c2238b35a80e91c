// What Lumorun leaves on disk when it is stopped, when two runs write the same
// files, and before it touches anything: no file at a final name is ever cut
// short, inputs are never written over, and odd inputs end the run plainly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/background_run.h"
#include "tests/e2e_support.h"
#include "tests/lumorun_files_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;
using e2e::kTimestamp;
using e2e::kSeconds;
using e2e::kEarlierLog;
using lumorun_files::Background;
using lumorun_files::kTape;
using lumorun_files::LumorunFiles;
using lumorun_files::PausingTape;
using lumorun_files::WaitUntil;

// A run killed outright leaves what it wrote only under temporary names; a run
// stopped by a stop signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT) removes them,
// its log's included, and ends by the signal. Either way the previous run's
// files stand. SIGPIPE stops nothing: the run goes on to its end.
TEST_F(LumorunFiles, AKilledRunLeavesItsRowsOnlyUnderTemporaryNamesAndAStoppedRunNone) {
    // The rows a whole run writes, each file in full.
    WriteFile(dir / "go", "");
    const e2e::RunResult whole = Lumorun();
    ASSERT_TRUE(e2e::EndedOk(whole, dir.path()));
    const std::vector<std::string> aaa = SplitLines(Read("res_AAA.csv")), exp = SplitLines(Read("res_EXP.csv"));
    ASSERT_EQ(aaa.size(), 5u);
    fs::remove(dir / "go");

    const struct {
        int pausingLine;  // 0: in the first chunk, 3: in the second
        std::size_t rowsWritten;
        int signal;
    } cases[] = {{0, 0, SIGKILL}, {3, 3, SIGKILL}, {0, 0, SIGTERM}, {3, 3, SIGTERM}, {3, 3, SIGINT},
                 {0, 0, SIGHUP},  {3, 3, SIGHUP},  {3, 3, SIGQUIT}, {3, 3, SIGPIPE}};
    for (const auto& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.pausingLine) + " signal " + std::to_string(c.signal));
        // The previous run's files, whole.
        for (const char* name : {"res_AAA.csv", "res_EXP.csv", "deal.xml"}) WriteFile(dir / name, "previous\n");
        WriteFile(dir / "log.csv", kEarlierLog);
        WriteFile(dir / "tape.csv", PausingTape(c.pausingLine));
        fs::remove(dir / "paused");
        WriteFile(dir / "config.xml", Config());
        Background run({"config.xml", "log.csv"}, dir.path());
        WaitUntil([&] { return fs::exists(dir / "paused"); });
        // Every chunk before the pausing one is written out in full before
        // the run is stopped.
        const auto prefix = [&](const std::vector<std::string>& lines) {
            std::string text;
            for (std::size_t i = 0; i < c.rowsWritten; ++i) text += lines[i] + "\n";
            return text;
        };
        if (c.rowsWritten > 0) {
            WaitUntil([&] {
                const auto partials = Partials(run.Pid());
                return partials.count("res_AAA.csv") && partials.at("res_AAA.csv") == prefix(aaa) &&
                       partials.count("res_EXP.csv") && partials.at("res_EXP.csv") == prefix(exp);
            });
        }
        run.Kill(c.signal);
        if (c.signal == SIGPIPE) {
            WriteFile(dir / "go", "");
            EXPECT_EQ(run.Wait(), 0);
            EXPECT_TRUE(LogEndsOk("log.csv")) << Read("log.csv");
            EXPECT_EQ(SplitLines(Read("res_AAA.csv")).size(), aaa.size());
            fs::remove(dir / "go");
            continue;
        }
        const int status = run.Wait();
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.signal);
        // No final name holds a part of this run: the previous files stand.
        for (const char* name : {"res_AAA.csv", "res_EXP.csv", "deal.xml"}) EXPECT_EQ(Read(name), "previous\n") << name;
        EXPECT_EQ(Read("log.csv"), kEarlierLog);
        const auto partials = Partials(run.Pid());
        if (c.signal != SIGKILL) {
            // Stopped: nothing of the run is left.
            for (const auto& [name, text] : partials) ADD_FAILURE() << name << " left behind";
            continue;
        }
        // Killed: the new rows lie only under names that say they are
        // unfinished, beside the log so far.
        for (const auto& [name, text] : partials) {
            EXPECT_TRUE(name == "res_AAA.csv" || name == "res_EXP.csv" || name == "log.csv") << name;
            if (name == "log.csv") {
                EXPECT_TRUE(std::regex_match(text, std::regex(kTimestamp))) << text;
            } else {
                EXPECT_EQ(text, prefix(name == "res_AAA.csv" ? aaa : exp)) << name;
            }
        }
        EXPECT_EQ(partials.size(), c.rowsWritten > 0 ? 3u : 1u);
    }
}

TEST_F(LumorunFiles, TwoRunsOfTheSameFilesLeaveTheWholeFilesOfOne) {
    // The whole files of each run, alone.
    const std::string slowTape = PausingTape(3);
    std::string fastTape = kTape;
    fastTape = std::regex_replace(fastTape, std::regex("000,"), "001,");
    std::map<std::string, std::string> expected[2];
    WriteFile(dir / "go", "");
    int k = 0;
    for (const std::string& tape : {slowTape, fastTape}) {
        WriteFile(dir / "tape.csv", tape);
        ASSERT_TRUE(e2e::EndedOk(Lumorun(), dir.path()));
        for (const char* name : {"res_AAA.csv", "res_EXP.csv", "deal.xml"}) expected[k][name] = Read(name);
        ++k;
    }
    ASSERT_NE(expected[0]["res_AAA.csv"], expected[1]["res_AAA.csv"]);
    fs::remove(dir / "go");

    // The slow run holds in its second chunk, its first chunk's rows written;
    // the fast run starts and ends meanwhile, on its own tape and log, writing
    // the same result files and deal result XML.
    WriteFile(dir / "slow.csv", slowTape);
    WriteFile(dir / "fast.csv", fastTape);
    settings["@TAPE@"] = "slow.csv";
    WriteFile(dir / "slow.xml", Config());
    settings["@TAPE@"] = "fast.csv";
    WriteFile(dir / "fast.xml", Config());
    Background slow({"slow.xml", "slow_log.csv"}, dir.path());
    WaitUntil([&] { return fs::exists(dir / "paused") && Partials(slow.Pid()).count("res_EXP.csv"); });
    const e2e::RunResult fast = e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {"fast.xml", "fast_log.csv"}, dir.path());
    EXPECT_EQ(fast.exitCode, 0);
    EXPECT_TRUE(LogEndsOk("fast_log.csv")) << Read("fast_log.csv");
    for (const auto& [name, text] : expected[1]) EXPECT_EQ(Read(name), text) << name;

    // The slow run goes on to its end: every file is then its own, whole.
    WriteFile(dir / "go", "");
    EXPECT_EQ(slow.Wait(), 0);
    EXPECT_TRUE(LogEndsOk("slow_log.csv")) << Read("slow_log.csv");
    for (const auto& [name, text] : expected[0]) EXPECT_EQ(Read(name), text) << name;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
}

// A run that ends in an Error record replaces no file at a final name: the
// previous run's results stand whole, and what the failed run wrote is kept
// under "<final>.incomplete" names, which the Error record lists in the order
// the files were first written. The next complete run clears them.
TEST_F(LumorunFiles, AFailedRunKeepsThePreviousResultsAndNamesWhatItWrote) {
    const std::string d = dir.path().string() + "/";
    const struct {
        const char* what;
        std::string tape;
        std::vector<std::pair<std::string, std::string>> edits;
        std::string error;  // a pattern: what the record holds before the list
        std::size_t aaaRows, expRows;  // rows of the kept files; 0: no file of EXP
    } cases[] = {
        // Loan 4, the first of the second chunk: the first chunk's rows are kept.
        {"a loan that fails in the second chunk", std::regex_replace(kTape, std::regex("4,B3,P4,4000"), "4,B3,P4,-5"), {},
         "CALC,negative balance,Loan: 0[^\n]*", 3, 3},
        // Scenario AA, run after AAA on the first chunk: only AAA has rows.
        {"a scenario the model refuses", kTape,
         {{"<Code>AA</Code><Value>2</Value><Run>FALSE</Run>", "<Code>AA</Code><Value>2</Value><Run>TRUE</Run>"}},
         "SVI model: scenario 2 is not available", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        edits.clear();
        WriteFile(dir / "tape.csv", kTape);
        WriteFile(dir / "res_AAA.csv.incomplete", "left by an earlier failed run\n");
        ASSERT_TRUE(e2e::EndedOk(Lumorun(), dir.path()));
        EXPECT_FALSE(fs::exists(dir / "res_AAA.csv.incomplete")) << "a complete run clears it";
        std::map<std::string, std::string> previous;
        for (const char* name : {"res_AAA.csv", "res_EXP.csv", "deal.xml"}) previous[name] = Read(name);

        WriteFile(dir / "tape.csv", c.tape);
        edits = c.edits;
        const e2e::RunResult r = Lumorun();
        EXPECT_EQ(r.exitCode, 0);
        std::string kept = d + "res_AAA.csv.incomplete";
        if (c.expRows) kept += "; " + d + "res_EXP.csv.incomplete";
        EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + kSeconds + ",Error," + c.error +
                                                                 ",incomplete files: " + Escaped(kept) + "\n")))
            << Read("log.csv");
        for (const auto& [name, text] : previous) EXPECT_EQ(Read(name), text) << name;
        // The kept files hold the rows of the chunks that were run through.
        const std::vector<std::string> aaa = SplitLines(previous["res_AAA.csv"]), exp = SplitLines(previous["res_EXP.csv"]);
        EXPECT_EQ(RowsOf("res_AAA.csv.incomplete"), std::vector<std::string>(aaa.begin(), aaa.begin() + c.aaaRows));
        if (c.expRows) {
            EXPECT_EQ(RowsOf("res_EXP.csv.incomplete"), std::vector<std::string>(exp.begin(), exp.begin() + c.expRows));
        }
        EXPECT_EQ(fs::exists(dir / "res_EXP.csv.incomplete"), c.expRows > 0);
        EXPECT_FALSE(fs::exists(dir / "deal.xml.incomplete"));
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
        fs::remove(dir / "res_EXP.csv.incomplete");
    }
}

// Outputs that would overwrite an input or one another end the run before
// anything is deleted or written: with an Error record, or, when the log
// itself would overwrite an input or an output, on standard error with an
// exit code not 0.
TEST_F(LumorunFiles, AClashOfFilesEndsTheRunBeforeAnythingIsTouched) {
    const std::string d = dir.path().string() + "/";
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> settings;
        std::vector<std::pair<std::string, std::string>> edits;
        std::vector<std::string> args;
        std::string error;  // the Error record, or standard error's line when the log clashes
        bool logClash;
    } cases[] = {
        {"log on the tape", {}, {}, {"config.xml", "tape.csv"}, "Output file tape.csv is the input file " + d + "tape.csv", true},
        {"log on the configuration", {}, {}, {"config.xml", "config.xml"}, "Output file config.xml is the input file config.xml", true},
        {"-log on the tape", {}, {}, {"config.xml", "log.csv", "-log", "tape.csv"},
         "Output file tape.csv is the input file " + d + "tape.csv", true},
        {"result file on the tape", {{"@TAPE@", "res_AAA.csv"}}, {}, {"config.xml", "log.csv"},
         "Output file " + d + "res_AAA.csv is the input file " + d + "res_AAA.csv", false},
        {"deal result XML on the tape", {{"@DEAL@", "./tape.csv"}}, {}, {"config.xml", "log.csv"},
         "Output file " + d + "./tape.csv is the input file " + d + "tape.csv", false},
        {"two scenarios, one file", {}, {{"@RESULT@_EXP.csv", "@RESULT@_AAA.csv"}}, {"config.xml", "log.csv"},
         "Output files " + d + "res_AAA.csv and " + d + "res_AAA.csv are one file", false},
        {"result file on the deal result XML", {{"@DEAL@", "res_EXP.csv"}}, {}, {"config.xml", "log.csv"},
         "Output files " + d + "res_EXP.csv and " + d + "res_EXP.csv are one file", false},
        {"log on a result file", {}, {}, {"config.xml", "res_EXP.csv"},
         "Output files res_EXP.csv and " + d + "res_EXP.csv are one file", true},
        {"-log on the deal result XML", {}, {}, {"config.xml", "log.csv", "-log", "deal.xml"},
         "Output files deal.xml and " + d + "deal.xml are one file", true},
        {"log on a result's incomplete name", {}, {}, {"config.xml", "res_EXP.csv.incomplete"},
         "Output files res_EXP.csv.incomplete and " + d + "res_EXP.csv.incomplete are one file", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (const auto& [key, value] : c.settings) settings[key] = value;
        edits = c.edits;
        WriteFile(dir / "res_AAA.csv", kTape);  // the tape under another name, or a previous result
        for (const char* name : {"res_EXP.csv", "deal.xml"}) WriteFile(dir / name, "previous\n");
        WriteFile(dir / "log.csv", kEarlierLog);
        WriteFile(dir / "config.xml", Config());
        const std::string config = Read("config.xml");
        const e2e::RunResult r = e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, c.args, dir.path());
        if (c.logClash) {
            EXPECT_NE(r.exitCode, 0);
            EXPECT_EQ(r.err, c.error + "\n");
            EXPECT_EQ(Read("log.csv"), kEarlierLog);
        } else {
            ExpectError(r, c.error);
        }
        EXPECT_EQ(Read("tape.csv"), kTape);
        EXPECT_EQ(Read("config.xml"), config);
        EXPECT_EQ(Read("res_AAA.csv"), kTape);
        for (const char* name : {"res_EXP.csv", "deal.xml"}) EXPECT_EQ(Read(name), "previous\n") << name;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find("_tmp"), std::string::npos) << entry.path();
    }
}

TEST_F(LumorunFiles, AnInputThatIsNoRegularFileCannotBeOpened) {
    fs::create_directories(dir / "folder");
    for (const std::string& tape : {(dir / "folder").string(), std::string("/dev/null"), std::string("/dev/zero")}) {
        SCOPED_TRACE(tape);
        settings["@TAPE@"] = tape;
        ExpectError(Lumorun(), "Cannot open file " + tape);
        EXPECT_FALSE(fs::exists(dir / "res_AAA.csv"));
    }
    // The configuration itself.
    settings["@TAPE@"] = "tape.csv";
    for (const std::string& config : {std::string("folder"), std::string("/dev/null")}) {
        SCOPED_TRACE(config);
        const e2e::RunResult r = e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {config, "log.csv"}, dir.path());
        ExpectError(r, "Cannot open file " + config);
        EXPECT_EQ(r.err, "Cannot open file " + config + "\n");
    }
}

// A byte-order mark at the start of the tape or an override file is no part
// of the first cell: loan 1 keeps its row number, and its override values.
TEST_F(LumorunFiles, AByteOrderMarkIsSkipped) {
    settings["@OVERRIDES@"] = "<FileNameInputOverride>in_override.csv</FileNameInputOverride>";
    settings["@OVERRIDDEN@"] =
        "<OverriddenFields><InputFields><Field><Code>loanBalCurr</Code></Field></InputFields></OverriddenFields>";
    const std::string overrides = "k,100\nk,200\nk,300\nk,400\nk,500\n";
    WriteFile(dir / "in_override.csv", overrides);
    ASSERT_TRUE(e2e::EndedOk(Lumorun(), dir.path()));
    const std::vector<std::string> plain = RowsOf("res_AAA.csv");
    ASSERT_EQ(plain.size(), 5u);
    EXPECT_EQ(plain[0].substr(0, 6), "1,0.1,");

    WriteFile(dir / "tape.csv", "\xEF\xBB\xBF" + kTape);
    WriteFile(dir / "in_override.csv", "\xEF\xBB\xBF" + overrides);
    ASSERT_TRUE(e2e::EndedOk(Lumorun(), dir.path()));
    EXPECT_EQ(RowsOf("res_AAA.csv"), plain);
}

TEST_F(LumorunFiles, AnAbsoluteFileNameStandsAsItIs) {
    fs::create_directories(dir / "elsewhere");
    WriteFile(dir / "elsewhere" / "tape.csv", kTape);
    ASSERT_TRUE(e2e::EndedOk(Lumorun(), dir.path()));
    const std::string relative = Read("res_AAA.csv");
    fs::remove(dir / "res_AAA.csv");
    settings["@FILES@"] = ".";
    settings["@TAPE@"] = (dir / "elsewhere" / "tape.csv").string();
    settings["@RESULT@"] = (dir / "elsewhere" / "res").string();
    ASSERT_TRUE(e2e::EndedOk(Lumorun(), dir.path()));
    EXPECT_EQ(Read("elsewhere/res_AAA.csv"), relative);
}

// An input column made visible under "CalculatedFields" is written whether
// "RunOptions" comes before "RezaDedi" or after it.
TEST_F(LumorunFiles, TheOutputColumnsDoNotDependOnTheOrderOfTheSections) {
    const std::string visible =
        "<Field><Code>loanBalCurr</Code><Datatype>DECIMAL</Datatype><IsVisible>TRUE</IsVisible></Field>\n"
        "      </CalculatedFields>";
    edits = {{"</CalculatedFields>", visible}};
    ASSERT_TRUE(e2e::EndedOk(Lumorun(), dir.path()));
    const std::vector<std::string> rows = RowsOf("res_AAA.csv");
    ASSERT_EQ(rows.size(), 5u);
    // Loans 1, 3, 2, 4, 5: the balance is the last cell.
    const char* balances[] = {"1000", "3000", "2000", "4000", "5000"};
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].substr(rows[i].rfind(',') + 1), balances[i]) << rows[i];

    // The same file with "RezaDedi" first.
    // Named in full: in a unity batch another source's kFixtures is near.
    std::string config = ReadFile(lumorun_files::kFixtures + "config.xml");
    const auto rezaStart = config.find("    <RezaDedi>");
    const auto rezaEnd = config.find("</RezaDedi>\n") + std::string("</RezaDedi>\n").size();
    const std::string reza = config.substr(rezaStart, rezaEnd - rezaStart);
    config.erase(rezaStart, rezaEnd - rezaStart);
    config.insert(config.find("    <RunOptions>"), reza);
    const std::string first = Read("res_AAA.csv");
    fs::remove(dir / "res_AAA.csv");
    WriteFile(dir / "reza_first.xml", Filled(config));
    EXPECT_TRUE(e2e::EndedOk(e2e::Run(LUMORUN_RUN_TESTMODEL_EXE, {"reza_first.xml", "log.csv"}, dir.path()), dir.path()));
    EXPECT_EQ(Read("res_AAA.csv"), first);
}

}  // namespace

namespace {

// A logical group's files are known only once the tape is read: a log path
// that names one is refused then, on standard error, and nothing at a final
// name is touched; a group file of an earlier run at the log path is
// refused before the run starts.
TEST_F(LumorunFiles, ALogPathThatNamesALogicalGroupsFileIsRefused) {
    settings["@LOGICAL@"] = "TRUE";
    ASSERT_TRUE(e2e::EndedOk(Lumorun(), dir.path()));
    const std::string earlier = Read("deal_North.xml");
    for (const bool there : {true, false}) {
        SCOPED_TRACE(there ? "an earlier group file at the log path" : "nothing at the log path");
        if (!there) fs::remove(dir / "deal_North.xml");
        const std::string log = Read("log.csv");
        const e2e::RunResult r = Lumorun({"config.xml", "deal_North.xml"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, there ? "Not written: deal_North.xml holds no log of an earlier run\n"
                               : "Output files deal_North.xml and " + (dir / "deal_North.xml").string() +
                                     " are one file\n");
        EXPECT_EQ(fs::exists(dir / "deal_North.xml"), there);
        if (there) {
            EXPECT_EQ(Read("deal_North.xml"), earlier);
        }
        EXPECT_EQ(Read("log.csv"), log);
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name.find(".partial-") == std::string::npos && name.find(".incomplete") == std::string::npos)
                << name;
        }
    }
}

}  // namespace
