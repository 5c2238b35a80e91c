#pragma once
// The world of the tests that kill a commit, its undo or its replay at each
// of their operations (tests/commit_recovery_*kill_test.cpp): two deals
// that share their log folder logs/ and the folder of their deal result
// XML, xml/, each with its results in a folder of its own, so that deal 1's
// commit spans deal1/, xml/ and logs/; tapevet's inputs in tv/ with its
// outputs in logs/, and partell's split in logs/. Every later program of
// the three is run in the same folders.

#include <map>
#include <string>
#include <vector>

#include "tests/commit_recovery_support.h"
#include "tests/sanitized_build.h"

namespace commit_recovery {

// The sanitized build's kill matrices follow each kill by one program in
// turn, and leave out the kills at flushes (a kill there leaves what a kill
// at the next operation leaves).
using e2e::kSanitized;

class ThreeFolders {
public:
    // Deal 1's set of files: its results, its deal result XML and its log.
    struct Set {
        std::map<std::string, std::string> results;
        std::string xml;
        std::string log;
        bool operator==(const Set&) const = default;
    };

    // The programs that run in the folders: "deal 1", "deal 2" (lumorun),
    // "tapevet", "partell".
    static Result Run(const std::string& program, const fs::path& root, const Options& options = {}) {
        if (program == "deal 1" || program == "deal 2") {
            const std::string name = "deal" + program.substr(5);
            return RunProgram(kLumorun, {name + ".xml", "logs/" + name + ".csv"}, root, options);
        }
        if (program == "tapevet")
            return RunProgram(kTapevet, {"tv/config.xml", "tv/tape.csv", "logs/tv_result.xml", "logs/tapevet.csv"}, root,
                              options);
        return RunProgram(kPartell, {"logs/split.csv"}, root, options);
    }
    static const std::vector<std::string>& Programs() {
        static const std::vector<std::string> programs = {"deal 2", "deal 1", "tapevet", "partell"};
        return programs;
    }

    static Set Deal1(const fs::path& root) {
        Set set;
        for (const auto& [name, text] : Files(root / "deal1"))
            if (!IsLeftover(name) && name != "tape.csv") set.results[name] = text;
        set.xml = Read(root / "xml/Result_Deal1_Deal.xml");
        set.log = Read(root / "logs/deal1.csv");
        return set;
    }

    // What a stopped commit may leave in the four folders that no later
    // run may find: files aside, journals, and (unless `incompleteToo`)
    // incomplete files. A killed run's temporary files are the next run of
    // its own outputs' to remove, and an empty lock file is no journal.
    static std::vector<std::string> LeftAside(const fs::path& root, bool incompleteToo = true) {
        std::vector<std::string> left;
        for (const char* folder : {"deal1", "deal2", "logs", "xml"})
            for (const std::string& name : Leftovers(root / folder))
                if (!Holds(name, ".partial-") && (incompleteToo || !Holds(name, ".incomplete")) &&
                    !(name == ".lumo-commit" && Read(root / folder / name).empty()))
                    left.push_back(std::string(folder) + "/" + name);
        return left;
    }

