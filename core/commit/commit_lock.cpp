#include "core/commit/commit_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "core/commit/commit_journal.h"
#include "core/commit/commit_replay.h"
#include "core/commit/disk_steps.h"
#include "core/commit/file_error.h"
#include "core/commit/output_file.h"
#include "core/commit/shared_folder_links.h"
#include "core/commit/temporary_files.h"

namespace lumo::files {

namespace {

using FolderKey = std::pair<unsigned long long, unsigned long long>;

// Rounds of taking the other folders of the commits found: every journal
// names every folder of its commit, so one round finds them all unless
// several commits were stopped one after another.
constexpr int kPartnerRounds = 4;

struct HeldFolder {
    std::string folder;
    std::string lockPath;
    int fd = -1;
    int holders = 0;
    bool keepJournal = false;  // a journal the next run must replay
    bool found = false;        // the lock file was there before this process took it
    int journalError = 0;      // why the journal kept here could not be settled or written
    // While the journal is clear, a stop signal that ends the process
    // removes the lock file with the temporary files.
    std::shared_ptr<TemporaryName> removable;
};

// The folders this process holds, and the folders of its outputs. Taking a
// lock may wait for another process: nothing else of this process waits
// for these meanwhile but another taker.
std::recursive_mutex heldMutex;
std::map<FolderKey, HeldFolder>& Held() {
    static std::map<FolderKey, HeldFolder> held;
    return held;
}

std::mutex outputFoldersMutex;
std::set<std::string>& OutputFolders() {
    static std::set<std::string> folders;
    return folders;
}

// The commits whose replay by this process could not write a folder out:
// their journals stay for the next run, and this one does not replay them
// again (a replay that cannot be put on disk is said once).
std::set<std::string>& LeftUnflushed() {
    static std::set<std::string> commits;
    return commits;
}

std::mutex reportMutex;
std::vector<std::string> putBack;
std::vector<std::string> notPutBack;
std::vector<std::string> left;
// A replay of this process renamed or removed a file since the last report
// was taken: a refusal after it does not say that nothing was changed.
bool replaysChanged = false;

std::string LockPathIn(const std::string& folder) {
    return folder == "/" ? "/" + kCommitLockName : folder + "/" + kCommitLockName;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder == ".") return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool KeyOf(const std::string& folder, FolderKey& key) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    key = {static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino)};
    return true;
}

[[noreturn]] void RefuseLock(const std::string& lockPath, const std::string& problem) {
    throw CommitRefused("Not committed: the commit lock " + lockPath + " " + problem +
                            "; nothing was changed. Remove it once no run uses it, then run again",
                        lockPath);
}

[[noreturn]] void RefuseJournal(const std::string& lockPath, const std::string& why, const std::string& text) {
    throw CommitRefused("Not committed: the commit journal " + lockPath + " is not acted on: " + why + "; it holds " +
                            JournalExcerpt(text) +
                            ". Nothing was changed. Look at the files it names and at the .previous- files beside it, "
                            "put back what you need, then remove it and run again",
                        lockPath);
}

// Whether the open lock file `fd` is still the file of its name: a file
// that its last holder removed meanwhile is no lock any more.
bool StillNamed(int fd, const std::string& lockPath) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(lockPath.c_str(), &named) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[8192];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

// The journal in the lock file at `lockPath` as it is now (empty when
// there is none).
std::string JournalLeftIn(const std::string& lockPath) {
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    std::string text = ReadAll(fd);
    ::close(fd);
    return text;
}

// `path` without "." and "dir/.." parts, as the journal's relative paths
// were worked out, and without a "/" at its end.
std::string Normal(const std::string& path) {
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal.empty() ? "." : normal;
}

// Whether a link lies on the way of `path` as spelt: itself, or a folder
// it names on the way (those of the working folder do not count).
bool LinkOnTheWay(const std::string& path) {
    std::filesystem::path prefix;
    for (const std::filesystem::path& part : std::filesystem::path(path)) {
        prefix /= part;
        if (part.empty() || part == "." || part == ".." || part == "/") continue;
        struct stat status {};
        if (::lstat(prefix.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) return true;
    }
    return false;
}

// `folder` as spelt, or, where a link lies on its way, the folder it
// resolves to: a path seen from it ("../logs") then leads where the system
// takes it, not where the spelling would.
std::string Physical(const std::string& folder) {
    if (!LinkOnTheWay(folder)) return folder;
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(folder, error);
    return error ? folder : resolved.string();
}

// `absolute`, a path the system resolved, as the run spells the paths it
// was given: from the working folder where it lies within it.
std::string FromHere(const std::string& absolute) {
    if (absolute.empty() || absolute.front() != '/') return absolute;
    std::error_code error;
    const std::filesystem::path here = std::filesystem::canonical(".", error);
    if (error) return absolute;
    const std::filesystem::path relative = std::filesystem::path(absolute).lexically_relative(here);
    if (relative.empty() || *relative.begin() == "..") return absolute;
    return Normal(relative.string());
}

// The path of the file that `path` names, where a run settles it: the
// file a link at its name leads to (a chain of links, a relative one), as
// a run reads it (`reading`) or writes it (ReplacedPath), spelt from the
// working folder where it lies within it. `path` itself where no link is
// followed at its name (links to folders on its way lead where the run
// goes through them), so that what the run says is spelt as it was given.
std::string SettledPath(const std::string& path, bool reading) {
    if (!LinkOnTheWay(path)) return path;
    std::error_code error;
    if (reading) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        const std::filesystem::path read = std::filesystem::canonical(path, error);
        if (!error) return FromHere(read.string());
    }
    const std::string written = ReplacedPath(path);
    return written != path ? FromHere(written) : path;
}

// Whether the lock file of `folder` holds a journal of `commit` that names
// itself its folder `index` (a copy of that folder holds one).
bool HoldsJournalOf(const std::string& folder, const std::string& commit, std::size_t index) {
    const DecodedJournal decoded = DecodeJournal(JournalLeftIn(LockPathIn(folder)));
    return decoded.kind == DecodedJournal::Kind::kJournal && decoded.journal.commit == commit &&
           decoded.journal.self == index;
}

// Whether `folder`, another than the folder `index` of the commit of
// `journal` recorded, holds what the commit recorded there: a journal of
// the commit as that folder, or a file the commit set aside, moved in or
// found at a name.
bool ShowsCommitIn(const std::string& folder, const Journal& journal, std::size_t index) {
    if (HoldsJournalOf(folder, journal.commit, index)) return true;
    ReplayFolder replay;
    replay.folder = folder;
    replay.journal = journal;
    replay.journal.self = index;
    replay.inCopy = true;
    replay.ownJournal = false;
    return HoldsFilesOfItsCommit(replay);
}

// The path from the folder `from` to the folder `to` of a commit, both as
// the commit recorded them.
std::string RelativeBetween(const JournalFolder& from, const JournalFolder& to) {
    const std::filesystem::path relative = std::filesystem::path(to.path).lexically_relative(from.path);
    return relative.empty() ? to.path : relative.string();
}

// How a folder found for the folder `index` of a commit stands to the
// folder the commit recorded.
enum class Kinship {
    kSame,  // the very folder (the identity it had at the commit)
    // Another folder in its place, the original gone: a copy put at its
    // path (restored from a backup), or where it lies beside the commit's
    // other folders as they lie now. It is the same folder, whose files
    // are known by size and time.
    kRestored,
    // A copy elsewhere, or beside the original, which is still there: it
    // settles itself and never the original.
    kCopy,
};

Kinship KinshipOf(const FolderKey& key, const std::string& path, const Journal& journal, std::size_t index) {
    const JournalFolder& recorded = journal.folders[index];
    const FolderKey original{recorded.device, recorded.number};
    if (key == original) return Kinship::kSame;
    FolderKey there;
    const bool atItsPath = KeyOf(recorded.path, there);
    if (atItsPath && there == original) return Kinship::kCopy;
    if (atItsPath && there == key) return Kinship::kRestored;
    const std::string physical = Physical(path);
    for (std::size_t j = 0; j < journal.folders.size(); ++j) {
        if (j == index) continue;
        const JournalFolder& other = journal.folders[j];
        const std::string beside = Normal(Join(physical, RelativeBetween(recorded, other)));
        if (KeyOf(beside, there) && there == FolderKey{other.device, other.number}) return Kinship::kRestored;
    }
    return Kinship::kCopy;
}

