// Lumorun's two caches are outputs of the run like its results: written under
// temporary names, they take their names with the run's commit, and a run
// that fails keeps them as ".incomplete" files and names them. The binary
// loan cache is written whole (no chunk of an earlier, longer tape stays
// beside it), and a run reads it only for the tape and chunk size it was
// written for, and only once a commit of it that was stopped is put back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/e2e_support.h"
#include "tests/lumorun_files_support.h"
#include "tests/lumorun_us_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;
using lumorun_files::kTape;

// Every file below `folder`, by its path there.
std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadFile(entry.path());
    return files;
}

// The files at final names that a run may write or keep: every file but the
// inputs, the log and the files of failed runs.
std::map<std::string, std::string> Outputs(const fs::path& folder) {
    std::map<std::string, std::string> files = FilesBelow(folder);
    for (auto it = files.begin(); it != files.end();) {
        const std::string& name = it->first;
        const bool other = name == "tape.csv" || name == "config.xml" || name == "log.csv" ||
                           name.find(".incomplete") != std::string::npos;
        it = other ? files.erase(it) : std::next(it);
    }
    return files;
}

class LumorunCache : public lumorun_files::LumorunFiles {
protected:
    // Writes the cache from `tape` (or reads it with `tape`); the run ends OK.
    void WriteCache(const std::string& tape) {
        WriteFile(dir / "tape.csv", tape);
        settings["@SERIALIZE@"] = "TRUE";
        settings["@USEBIN@"] = "FALSE";
        ASSERT_TRUE(e2e::EndedOk(Lumorun(), dir.path()));
    }
    e2e::RunResult ReadCache() {
        settings["@SERIALIZE@"] = "FALSE";
        settings["@USEBIN@"] = "TRUE";
        return Lumorun();
    }
    // The names of the files in the cache folder.
    std::set<std::string> CacheNames() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "lumobin")) names.insert(entry.path().filename().string());
        return names;
    }
    // A path of the cache folder as the run spells it.
    std::string Cached(const std::string& name) const { return dir.path().string() + "/lumobin/" + name; }
};

// A tape cut short and written to the cache again leaves no chunk of the
// longer tape: reading the cache gives the loans of the short tape, the same
// files as the tape itself.
TEST_F(LumorunCache, ACacheWrittenAgainForAShorterTapeLeavesNoChunkOfTheLongerOne) {
    std::string longTape;
    for (int i = 1; i <= 9; ++i)
        longTape += std::to_string(i) + ",B" + std::to_string(i) + ",P" + std::to_string(i) + "," +
                    std::to_string(i * 1000) + ",North\n";
    WriteCache(longTape);
    ASSERT_TRUE(CacheNames().count("rmbs_0_2.lumobin")) << "the long tape is cut into three chunks at least";

    // Two loans: one chunk of two.
    const std::string shortTape = "1,B1,P1,1000,North\n2,B2,P2,2000,South\n";
    WriteCache(shortTape);
    EXPECT_EQ(CacheNames(), (std::set<std::string>{"rmbs_0.lumobin", "rmbs_0_0.lumobin"}));

    settings["@SERIALIZE@"] = "FALSE";
    ASSERT_TRUE(e2e::EndedOk(Lumorun(), dir.path()));
    const std::map<std::string, std::string> fromTape = Outputs(dir.path());
    ASSERT_TRUE(e2e::EndedOk(ReadCache(), dir.path()));
    EXPECT_EQ(Outputs(dir.path()), fromTape);
    EXPECT_EQ(RowsOf("res_AAA.csv").size(), 2u);
}

// The runs of the logical groups read their loans from the tape, which is the
// one the cache was written for: a run from the cache writes the group files
// of a run from the tape. (They once took no room for their loans and
// crashed.)
TEST_F(LumorunCache, ARunFromTheCacheWritesTheFilesOfTheLogicalGroups) {
    settings["@LOGICAL@"] = "TRUE";
    WriteCache(kTape);
    settings["@SERIALIZE@"] = "FALSE";
    ASSERT_TRUE(e2e::EndedOk(Lumorun(), dir.path()));
    const std::map<std::string, std::string> fromTape = Outputs(dir.path());
    ASSERT_TRUE(fromTape.count("res_AAA_North.csv") && fromTape.count("deal_South.xml"));
    const e2e::RunResult r = ReadCache();
    EXPECT_TRUE(e2e::EndedOk(r, dir.path())) << r.exitCode;
    EXPECT_EQ(Outputs(dir.path()), fromTape);
}