    // The world before deal 1's next commit, in `root`: both deals'
    // previous sets, deal 1's log one of an earlier run, deal 1's next tape
    // (one loan more) in place. `next`: deal 1's set after that commit,
    // and `operations`, the commit's operations as the fault library
    // counts them (tests/fault_shim.cpp, LUMO_FAULT_OP_LOG), from a trial
    // in a copy.
    struct Model {
        fs::path root;
        Set previous;
        Set next;
        std::map<std::string, std::string> deal2;  // deal 2's results
        std::string deal2Log;
        std::vector<std::string> operations;
    };
    static Model Make(const fs::path& dir) {
        Model model;
        model.root = dir / "model";
        const fs::path& root = model.root;
        for (const char* folder : {"deal1", "deal2", "logs", "xml", "tv"}) fs::create_directories(root / folder);
        for (const int deal : {1, 2}) {
            const std::string name = "deal" + std::to_string(deal);
            WriteFile(root / name / "tape.csv", UkTape(deal == 1 ? 20 : 22));
            WriteFile(root / (name + ".xml"), UkConfig(name, "tape.csv", "Result_Deal" + std::to_string(deal),
                                                       "<ResultDealFilePath>xml</ResultDealFilePath>"));
        }
        WriteFile(root / "tv/config.xml", Read(std::string(EXAMPLES_DIR) + "/tapevet/config.xml"));
        WriteFile(root / "tv/tape.csv", Read(std::string(EXAMPLES_DIR) + "/tapevet/tape.csv"));
        WriteFile(root / "logs/split.csv", "h\n1,a,,,,k1\n2,b,,,,k2\n");
        EXPECT_EQ(Run("deal 2", root).exitCode, 0);
        EXPECT_EQ(Run("deal 1", root).exitCode, 0);
        WriteFile(root / "logs/deal1.csv", e2e::kEarlierLog);
        WriteFile(root / "deal1/tape.csv", UkTape(21));
        model.previous = Deal1(root);
        for (const auto& [name, text] : Files(root / "deal2"))
            if (name != "tape.csv") model.deal2[name] = text;
        model.deal2Log = Read(root / "logs/deal2.csv");
        const fs::path trial = dir / "trial";
        fs::copy(root, trial, fs::copy_options::recursive);
        model.operations = Operations("deal 1", trial, dir / "trial_operations");
        model.next = Deal1(trial);
        fs::remove_all(trial);
        EXPECT_EQ(model.previous.results.size(), 2u);
        for (const auto& [name, text] : model.previous.results) EXPECT_NE(model.next.results.at(name), text) << name;
        EXPECT_NE(model.next.xml, model.previous.xml);
        EXPECT_TRUE(EndsOk(model.next.log));
        return model;
    }

    // The operations of a run of `program` in `root` ("<k>\t<kind>\t<path>"),
    // with more settings of the fault library.
    static std::vector<std::string> Operations(const std::string& program, const fs::path& root, const fs::path& log,
                                               e2e::Environment settings = {}) {
        fs::remove(log);
        settings.push_back({"LUMO_FAULT_OP_LOG", log.string()});
        const Result r = Run(program, root, {Shim(settings)});
        EXPECT_FALSE(r.killed) << r.err;
        std::vector<std::string> operations = e2e::SplitLines(Read(log));
        fs::remove(log);
        return operations;
    }

    // Whether the operation line `line` is of `kind` on a path that holds
    // `part`.
    static bool Is(const std::string& line, const std::string& kind, const std::string& part = "") {
        const std::size_t tab = line.find('\t');
        return line.compare(tab + 1, kind.size() + 1, kind + "\t") == 0 && Holds(line.substr(tab + kind.size() + 2), part);
    }

    // The programs that follow a kill at `operation` (from 1) of
    // `operations`: every one of `followers`; one of them in turn where
    // the operation is a flush, which leaves on disk what a kill at the
    // next operation leaves (only a power cut tells them apart), and none
    // there in a sanitized build, which follows every other kill by one in
    // turn.
    static std::vector<std::string> FollowersOf(const std::vector<std::string>& operations, std::size_t operation,
                                                const std::vector<std::string>& followers) {
        const std::string& one = followers[operation % followers.size()];
        if (Is(operations[operation - 1], "sync")) return kSanitized ? std::vector<std::string>{} : std::vector{one};
        return kSanitized ? std::vector{one} : followers;
    }

    static Result Killed(const std::string& program, const fs::path& root, std::size_t operation,
                         e2e::Environment settings = {}) {
        settings.push_back({"LUMO_FAULT_KILL_AT_OP", std::to_string(operation)});
        return Run(program, root, {Shim(settings)});
    }

    // Every file of the four folders of the deals.
    static std::map<std::string, std::string> Tree(const fs::path& root) {
        std::map<std::string, std::string> tree;
        for (const char* folder : {"deal1", "deal2", "logs", "xml"})
            for (const auto& [name, text] : Files(root / folder)) tree[std::string(folder) + "/" + name] = text;
        return tree;
    }