// The folders around `folder`: its parent, the folders in the parent and
// the folders in those, where a commit's folders lie side by side or one
// within another (results, deal result XML and log of one deal).
std::vector<std::string> FoldersAround(const std::string& folder) {
    const auto folders = [](const std::string& in) {
        std::vector<std::string> paths;
        std::error_code error;
        for (std::filesystem::directory_iterator it(in, error), end; !error && it != end; it.increment(error)) {
            std::error_code notFolder;
            if (it->is_directory(notFolder)) paths.push_back(Join(in, it->path().filename().string()));
        }
        return paths;
    };
    const std::string parent = Normal(Join(Physical(folder), ".."));
    std::vector<std::string> around{parent};
    for (const std::string& beside : folders(parent)) {
        around.push_back(beside);
        for (const std::string& within : folders(beside)) around.push_back(within);
    }
    return around;
}

// A folder of a commit, found.
struct Located {
    FolderKey key;
    std::string path;  // as the run spells it
    Kinship kinship = Kinship::kSame;
};

// `physical`, the folder `key` found at `relative` from `from`, spelt as
// the run spells `from`, where that spelling leads to it.
std::string SpeltBeside(const std::string& from, const std::string& relative, const std::string& physical,
                        const FolderKey& key) {
    const std::string lexical = Normal(Join(from, relative));
    FolderKey there;
    if (lexical != physical && KeyOf(lexical, there) && there == key && !SharedFolderLinkOn(lexical, true))
        return lexical;
    return FromHere(physical);
}

// The folder `index` of the commit of `journal`, which lies in `from`, where
// it is: at its path relative to `from` when that holds the very folder, or
// a folder that shows the commit (a journal of it as that folder, or its
// files: a copy put in its place), or, seen from a copy (`from` is a copy
// elsewhere), any folder, so that a copied tree settles itself and never
// reaches out to the original; otherwise at its absolute path, with the
// identity it had at the commit, or a folder there that shows the commit;
// otherwise, seen from the commit's own folders, the folder with that
// identity around `from` (moved beside it, or its bind mount undone).
std::optional<Located> Locate(const std::string& from, const Journal& journal, std::size_t index) {
    const JournalFolder& folder = journal.folders[index];
    const FolderKey recorded{folder.device, folder.number};
    FolderKey key;
    const bool fromCopy = KeyOf(from, key) && KinshipOf(key, from, journal, journal.self) == Kinship::kCopy;
    const std::string relative = Normal(Join(Physical(from), folder.relative));
    if (!SharedFolderLinkOn(relative, true) && KeyOf(relative, key) &&
        (key == recorded || fromCopy || ShowsCommitIn(relative, journal, index)))
        return Located{key, SpeltBeside(from, folder.relative, relative, key), KinshipOf(key, relative, journal, index)};
    if (KeyOf(folder.path, key) && key == recorded) return Located{key, FromHere(folder.path), Kinship::kSame};
    if (fromCopy) return std::nullopt;
    if (KeyOf(folder.path, key) && ShowsCommitIn(folder.path, journal, index))
        return Located{key, FromHere(folder.path), KinshipOf(key, folder.path, journal, index)};
    for (const std::string& around : FoldersAround(from))
        if (KeyOf(around, key) && key == recorded) return Located{key, FromHere(around), Kinship::kSame};
    return std::nullopt;
}

// What the lock file's text `text` holds, for a message, a run of `owner`
// its journal: "the journal of a run of <owner> stopped ...", or its
// first bytes.
std::string WhatItHolds(const std::string& text, const std::string& owner) {
    const DecodedJournal decoded = DecodeJournal(text);
    if (decoded.kind != DecodedJournal::Kind::kJournal) return JournalExcerpt(text);
    const Journal& journal = decoded.journal;
    std::string folders;
    for (std::size_t i = 0; i < journal.folders.size(); ++i)
        folders += (i == 0 ? "" : i + 1 == journal.folders.size() ? " and " : ", ") + journal.folders[i].path;
    std::string holding = "the journal of a run of " + owner + " stopped in the middle of its commit, over " + folders;
    if (!journal.pointName.empty()) {
        const std::string& pointFolder = journal.folders[journal.pointFolder].path;
        holding += " (its point " + (pointFolder == "/" ? "" : pointFolder) + "/" + journal.pointName + ")";
    }
    return holding;
}

std::string Holding(const std::string& text, const std::string& owner) { return "It holds " + WhatItHolds(text, owner); }

// Refuses a lock file of this user that is no lock, `fd` open on it: one
// that holds a journal is never to be removed (the journal decides which
// files of its commit stand); `step` is what to do instead.
[[noreturn]] void RefuseHeldJournal(const std::string& lockPath, const std::string& problem, int fd,
                                    const std::string& step) {
    const std::string text = ReadAll(fd);
    ::close(fd);
    if (DecodeJournal(text).kind != DecodedJournal::Kind::kJournal) RefuseLock(lockPath, problem);
    throw CommitRefused("Not committed: the commit lock " + lockPath + " " + problem + "; nothing was changed. " +
                            Holding(text, UserName(::geteuid())) +
                            ": do not remove it, it decides which of that commit's files stand. " + step,
                        lockPath);
}

std::string Listed(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? separator : "") + items[i];
    return text;
}

// A commit that was stopped, whole, as seen from the folder of one of its
// journals: what a run that settles it must be allowed to do.
struct CommitSet {
    std::vector<std::string> folders;  // its folders that are found, spelt as seen from there
    std::vector<std::string> locks;    // the lock files there are in them
    std::vector<uid_t> lockOwners;
    std::vector<uid_t> journalOwners;  // of the lock files that hold a journal of it, the point's first
    std::vector<std::string> moved;    // what a replay moves or removes, whichever way the commit is decided
};

CommitSet SetOf(const std::string& from, const Journal& journal) {
    CommitSet set;
    for (std::size_t i = 0; i < journal.folders.size(); ++i) {
        std::string folder = from;
        FolderKey key;
        if (i != journal.self) {
            const auto located = Locate(from, journal, i);
            if (!located) continue;
            key = located->key;
            folder = located->path;
        } else if (!KeyOf(from, key)) {
            continue;
        }
        set.folders.push_back(folder);
        ReplayFolder replay;
        replay.folder = folder;
        replay.journal = journal;
        replay.journal.self = i;
        replay.ownJournal = false;
        const std::string lock = LockPathIn(folder);
        struct stat status {};
        if (::lstat(lock.c_str(), &status) == 0) {
            set.locks.push_back(lock);
            set.lockOwners.push_back(status.st_uid);
            const DecodedJournal decoded = DecodeJournal(JournalLeftIn(lock));
            if (decoded.kind == DecodedJournal::Kind::kJournal && decoded.journal.commit == journal.commit &&
                decoded.journal.self == i) {
                replay.journal = decoded.journal;
                replay.ownJournal = true;
                std::vector<uid_t>& owners = set.journalOwners;
                if (std::find(owners.begin(), owners.end(), status.st_uid) == owners.end())
                    owners.insert(i == journal.pointFolder ? owners.begin() : owners.end(), status.st_uid);
            }
        }
        const JournalFolder& recorded = journal.folders[i];
        replay.inCopy = key != FolderKey{recorded.device, recorded.number};
        for (const bool stands : {false, true})
            for (const std::string& file : FilesAReplayMoves(replay, stands))
                if (std::find(set.moved.begin(), set.moved.end(), file) == set.moved.end()) set.moved.push_back(file);
    }
    return set;
}

// What keeps `user` from settling the whole of `set`: a file of it they may
// not move, or a folder of it where they may not make or remove its lock
// file; `path` empty when nothing does.
struct Obstacle {
    std::string path;  // the file, or the folder
    std::string text;  // "<file>: <why>"
};

Obstacle ObstacleFor(const CommitSet& set, uid_t user) {
    for (const std::string& file : set.moved) {
        const std::string why = WhyNotMovableBy(file, user);
        if (!why.empty()) return {file, file + ": " + why};
    }
    for (const std::string& folder : set.folders) {
        const std::string why = WhyNotWritableBy(folder, user);
        if (!why.empty()) return {folder, LockPathIn(folder) + ": " + why};
    }
    return {};
}

