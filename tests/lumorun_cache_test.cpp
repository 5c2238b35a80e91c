// Lumorun's two caches are outputs of the run like its results: written under
// temporary names, they take their names with the run's commit, and a run
// that fails keeps them as ".incomplete" files and names them. The binary
// loan cache is written whole (no chunk of an earlier, longer tape stays
// beside it), and a run reads it only for the tape (to its last byte), chunk
// size, loan selection and field definitions it was written for, and only
// once a commit of it that was stopped is put back; from the cache, the
// results are those of the tape at any number of threads.
#include <gtest/gtest.h>
#include <xxhash.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/e2e_support.h"
#include "tests/generated_examples.h"
#include "tests/lumorun_files_support.h"
#include "tests/lumorun_us_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;
using lumorun_files::kTape;

// The digest a cache's record gives a tape of these bytes: XXH3, in 16 hex
// digits.
std::string CacheDigestHex(const std::string& bytes) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(XXH3_64bits(bytes.data(), bytes.size())));
    return text;
}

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
    const std::string written = "(cache: loans 5, bytes 91, chunk size 2, chunks 2";
    const std::string writtenDigest = ", tape digest " + CacheDigestHex(kTape);
    const std::string lines = "1,B1,P1,1000,North\n2,B2,P2,2000,South\n3,B1,P3,3000,North\n";
    const std::string grown = std::string(kTape).replace(kTape.find(",X\n"), 3, ",North\n");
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
         "Binary loan cache " + record + " was not written for the tape " + tape + " " + written + writtenDigest +
             "; now: loans 3, bytes 57, chunk size 2, chunks 1, tape digest " + CacheDigestHex(lines) +
             "): write the cache again"},
        {"a cell that grew", grown, "2", "", "",
         "Binary loan cache " + record + " was not written for the tape " + tape + " " + written + writtenDigest +
             "; now: loans 5, bytes 95, chunk size 2, chunks 2, tape digest " + CacheDigestHex(grown) +
             "): write the cache again"},
        // A blank line is no loan, but the tape is another.
        {"a blank line added", kTape + "\n", "2", "", "",
         "Binary loan cache " + record + " was not written for the tape " + tape + " " + written + writtenDigest +
             "; now: loans 5, bytes 92, chunk size 2, chunks 2, tape digest " + CacheDigestHex(kTape + "\n") +
             "): write the cache again"},
        // Chunks close at the keys of loans 3 and 5: still two chunks.
        {"another chunk size", kTape, "3", "", "",
         "Binary loan cache " + record + " was not written for the tape " + tape + " " + written +
             "; now: loans 5, bytes 91, chunk size 3, chunks 2): write the cache again"},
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

