// A refusal names the one step that settles a stopped commit, and taking it
// settles it. Root's commit of deal 1 over deal1/, xml/ and logs/ (root's
// folders, closed to other users' writes) is killed at each operation after
// which a lock file is left, and every lock file there is then given to
// another user (uid 65534), as a chown of the whole tree leaves them. Root
// runs deal 2, or the other user does first; each refusal names a step,
// which the test takes as it is said (a chown or a removal of a lock file,
// done as root), and whom to ask to run next, until a run ends: never the
// same refusal twice, never a refused run that changed a file. A run of the
// other user that is not refused fails on its own outputs, which it may not
// write in root's folders; root runs next. At the end deal 1's set is whole
// (its previous set with its log, or its new one); where a journal is left
// in a folder deal 2 did not take, deal 1's next run, following its
// refusals the same way, settles it and commits, with nothing left aside
// and no journal. The runs as another user need root and skip cleanly
// without it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/commit_recovery_three_folders.h"

namespace commit_recovery_lock_owner {
using namespace commit_recovery;
namespace {

constexpr uid_t kOtherUser = 65534;

// The user of a login in a refusal.
std::optional<uid_t> UserOf(const std::string& login) {
    if (login == "root") return 0;
    if (login == "nobody" || login == std::to_string(kOtherUser)) return kOtherUser;
    return std::nullopt;
}

TEST(CommitRecoveryLockOwner, LockFilesGivenToAnotherUserAreSettledByTakingTheStepEachRefusalNames) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user and run as them";
    e2e::ScratchDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    std::string why;
    Options asOther;
    asOther.user = kOtherUser;
    asOther.programs = ProgramsFor(kOtherUser, dir / "bin", why);
    if (asOther.programs.empty()) GTEST_SKIP() << why;
    const ThreeFolders::Model model = ThreeFolders::Make(dir.path());

    struct Case {
        std::size_t kill;
        uid_t first;  // who runs first
        std::vector<std::string> faults;
        std::vector<std::string> steps;
    };
    std::vector<Case> cases;
    for (std::size_t k = 1; k <= model.operations.size(); ++k) {
        // A sanitized build leaves out the kills at flushes, and starts
        // with one user in turn.
        if (kSanitized && ThreeFolders::Is(model.operations[k - 1], "sync")) continue;
        for (const uid_t first : {uid_t{0}, kOtherUser})
            if (!kSanitized || (first == 0) == (k % 2 == 0)) cases.push_back({k, first, {}, {}});
    }
    std::atomic<int> given{0};
    ForEachCase(cases.size(), [&](std::size_t i) {
        Case& c = cases[i];
        const fs::path root = dir / ("case" + std::to_string(i));
        fs::copy(model.root, root, fs::copy_options::recursive);
        if (!ThreeFolders::Killed("deal 1", root, c.kill).killed) c.faults.push_back("deal 1 was not killed");
        bool locks = false;
        bool journal = false;
        for (const char* folder : {"deal1", "xml", "logs"}) {
            const fs::path lock = root / folder / ".lumo-commit";
            if (!fs::exists(lock)) continue;
            locks = true;
            journal = journal || !ReadFile(lock).empty();
            if (::lchown(lock.c_str(), kOtherUser, kOtherUser) != 0) c.faults.push_back("cannot give " + lock.string());
        }
        // The other user has nothing to be told where no commit is left:
        // root's lock files only are given to them.
        if (!locks || (c.first != 0 && !journal)) {
            fs::remove_all(root);
            return;
        }
        ++given;
        // Runs `program` as `user`, then as each refusal says, until a run
        // ends: its result.
        const auto follow = [&](const std::string& program, uid_t user) {
            std::set<std::string> said;
            Result r;
            for (int step = 0; step < 6; ++step) {
                const std::map<std::string, std::string> before = ThreeFolders::Tree(root);
                r = ThreeFolders::Run(program, root, user == 0 ? Options{} : asOther);
                c.steps.push_back(program + " as " + (user == 0 ? "root: " : "nobody: ") + (r.exitCode == 0 ? "OK" : r.err));
                if (r.exitCode == 0) break;
                if (!Holds(r.err, "Not committed: ")) {
                    if (user == 0) {
                        c.faults.push_back("root's run failed");
                        break;
                    }
                    user = 0;
                    continue;
                }
                if (ThreeFolders::Tree(root) != before) c.faults.push_back("a refused run changed files");
                if (!said.insert(r.err).second) {
                    c.faults.push_back("the same refusal came again");
                    break;
                }
                std::smatch found;
                if (std::regex_search(r.err, found, std::regex(R"(\(chown (\S+) ([^),]+)(, as root)?\))"))) {
                    const std::optional<uid_t> owner = UserOf(found[1]);
                    if (!owner) c.faults.push_back("a chown to an unknown user");
                    std::istringstream paths(found[2].str());
                    for (std::string path; paths >> path;) {
                        const fs::path lock = fs::path(path).is_absolute() ? fs::path(path) : root / path;
                        if (::lchown(lock.c_str(), owner.value_or(0), owner.value_or(0)) != 0)
                            c.faults.push_back("cannot chown " + path);
                    }
                } else if (std::regex_search(r.err, found, std::regex(R"(\(rm (\S+)\))"))) {
                    const std::string path = found[1].str();
                    if (!fs::remove(fs::path(path).is_absolute() ? fs::path(path) : root / path))
                        c.faults.push_back("cannot remove " + path);
                } else if (!Holds(r.err, "Only user ")) {
                    c.faults.push_back("the refusal names no step");
                    break;
                }
                if (std::regex_search(r.err, found, std::regex("Only user (\\S+) can settle it"))) {
                    const std::optional<uid_t> next = UserOf(found[1]);
                    if (!next) {
                        c.faults.push_back("an unknown user is to settle it");
                        break;
                    }
                    user = *next;
                }
            }
            if (r.exitCode != 0) c.faults.push_back("no run of " + program + " ended after the steps");
            return r;
        };
        const Result r = follow("deal 2", c.first);
        for (std::string& fault : ThreeFolders::FaultsAfter(model, root, "deal 2", r, true, false))
            c.faults.push_back(fault);
        // Deal 2 takes the folders of the commit that hold its journals; a
        // journal left where it took none (deal1/ alone) is for deal 1's
        // next run, which settles it in the same way and commits.
        if (!ThreeFolders::LeftAside(root).empty())
            for (std::string& fault :
                 ThreeFolders::FaultsAfter(model, root, "deal 1", follow("deal 1", 0), true, true))
                c.faults.push_back("later: " + fault);
        if (c.faults.empty()) c.steps.clear();
        fs::remove_all(root);
    }, 6);
    EXPECT_GT(given.load(), 10);
    for (const Case& c : cases) {
        std::string steps;
        for (const std::string& step : c.steps) steps += "\n  " + step;
        for (const std::string& fault : c.faults)
            ADD_FAILURE() << "killed at operation " << c.kill << " of " << model.operations.size() << " ("
                          << model.operations[c.kill - 1] << "), its lock files given to user nobody, "
                          << (c.first == 0 ? "root" : "nobody") << " first: " << fault << steps;
    }
}

}  // namespace
}  // namespace commit_recovery_lock_owner