// The first of `candidates` who can settle the whole of `set`.
std::optional<uid_t> SettlerOf(const CommitSet& set, const std::vector<uid_t>& candidates) {
    for (const uid_t user : candidates)
        if (ObstacleFor(set, user).path.empty()) return user;
    return std::nullopt;
}

// Who may settle `set`, in the order they are told: the owners of its
// journals, then of its lock files, this user (`withThisUser`), the
// owners of the files it moves, and root.
std::vector<uid_t> CandidatesFor(const CommitSet& set, bool withThisUser) {
    std::vector<uid_t> candidates = set.journalOwners;
    candidates.insert(candidates.end(), set.lockOwners.begin(), set.lockOwners.end());
    candidates.push_back(::geteuid());
    for (const std::string& file : set.moved) candidates.push_back(static_cast<uid_t>(OwnerOf(file)));
    candidates.push_back(0);
    if (!withThisUser) std::erase(candidates, ::geteuid());
    return candidates;
}

std::vector<std::string> LocksNotOf(const CommitSet& set, uid_t user) {
    std::vector<std::string> locks;
    for (std::size_t i = 0; i < set.locks.size(); ++i)
        if (set.lockOwners[i] != user) locks.push_back(set.locks[i]);
    return locks;
}

// The step for this user, who can settle the whole of `set` once every
// lock file of it is theirs.
std::string TakeStep(const CommitSet& set) {
    const uid_t me = ::geteuid();
    const std::vector<std::string> locks = LocksNotOf(set, me);
    const std::string files = locks.size() == 1 ? "it" : "its lock files";
    return (me == 0 ? "take " + files + " (chown root " + Listed(locks, " ") + ")"
                    : "have " + files + " given to this user (chown " + LoginOf(me) + " " + Listed(locks, " ") +
                          ", as root)") +
           ", then run again: the run settles it";
}

// The step for another user, `settler`, who can settle the whole of `set`
// once every lock file of it is theirs.
std::string OnlyStep(const CommitSet& set, uid_t settler) {
    const std::vector<std::string> locks = LocksNotOf(set, settler);
    const std::string chown = "chown " + LoginOf(settler) + " " + Listed(locks, " ");
    const std::string run = "run again with an output in its folder (lumorun, tapevet or partell)";
    const std::string step = "Only " + UserName(settler) + " can settle it: ";
    if (locks.empty()) return step + "ask them to " + run;
    if (settler == 0) return step + "ask them to take its lock files (" + chown + "), then to " + run;
    if (::geteuid() == 0) return step + "give them its lock files (" + chown + "), then ask them to " + run;
    return step + "ask them to have its lock files given to them (" + chown + ", as root), then to " + run;
}

// Refuses a run that met the lock file `lockPath` of another user, `owner`,
// in a folder of a commit that was stopped, whose journal `text` lies in
// `journalLock` (that file, or another of the commit's): says whose the
// file is, what the journal holds, never to remove it, and the one step
// that settles the whole commit: every lock file of it given to one user
// who may take every step of its replay, and their run. The owner of the
// journal is told first where they can; a commit of this user in files
// given to another who cannot is this user's to take back.
[[noreturn]] void RefuseAnotherUsersLock(const std::string& lockPath, uid_t owner, const std::string& journalLock,
                                         const std::string& text, const Journal& journal) {
    const uid_t me = ::geteuid();
    const std::string who = UserName(owner);
    const CommitSet set = SetOf(FolderOf(journalLock), journal);
    const uid_t settler = SettlerOf(set, CandidatesFor(set, true)).value_or(owner);
    const Obstacle obstacle = ObstacleFor(set, owner);
    const bool ours = settler == me && !obstacle.path.empty() && OwnerOf(obstacle.path) == me;
    const std::string holds = WhatItHolds(text, ours ? "this user" : who);
    std::string message = "Not committed: the commit lock " + lockPath + " belongs to " + who + "; nothing was changed. " +
                          (journalLock == lockPath ? "It holds " + holds
                                                   : "It holds no journal, and is a lock of a commit that was stopped, "
                                                     "whose commit lock " +
                                                         journalLock + " holds " + holds);
    if (settler != owner && !obstacle.path.empty()) message += ", whose files " + who + " may not move (" + obstacle.text + ")";
    message += journalLock == lockPath ? ": do not remove it" : ": do not remove that one";
    message += ", it decides which of that commit's files stand. ";
    if (settler == me)
        message += (ours ? "If this user's run wrote it (look at the files it names), " : "") + TakeStep(set);
    else
        message += OnlyStep(set, settler) + ", then run again";
    throw CommitRefused(message, lockPath);
}

// The refusal of an empty lock file of another user (`owner`), which may
// be the lock of a folder of a commit whose journal lies in another folder
// (RefuseForCommitNaming).
class EmptyLockOfAnother : public CommitRefused {
public:
    EmptyLockOfAnother(const std::string& message, std::string lockPath, uid_t owner)
        : CommitRefused(message, std::move(lockPath)), owner_(owner) {}
    uid_t Owner() const { return owner_; }

private:
    uid_t owner_;
};

// The lock file of another user (`owner`) at `lockPath`: a commit of theirs
// that runs there is waited for, as one of this user's is; its last holder
// removes the file (true: the name is to be opened anew). A file that
// stays is theirs to settle or remove: refused, naming whose it is, what it
// holds and what its owner must do.
bool WaitForAnotherUsersLock(const std::string& lockPath, uid_t owner) {
    const std::string who = UserName(owner);
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Gone, or no longer a file: the name is looked at anew.
        if (errno == ENOENT || errno == EINTR || errno == ELOOP) return true;
        if (errno != EACCES && errno != EPERM)
            throw CommitRefused("Not committed: the commit lock " + lockPath + " belongs to " + who +
                                    " and cannot be opened: " + SystemReason(errno) + "; nothing was changed. Ask " +
                                    who + " to run again with an output in its folder, then run again",
                                lockPath);
        struct stat status {};
        const std::string mode = ::lstat(lockPath.c_str(), &status) == 0 ? " (mode " + ModeText(status.st_mode) + ")" : "";
        throw CommitRefused("Not committed: the commit lock " + lockPath + " belongs to " + who +
                                ", and this user may not read it" + mode +
                                "; nothing was changed. Ask " + who +
                                " to run again with an output in its folder, which settles any commit of theirs "
                                "stopped there and removes the lock, then run again",
                            lockPath);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_uid != owner) {
        ::close(fd);
        return true;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        RefuseLock(lockPath, "is not a regular file");
    }
    // A commit holds its lock exclusively: a shared lock waits for its end.
    while (::flock(fd, LOCK_SH) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(fd);
        throw CommitRefused("Not committed: the commit lock " + lockPath + " belongs to " + who +
                                " and cannot be locked: " + SystemReason(error) + "; nothing was changed. Ask " + who +
                                " to run again with an output in its folder, then run again",
                            lockPath);
    }
    if (!StillNamed(fd, lockPath)) {
        ::close(fd);
        return true;
    }
    const std::string text = ReadAll(fd);
    ::close(fd);
    if (text.empty()) {
        // Its owner removes it where they may; otherwise whoever may.
        const std::string remove =
            WhyNotMovableBy(lockPath, owner).empty()
                ? "ask " + who + " to remove it (their next run with an output in its folder removes it too)"
            : WhyNotMovableBy(lockPath, ::geteuid()).empty() ? "remove it (rm " + lockPath + ")"
                                                             : "ask user root to remove it (rm " + lockPath + ")";
        throw EmptyLockOfAnother("Not committed: the commit lock " + lockPath + " belongs to " + who +
                                     "; nothing was changed. It holds no journal and no run uses it: " + remove +
                                     ", then run again",
                                 lockPath, owner);
    }
    const DecodedJournal decoded = DecodeJournal(text);
    if (decoded.kind != DecodedJournal::Kind::kJournal)
        throw CommitRefused("Not committed: the commit lock " + lockPath + " belongs to " + who +
                                "; nothing was changed. " + Holding(text, who) +
                                ", no journal that these programs act on: ask " + who +
                                " to look at it and remove it, then run again",
                            lockPath);
    RefuseAnotherUsersLock(lockPath, owner, lockPath, text, decoded.journal);
}

