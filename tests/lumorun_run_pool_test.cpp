// Lumorun's pool run seen from outside, on a small test country model that a
// test build of the program registers: chunks, scenario result files, the
// investor file, the deal result XML, logical groups, the binary loan cache
// and the failures that end a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;

const std::string kRunPoolFixtures = std::string(FIXTURES_DIR) + "/lumorun_run/";
using e2e::kTimestamp;
using e2e::kSeconds;

class LumorunRun : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(kRunPoolFixtures + "tape.csv", dir / "tape.csv");
        settings = {{"@CHUNK@", "2"},       {"@COUNTRY@", "SVI"},   {"@FILES@", dir.path().string()},
                    {"@DEAL@", "deal.xml"}, {"@RUNMODE@", "StandardModel"},
                    {"@SERIALIZE@", "FALSE"}, {"@USEBIN@", "FALSE"}, {"@SELECTED@", "ALL"},
                    {"@TAPE@", "tape.csv"}, {"@RESULT@", "res"},    {"@OVERRIDES@", ""},
                    {"@SECONDFILE@", ""},   {"@LOGICAL@", "FALSE"}, {"@OVERRIDDEN@", ""}};
    }
    // Writes the configuration with the settings and runs the test build.
    e2e::RunResult Lumorun(int threads = 0) {
        return e2e::RunOnConfig(LUMORUN_RUN_TESTMODEL_EXE, ReadFile(kRunPoolFixtures + "config.xml"), settings,
                                dir.path(), threads);
    }
    std::string Read(const std::string& name) { return ReadFile(dir / name); }
    // The first two cells of every row.
    std::vector<std::string> Rows(const std::string& name) {
        std::vector<std::string> rows;
        for (const auto& line : SplitLines(Read(name))) {
            const auto second = line.find(',', line.find(',') + 1);
            rows.push_back(line.substr(0, second));
        }
        return rows;
    }
    void ExpectOk(const e2e::RunResult& r) { EXPECT_TRUE(e2e::EndedOk(r, dir.path())); }
    void ExpectError(const e2e::RunResult& r, const std::string& text) {
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(std::regex_match(r.out, std::regex(kSeconds + "\n"))) << r.out;
        EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + kSeconds + ",Error," + text + "\n")))
            << Read("log.csv");
    }
    e2e::ScratchDir dir;
    std::map<std::string, std::string> settings;
};

TEST_F(LumorunRun, EveryScenarioWritesItsResultFileChunkByChunk) {
    WriteFile(dir / "res_AAA.csv", "stale row from an earlier run\n");
    ExpectOk(Lumorun());
    // Chunk size 2: lines 0 to 2 close the first block, whose keys B1 and B2
    // bring all their lines (1, 3 and 2); the second chunk holds B3 and B4.
    EXPECT_EQ(Rows("res_AAA.csv"), (std::vector<std::string>{"1,1", "3,3", "2,2", "4,4", "5,5"}));
    // Scenario 16: balance times 17 over 1000; the calculated columns were
    // reset and computed again for the second scenario of each chunk.
    EXPECT_EQ(Rows("res_EXP.csv"), (std::vector<std::string>{"1,17", "3,51", "2,34", "4,68", "5,85"}));
    EXPECT_FALSE(fs::exists(dir / "tape_lumoInv.csv"));
}

TEST_F(LumorunRun, ABorrowerIsNeverSplitAcrossChunks) {
    WriteFile(dir / "tape.csv", "1,B1,P1,1000,N\n2,B2,P2,2000,N\n3,B1,P1,3000,N\n");
    settings["@CHUNK@"] = "1";
    ExpectOk(Lumorun());
    // Blocks after lines 1 and 2 both end with keys B1 and B2: the second
    // chunk holds no loan.
    EXPECT_EQ(Rows("res_AAA.csv"), (std::vector<std::string>{"1,1", "3,3", "2,2"}));
}

TEST_F(LumorunRun, TheInvestorFileHoldsEachLoanOncePerChunk) {
    settings["@RUNMODE@"] = "BaseRunLumoInvestor";
    ExpectOk(Lumorun());
    const auto investor = SplitLines(Read("tape_lumoInv.csv"));
    ASSERT_EQ(investor.size(), 5u) << Read("tape_lumoInv.csv");
    std::vector<std::string> numbers;
    for (const auto& line : investor) numbers.push_back(line.substr(0, line.find(',')));
    EXPECT_EQ(numbers, (std::vector<std::string>{"1.0000000000", "3.0000000000", "2.0000000000", "4.0000000000",
                                                 "5.0000000000"}));
    EXPECT_EQ(investor[3], "4.0000000000,B3,P4,4000.0000000000,North/East 1");
}