// A cache that does not fit the tape it is read with, or is not whole, ends
// the run with an error naming it before any file is touched.
TEST_F(LumorunCache, ACacheThatDoesNotFitTheTapeEndsTheRunNamingIt) {
    const std::string record = Cached("rmbs_0.lumobin");
    const std::string tape = dir.path().string() + "/tape.csv";
    // The cache of kTape: 5 loans in 91 bytes, cut by the chunk size 2 into
    // the loans 1, 3, 2 and the loans 4, 5.
    const std::string written = "(cache: loans 5, bytes 91, chunk size 2, chunks 2; now: ";
    const std::string lines = "1,B1,P1,1000,North\n2,B2,P2,2000,South\n3,B1,P3,3000,North\n";
    const struct {
        const char* what;
        std::string tape;
        std::string chunk;           // the chunk size read with
        std::string removed;         // a cache file removed first
        std::string recordText;      // the record's text instead, when not empty
        std::string error;
    } cases[] = {
        // Three loans of two borrowers: one chunk.
        {"a tape cut short", lines, "2", "", "",
         "Binary loan cache " + record + " was not written for the tape " + tape + " " + written +
             "loans 3, bytes 57, chunk size 2, chunks 1): write the cache again"},
        {"a cell that grew", std::string(kTape).replace(kTape.find(",X\n"), 3, ",North\n"), "2", "", "",
         "Binary loan cache " + record + " was not written for the tape " + tape + " " + written +
             "loans 5, bytes 95, chunk size 2, chunks 2): write the cache again"},
        // A blank line is no loan, but the tape is another.
        {"a blank line added", kTape + "\n", "2", "", "",
         "Binary loan cache " + record + " was not written for the tape " + tape + " " + written +
             "loans 5, bytes 92, chunk size 2, chunks 2): write the cache again"},
        // Chunks close at the keys of loans 3 and 5: still two chunks.
        {"another chunk size", kTape, "3", "", "",
         "Binary loan cache " + record + " was not written for the tape " + tape + " " + written +
             "loans 5, bytes 91, chunk size 3, chunks 2): write the cache again"},
        {"no record (a cache of an earlier version)", kTape, "2", "rmbs_0.lumobin", "",
         "Binary loan cache " + record + " is missing: write the cache again"},
        {"a record that is none", kTape, "2", "", "LUMOLOAN but no more\n",
         "Binary loan cache " + record + " is not a cache record of this program: write the cache again"},
        {"a chunk missing", kTape, "2", "rmbs_0_1.lumobin", "",
         "Binary loan cache file " + Cached("rmbs_0_1.lumobin") + " is missing: write the cache again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings["@CHUNK@"] = "2";
        WriteCache(kTape);
        if (!c.removed.empty()) fs::remove(dir / "lumobin" / c.removed);
        if (!c.recordText.empty()) WriteFile(dir / "lumobin" / "rmbs_0.lumobin", c.recordText);
        const std::map<std::string, std::string> before = Outputs(dir.path());
        WriteFile(dir / "tape.csv", c.tape);
        settings["@CHUNK@"] = c.chunk;
        ExpectError(ReadCache(), c.error);
        EXPECT_EQ(Outputs(dir.path()), before);
        for (const auto& [name, text] : FilesBelow(dir.path()))
            EXPECT_EQ(name.find(".incomplete"), std::string::npos) << name;
    }
}

// A cache chunk whose loans are not those of the tape's chunk (here the whole
// tape in one chunk, read for one selected loan) is refused naming it.
TEST_F(LumorunCache, AChunkOfOtherLoansIsRefusedNamingIt) {
    settings["@CHUNK@"] = "10";
    WriteCache(kTape);
    const std::map<std::string, std::string> before = Outputs(dir.path());
    settings["@SELECTED@"] = "3";
    ExpectError(ReadCache(), "Binary loan cache file " + Cached("rmbs_0_0.lumobin") +
                                 " holds 5 loans where the tape's chunk holds 1: write the cache again");
    EXPECT_EQ(Outputs(dir.path()), before);
}

// A run that fails after it wrote (part of) the cache leaves the previous
// cache and results as they were, and names the chunks it kept incomplete
// among its other files; the chunks of the previous cache beyond those it
// wrote are still there.
TEST_F(LumorunCache, ARunThatFailsAfterWritingTheCacheLeavesThePreviousOne) {
    const std::string d = dir.path().string() + "/";
    const std::string chunk0 = Cached("rmbs_0_0.lumobin") + ".incomplete";
    const std::string chunk1 = Cached("rmbs_0_1.lumobin") + ".incomplete";
    const struct {
        const char* what;
        std::string tape;
        std::vector<std::pair<std::string, std::string>> edits;
        std::string error;
        bool sameFirstChunk;  // the failed run's first chunk holds the previous one's loans
    } cases[] = {
        // Loan 4, the first of the second chunk: each chunk was written
        // before its loans ran.
        {"a loan of the second chunk fails", std::string(kTape).replace(kTape.find("4,B3,P4,4000"), 12, "4,B3,P4,-5"),
         {},
         "CALC,negative balance,Loan: 0,tape row 4,incomplete files: " + chunk0 + "; " + d + "res_AAA.csv.incomplete; " +
             d + "res_EXP.csv.incomplete; " + chunk1,
         true},
        // One chunk of two loans, the first of which fails.
        {"a shorter tape fails in its only chunk", "1,B1,P1,-5,North\n2,B2,P2,2000,South\n", {},
         "CALC,negative balance,Loan: 0,tape row 1,incomplete files: " + chunk0, false},
        // Scenario AA, run after AAA on the first chunk.
        {"a scenario the model refuses", kTape,
         {{"<Code>AA</Code><Value>2</Value><Run>FALSE</Run>", "<Code>AA</Code><Value>2</Value><Run>TRUE</Run>"}},
         "SVI model: scenario 2 is not available,incomplete files: " + chunk0 + "; " + d + "res_AAA.csv.incomplete",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        edits.clear();
        WriteCache(kTape);
        const std::map<std::string, std::string> before = Outputs(dir.path());
        ASSERT_EQ(CacheNames(), (std::set<std::string>{"rmbs_0.lumobin", "rmbs_0_0.lumobin", "rmbs_0_1.lumobin"}));

        WriteFile(dir / "tape.csv", c.tape);
        edits = c.edits;
        ExpectError(Lumorun(), c.error);
        EXPECT_EQ(Outputs(dir.path()), before);
        // What the failed run wrote of its first chunk is whole.
        if (c.sameFirstChunk) {
            EXPECT_EQ(ReadFile(chunk0), before.at("lumobin/rmbs_0_0.lumobin"));
        }
        for (const auto& [name, text] : FilesBelow(dir.path()))
            if (name.find(".incomplete") != std::string::npos) fs::remove(dir / name);
    }
}

class LumorunUSCache : public ustest::LumorunUS {
protected:
    // The cache files of the large tables, by name.
    std::map<std::string, std::string> CacheFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& [name, text] : FilesBelow(dir / "tables"))
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dat") == 0) files[name] = text;
        return files;
    }
};