// An empty lock file of another user, refused while this process takes
// the folders `wanted`: where a journal in one of them is of a commit that
// names the folder of that file, the refusal is that commit's, so that the
// step it names settles the whole commit.
void RefuseForCommitNaming(const FolderKey& key, const EmptyLockOfAnother& refused,
                           const std::map<FolderKey, std::string>& wanted) {
    for (const auto& [other, folder] : wanted) {
        if (other == key) continue;
        const std::string lock = LockPathIn(folder);
        const std::string text = JournalLeftIn(lock);
        const DecodedJournal decoded = DecodeJournal(text);
        if (decoded.kind != DecodedJournal::Kind::kJournal) continue;
        const Journal& journal = decoded.journal;
        for (std::size_t i = 0; i < journal.folders.size(); ++i) {
            if (i == journal.self) continue;
            const auto located = Locate(folder, journal, i);
            if (located && located->key == key)
                RefuseAnotherUsersLock(refused.LockPath(), refused.Owner(), lock, text, journal);
        }
    }
}

// A reader of `paths` beside the lock file `fd` (locked shared) of another
// user, or one this user may not write: a commit stopped there is not this
// user's to settle. One that moves none of the files read is no obstacle;
// otherwise, or where the file holds no journal these programs act on, the
// run is refused, told to wait for the owner, and `fd` closed. Nothing is
// changed, and the journal is never to be removed.
void ReadBesideAnotherUsersCommit(int fd, const std::string& lockPath, const std::vector<std::string>& paths) {
    const std::string text = ReadAll(fd);
    if (text.empty()) return;
    struct stat status {};
    const std::string who = ::fstat(fd, &status) == 0 ? UserName(status.st_uid) : "its owner";
    const DecodedJournal decoded = DecodeJournal(text);
    if (decoded.kind != DecodedJournal::Kind::kJournal) {
        ::close(fd);
        throw CommitRefused("Not committed: the commit lock " + lockPath + " of " + who +
                                " holds no journal that these programs act on, and this run reads files beside it; "
                                "nothing was changed. It holds " +
                                JournalExcerpt(text) + ": ask " + who + " to look at it, then run again",
                            lockPath);
    }
    for (const std::string& path : paths) {
        if (!MovesFilesNamed(decoded.journal, decoded.journal.self, NameOf(path))) continue;
        ::close(fd);
        throw CommitRefused("Not committed: " + path +
                                " is among the files of a commit that was stopped in its folder, which this user "
                                "cannot settle; nothing was changed. The commit lock " +
                                lockPath + " holds " + WhatItHolds(text, who) +
                                ": do not remove it, it decides which of that commit's files stand. Wait for " + who +
                                " to settle it: ask them to run again with an output in its folder (lumorun, tapevet "
                                "or partell), then run again",
                            lockPath);
    }
}

