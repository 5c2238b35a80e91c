// An input read through a link is settled where the link leads, before it
// is read. Tapevet vets tv/tape.csv into tv/tapeNorm.csv, its result
// document and its log in tv/ too; lumorun, in nob/, reads that normalised
// tape through a link: nob/lnk.csv -> ../tv/tapeNorm.csv, a chain of links
// (nob/chain.csv -> lnk.csv), a link to the folder (nob/tvdir -> ../tv,
// read as tvdir/tapeNorm.csv) or an absolute link. Tapevet's commit of the
// next tape is killed at every operation, each kill followed by a read
// through one of the links in turn; lumorun then puts the stopped
// commit of tv/ back (or finishes it) before it reads the tape. Its
// results are those of the normalised tape that stands in tv/ with
// tapevet's log, and nothing of the commit is left there: every file of
// both folders is checked byte for byte.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/commit_recovery_support.h"
#include "tests/sanitized_build.h"

namespace commit_recovery_input_link {
using namespace commit_recovery;
using e2e::kSanitized;
namespace {

// A way nob/ reaches tv/tapeNorm.csv: lumorun's configuration `config`
// reads `input`.
struct Link {
    std::string config;
    std::string input;
};
const std::vector<Link>& Links() {
    static const std::vector<Link> links = {
        {"lnk.xml", "lnk.csv"}, {"chain.xml", "chain.csv"}, {"tvdir.xml", "tvdir/tapeNorm.csv"}, {"abs.xml", "abs.csv"}};
    return links;
}

// The links of nob/ in `root` (made after every copy: the absolute one
// names the copy's tv/).
void MakeLinks(const fs::path& root) {
    fs::create_directories(root / "nob");
    fs::create_symlink("../tv/tapeNorm.csv", root / "nob/lnk.csv");
    fs::create_symlink("lnk.csv", root / "nob/chain.csv");
    fs::create_symlink("../tv", root / "nob/tvdir");
    fs::create_symlink(fs::absolute(root / "tv/tapeNorm.csv"), root / "nob/abs.csv");
    for (const Link& link : Links()) WriteFile(root / "nob" / link.config, UkConfig(".", link.input));
}

Result Tapevet(const fs::path& root, const Options& options = {}) {
    return RunProgram(kTapevet, {"tapevet.xml", "tape.csv", "result.xml", "log.csv"}, root / "tv", options);
}

Result Lumorun(const fs::path& root, const Link& link) { return RunProgram(kLumorun, {link.config, "log.csv"}, root / "nob"); }

// What lumorun wrote in nob/: every file but its log, the links and the
// configurations.
std::map<std::string, std::string> Outputs(const fs::path& root) {
    std::map<std::string, std::string> outputs = Files(root / "nob");
    std::erase_if(outputs, [&root](const auto& file) {
        bool configuration = false;
        for (const Link& link : Links()) configuration = configuration || file.first == link.config;
        return configuration || file.first == "log.csv" || fs::is_symlink(root / "nob" / file.first);
    });
    return outputs;
}

// tv/'s set: the normalised tape, the result document and the log.
struct TvSet {
    std::string tape;
    std::string result;
    std::string log;
};
TvSet TvSetOf(const fs::path& root) {
    const auto read = [&root](const char* name) {
        const fs::path path = root / "tv" / name;
        return fs::exists(path) ? ReadFile(path) : "<none>";
    };
    return {read("tapeNorm.csv"), read("result.xml"), read("log.csv")};
}

TEST(CommitRecoveryInputLink, AnInputReadThroughALinkIsSettledWhereTheLinkLeadsAfterAKillAtAnyOperation) {
    e2e::ScratchDir dir;
    const fs::path model = dir / "model";
    fs::create_directories(model / "tv");
    WriteFile(model / "tv/tapevet.xml", ReadFile(std::string(EXAMPLES_DIR) + "/uk/tapevet.xml"));
    WriteFile(model / "tv/tape.csv", UkTape(20));
    ASSERT_EQ(Tapevet(model).exitCode, 0);
    e2e::MarkEarlierLog(model / "tv/log.csv");
    const TvSet previous = TvSetOf(model);
    WriteFile(model / "tv/tape.csv", UkTape(21));

    // Lumorun's outputs through each link, on the previous normalised tape
    // and on the next; the next set of tv/ and the operations of its
    // commit, from a trial.
    std::map<std::string, std::map<std::string, std::string>> previousOutputs, nextOutputs;
    const fs::path trial = dir / "trial";
    fs::copy(model, trial, fs::copy_options::recursive);
    MakeLinks(trial);
    for (const Link& link : Links()) {
        ASSERT_EQ(Lumorun(trial, link).exitCode, 0) << link.input;
        previousOutputs[link.config] = Outputs(trial);
    }
    const fs::path operationLog = dir / "operations";
    ASSERT_EQ(Tapevet(trial, {Shim({{"LUMO_FAULT_OP_LOG", operationLog.string()}})}).exitCode, 0);
    const std::vector<std::string> operations = e2e::SplitLines(ReadFile(operationLog));
    const TvSet next = TvSetOf(trial);
    ASSERT_NE(next.tape, previous.tape);
    for (const Link& link : Links()) {
        ASSERT_EQ(Lumorun(trial, link).exitCode, 0) << link.input;
        nextOutputs[link.config] = Outputs(trial);
        ASSERT_EQ(nextOutputs[link.config].size(), previousOutputs[link.config].size());
        ASSERT_NE(nextOutputs[link.config], previousOutputs[link.config]);
    }
    fs::remove_all(trial);
    ASSERT_GT(operations.size(), 10u);

    struct Case {
        std::size_t kill;
        Link link;
        std::vector<std::string> faults;
    };
    std::vector<Case> cases;
    // Each kill is followed by a read through one link in turn; a
    // sanitized build leaves out the kills at flushes (a kill there leaves
    // what a kill at the next operation leaves).
    for (std::size_t k = 1; k <= operations.size(); ++k)
        if (!kSanitized || !Holds(operations[k - 1], "\tsync\t"))
            cases.push_back({k, Links()[k % Links().size()], {}});
    ForEachCase(cases.size(), [&](std::size_t i) {
        Case& c = cases[i];
        const fs::path root = dir / ("case" + std::to_string(i));
        fs::copy(model, root, fs::copy_options::recursive);
        MakeLinks(root);
        if (!Tapevet(root, {Shim({{"LUMO_FAULT_KILL_AT_OP", std::to_string(c.kill)}})}).killed)
            c.faults.push_back("tapevet was not killed");
        const Result r = Lumorun(root, c.link);
        if (r.exitCode != 0) c.faults.push_back("lumorun failed: " + r.err);
        const std::string log = fs::exists(root / "nob/log.csv") ? ReadFile(root / "nob/log.csv") : "<none>";
        if (!EndsOk(log)) c.faults.push_back("lumorun's log: " + log);
        // tv/ holds one commit's set, whole, and nothing of the stopped one.
        const TvSet tv = TvSetOf(root);
        const bool wasPrevious = tv.tape == previous.tape && tv.result == previous.result && tv.log == previous.log;
        const bool isNext =
            tv.tape == next.tape && tv.result == next.result && EndsOk(tv.log.substr(0, tv.log.find_last_not_of('\n') + 1)) &&
            tv.log != previous.log;
        if (!wasPrevious && !isNext)
            c.faults.push_back(std::string("tv/ holds ") +
                               (tv.tape == previous.tape ? "the previous" : tv.tape == next.tape ? "the next" : "no") +
                               " normalised tape beside the log " + tv.log);
        for (const auto& [name, text] : Files(root / "tv"))
            if (Holds(name, ".previous-") || Holds(name, ".incomplete") || (name == ".lumo-commit" && !text.empty()))
                c.faults.push_back("left in tv/: " + name);
        // Lumorun read the tape that stands.
        const auto& expected = (isNext ? nextOutputs : previousOutputs).at(c.link.config);
        if (Outputs(root) != expected)
            c.faults.push_back(std::string("lumorun's results are not those of the ") + (isNext ? "next" : "previous") +
                               " normalised tape");
        for (const std::string& name : Leftovers(root / "nob")) c.faults.push_back("left in nob/: " + name);
        fs::remove_all(root);
    }, 6);
    for (const Case& c : cases)
        for (const std::string& fault : c.faults)
            ADD_FAILURE() << "tapevet killed at operation " << c.kill << " of " << operations.size() << " ("
                          << operations[c.kill - 1] << "), lumorun reading " << c.link.input << ": " << fault;
}

}  // namespace
}  // namespace commit_recovery_input_link