// The large tables' cache files of a run that fails after writing them stay
// those of the previous run; the failed run names its own, kept incomplete,
// and the next run that ends OK puts them in place.
TEST_F(LumorunUSCache, TheLargeTableCacheOfARunThatFailsStaysAsItWas) {
    settings["@SERLARGE@"] = "TRUE";
    ExpectOk(Lumorun());
    const std::map<std::string, std::string> previous = CacheFiles();
    ASSERT_TRUE(previous.count("aMapZipToGeo.dat"));
    const std::string previousDeal = Read("deal.xml");

    // A postcode more in one table, and a pool of one loan, which is all one
    // frequency: 1 / 1 = 1 above the limit 0.5 ends the run.
    WriteFile(dir / "tables" / "aMapZipToGeo.csv", ReadFile(ustest::kUsFixtures + "tables/aMapZipToGeo.csv") + "99999,1\n");
    settings["@FOFLIMIT@"] = "0.5";
    std::string kept;
    for (const auto& [name, text] : previous) kept += (kept.empty() ? "" : "; ") + (dir / "tables" / name).string() + ".incomplete";
    ExpectOnlyError(Lumorun(), "Unable to create Pool Memo report. Too many loans with similar attributes,incomplete files: " + kept);
    EXPECT_EQ(CacheFiles(), previous);
    EXPECT_EQ(Read("deal.xml"), previousDeal);
    std::map<std::string, std::string> incomplete;
    for (const auto& [name, text] : previous) incomplete[name] = ReadFile(dir / "tables" / (name + ".incomplete"));
    for (const auto& [name, text] : previous) {
        if (name != "aMapZipToGeo.dat") {
            EXPECT_EQ(incomplete.at(name), text) << name;
        }
    }
    EXPECT_NE(incomplete.at("aMapZipToGeo.dat"), previous.at("aMapZipToGeo.dat"));

    settings["@FOFLIMIT@"] = "1";
    ExpectOk(Lumorun());
    EXPECT_EQ(CacheFiles(), incomplete);
    for (const auto& [name, text] : FilesBelow(dir.path()))
        EXPECT_EQ(name.find(".incomplete"), std::string::npos) << name;
}