// A cache written for every loan, read for one selected loan, is refused
// naming it; so is a chunk written with another record (here a chunk written
// for the selected loan, behind the record of every loan), which was once
// refused only because it held fewer loans than the tape's chunk.
TEST_F(LumorunCache, AChunkOfOtherLoansIsRefusedNamingIt) {
    settings["@CHUNK@"] = "10";
    WriteCache(kTape);
    const std::map<std::string, std::string> before = Outputs(dir.path());
    settings["@SELECTED@"] = "3";
    ExpectError(ReadCache(), "Binary loan cache " + Cached("rmbs_0.lumobin") + " was not written for the tape " +
                                 dir.path().string() + "/tape.csv (cache: loans 5, bytes 91, chunk size 10, chunks 1, "
                                 "loan selection ALL; now: loans 5, bytes 91, chunk size 10, chunks 1, loan "
                                 "selection 3): write the cache again");
    EXPECT_EQ(Outputs(dir.path()), before);

    const std::string everyLoan = ReadFile(dir / "lumobin" / "rmbs_0.lumobin");
    WriteCache(kTape);
    const std::string oneLoan = ReadFile(dir / "lumobin" / "rmbs_0.lumobin");
    WriteFile(dir / "lumobin" / "rmbs_0.lumobin", everyLoan);
    settings["@SELECTED@"] = "ALL";
    ExpectError(ReadCache(), "Binary loan cache file " + Cached("rmbs_0_0.lumobin") +
                                 " was written with another record than " + Cached("rmbs_0.lumobin") + " (commit " +
                                 CacheDigestHex(oneLoan) + " where the record's is " + CacheDigestHex(everyLoan) +
                                 "): write the cache again");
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
        // What the failed run wrote of its first chunk is whole: the loans'
        // table and the chunk's number; the commit and the checksum that
        // end it are those of the failed run's tape.
        if (c.sameFirstChunk) {
            const std::string kept = ReadFile(chunk0);
            const std::string previous = before.at("lumobin/rmbs_0_0.lumobin");
            ASSERT_EQ(kept.size(), previous.size());
            EXPECT_EQ(kept.substr(0, kept.size() - 16), previous.substr(0, previous.size() - 16));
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

// An example deal (examples/<name>) on a generated tape cut into chunks of
// 500 loans, with the loan cache's switches and the loan selection as
// placeholders of its configuration.
class LumorunExampleCache : public ::testing::Test {
protected:
    // Copies the example and generates its tape of `loans` loans.
    void Prepare(const std::string& example, const std::string& tape, int loans) {
        const std::string python = e2e::FindPython();
        if (python.empty()) GTEST_SKIP() << "python3 not found";
        ASSERT_EQ(e2e::CopyGeneratedExample(example, {std::to_string(loans)}, dir.path()), 0);
        tape_ = tape;
        config_ = ReadFile(dir / "config.xml");
        Replace(config_, "<PoolSizeThresholdGUI>50000<", "<PoolSizeThresholdGUI>500<");
        Replace(config_, "<FilesPath>.</FilesPath>",
                "<FilesPath>.</FilesPath><SerializeBinaryLoanData>@SERIALIZE@</SerializeBinaryLoanData>"
                "<UseBinaryLoanData>@USEBIN@</UseBinaryLoanData>");
        Replace(config_, "</StressScenarios>",
                "</StressScenarios><AuditMode><LoansSelected>@SELECTED@</LoansSelected></AuditMode>");
    }
    static void Replace(std::string& text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    // A run from the tape ("tape"), writing the cache ("write") or reading it
    // ("read"), on `threads` threads.
    e2e::RunResult Lumorun(const std::string& cache, int threads = 0, const std::string& selected = "ALL") const {
        return e2e::RunOnConfig(LUMORUN_EXE, config_,
                                {{"@SERIALIZE@", cache == "write" ? "TRUE" : "FALSE"},
                                 {"@USEBIN@", cache == "read" ? "TRUE" : "FALSE"},
                                 {"@SELECTED@", selected}},
                                dir.path(), threads);
    }
    // The result files of the last run: every file but the inputs, the log
    // and the cache.
    std::map<std::string, std::string> Results() const {
        std::map<std::string, std::string> results;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.rfind("Result_", 0) == 0) results[name] = ReadFile(entry.path());
        }
        return results;
    }
    // Every file of the folder but the log and the configuration, which
    // each run writes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files = FilesBelow(dir.path());
        files.erase("log.csv");
        files.erase("config.xml");
        return files;
    }
    // The folder holds the files `before`, byte for byte; the names of those
    // that differ otherwise (the files are too large to show).
    void ExpectFilesAsBefore(const std::map<std::string, std::string>& before) const {
        const std::map<std::string, std::string> now = Files();
        std::string differ;
        for (const auto& [name, text] : before)
            if (!now.count(name) || now.at(name) != text) differ += " " + name;
        for (const auto& [name, text] : now)
            if (!before.count(name)) differ += " " + name + " (new)";
        EXPECT_EQ(differ, "");
    }
    std::string Tape() const { return ReadFile(dir / tape_); }
    void SetTape(const std::string& text) const { WriteFile(dir / tape_, text); }
    // The run ended with exit code 0 and the log's last record the Error `text`.
    void ExpectCacheError(const e2e::RunResult& r, const std::string& text) const {
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string log = ReadFile(dir / "log.csv");
        const std::string record = ",Error," + text + "\n";
        EXPECT_TRUE(log.size() >= record.size() && log.compare(log.size() - record.size(), record.size(), record) == 0)
            << log << "\nexpected the record ending\n" << record;
    }
    // The Error of a cache written for the tape `written` and read with the
    // tape now: the figures of both (the same here), their digests, and
    // `more` (the other items of the record that differ, on both sides).
    std::string TapeError(const std::string& written, const std::string& figures, const std::string& moreCache = "",
                          const std::string& moreNow = "") const {
        const std::string now = Tape();
        const std::string cacheDigest = written == now ? "" : ", tape digest " + CacheDigestHex(written);
        const std::string nowDigest = written == now ? "" : ", tape digest " + CacheDigestHex(now);
        return "Binary loan cache ./lumobin/rmbs_0.lumobin was not written for the tape ./" + tape_ + " (cache: " +
               figures + cacheDigest + moreCache + "; now: " + figures + nowDigest + moreNow +
               "): write the cache again";
    }
    // The tape's lines, each with its line feed.
    static std::vector<std::string> CacheTapeLines(const std::string& text) {
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
            lines.push_back(text.substr(start, end - start));
            start = end;
        }
        return lines;
    }

    e2e::ScratchDir dir;
    std::string config_;
    std::string tape_;
};