// Opens the lock file of a folder, made when there is none, and checks it:
// a regular file of this user (of anyone, `forReading`) with no other name,
// that no other user may write (anyone who may could write a journal that
// the run acts on). One made here is readable by others, so that their
// readers, and other users' runs, can wait for a commit, and writable by
// its owner alone, whatever the umask. Another user's lock file is waited
// for while a commit of theirs holds it, then refused if it stays.
// `found` says whether it was there. Refuses a lock file that is no lock;
// -1 with errno set when none can be made, or, `forReading`, when the one
// there cannot be opened for writing.
int OpenLockFile(const std::string& lockPath, bool& found, bool forReading) {
    int fd = -1;
    for (;;) {
        found = false;
        fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd >= 0) {
            struct stat made {};
            if (::fstat(fd, &made) == 0 && (made.st_mode & 07777) != ((made.st_mode & 0644) | 0600))
                ::fchmod(fd, (made.st_mode & 0644) | 0600);
            break;
        }
        if (errno == EINTR) continue;
        if (errno != EEXIST) return -1;
        found = true;
        struct stat named {};
        if (!forReading && ::lstat(lockPath.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
            named.st_uid != ::geteuid()) {
            if (WaitForAnotherUsersLock(lockPath, named.st_uid)) continue;
        }
        fd = ::open(lockPath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            struct stat opened {};
            // Given away since it was looked at: looked at anew.
            if (!forReading && ::fstat(fd, &opened) == 0 && opened.st_uid != ::geteuid()) {
                ::close(fd);
                continue;
            }
            break;
        }
        if (errno == EINTR || errno == ENOENT) continue;  // its last holder removed it meanwhile
        if (errno == ELOOP) RefuseLock(lockPath, "is a symbolic link");
        if (errno == EISDIR) RefuseLock(lockPath, "is a folder");
        if (forReading && (errno == EACCES || errno == EPERM || errno == EROFS)) return -1;
        const int error = errno;
        const int readable = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (readable >= 0)
            RefuseHeldJournal(lockPath, "cannot be opened for writing: " + SystemReason(error), readable,
                              "Give its owner the write back (chmod u+w " + lockPath + "), then run again");
        RefuseLock(lockPath, "cannot be opened for writing: " + SystemReason(error));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        RefuseLock(lockPath, "is not a regular file");
    }
    if (status.st_nlink > 1)
        RefuseHeldJournal(lockPath, "has other names (hard links)", fd,
                          "Remove its other names (find " + FolderOf(lockPath) + " -samefile " + lockPath +
                              "), then run again");
    if (!forReading && (status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        RefuseHeldJournal(lockPath, "can be written by other users (mode " + ModeText(status.st_mode) + ")", fd,
                          "Take the others' write away (chmod go-w " + lockPath + "), then run again: the run settles it");
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Opens and locks the lock file of a folder, `how` LOCK_EX or LOCK_SH: the
// descriptor, or -1 with errno set. Refuses a lock file that is no lock.
int OpenLocked(const std::string& lockPath, int how, bool& found, bool forReading = false) {
    for (;;) {
        const int fd = OpenLockFile(lockPath, found, forReading);
        if (fd < 0) return fd;
        while (::flock(fd, how) != 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            // One this run made goes again: the file system keeps no locks,
            // which is the run's failure, not the folder's.
            if (!found && StillNamed(fd, lockPath)) ::unlink(lockPath.c_str());
            if (!found) {
                ::close(fd);
                errno = error;
                return -1;
            }
            RefuseHeldJournal(lockPath, "cannot be locked: " + SystemReason(error), fd,
                              "Run again once its file system keeps locks: the run settles it");
        }
        if (StillNamed(fd, lockPath)) return fd;
        ::close(fd);
    }
}

int WriteAt(int fd, const std::string& text, off_t at) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    return SyncData(fd);
}

// Clears the journal of a held folder: 0, or the error of its flush.
int ClearJournal(HeldFolder& held, bool flushed) {
    if (::ftruncate(held.fd, 0) != 0) return errno;
    const int error = flushed ? SyncData(held.fd) : 0;
    held.keepJournal = false;
    held.removable = std::make_shared<TemporaryName>(held.lockPath);
    return error;
}

// Gives back a folder this process holds no longer: the lock file goes
// with it unless its journal stays. Removed while still held: whoever waits
// for it then sees a removed file and opens the name anew.
void Drop(std::map<FolderKey, HeldFolder>::iterator found) {
    HeldFolder& held = found->second;
    // No longer the handler's to remove: the name may be another's soon.
    held.removable.reset();
    // A lock file that holds anything stays, whatever this process knew of
    // it: one taken just before another folder refused the run was never
    // read.
    struct stat status {};
    if (!held.keepJournal && ::fstat(held.fd, &status) == 0 && status.st_size == 0 && StillNamed(held.fd, held.lockPath))
        ::unlink(held.lockPath.c_str());
    ::close(held.fd);
    Held().erase(found);
}

void Release(const FolderKey& key) {
    std::lock_guard<std::recursive_mutex> lock(heldMutex);
    const auto found = Held().find(key);
    if (found == Held().end() || --found->second.holders > 0) return;
    Drop(found);
}

HeldFolder* HeldFolderOf(const std::string& path) {
    FolderKey key;
    if (!KeyOf(FolderOf(path), key)) return nullptr;
    const auto found = Held().find(key);
    return found == Held().end() ? nullptr : &found->second;
}

// The folders around `folder`, known as `key`, whose journals are of a
// commit that set aside files found there beside no journal of its own
// (removed by hand), so that the commit is settled with them, from their
// record of this folder, before its files aside are called those of a
// commit whose journal is gone. Around it: its parent, the parent's folders
// and theirs, where a commit's folders lie side by side or one within
// another (results, deal result XML and log of one deal).
std::map<FolderKey, std::string> JournalsNaming(const std::string& folder, const FolderKey& key) {
    std::map<FolderKey, std::string> found;
    const std::vector<std::string> aside = FilesAsideIn(folder);
    if (aside.empty()) return found;
    for (const std::string& other : FoldersAround(folder)) {
        FolderKey otherKey;
        if (!KeyOf(other, otherKey) || otherKey == key || found.count(otherKey)) continue;
        const DecodedJournal decoded = DecodeJournal(JournalLeftIn(LockPathIn(other)));
        if (decoded.kind != DecodedJournal::Kind::kJournal) continue;
        const Journal& journal = decoded.journal;
        for (std::size_t i = 0; i < journal.folders.size() && !found.count(otherKey); ++i) {
            if (i == journal.self) continue;
            const auto located = Locate(other, journal, i);
            if (!located || located->key != key) continue;
            for (const JournalStep& step : StepsIn(journal, i))
                if (!step.aside.empty() && std::binary_search(aside.begin(), aside.end(), step.aside)) {
                    found.emplace(otherKey, FromHere(other));
                    break;
                }
        }
    }
    return found;
}

// Appends `text` to the journal of a held folder after its last whole line
// (a mark that a power cut cut short gives way), on disk when it returns:
// 0, or the error. A failed append leaves the journal as it was, or
// followed by a beginning of `text`, which is no mark.
int AppendTo(HeldFolder& held, const std::string& text) {
    const std::string journal = ReadAll(held.fd);
    const std::size_t lineEnd = journal.rfind('\n');
    const auto whole = static_cast<off_t>(lineEnd == std::string::npos ? 0 : lineEnd + 1);
    if (whole != static_cast<off_t>(journal.size()) && ::ftruncate(held.fd, whole) != 0) return held.journalError = errno;
    const int error = WriteAt(held.fd, text, whole);
    if (error != 0) {
        ::ftruncate(held.fd, whole);
        held.journalError = error;
    }
    return error;
}

// The journals found in the folders just taken.
struct Found {
    FolderKey key;
    std::string text;
    DecodedJournal decoded;
};

void Report(const ReplayOutcome& outcome) {
    std::lock_guard<std::mutex> lock(reportMutex);
    putBack.insert(putBack.end(), outcome.putBack.begin(), outcome.putBack.end());
    notPutBack.insert(notPutBack.end(), outcome.notPutBack.begin(), outcome.notPutBack.end());
    left.insert(left.end(), outcome.left.begin(), outcome.left.end());
    replaysChanged = replaysChanged || outcome.changed;
}

// The journal of `held` stays for the next run: its folder could not be
// settled (`error`, said with `what`), and this process does not replay its
// commit again.
void KeepUnsettled(HeldFolder& held, const std::string& commit, int error, const std::string& what) {
    held.keepJournal = true;
    held.removable.reset();
    held.journalError = error;
    LeftUnflushed().insert(commit);
    ReplayOutcome unsettled;
    unsettled.left.push_back(held.folder + " (" + what + ": " + SystemReason(error) + "; its journal stays)");
    Report(unsettled);
}

// A folder of a stopped commit that a replay settles.
struct Entry {
    ReplayFolder folder;
    std::optional<FolderKey> source;  // the folder with its own journal
    FolderKey key;
    bool copy = false;  // a copy elsewhere (Kinship::kCopy): settles with the other copies alone
};

// The lock files of `entries` that hold a journal, as the run spells them.
std::vector<std::string> JournalsOf(const std::deque<Entry>& entries) {
    std::vector<std::string> locks;
    for (const Entry& entry : entries)
        if (entry.source) locks.push_back(Held().at(*entry.source).lockPath);
    return locks;
}

// Refuses a commit that was stopped and cannot be decided (`why`), whose
// journal `text` lies in `held`, before anything changes: the one step
// that settles it names every journal of it found (`entries`), for the
// user decides and every journal must go.
[[noreturn]] void RefuseUndecided(const std::deque<Entry>& entries, const HeldFolder& held, const std::string& why,
                                  const std::string& text) {
    // Its own first, then the others by name.
    std::vector<std::string> journals = JournalsOf(entries);
    std::erase(journals, held.lockPath);
    std::sort(journals.begin(), journals.end());
    journals.insert(journals.begin(), held.lockPath);
    throw CommitRefused("Not committed: the commit journal " + held.lockPath + " is not acted on: " + why + "; it holds " +
                            JournalExcerpt(text) +
                            ". Nothing was changed. Look at the files its commit names and at the .previous- files "
                            "beside them, put back what you need, then remove " +
                            (journals.size() == 1 ? "it (rm " : "its journals (rm ") + Listed(journals, " ") +
                            ") and run again",
                        held.lockPath);
}

// Refuses a replay that this user may not take whole, before it starts:
// `file` cannot be moved by them (`why`). Says whose commit it is (the
// owner of that file), and the one step that settles it: for a commit of
// this user, that they may move its files again; otherwise every lock file
// of it given to one user who may take every step of the replay, and their
// run. `text` is the journal of `held`.
[[noreturn]] void RefuseRights(const HeldFolder& held, const std::string& text, const Journal& journal,
                               const std::string& file, const std::string& why) {
    const uid_t me = ::geteuid();
    const unsigned long whose = OwnerOf(file);
    const std::string owner = whose == me ? "this user" : UserName(whose);
    std::string message = "Not committed: this user may not move the files of a commit of " + owner +
                          " that was stopped: " + file + " (" + why + "); nothing was changed. The commit lock " +
                          held.lockPath + " holds " + WhatItHolds(text, owner) +
                          ": do not remove it, it decides which of that commit's files stand. ";
    if (whose == me) {
        message += "Run again once this user may move them: the run settles it";
    } else {
        const CommitSet set = SetOf(held.folder, journal);
        message += OnlyStep(set, SettlerOf(set, CandidatesFor(set, false)).value_or(static_cast<uid_t>(whose)));
    }
    throw CommitRefused(message, held.lockPath);
}

// Refuses the run after a replay whose steps `failed` (the system refused
// them): the commit is not settled, its point kept as it is, and its
// journals stay for a run that can take them.
[[noreturn]] void RefuseUnsettled(const std::deque<Entry>& entries, const HeldFolder& held, bool stands,
                                  const std::vector<std::string>& failed) {
    const std::string journals = "(" + Listed(JournalsOf(entries), ", ") + ")";
    const std::string keep = ": do not remove them, they decide which of that commit's files stand. ";
    if (stands)
        throw CommitRefused("Not committed: a commit that was stopped after it stood could not be finished: " +
                                Listed(failed, "; ") + ". Its journals stay " + journals + keep +
                                "Run again once those files can be removed: the run finishes it",
                            held.lockPath);
    const Journal& journal = entries.front().folder.journal;
    std::string point = Join(journal.folders[journal.pointFolder].path, journal.pointName);
    for (const Entry& entry : entries)
        if (entry.folder.journal.self == journal.pointFolder) point = Join(entry.folder.folder, journal.pointName);
    // The point goes back last, once every other file is back: where it is
    // the one that failed, it is the one left.
    if (failed.size() == 1 && failed.front().rfind(point + " (", 0) == 0)
        throw CommitRefused("Not committed: a commit that was stopped could not be put back whole: its point " +
                                failed.front() +
                                " is the last of its files to go back, and every other one is back. Its journals stay " +
                                journals + keep + "Run again once it can be moved: the run puts it back",
                            held.lockPath);
    throw CommitRefused("Not committed: a commit that was stopped could not be put back whole: " + Listed(failed, "; ") +
                            ". Its point " + point + " is left as it is until they are, and its journals stay " +
                            journals + keep + "Run again once those files can be moved: the run puts the rest back",
                        held.lockPath);
}

// Replays every commit whose journal lies in the folders `taken`, which
// this process holds with every other folder of those commits that was
// found. Refuses a journal that is not acted on, and a commit that cannot
// be decided, before anything changes. Every journal names the steps of
// every folder of its commit, so a folder of the commit that holds no
// journal of it (settled already, never reached while the journals were
// written, or its journal lost) is decided and settled from another's:
// what is there to act on is acted on, the rest passed over. `alreadyHeld`:
// folders this process held before, whose journals are replayed with the
// others.
void ReplayJournals(const std::vector<FolderKey>& taken, const std::vector<FolderKey>& alreadyHeld = {}) {
    std::vector<Found> journals;
    // Folders without a journal (the lock file empty, or made here: one
    // removed by hand takes its journal with it): files set aside there
    // that no replay settles are a commit's whose journal is gone.
    std::vector<FolderKey> emptied;
    std::vector<FolderKey> all = taken;
    all.insert(all.end(), alreadyHeld.begin(), alreadyHeld.end());
    for (const FolderKey& key : all) {
        HeldFolder& held = Held().at(key);
        Found found{key, ReadAll(held.fd), {}};
        found.decoded = DecodeJournal(found.text);
        if (found.decoded.kind == DecodedJournal::Kind::kNone) {
            if (std::find(taken.begin(), taken.end(), key) == taken.end()) continue;
            emptied.push_back(key);
            held.removable = std::make_shared<TemporaryName>(held.lockPath);
            continue;
        }
        held.keepJournal = true;
        held.removable.reset();
        if (found.decoded.kind == DecodedJournal::Kind::kRefused)
            RefuseJournal(held.lockPath, found.decoded.why, found.text);
        journals.push_back(std::move(found));
    }
    std::set<std::string> replayed;
    for (const Found& first : journals) {
        const Journal& journal = first.decoded.journal;
        if (!replayed.insert(journal.commit).second || LeftUnflushed().count(journal.commit)) continue;
        // The folders of this commit, by their place in it: those held here
        // with a journal of it, then those held here without one.
        std::deque<Entry> entries;
        const Found* reference = &first;
        for (const Found& other : journals) {
            if (other.decoded.journal.commit != journal.commit) continue;
            const Journal& own = other.decoded.journal;
            Entry entry;
            entry.folder.folder = Held().at(other.key).folder;
            entry.folder.journal = own;
            const JournalFolder& recorded = own.folders[own.self];
            entry.folder.inCopy = other.key != FolderKey{recorded.device, recorded.number};
            entry.copy = entry.folder.inCopy &&
                         KinshipOf(other.key, entry.folder.folder, own, own.self) == Kinship::kCopy;
            entry.source = other.key;
            entry.key = other.key;
            entries.push_back(std::move(entry));
            if (own.self == own.pointFolder) reference = &other;
        }
        std::vector<const ReplayFolder*> byIndex(journal.folders.size(), nullptr);
        // A copy of the commit's folders elsewhere settles itself alone; a
        // folder put in the place of its original (restored from a backup)
        // is that folder.
        bool copies = false;
        for (const Entry& entry : entries) {
            const std::size_t self = entry.folder.journal.self;
            if (self < byIndex.size() && !byIndex[self]) byIndex[self] = &entry.folder;
            copies = copies || entry.copy;
        }
        // The folders without a journal of the commit: there (settled,
        // never reached, or their journal lost), or gone.
        std::vector<bool> found(byIndex.size(), true);
        const std::string& from = Held().at(first.key).folder;
        bool elsewhere = false;
        for (std::size_t i = 0; i < byIndex.size(); ++i) {
            if (byIndex[i]) continue;
            const auto located = Locate(from, journal, i);
            found[i] = located.has_value();
            if (!located) continue;
            // A folder of the commit that holds its journal but is not held
            // here: the commit is settled by a run that holds them all.
            if (HoldsJournalOf(located->path, journal.commit, i)) {
                elsewhere = true;
                continue;
            }
            const auto held = Held().find(located->key);
            if (held == Held().end()) {
                // The point must be read under its folder's lock.
                if (i == journal.pointFolder) elsewhere = true;
                continue;
            }
            Entry entry;
            entry.folder.folder = held->second.folder;
            entry.folder.journal = reference->decoded.journal;
            entry.folder.journal.self = i;
            entry.folder.journal.done = false;
            entry.folder.journal.undone = false;
            entry.folder.journal.log = {};
            const JournalFolder& recorded = journal.folders[i];
            entry.folder.inCopy = located->key != FolderKey{recorded.device, recorded.number};
            entry.copy = located->kinship == Kinship::kCopy;
            entry.folder.ownJournal = false;
            entry.key = located->key;
            entries.push_back(std::move(entry));
            byIndex[i] = &entries.back().folder;
        }
        if (elsewhere) continue;
        // Each folder as the run spells it: where it is held, or where it
        // would be seen from the journal's folder.
        std::vector<std::string> names(byIndex.size());
        for (std::size_t i = 0; i < byIndex.size(); ++i)
            names[i] = byIndex[i] ? byIndex[i]->folder : Normal(Join(from, journal.folders[i].relative));
        const Decision decision = Decide(byIndex, found, names);
        const HeldFolder& firstHeld = Held().at(first.key);
        // A commit that cannot be decided is named by the journal that
        // decides it, its point's, where that is held.
        if (decision.verdict == Decision::Verdict::kUndecidable)
            RefuseUndecided(entries, Held().at(reference->key), decision.why, reference->text);
        const bool stands = decision.verdict == Decision::Verdict::kStands;
        // In a copy of a folder elsewhere, only the copy is the run's to
        // settle; the folders the commit spans are settled together, none
        // without the others, a folder restored in place of its original
        // with them. A folder without a journal of its own is acted on
        // where it is the folder the commit named (or restored in its
        // place), and in a copy where it is a copy too and holds files the
        // commit moved (the point's folder copied without its journal puts
        // its file back as the original does); never the original seen
        // from a copy.
        std::vector<std::size_t> acting;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& entry = entries[i];
            if (entry.folder.ownJournal ? !copies || entry.copy
                                        : !entry.copy ? !copies : !FilesAReplayMoves(entry.folder, stands).empty())
                acting.push_back(i);
        }
        if (!stands && !copies)
            for (std::size_t i = 0; i < byIndex.size(); ++i)
                if (!found[i])
                    RefuseUndecided(entries, Held().at(reference->key),
                                    "the folder " + names[i] + " of its commit is not found", reference->text);
        const auto isPoint = [&](std::size_t i) { return entries[i].folder.journal.self == journal.pointFolder; };
        // An undo that would have to put a previous file back over a file
        // of another user that this user may not replace is refused before
        // anything changes.
        if (!stands)
            for (const std::size_t i : acting) {
                const std::string blocked = UndoBlockedBy(entries[i].folder);
                if (!blocked.empty()) throw CommitRefused(blocked, firstHeld.lockPath);
            }
        // A replay that this user has not the rights to take whole (another
        // user's files in a folder with the sticky bit, a folder not theirs
        // to write) does not start: it would leave the commit half settled.
        for (const std::size_t i : acting)
            for (const std::string& file : FilesAReplayMoves(entries[i].folder, stands)) {
                const std::string why = WhyNotMovableBy(file, ::geteuid());
                if (!why.empty()) RefuseRights(firstHeld, first.text, journal, file, why);
            }
        // The decision is written into every journal that does not hold it
        // before anything is acted on, the point's first, so that a replay
        // stopped half way, or a point's name taken since by a failed run's
        // log, is decided alike by the next run.
        std::stable_partition(acting.begin(), acting.end(), isPoint);
        bool marked = true;
        for (const std::size_t i : acting) {
            const Entry& entry = entries[i];
            const Journal& own = entry.folder.journal;
            if (!entry.source || (stands ? own.done : own.undone)) continue;
            HeldFolder& held = Held().at(*entry.source);
            const int error = AppendTo(held, stands ? DoneMark(own) : UndoneMark(own));
            if (error != 0) {
                KeepUnsettled(held, journal.commit, error, "its journal cannot be written");
                marked = false;
                break;
            }
        }
        if (!marked) continue;
        // The point's folder is acted on last: until its previous log is
        // back, no log stands at its name beside files of another run. A
        // step that fails, or a folder not written out, keeps the point as
        // it is: the replay is whole at the point or not made there.
        std::stable_partition(acting.begin(), acting.end(), [&](std::size_t i) { return !isPoint(i); });
        bool onDisk = true;
        std::vector<std::string> failed;
        for (const std::size_t i : acting) {
            const ReplayOutcome outcome =
                stands ? FinishStopped(entries[i].folder) : UndoStopped(entries[i].folder, !onDisk || !failed.empty());
            Report(outcome);
            failed.insert(failed.end(), outcome.failed.begin(), outcome.failed.end());
            if (outcome.flushError != 0) {
                onDisk = false;
                KeepUnsettled(Held().at(entries[i].key), journal.commit, outcome.flushError, "not written to disk");
            }
        }
        if (!failed.empty()) RefuseUnsettled(entries, firstHeld, stands, failed);
        if (!onDisk) continue;
        // The journal of the commit point's folder goes last, once the
        // others are cleared on disk: while any journal of the commit
        // stays, the one that decides it stays too.
        std::optional<FolderKey> pointSource;
        for (const std::size_t i : acting) {
            const Entry& entry = entries[i];
            if (!entry.source) continue;
            if (isPoint(i)) {
                pointSource = entry.source;
                continue;
            }
            HeldFolder& held = Held().at(*entry.source);
            const int error = ClearJournal(held, true);
            if (error != 0) {
                KeepUnsettled(held, journal.commit, error, "its journal cannot be cleared");
                onDisk = false;
            }
        }
        if (pointSource && onDisk) ClearJournal(Held().at(*pointSource), false);
    }
    // An empty lock file beside files set aside that no replay settled: a
    // commit whose journal is gone. They are said, not touched.
    for (const FolderKey& key : emptied) {
        const HeldFolder& held = Held().at(key);
        ReplayOutcome outcome;
        for (const std::string& name : FilesAsideIn(held.folder))
            outcome.left.push_back(Join(held.folder, name) + " (set aside by a commit whose journal is gone)");
        Report(outcome);
    }
}

}  // namespace