// The cache written again, killed before the last of its renames: some of
// its files are the new tape's, the others the previous one's, and the
// journal of the stopped commit lies in the cache's folder. A run that reads
// the cache puts the previous cache back before it reads a chunk, says so in
// its log, and writes the rows of the previous tape. (Both tapes have the
// same bytes and loans, so that the record accepts either.)
TEST_F(LumorunCache, AReadOfTheCacheFirstPutsBackACommitOfItThatWasStopped) {
    const std::string previousTape = std::regex_replace(kTape, std::regex("000,"), "002,");
    const std::string newTape = std::regex_replace(kTape, std::regex("000,"), "001,");
    // The renames of writing the cache, and which of them moves a file into
    // the cache's folder last.
    const std::string renameLog = dir.path().string() + "_renames";
    WriteFile(dir / "tape.csv", newTape);
    settings["@SERIALIZE@"] = "TRUE";
    settings["@USEBIN@"] = "FALSE";
    Lumorun({"config.xml", "log.csv"}, {{"LD_PRELOAD", FAULT_SHIM},
                                        {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"},
                                        {"LUMO_FAULT_RENAME_LOG", renameLog}});
    std::size_t k = 0;
    const std::vector<std::string> renames = SplitLines(ReadFile(renameLog));
    fs::remove(renameLog);
    for (std::size_t i = 0; i < renames.size(); ++i) {
        const std::string to = renames[i].substr(renames[i].find('\t') + 1);
        if (to.find("/lumobin/") != std::string::npos && to.find(".previous-") == std::string::npos) k = i + 1;
    }
    ASSERT_GT(k, 0u);

    WriteCache(previousTape);
    ASSERT_TRUE(e2e::EndedOk(ReadCache(), dir.path()));
    const std::string previousRows = Read("res_AAA.csv");
    WriteFile(dir / "tape.csv", newTape);
    settings["@SERIALIZE@"] = "TRUE";
    settings["@USEBIN@"] = "FALSE";
    const e2e::RunResult killed = Lumorun({"config.xml", "log.csv"},
                                          {{"LD_PRELOAD", FAULT_SHIM},
                                           {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"},
                                           {"LUMO_FAULT_KILL_AT_RENAME", std::to_string(k)}});
    ASSERT_EQ(killed.exitCode, -1) << "not killed";
    ASSERT_TRUE(fs::exists(dir / "lumobin" / ".lumo-commit"));

    WriteFile(dir / "tape.csv", previousTape);
    const e2e::RunResult read = ReadCache();
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_TRUE(std::regex_match(Read("log.csv"),
                                 std::regex(e2e::kTimestamp + e2e::kSeconds +
                                            ",Warning,Put back the previous files of a commit that was stopped: "
                                            "[^\n]*/lumobin/[^\n]*\n,OK")))
        << Read("log.csv");
    EXPECT_EQ(Read("res_AAA.csv"), previousRows);
    for (const auto& [name, text] : FilesBelow(dir.path())) {
        EXPECT_EQ(name.find(".previous-"), std::string::npos) << name;
        EXPECT_EQ(name.find(".lumo-commit"), std::string::npos) << name;
    }
}

}  // namespace