// The tape, the loan selection or the field definitions that a cache was not
// written for end the run with an Error that names the cache and gives the
// figures of both, before any result is written: each of these once gave the
// figures of the cache's tape, with OK.
TEST_F(LumorunExampleCache, ACacheOfAnotherTapeSelectionOrDefinitionsIsRefusedNamingIt) {
    Prepare("uk", "Pool_UKExample.csv", 2000);
    const std::string clean = Tape();
    // 2,000 loans cut into four chunks.
    const std::string figures =
        "loans 2000, bytes " + std::to_string(clean.size()) + ", chunk size 500, chunks 4";
    const std::vector<std::string> lines = CacheTapeLines(clean);
    ASSERT_EQ(lines.size(), 2000u);

    // (a) One digit of loan 1's current balance, 286900.00, changed in
    // place: the size and the loans stay.
    const std::size_t balances = lines[0].find(",286900,286900.00,");
    ASSERT_NE(balances, std::string::npos) << lines[0];
    std::string digit = clean;
    digit.replace(balances + 11, 1, "5");  // 286500.00
    ASSERT_EQ(digit.substr(balances, 18), ",286900,286500.00,");
    // (b) Another deal's tape of the same size and loans, whose borrowers
    // fall into the same chunks: every flag N of the tape is Y there.
    std::string otherDeal = clean;
    for (std::size_t i = 0; i + 2 < otherDeal.size(); ++i)
        if (otherDeal.compare(i, 3, ",N,") == 0) otherDeal[i + 1] = 'Y';
    ASSERT_EQ(otherDeal.size(), clean.size());

    const struct {
        const char* what;
        std::string tape;
    } tapes[] = {{"one digit of a balance changed in place", digit}, {"another deal's tape", otherDeal}};
    for (const auto& c : tapes) {
        SCOPED_TRACE(c.what);
        SetTape(clean);
        ASSERT_TRUE(e2e::EndedOk(Lumorun("write"), dir.path()));
        const std::map<std::string, std::string> written = Results();
        SetTape(c.tape);
        ExpectCacheError(Lumorun("read"), TapeError(clean, figures));
        EXPECT_EQ(Results(), written);
    }

    // (c) The cache of loan 5 alone, read for loan 7: one chunk of one loan
    // either way.
    SetTape(clean);
    ASSERT_TRUE(e2e::EndedOk(Lumorun("write", 0, "5"), dir.path()));
    ExpectCacheError(Lumorun("read", 0, "7"),
                     TapeError(clean, "loans 2000, bytes " + std::to_string(clean.size()) + ", chunk size 500, chunks 1",
                               ", loan selection 5", ", loan selection 7"));

    // A list's codes changed: the employment types' IDs 1 and 2 trade
    // places. A cache holds the codes its cells were read as.
    ASSERT_TRUE(e2e::EndedOk(Lumorun("write"), dir.path()));
    const std::map<std::string, std::string> written = Results();
    const std::string before = config_;
    Replace(config_, "<Item><Name>EMPLOYED</Name><ID>1</ID></Item><Item><Name>SELFEMPLOYED</Name><ID>2</ID></Item>",
            "<Item><Name>EMPLOYED</Name><ID>2</ID></Item><Item><Name>SELFEMPLOYED</Name><ID>1</ID></Item>");
    const e2e::RunResult r = Lumorun("read");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string log = ReadFile(dir / "log.csv");
    EXPECT_NE(log.find(",Error,Binary loan cache ./lumobin/rmbs_0.lumobin was not written for the tape "
                       "./Pool_UKExample.csv (cache: " + figures + ", field definitions "),
              std::string::npos)
        << log;
    EXPECT_EQ(Results(), written);
    config_ = before;
}