void NoteOutputFolder(const std::string& path) {
    std::lock_guard<std::mutex> lock(outputFoldersMutex);
    OutputFolders().insert(FolderOf(path));
}

CommitLock::CommitLock(const std::vector<std::string>& paths) {
    std::vector<std::string> folders;
    for (const std::string& path : paths) folders.push_back(FolderOf(path));
    Take(std::move(folders));
}

CommitLock::CommitLock(EveryOutput) {
    std::vector<std::string> folders;
    {
        std::lock_guard<std::mutex> lock(outputFoldersMutex);
        folders.assign(OutputFolders().begin(), OutputFolders().end());
    }
    Take(std::move(folders));
}

void CommitLock::Take(std::vector<std::string> folders) {
    std::map<FolderKey, std::string> wanted;
    for (const std::string& folder : folders) {
        FolderKey key;
        // A folder that is gone holds no output to commit.
        if (KeyOf(folder, key)) wanted.emplace(key, folder);
    }
    std::lock_guard<std::recursive_mutex> lock(heldMutex);
    std::vector<FolderKey> taken;
    const auto dropTaken = [&taken] {
        for (const FolderKey& key : taken) {
            const auto found = Held().find(key);
            if (found != Held().end()) Drop(found);
        }
        taken.clear();
    };
    try {
        for (int round = 0;; ++round) {
            for (const auto& [key, folder] : wanted) {
                if (Held().count(key)) continue;
                HeldFolder held;
                held.folder = folder;
                held.lockPath = LockPathIn(folder);
                try {
                    held.fd = OpenLocked(held.lockPath, LOCK_EX, held.found);
                } catch (const EmptyLockOfAnother& refused) {
                    RefuseForCommitNaming(key, refused, wanted);
                    throw;
                }
                if (held.fd < 0) throw FileError("Cannot write file ", held.lockPath, errno);
                Held().emplace(key, std::move(held));
                taken.push_back(key);
            }
            // The other folders of a commit stopped here are taken with
            // these, in the one order, before it is replayed.
            std::map<FolderKey, std::string> more;
            for (const FolderKey& key : taken) {
                HeldFolder& held = Held().at(key);
                const DecodedJournal decoded = DecodeJournal(ReadAll(held.fd));
                // A journal stays while its folders are taken again in order.
                held.keepJournal = decoded.kind != DecodedJournal::Kind::kNone;
                if (decoded.kind == DecodedJournal::Kind::kNone)
                    for (const auto& found : JournalsNaming(held.folder, key))
                        if (!wanted.count(found.first)) more.insert(found);
                if (decoded.kind != DecodedJournal::Kind::kJournal) continue;
                const Journal& journal = decoded.journal;
                for (std::size_t i = 0; i < journal.folders.size(); ++i) {
                    if (i == journal.self) continue;
                    const auto located = Locate(held.folder, journal, i);
                    if (located && !wanted.count(located->key)) more.emplace(located->key, located->path);
                }
            }
            if (more.empty() || round + 1 == kPartnerRounds) break;
            dropTaken();
            wanted.insert(more.begin(), more.end());
        }
        // A journal in a folder this process held already is its own
        // failed commit's, or one whose folder it could not write out: it
        // stays for the next run, or for this process's next commit there
        // (SettleKept); a commit with such a journal waits with it.
        const StopSignalsHeld held;
        ReplayJournals(taken);
    } catch (...) {
        dropTaken();
        throw;
    }
    for (const auto& [key, folder] : wanted) {
        ++Held().at(key).holders;
        held_.push_back(key);
    }
}

