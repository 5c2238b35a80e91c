// The files that models write of their own (the German amortisation files,
// the Dutch guarantee files), the external tables a run reads and the files
// of the logical groups are in the check of the run's files: none of them
// may be an input or another output, and two groups may not share their
// files. A clash ends the run with an Error record before anything is
// written, every input as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/lumorun_ger_support.h"
#include "tests/lumorun_ned_support.h"
#include "tests/lumorun_us_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::WriteFile;

// The configuration template with the settings filled in.
std::string Filled(std::string text, const std::map<std::string, std::string>& settings) {
    for (const auto& [key, value] : settings)
        for (std::size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
    return text;
}

// The German fixture with its amortisation files switched on: a run writes
// "Amortisation ResultsAAA.csv" and "Amortisation ResultsAA.csv" for the
// two scenarios of its list.
using GermanFiles = gere2e::GerRun;

TEST_F(GermanFiles, AmortisationFilesAndExternalTablesAreInTheCheck) {
    const std::string tape = ReadFile(fixtures + "tape.csv");
    const std::string table = ReadFile(fixtures + "zip_ppi.csv");
    const struct {
        const char* what;
        std::map<std::string, std::string> settings;
        std::vector<std::pair<std::string, std::string>> edits;  // configuration text replaced
        std::string log;                                           // the log's name
        std::string error;
        bool logClash = false;  // the log cannot carry it: standard error and exit code 1
    } cases[] = {
        {"the tape under an amortisation file's name", {{"@TAPE@", "Amortisation ResultsAAA.csv"}}, {}, "log.csv",
         "Output file Amortisation ResultsAAA.csv is the input file ./Amortisation ResultsAAA.csv"},
        {"a result file under an amortisation file's name", {}, {{"result_AA.csv", "Amortisation ResultsAA.csv"}},
         "log.csv", "Output files ./Amortisation ResultsAA.csv and Amortisation ResultsAA.csv are one file"},
        {"the log under an amortisation file's name", {}, {}, "Amortisation ResultsAA.csv",
         "Output files Amortisation ResultsAA.csv and Amortisation ResultsAA.csv are one file", true},
        {"a result file on an external table", {}, {{"result_AA.csv", "zip_ppi.csv"}}, "log.csv",
         "Output file ./zip_ppi.csv is the input file ./zip_ppi.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        SetUp();
        const auto tapeName = c.settings.count("@TAPE@") ? c.settings.at("@TAPE@") : std::string("tape.csv");
        WriteFile(dir / tapeName, tape);
        std::map<std::string, std::string> runSettings = settings;
        for (const auto& [key, value] : c.settings) runSettings[key] = value;
        std::string text = Filled(config, runSettings);
        for (const auto& [from, to] : c.edits) text.replace(text.find(from), from.size(), to);
        WriteFile(dir / "config.xml", text);

        // An amortisation file of an earlier run where the log is to go.
        const std::string earlier = "1,AAA,0.5\n";
        if (c.logClash) WriteFile(dir / c.log, earlier);
        const e2e::RunResult r = e2e::Run(LUMORUN_EXE, {"config.xml", c.log}, dir.path());
        if (c.logClash) {
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.err, c.error + "\n");
            EXPECT_EQ(Read(c.log), earlier);
        } else {
            EXPECT_EQ(r.exitCode, 0);
            const std::string log = Read(c.log);
            const std::string record = ",Error," + c.error + "\n";
            EXPECT_TRUE(log.size() > record.size() &&
                        log.compare(log.size() - record.size(), record.size(), record) == 0)
                << log;
        }
        EXPECT_EQ(Read(tapeName), tape);
        EXPECT_EQ(Read("zip_ppi.csv"), table);
        for (const char* name : {"result_AAA.csv", "deal.xml", "Amortisation ResultsAAA.csv"})
            EXPECT_EQ(fs::exists(dir / name), std::string(name) == tapeName) << name;
    }
}

// Without "aInternal" the model writes no amortisation file, and a tape of
// that name is read as any other.
TEST_F(GermanFiles, NoAmortisationFileNoClash) {
    settings["@INTERNAL@"] = "FALSE";
    settings["@TAPE@"] = "Amortisation ResultsAAA.csv";
    fs::rename(dir / "tape.csv", dir / "Amortisation ResultsAAA.csv");
    ExpectOk(Lumorun());
    EXPECT_EQ(Read("Amortisation ResultsAAA.csv"), ReadFile(fixtures + "tape.csv"));
    EXPECT_TRUE(fs::exists(dir / "result_AAA.csv"));
}

// The Dutch fixture writes "Result_NHG_LS.csv" and "Result_NHG_RR.csv".
using DutchFiles = nede2e::NedRun;

TEST_F(DutchFiles, GuaranteeFilesMayBeNeitherTheTapeNorTheConfiguration) {
    const std::string tape = ReadFile(fixtures + "tape.csv");
    {
        SCOPED_TRACE("the tape");
        settings["@TAPE@"] = "Result_NHG_LS.csv";
        fs::rename(dir / "tape.csv", dir / "Result_NHG_LS.csv");
        ExpectError(Lumorun(), "Output file Result_NHG_LS.csv is the input file ./Result_NHG_LS.csv");
        EXPECT_EQ(Read("Result_NHG_LS.csv"), tape);
        EXPECT_FALSE(fs::exists(dir / "Result_NHG_RR.csv"));
        fs::rename(dir / "Result_NHG_LS.csv", dir / "tape.csv");
        settings["@TAPE@"] = "tape.csv";
    }
    {
        SCOPED_TRACE("the configuration");
        const std::string text = Filled(config, settings);
        WriteFile(dir / "Result_NHG_RR.csv", text);
        const e2e::RunResult r = e2e::Run(LUMORUN_EXE, {"Result_NHG_RR.csv", "log.csv"}, dir.path());
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_NE(Read("log.csv").find(",Error,Output file Result_NHG_RR.csv is the input file Result_NHG_RR.csv\n"),
                  std::string::npos)
            << Read("log.csv");
        EXPECT_EQ(Read("Result_NHG_RR.csv"), text);
        EXPECT_FALSE(fs::exists(dir / "Result_NHG_LS.csv"));
    }
}

// The US fixture's tape of three loans in the logical groups "A", "B" and
// none; its groups are reported, each in files of its own name.
class GroupFiles : public ustest::LumorunUS {
protected:
    void SetUp() override {
        LumorunUS::SetUp();
        settings["@TAPE@"] = "tape_groups.csv";
        settings["@GROUPS@"] = "TRUE";
        settings["@OUTPUTS@"] = e2e::VisibleFields({"cFoF", "cLS"});
    }
    // The group tape with the loans' groups (column 4) replaced.
    void WriteGroups(const std::string& name, const std::vector<std::string>& groups) {
        const auto lines = e2e::SplitLines(ReadFile(fixtures + "tape_groups.csv"));
        std::string tape;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto cells = e2e::SplitCells(lines[i]);
            cells[3] = groups[i];
            tape += e2e::JoinCells(cells) + "\n";
        }
        WriteFile(dir / name, tape);
        settings["@TAPE@"] = name;
    }
    // Nothing but the log was written.
    void ExpectNoResults() {
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name.rfind("result_", 0) != 0 && name.rfind("deal", 0) != 0) << name;
        }
    }
};