TEST_F(LumorunRun, TheDealResultXmlFillsTheSectionsOfTheRunMode) {
    const struct {
        const char* runMode;
        bool mainFilled;
    } cases[] = {{"StandardModel", true}, {"UserRunLumoInvestor", false}};
    for (const auto& c : cases) {
        settings["@RUNMODE@"] = c.runMode;
        ExpectOk(Lumorun());
        const std::string deal = Read("deal.xml");
        EXPECT_NE(deal.find("<Value>15000.0000000000</Value>"), std::string::npos) << c.runMode << "\n" << deal;
        EXPECT_EQ(deal.find("<Value>5.0000000000</Value>") != std::string::npos, c.mainFilled) << c.runMode << "\n" << deal;
    }
}

TEST_F(LumorunRun, LogicalGroupsGetTheirOwnResultFilesAndDealResults) {
    settings["@LOGICAL@"] = "TRUE";
    settings["@DEAL@"] = "deal";  // no "." in the name
    ExpectOk(Lumorun());
    EXPECT_EQ(Rows("res_AAA.csv").size(), 5u);
    EXPECT_EQ(Rows("res_AAA_North.csv"), (std::vector<std::string>{"1,1", "3,3"}));
    EXPECT_EQ(Rows("res_EXP_South.csv"), (std::vector<std::string>{"2,34", "5,85"}));
    // A group name from the tape cannot steer a path.
    EXPECT_EQ(Rows("res_AAA_North_East_1.csv"), (std::vector<std::string>{"4,4"}));
    for (const char* name : {"deal", "deal_North", "deal_South", "deal_North_East_1"})
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_NE(Read("deal_South").find("<Value>7000.0000000000</Value>"), std::string::npos) << Read("deal_South");
}

// The run driver clears the model's run state before each logical group, so
// a group's running pool figure (the row's last cell) is the one a run of
// that group's loans alone gives; the whole-pool run is not cleared.
TEST_F(LumorunRun, EachLogicalGroupStartsFromAClearedRunState) {
    const auto lastCells = [&](const std::string& name) {
        std::vector<std::string> cells;
        for (const auto& line : SplitLines(Read(name))) cells.push_back(line.substr(line.rfind(',') + 1));
        return cells;
    };
    settings["@LOGICAL@"] = "TRUE";
    ExpectOk(Lumorun());
    const auto north = lastCells("res_EXP_North.csv");
    const auto whole = lastCells("res_EXP.csv");
    ASSERT_EQ(north.size(), 2u);

    WriteFile(dir / "tape.csv", "1,B1,P1,1000,North\n3,B1,P3,3000,North\n");
    settings["@LOGICAL@"] = "FALSE";
    ExpectOk(Lumorun());
    EXPECT_EQ(north, lastCells("res_EXP.csv"));
    EXPECT_NE(north, (std::vector<std::string>{whole[0], whole[2]}));
}

TEST_F(LumorunRun, TheBinaryLoanCacheGivesTheSameResults) {
    settings["@SERIALIZE@"] = "TRUE";
    ExpectOk(Lumorun());
    EXPECT_TRUE(fs::exists(dir / "lumobin" / "rmbs_0_0.lumobin"));
    EXPECT_TRUE(fs::exists(dir / "lumobin" / "rmbs_0_1.lumobin"));
    EXPECT_FALSE(fs::exists(dir / "lumobin" / "rmbs_0_2.lumobin"));
    const std::string aaa = Read("res_AAA.csv"), exp = Read("res_EXP.csv"), deal = Read("deal.xml");

    // The tape is indexed again, but the rows come from the cache: changed
    // balances, under a record made to take the changed tape, do not reach
    // the results.
    e2e::WriteTapeUnderLoanCache(dir.path(), dir / "tape.csv",
                                 std::regex_replace(ReadFile(kRunPoolFixtures + "tape.csv"), std::regex(",[0-9]000,"), ",9999,"));
    settings["@SERIALIZE@"] = "FALSE";
    settings["@USEBIN@"] = "TRUE";
    ExpectOk(Lumorun());
    EXPECT_EQ(Read("res_AAA.csv"), aaa);
    EXPECT_EQ(Read("res_EXP.csv"), exp);
    EXPECT_EQ(Read("deal.xml"), deal);
}