// (d) The US example with logical groups (G1 the odd loans, G2 the even
// ones) and two rows of one chunk swapped in the tape: the cache once filed
// the first row's G1 loan under the position of the G2 loan now there, and
// G1's result file held a G2 loan.
TEST_F(LumorunExampleCache, RowsSwappedInAChunkOfLogicalGroupsAreRefused) {
    Prepare("us", "Pool_USExample.csv", 2000);
    Replace(config_, "<Code>aRptLogicalGroup</Code><Datatype>BOOLEAN</Datatype><Value>FALSE</Value>",
            "<Code>aRptLogicalGroup</Code><Datatype>BOOLEAN</Datatype><Value>TRUE</Value>");
    std::string grouped;
    int loan = 0;
    for (std::string line : CacheTapeLines(Tape())) {
        // The fourth column, loanGroup, is empty in the generated tape.
        std::size_t at = 0;
        for (int comma = 0; comma < 3; ++comma) at = line.find(',', at) + 1;
        ASSERT_EQ(line[at], ',') << line;
        line.insert(at, ++loan % 2 == 1 ? "G1" : "G2");
        grouped += line;
    }
    SetTape(grouped);
    ASSERT_TRUE(e2e::EndedOk(Lumorun("write"), dir.path()));
    const std::map<std::string, std::string> written = Results();
    ASSERT_TRUE(written.count("Result_USExample_AAA_G1.csv") && written.count("Result_USExample_AAA_G2.csv"));

    std::vector<std::string> lines = CacheTapeLines(grouped);
    std::swap(lines[0], lines[1]);
    std::string swapped;
    for (const std::string& line : lines) swapped += line;
    SetTape(swapped);
    ExpectCacheError(Lumorun("read"), TapeError(grouped, "loans 2000, bytes " + std::to_string(grouped.size()) +
                                                             ", chunk size 500, chunks 4"));
    EXPECT_EQ(Results(), written);
}

// The UK example's cache of 2,000 loans, in chunks of 502, 500, 499 and 499
// loans. Its chunks 2 and 3 swapped once gave OK with chunk 3's rows first,
// and with a calculated override file (whose lines go with the tape's
// chunk, not the cache's) the overrides on other loans and other figures.
// The swap now ends the run with an Error naming the chunk, before any file
// is touched.
TEST_F(LumorunExampleCache, ChunksSwappedAreRefusedNamingTheFirst) {
    Prepare("uk", "Pool_UKExample.csv", 2000);
    // The DTI class of each loan from an override line of its own: 1 to 5 in
    // turn.
    std::string overrides;
    for (int line = 1; line <= 2000; ++line)
        overrides += "k" + std::to_string(line) + "," + std::to_string(line % 5 + 1) + "\n";
    WriteFile(dir / "dti.csv", overrides);
    const std::string plain = config_;
    std::string overridden = config_;
    Replace(overridden, "</DataFile>", "<FileNameCalculatedOverride>dti.csv</FileNameCalculatedOverride></DataFile>");
    Replace(overridden, "<Reports>",
            "<OverriddenFields><CalculatedFields><Field><Code>cDTIClass</Code></Field></CalculatedFields>"
            "</OverriddenFields><Reports>");
    const fs::path cache = dir / "lumobin";
    const auto chunk = [&cache](int c) { return cache / ("rmbs_0_" + std::to_string(c) + ".lumobin"); };
    for (const auto& [what, config] : {std::pair<std::string, std::string>{"without overrides", plain},
                                       std::pair<std::string, std::string>{"with a calculated override file",
                                                                           overridden}}) {
        SCOPED_TRACE(what);
        config_ = config;
        ASSERT_TRUE(e2e::EndedOk(Lumorun("write"), dir.path()));
        // Each chunk starts with its loan count.
        for (const auto& [c, loans] : std::map<int, std::int32_t>{{0, 502}, {1, 500}, {2, 499}, {3, 499}}) {
            const std::string bytes = ReadFile(chunk(c));
            ASSERT_GE(bytes.size(), 4u);
            std::int32_t count = 0;
            std::memcpy(&count, bytes.data(), sizeof count);
            EXPECT_EQ(count, loans) << c;
        }
        fs::rename(chunk(2), cache / "swap");
        fs::rename(chunk(3), chunk(2));
        fs::rename(cache / "swap", chunk(3));
        const std::map<std::string, std::string> before = Files();
        ExpectCacheError(Lumorun("read"), "Binary loan cache file ./lumobin/rmbs_0_2.lumobin holds chunk 3 of data "
                                          "file 0 where chunk 2 of data file 0 is read: write the cache again");
        ExpectFilesAsBefore(before);
    }
}