CommitLock::~CommitLock() {
    for (const FolderKey& key : held_) Release(key);
}

int CommitLock::WriteJournal(const std::string& path, const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(heldMutex);
    HeldFolder* held = HeldFolderOf(path);
    if (!held) return ENOLCK;
    // A journal there is never written over: its commit is settled first
    // (SettleKept).
    struct stat status {};
    if (::fstat(held->fd, &status) != 0) return errno;
    if (status.st_size != 0) return held->journalError != 0 ? held->journalError : EBUSY;
    held->removable.reset();
    held->keepJournal = true;
    return WriteAt(held->fd, text, 0);
}

int CommitLock::AppendJournal(const std::string& path, const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(heldMutex);
    HeldFolder* held = HeldFolderOf(path);
    if (!held) return ENOLCK;
    return AppendTo(*held, text);
}

int CommitLock::EndJournal(const std::string& path, bool whole, bool flushed) {
    std::lock_guard<std::recursive_mutex> lock(heldMutex);
    HeldFolder* held = HeldFolderOf(path);
    if (!held) return 0;
    if (!whole) {
        held->keepJournal = true;
        held->removable.reset();
        return 0;
    }
    const int error = ClearJournal(*held, flushed);
    if (error != 0) {
        held->keepJournal = true;
        held->removable.reset();
    }
    return error;
}

int CommitLock::PrepareLogStore(const std::string& path, const FileMark& mark) {
    std::lock_guard<std::recursive_mutex> lock(heldMutex);
    HeldFolder* held = HeldFolderOf(path);
    if (!held) return 0;
    const DecodedJournal decoded = DecodeJournal(ReadAll(held->fd));
    const Journal& journal = decoded.journal;
    if (decoded.kind != DecodedJournal::Kind::kJournal || journal.pointFolder != journal.self ||
        journal.pointName != NameOf(path) || journal.done)
        return 0;
    // A commit whose journals could not say that it was undone is decided
    // by what its point holds: that must stay.
    if (!journal.undone) return held->journalError != 0 ? held->journalError : EBUSY;
    return AppendTo(*held, LogMark(mark));
}