TEST_F(LumorunRun, OneThreadAndEightThreadsWriteIdenticalFiles) {
    std::vector<std::string> tape;
    for (int i = 1; i <= 400; ++i)
        tape.push_back(std::to_string(i) + ",B" + std::to_string(i % 37) + ",P" + std::to_string(i % 53) + "," +
                       std::to_string(1000 + i * 7.31) + ",R");
    std::string text;
    for (const auto& line : tape) text += line + "\n";
    WriteFile(dir / "tape.csv", text);
    settings["@CHUNK@"] = "150";
    std::string files[2][3];
    const int threads[2] = {1, 8};
    for (int k = 0; k < 2; ++k) {
        ExpectOk(Lumorun(threads[k]));
        files[k][0] = Read("res_AAA.csv");
        files[k][1] = Read("res_EXP.csv");
        files[k][2] = Read("deal.xml");
    }
    EXPECT_EQ(SplitLines(files[0][0]).size(), 400u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(files[0][i], files[1][i]) << i;
}

TEST_F(LumorunRun, LoansSelectedRunsOnlyThatLine) {
    settings["@SELECTED@"] = "3";
    ExpectOk(Lumorun());
    EXPECT_EQ(Rows("res_AAA.csv"), (std::vector<std::string>{"3,3"}));
}

TEST_F(LumorunRun, OverrideFilesRunInStepWithTheTape) {
    WriteFile(dir / "in_override.csv", "k,100\nk,200\nk,300\n");  // two lines short
    settings["@OVERRIDES@"] = "<FileNameInputOverride>in_override.csv</FileNameInputOverride>";
    settings["@OVERRIDDEN@"] =
        "<OverriddenFields><InputFields><Field><Code>loanBalCurr</Code></Field></InputFields></OverriddenFields>";
    ExpectOk(Lumorun());
    // Lines 4 and 5 have no override line and keep their tape values.
    EXPECT_EQ(Rows("res_AAA.csv"), (std::vector<std::string>{"1,0.1", "3,0.3", "2,0.2", "4,4", "5,5"}));
}

// Blank lines are no loans, in the tape and in the override files alike; the
// real lines keep their line numbers, and with them their override lines.
TEST_F(LumorunRun, BlankLinesAreNoLoans) {
    settings["@OVERRIDES@"] = "<FileNameInputOverride>in_override.csv</FileNameInputOverride>";
    settings["@OVERRIDDEN@"] =
        "<OverriddenFields><InputFields><Field><Code>loanBalCurr</Code></Field></InputFields></OverriddenFields>";
    WriteFile(dir / "in_override.csv", "k,100\nk,200\nk,300\nk,400\nk,500\n");
    ExpectOk(Lumorun(1));
    const std::vector<std::string> expected = {"1,0.1", "3,0.3", "2,0.2", "4,0.4", "5,0.5"};
    EXPECT_EQ(Rows("res_AAA.csv"), expected);
    const std::string results = Read("res_AAA.csv") + Read("res_EXP.csv");

    // A tape that ends with blank lines, and one whose override file does.
    const std::string tape = ReadFile(kRunPoolFixtures + "tape.csv");
    for (const auto& [tapeEnd, overrideEnd] : std::vector<std::pair<std::string, std::string>>{
             {"\n", ""}, {"\r\n\r\n\r", ""}, {"", "\n\r\n"}, {"\n\n", "\n\n"}}) {
        SCOPED_TRACE(std::to_string(tapeEnd.size()) + " " + std::to_string(overrideEnd.size()));
        fs::remove(dir / "res_AAA.csv");
        fs::remove(dir / "res_EXP.csv");
        WriteFile(dir / "tape.csv", tape + tapeEnd);
        WriteFile(dir / "in_override.csv", "k,100\nk,200\nk,300\nk,400\nk,500\n" + overrideEnd);
        ExpectOk(Lumorun(1));
        EXPECT_EQ(Read("res_AAA.csv") + Read("res_EXP.csv"), results);
    }

    // A blank line within the tape: the lines after it keep their numbers,
    // so line 4 still takes the fourth override line.
    WriteFile(dir / "tape.csv", "1,B1,P1,1000,North\n2,B2,P2,2000,South\n\n4,B3,P4,4000,North\n");
    ExpectOk(Lumorun(1));
    EXPECT_EQ(Rows("res_AAA.csv"), (std::vector<std::string>{"1,0.1", "2,0.2", "4,0.4"}));
}

// An overridden field that names no input column is reported by a Warning
// debug record: never without the debug switch, once per run with it (it once
// reached every log, once per pass).
TEST_F(LumorunRun, TheUnknownOverriddenFieldIsOneWarningInTheDebugLog) {
    settings["@OVERRIDES@"] = "<FileNameInputOverride>in_override.csv</FileNameInputOverride>";
    settings["@OVERRIDDEN@"] =
        "<OverriddenFields><InputFields><Field><Code>noSuchColumn</Code></Field></InputFields></OverriddenFields>";
    WriteFile(dir / "in_override.csv", "k,100\nk,200\nk,300\nk,400\nk,500\n");
    ExpectOk(Lumorun(1));
    EXPECT_TRUE(std::regex_match(Read("log.csv"), std::regex(kTimestamp + ",OK"))) << Read("log.csv");

    const auto r = e2e::Run("/usr/bin/env", {"OMP_NUM_THREADS=1", LUMORUN_RUN_TESTMODEL_EXE, "config.xml", "debug.csv", "-dlog", "true"},
                            dir.path());
    EXPECT_EQ(r.exitCode, 0);
    const std::string log = Read("debug.csv");
    const std::regex warning(kSeconds + ",Warning,AlgoManager::AddOverriddenInputField,\\d+,Overridden input field "
                                        "noSuchColumn names no input column; it is skipped\n");
    const auto found = std::distance(std::sregex_iterator(log.begin(), log.end(), warning), std::sregex_iterator());
    EXPECT_EQ(found, 1) << log;
    EXPECT_NE(log.find(",Info,main,129,OK\n"), std::string::npos);  // the run went on to its end
}

TEST_F(LumorunRun, FailuresEndTheRunWithAnErrorRecord) {
    {
        WriteFile(dir / "tape.csv", "1,B1,P1,1000,N\n2,B2,P2,-5,N\n");
        ExpectError(Lumorun(), "CALC,negative balance,Loan: 1,tape row 2");
    }
    {
        settings["@TAPE@"] = "missing.csv";
        ExpectError(Lumorun(), "Cannot open file " + (dir / "missing.csv").string());
    }
    {
        fs::copy_file(kRunPoolFixtures + "tape.csv", dir / "tape2.csv");
        settings["@TAPE@"] = "tape2.csv";
        settings["@RESULT@"] = "no/such/folder/res";
        ExpectError(Lumorun(), "Cannot write file " + (dir / "no/such/folder/res_AAA.csv").string() +
                                   ": No such file or directory");
    }
}

// A chunk holds its borrowers' lines together, so its rows are not the
// tape's order: the failing loan is named by its row in the chunk and by
// the row number it carries in the tape. Chunks: lines 1, 3, 2 (B1, B2),
// then 4, 5.
TEST_F(LumorunRun, AFailingLoanIsNamedByItsTapeRowInEveryChunk) {
    const struct {
        int line;  // from 1, the loan with a negative balance
        const char* record;
    } cases[] = {
        {2, "CALC,negative balance,Loan: 2,tape row 2"},
        {3, "CALC,negative balance,Loan: 1,tape row 3"},
        {5, "CALC,negative balance,Loan: 1,tape row 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> lines = SplitLines(ReadFile(kRunPoolFixtures + "tape.csv"));
        std::string& line = lines[static_cast<std::size_t>(c.line - 1)];
        const auto balance = line.find(',', line.find(',', line.find(',') + 1) + 1) + 1;
        line.replace(balance, line.find(',', balance) - balance, "-5");
        std::string tape;
        for (const auto& l : lines) tape += l + "\n";
        WriteFile(dir / "tape.csv", tape);
        // A run that fails after its first chunk keeps what it wrote of the
        // result files under their incomplete names, listed after the loan.
        const std::string kept = c.line < 4 ? ""
                                            : ",incomplete files: " + (dir / "res_AAA.csv.incomplete").string() +
                                                  "; " + (dir / "res_EXP.csv.incomplete").string();
        ExpectError(Lumorun(), c.record + kept);
    }
}

TEST_F(LumorunRun, AustralianLimits) {
    settings["@COUNTRY@"] = "AUS";
    settings["@CHUNK@"] = "4";  // five tape lines
    ExpectError(Lumorun(), "Cannot process more than 300000 loans in one file: the model reads its tape as one chunk, "
                           "and the tape holds 5 loans, more than General/PoolSizeThresholdGUI 4; give "
                           "PoolSizeThresholdGUI at least the tape's loan count");
    settings["@CHUNK@"] = "10";
    // A second tape (one tape twice is refused before the model is asked).
    WriteFile(dir / "tape_copy.csv", ReadFile(dir / "tape.csv"));
    settings["@SECONDFILE@"] = "<DataFile><FileNameInput>tape_copy.csv</FileNameInput></DataFile>";
    ExpectError(Lumorun(), "Cannot process more than one file: the model reads one tape, and RunOptions/DataFiles "
                           "names 2 \\(" + (dir / "tape.csv").string() + " and " + (dir / "tape_copy.csv").string() +
                           "\\): keep one DataFile, and run each tape with a configuration of its own");
}

}  // namespace