// Each chunk of a small cache (12 UK loans in chunks of 7 and 5) with a bit
// changed in its loan count, in a cell, in the first loan's current balance
// (once read as half or twice it, with OK) and in each item of its identity,
// cut short by a byte, or put in from the cache of another deal's tape
// (every flag N of the tape Y there): each ends the run with an Error naming
// the chunk and leaves every file as it was, never OK with other figures.
// The chunks put back, the cache gives the figures it was written with.
TEST_F(LumorunExampleCache, AChunkChangedCutShortOrOfAnotherCacheIsRefusedNamingIt) {
    Prepare("uk", "Pool_UKExample.csv", 12);
    Replace(config_, "<PoolSizeThresholdGUI>500<", "<PoolSizeThresholdGUI>6<");
    const fs::path cache = dir / "lumobin";
    const std::string clean = Tape();
    std::string otherDeal = clean;
    for (std::size_t i = 0; i + 2 < otherDeal.size(); ++i)
        if (otherDeal.compare(i, 3, ",N,") == 0) otherDeal[i + 1] = 'Y';
    ASSERT_NE(otherDeal, clean);
    SetTape(otherDeal);
    ASSERT_TRUE(e2e::EndedOk(Lumorun("write"), dir.path()));
    const std::string otherRecord = ReadFile(cache / "rmbs_0.lumobin");
    const std::string otherChunks[] = {ReadFile(cache / "rmbs_0_0.lumobin"), ReadFile(cache / "rmbs_0_1.lumobin")};
    SetTape(clean);
    ASSERT_TRUE(e2e::EndedOk(Lumorun("write"), dir.path()));
    const std::map<std::string, std::string> written = Results();
    const std::string record = ReadFile(cache / "rmbs_0.lumobin");
    ASSERT_FALSE(fs::exists(cache / "rmbs_0_2.lumobin"));

    // Where the first cell of the DECIMAL column `field` lies in a chunk of
    // `loans` loans: after the index entry's name, position and 0 (a column
    // stands there), the column's type code 3 and name, its no-default flag,
    // its missing marks (a count and a byte a loan), its reset flag, its
    // default and its cells' count.
    const auto firstDecimalCell = [](const std::string& bytes, const std::string& field, std::uint32_t loans) {
        const std::string named = std::string(1, static_cast<char>(field.size())) + '\0' + field;
        std::size_t at = bytes.find(named);
        EXPECT_NE(at, std::string::npos) << field;
        if (at == std::string::npos) return std::size_t{0};
        at += named.size() + 4 + 1;
        EXPECT_EQ(bytes.compare(at, 4 + named.size(), std::string("\x03\0\0\0", 4) + named), 0);
        at += 4 + named.size() + 1;
        std::uint32_t count = 0;
        std::memcpy(&count, bytes.data() + at, 4);
        EXPECT_EQ(count, loans);
        at += 4 + count + 1 + 8;
        std::memcpy(&count, bytes.data() + at, 4);
        EXPECT_EQ(count, loans);
        return at + 4;
    };
    // Chunk 0 holds tape lines 1 to 7, chunk 1 lines 8 to 12.
    const std::uint32_t loans[] = {7, 5};
    const double firstBalance[] = {286900.00, 148174.92};
    for (const int c : {0, 1}) {
        const std::string name = "rmbs_0_" + std::to_string(c) + ".lumobin";
        const std::string good = ReadFile(cache / name);
        const std::size_t size = good.size();
        ASSERT_GT(size, 100u);
        const std::size_t balance = firstDecimalCell(good, "loanBalCurr", loans[c]);
        double stored = 0;
        std::memcpy(&stored, good.data() + balance, sizeof stored);
        ASSERT_EQ(stored, firstBalance[c]);
        const auto flipped = [&good](std::size_t at, int bit) {
            std::string bytes = good;
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
            return bytes;
        };
        // What a run says of these bytes: their checksum and the one they
        // hold, in hex.
        const auto changed = [size](const std::string& bytes) {
            std::uint64_t holds = 0;
            std::memcpy(&holds, bytes.data() + size - 8, sizeof holds);
            char hex[17];
            std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(holds));
            return "was changed after it was written (its bytes give the checksum " +
                   CacheDigestHex(bytes.substr(0, size - 8)) + ", it holds " + hex + ")";
        };
        const std::string cut = "is cut short or is not a chunk of this program";
        // The identity: marker (8 bytes), data file, chunk (4 each), commit,
        // checksum (8 each).
        const struct {
            const char* what;
            std::string bytes;
            std::string why;
        } cases[] = {
            {"a bit of the loan count", flipped(0, 0), changed(flipped(0, 0))},
            {"a bit of a cell", flipped(size / 2, 4), changed(flipped(size / 2, 4))},
            // The exponent's lowest bit: the balance halved or doubled.
            {"a bit of the first loan's balance", flipped(balance + 6, 4), changed(flipped(balance + 6, 4))},
            {"a bit of the marker", flipped(size - 32, 1), cut},
            {"a bit of the chunk's number", flipped(size - 20, 0), changed(flipped(size - 20, 0))},
            {"a bit of the commit", flipped(size - 16, 3), changed(flipped(size - 16, 3))},
            {"a bit of the checksum", flipped(size - 1, 7), changed(flipped(size - 1, 7))},
            {"a byte short", good.substr(0, size - 1), cut},
            {"the chunk of another deal's cache", otherChunks[c],
             "was written with another record than ./lumobin/rmbs_0.lumobin (commit " + CacheDigestHex(otherRecord) +
                 " where the record's is " + CacheDigestHex(record) + ")"},
        };
        for (const auto& spoilt : cases) {
            SCOPED_TRACE(name + ", " + spoilt.what);
            WriteFile(cache / name, spoilt.bytes);
            const std::map<std::string, std::string> before = Files();
            ExpectCacheError(Lumorun("read"),
                             "Binary loan cache file ./lumobin/" + name + " " + spoilt.why + ": write the cache again");
            ExpectFilesAsBefore(before);
        }
        WriteFile(cache / name, good);
    }
    ASSERT_TRUE(e2e::EndedOk(Lumorun("read"), dir.path()));
    EXPECT_EQ(Results(), written);
}