// "a/b" and "a.b" both clean to "a_b": one group's result rows once went
// into the other's files and one deal XML held one group's figures.
TEST_F(GroupFiles, TwoGroupsWhoseFileNamesComeOutTheSameEndTheRunNamingBoth) {
    WriteGroups("tape_groups.csv", {"a/b", "a.b", "C"});
    ExpectError(Lumorun(), "Logical groups \"a.b\" and \"a/b\" write the same files (./deal_a_b.xml)");
    ExpectNoResults();
    // Distinct names run.
    WriteGroups("tape_groups.csv", {"a/b", "a_c", "C"});
    ExpectOk(Lumorun());
    for (const char* name : {"deal_a_b.xml", "deal_a_c.xml", "deal_C.xml", "result_AAA_a_b.csv", "result_AAA_a_c.csv"})
        EXPECT_TRUE(fs::exists(dir / name)) << name;
}

TEST_F(GroupFiles, AGroupsFilesAreCheckedOnceTheGroupsAreKnown) {
    const std::string tape = ReadFile(fixtures + "tape_groups.csv");
    {
        SCOPED_TRACE("the tape under a group's result file name");
        WriteGroups("result_AAA_A.csv", {"A", "B", ""});
        const std::string written = Read("result_AAA_A.csv");
        ExpectError(Lumorun(), "Output file ./result_AAA_A.csv is the input file ./result_AAA_A.csv");
        EXPECT_EQ(Read("result_AAA_A.csv"), written);
        fs::remove(dir / "result_AAA_A.csv");
        ExpectNoResults();
    }
    {
        SCOPED_TRACE("a scenario's result file under another's group file name");
        settings["@TAPE@"] = "tape_groups.csv";
        std::string edited = config;
        edited.replace(edited.find("result_B.csv"), 12, "result_AAA_B.csv");
        config = edited;
        ExpectError(Lumorun(), "Output files ./result_AAA_B.csv and ./result_AAA_B.csv are one file");
        EXPECT_EQ(Read("tape_groups.csv"), tape);
        ExpectNoResults();
    }
}

}  // namespace