    // A log at deal 1's log name that stands beside files of another run:
    // the previous log beside new results or a new deal result XML, or a
    // new OK log beside previous ones or beside a set that is not whole;
    // empty when there is none. What a reader finds at any moment, a
    // commit or a replay at work or stopped: no log, or one with its own
    // run's whole set.
    static std::string LogBesideAnotherSet(const Model& model, const fs::path& root) {
        const Set set = Deal1(root);
        const auto what = [&](const Set& own) {
            return std::string(set.results == own.results ? "" : " beside other results") +
                   (set.xml == own.xml ? "" : " beside another deal result XML");
        };
        if (set.log == model.previous.log && !(set.results == model.previous.results && set.xml == model.previous.xml))
            return "the previous log stands" + what(model.previous);
        if (set.log != model.previous.log && EndsOk(set.log) &&
            !(set.results == model.next.results && set.xml == model.next.xml))
            return "the new OK log stands" + what(model.next);
        return "";
    }

    // The faults of `root` after a run of `program` there that ended as
    // `r`: it failed; deal 1's set is neither the previous one nor the new
    // one with an OK log (the new one, after deal 1); `failedLog`: deal 1's
    // previous results may also stand beside a log that is not OK (a
    // failed commit's); deal 2's results changed, or its log while
    // `deal2Ran` is false. `whole`: every folder is settled (a run that
    // takes them all ended), so that nothing may be left aside or in a
    // journal; before, a folder the run did not take may keep the journal
    // of a commit that never reached it, and incomplete files stay.
    static std::vector<std::string> FaultsAfter(const Model& model, const fs::path& root, const std::string& program,
                                                const Result& r, bool deal2Ran, bool whole, bool failedLog = false) {
        std::vector<std::string> faults;
        if (r.exitCode != 0) faults.push_back(program + " failed: " + r.err);
        const Set set = Deal1(root);
        const bool previous = set == model.previous || (failedLog && set.results == model.previous.results &&
                                                         set.xml == model.previous.xml && !EndsOk(set.log));
        const bool next = set.results == model.next.results && set.xml == model.next.xml && EndsOk(set.log) &&
                          set.log != model.previous.log;
        if (program == "deal 1" ? !next : !previous && !next)
            faults.push_back("after " + program + ", deal 1's results are " +
                             std::string(set.results == model.previous.results ? "the previous set"
                                         : set.results == model.next.results   ? "the new set"
                                                                               : "a mix") +
                             ", its XML " +
                             (set.xml == model.previous.xml ? "the previous" : set.xml == model.next.xml ? "the new" : "another") +
                             ", beside the log " + set.log);
        if (whole)
            for (const std::string& name : LeftAside(root, !failedLog))
                faults.push_back("left after " + program + ": " + name);
        std::map<std::string, std::string> deal2;
        for (const auto& [name, text] : Files(root / "deal2"))
            if (name != "tape.csv" && !Holds(name, ".partial-")) deal2[name] = text;
        if (deal2 != model.deal2) faults.push_back("deal 2's results changed");
        if (!deal2Ran && Read(root / "logs/deal2.csv") != model.deal2Log) faults.push_back("deal 2's log changed");
        return faults;
    }

    // The faults after `follower` ran on `root` (its result `r`) once deal
    // 1's commit was stopped, and, where that run left a journal in a
    // folder it did not take, those after deal 1's next run, which settles
    // it and commits ("later: ").
    static std::vector<std::string> FaultsAfterFollower(const Model& model, const fs::path& root,
                                                        const std::string& follower, const Result& r) {
        std::vector<std::string> faults =
            FaultsAfter(model, root, follower, r, follower == "deal 2", follower == "deal 1");
        if (follower != "deal 1" && !LeftAside(root).empty())
            for (std::string& fault : FaultsAfter(model, root, "deal 1", Run("deal 1", root), follower == "deal 2", true))
                faults.push_back("later: " + fault);
        return faults;
    }

private:
    static std::string Read(const fs::path& path) { return fs::exists(path) ? ReadFile(path) : "<none>"; }
};

}  // namespace commit_recovery