// A run from the cache writes the files of a run from the tape, byte for
// byte, at one thread and at eight, the logical groups' too.
TEST_F(LumorunExampleCache, TheCacheGivesTheTapesResultsAtAnyNumberOfThreads) {
    for (const auto& [example, tape] : {std::pair<std::string, std::string>{"uk", "Pool_UKExample.csv"},
                                        std::pair<std::string, std::string>{"us", "Pool_USExample.csv"}}) {
        SCOPED_TRACE(example);
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        Prepare(example, tape, 2000);
        if (example == "us") {
            Replace(config_, "<Code>aRptLogicalGroup</Code><Datatype>BOOLEAN</Datatype><Value>FALSE</Value>",
                    "<Code>aRptLogicalGroup</Code><Datatype>BOOLEAN</Datatype><Value>TRUE</Value>");
            std::string grouped;
            int loan = 0;
            for (std::string line : CacheTapeLines(Tape())) {
                std::size_t at = 0;
                for (int comma = 0; comma < 3; ++comma) at = line.find(',', at) + 1;
                line.insert(at, ++loan % 3 == 0 ? "G2" : "G1");
                grouped += line;
            }
            SetTape(grouped);
        }
        ASSERT_TRUE(e2e::EndedOk(Lumorun("tape", 1), dir.path()));
        const std::map<std::string, std::string> fromTape = Results();
        ASSERT_GE(fromTape.size(), 8u);
        for (const int writing : {1, 8}) {
            ASSERT_TRUE(e2e::EndedOk(Lumorun("write", writing), dir.path()));
            EXPECT_EQ(Results(), fromTape) << "writing on " << writing;
            for (const int reading : {1, 8}) {
                ASSERT_TRUE(e2e::EndedOk(Lumorun("read", reading), dir.path()));
                EXPECT_EQ(Results(), fromTape) << "written on " << writing << ", read on " << reading;
            }
        }
        ASSERT_TRUE(e2e::EndedOk(Lumorun("tape", 8), dir.path()));
        EXPECT_EQ(Results(), fromTape) << "from the tape on 8";
    }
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
                                            "[^\n]*lumobin/[^\n]*\n,OK")))
        << Read("log.csv");
    EXPECT_EQ(Read("res_AAA.csv"), previousRows);
    for (const auto& [name, text] : FilesBelow(dir.path())) {
        EXPECT_EQ(name.find(".previous-"), std::string::npos) << name;
        EXPECT_EQ(name.find(".lumo-commit"), std::string::npos) << name;
    }
}

}  // namespace