int CommitLock::SettleKept(const std::vector<std::string>& paths, std::string& failed) {
    std::lock_guard<std::recursive_mutex> lock(heldMutex);
    std::vector<FolderKey> kept;
    for (const std::string& path : paths) {
        FolderKey key;
        if (!KeyOf(FolderOf(path), key) || std::find(kept.begin(), kept.end(), key) != kept.end()) continue;
        const auto found = Held().find(key);
        struct stat status {};
        if (found == Held().end() || ::fstat(found->second.fd, &status) != 0 || status.st_size == 0) continue;
        kept.push_back(key);
        // Tried once more, now that the run is about to write there.
        const DecodedJournal decoded = DecodeJournal(ReadAll(found->second.fd));
        if (decoded.kind == DecodedJournal::Kind::kJournal) LeftUnflushed().erase(decoded.journal.commit);
    }
    if (kept.empty()) return 0;
    std::vector<FolderKey> all;
    for (const auto& [key, held] : Held()) all.push_back(key);
    {
        const StopSignalsHeld held;
        ReplayJournals({}, all);
    }
    for (const FolderKey& key : kept) {
        HeldFolder& held = Held().at(key);
        struct stat status {};
        if (::fstat(held.fd, &status) == 0 && status.st_size == 0) continue;
        failed = held.folder;
        return held.journalError != 0 ? held.journalError : EBUSY;
    }
    return 0;
}

CommitReadLock::CommitReadLock(const std::string& path) : CommitReadLock(std::vector<std::string>{path}) {}

CommitReadLock::CommitReadLock(const std::vector<std::string>& given) {
    // The folder of the files read, where links lead.
    std::vector<std::string> paths;
    for (const std::string& path : given) paths.push_back(SettledPath(path, true));
    const std::string folder = FolderOf(paths.front());
    FolderKey key;
    if (!KeyOf(folder, key)) return;
    {
        // Held by this process already: no commit of another can come.
        std::lock_guard<std::recursive_mutex> lock(heldMutex);
        const auto found = Held().find(key);
        if (found != Held().end()) {
            ++found->second.holders;
            lockPath_ = found->second.lockPath;
            return;
        }
    }
    const std::string lockPath = LockPathIn(folder);
    // The journal a replay of this reader left: one whose folder could not
    // be written out stays as it was, and is not replayed again and again.
    std::optional<std::string> leftByReplay;
    for (;;) {
        bool found = false;
        const int fd = OpenLocked(lockPath, LOCK_SH, found, true);
        if (fd < 0) {
            // A folder this user cannot write holds no commit of this user;
            // one that holds the lock file of another is read under it.
            if (errno != EACCES && errno != EPERM && errno != EROFS) throw FileError("Cannot write file ", lockPath, errno);
            const int other = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
            if (other < 0) return;
            struct stat status {};
            if (::fstat(other, &status) != 0 || !S_ISREG(status.st_mode)) {
                ::close(other);
                RefuseLock(lockPath, "is not a regular file");
            }
            while (::flock(other, LOCK_SH) != 0 && errno == EINTR) {
            }
            ReadBesideAnotherUsersCommit(other, lockPath, paths);
            fd_ = other;
            return;
        }
        struct stat status {};
        if ((::fstat(fd, &status) == 0 && status.st_size == 0) || (leftByReplay && ReadAll(fd) == *leftByReplay)) {
            fd_ = fd;
            lockPath_ = lockPath;
            return;
        }
        // Another user's stopped commit is theirs to settle.
        if (status.st_uid != ::geteuid()) {
            ReadBesideAnotherUsersCommit(fd, lockPath, paths);
            fd_ = fd;
            return;
        }
        // A stopped commit: replayed under the exclusive lock first.
        ::close(fd);
        const CommitLock replay({paths.front()});
        leftByReplay = JournalLeftIn(lockPath);
    }
}

CommitReadLock::~CommitReadLock() {
    if (fd_ < 0) {
        if (lockPath_.empty()) return;
        FolderKey key;
        std::lock_guard<std::recursive_mutex> lock(heldMutex);
        if (KeyOf(FolderOf(lockPath_), key)) Release(key);
        return;
    }
    // The last reader removes the lock file, which it can tell only by
    // taking it alone.
    struct stat status {};
    if (!lockPath_.empty() && ::flock(fd_, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd_, &status) == 0 &&
        status.st_size == 0 && StillNamed(fd_, lockPath_))
        ::unlink(lockPath_.c_str());
    ::close(fd_);
}

void RefuseLinksNotFollowed(const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs)
        if (const auto link = SharedFolderLinkOn(input, true))
            throw CommitRefused("Cannot read file " + input + ": " + SystemReason(EACCES) + " (" + Describe(*link) +
                                    "); nothing was changed. Name the file by a path without that link, then run again",
                                link->link);
}

namespace {

bool PutBackStoppedCommitsOf(const std::vector<std::string>& paths, bool inputs) {
    // A link on the way that the system would not follow in a shared
    // folder is not followed: an input is refused, nothing read; an output
    // is refused where it is made (PendingFile), and no commit is settled
    // through a folder link to it. (A link at an output's name that is not
    // followed leaves the folder it lies in to settle: SettledPath.)
    if (inputs) RefuseLinksNotFollowed(paths);
    // The paths of each folder with a lock file, in the order given.
    std::vector<std::pair<FolderKey, std::vector<std::string>>> folders;
    for (const std::string& given : paths) {
        if (!inputs && SharedFolderLinkOn(given, false)) continue;
        // Settled where the run reads or writes it: the folder a link leads to.
        const std::string path = SettledPath(given, inputs);
        const std::string folder = FolderOf(path);
        FolderKey key;
        struct stat status {};
        if (!KeyOf(folder, key) || ::lstat(LockPathIn(folder).c_str(), &status) != 0) continue;
        const auto same = std::find_if(folders.begin(), folders.end(), [&key](const auto& f) { return f.first == key; });
        if (same == folders.end())
            folders.push_back({key, {path}});
        else
            same->second.push_back(path);
    }
    for (const auto& [key, inFolder] : folders) {
        try {
            if (inputs)
                const CommitReadLock lock(inFolder);
            else
                const CommitLock lock({inFolder.front()});
        } catch (const FileError&) {
        }
    }
    return !folders.empty();
}

}  // namespace

bool PutBackStoppedCommits(const std::vector<std::string>& paths, bool inputs) {
    try {
        return PutBackStoppedCommitsOf(paths, inputs);
    } catch (const CommitRefused& refused) {
        throw CommitRefused(RefusalWithReplays(refused), refused.LockPath());
    }
}

std::string RefusalWithReplays(const CommitRefused& refused) {
    std::string message = refused.what();
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(reportMutex);
        changed = replaysChanged;
    }
    const std::string report = TakeReplayReport();
    if (changed)
        for (const auto& [said, truth] :
             {std::pair<std::string, std::string>{"; nothing was changed", "; nothing else was changed"},
              {". Nothing was changed.", ". Nothing else was changed."}}) {
            const std::size_t at = message.find(said);
            if (at != std::string::npos) message.replace(at, said.size(), truth);
        }
    return report.empty() ? message : message + "\n" + report;
}

int RemoveUnderLock(const std::string& path, bool ownFile) {
    try {
        const CommitLock lock({path});
        std::lock_guard<std::recursive_mutex> guard(heldMutex);
        const HeldFolder* held = HeldFolderOf(path);
        if (!held) return ENOLCK;
        struct stat status {};
        if (!ownFile && (::fstat(held->fd, &status) != 0 || status.st_size != 0 || !FilesAsideIn(held->folder).empty()))
            return EBUSY;
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
        return 0;
    } catch (const CommitRefused&) {
        return EBUSY;
    } catch (const FileError& e) {
        return e.SystemError() != 0 ? e.SystemError() : EIO;
    }
}

std::string TakeReplayReport() {
    std::lock_guard<std::mutex> lock(reportMutex);
    std::string report;
    const auto list = [](const std::vector<std::string>& names) {
        std::string text;
        for (std::size_t i = 0; i < names.size(); ++i) text += (i ? "; " : "") + names[i];
        return text;
    };
    if (!putBack.empty()) report = "Put back the previous files of a commit that was stopped: " + list(putBack);
    if ((!notPutBack.empty() || !left.empty()) && report.empty()) report = "A commit that was stopped left files aside";
    if (!notPutBack.empty()) report += ",not put back: " + list(notPutBack);
    if (!left.empty()) report += ",left as they are: " + list(left);
    putBack.clear();
    notPutBack.clear();
    left.clear();
    replaysChanged = false;
    return report;
}

}  // namespace lumo::files
