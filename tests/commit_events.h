#pragma once
// The flushes, renames and removals of a program run in the order the fault
// library records them (LUMO_FAULT_EVENT_LOG, tests/fault_shim.cpp), and the
// check that a commit puts each output on disk before it takes its name, its
// journal and then its folder before the first rename, the folders before
// the commit point (the file moved in last), every rename before it (the
// setting aside of the file it replaces too), and the folder and the
// journal's done mark after the last rename, before any previous file goes;
// and that a replay writes its folder out before it clears the journal.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace commit_events {

struct Event {
    std::string kind;      // sync, syncfolder, rename, unlink, truncate
    std::string identity;  // sync: the file flushed; rename: the file moved ("<dev>:<ino>")
    std::string path;      // sync, syncfolder, unlink: the path; rename: where from
    std::string to;        // rename: where to
};

inline std::vector<Event> ReadEvents(const std::string& logPath) {
    std::vector<Event> events;
    for (const std::string& line : e2e::SplitLines(e2e::ReadFile(logPath))) {
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        Event event;
        event.kind = fields[0];
        if (event.kind == "sync" && fields.size() == 3) {
            event.identity = fields[1];
            event.path = fields[2];
        } else if (event.kind == "rename" && fields.size() == 4) {
            event.identity = fields[1];
            event.path = fields[2];
            event.to = fields[3];
        } else if (fields.size() == 2) {
            event.path = fields[1];
        }
        events.push_back(event);
    }
    return events;
}

inline bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A rename of a temporary file to its final name.
inline bool IsMoveIn(const Event& event) {
    return event.kind == "rename" && Holds(event.path, ".partial-") && !Holds(event.to, ".partial-") &&
           !Holds(event.to, ".previous-") && !Holds(event.to, ".incomplete");
}

inline bool IsLockFile(const std::string& path) {
    static const std::string kLock = "/.lumo-commit";
    return path.size() >= kLock.size() && path.compare(path.size() - kLock.size(), kLock.size(), kLock) == 0;
}

inline bool IsJournalFlush(const Event& event) { return event.kind == "sync" && IsLockFile(event.path); }

inline std::string FolderOfPath(const std::string& path) { return path.substr(0, path.rfind('/')); }

// The commit of `moves` files over a previous set, as `events` recorded it.
inline ::testing::AssertionResult FlushedInOrder(const std::vector<Event>& events, std::size_t moves) {
    std::size_t firstRename = events.size(), lastRename = 0, firstPreviousGone = events.size(), moved = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& event = events[i];
        if (event.kind == "rename") {
            if (firstRename == events.size()) firstRename = i;
            lastRename = i;
        }
        if (event.kind == "unlink" && Holds(event.path, ".previous-") && firstPreviousGone == events.size())
            firstPreviousGone = i;
        if (!IsMoveIn(event)) continue;
        ++moved;
        bool flushed = false;
        for (std::size_t j = 0; j < i && !flushed; ++j)
            flushed = events[j].kind == "sync" && events[j].identity == event.identity;
        if (!flushed) return ::testing::AssertionFailure() << event.to << " took its name unflushed";
    }
    if (moved != moves) return ::testing::AssertionFailure() << moved << " files took their names, not " << moves;
    if (firstRename == events.size()) return ::testing::AssertionFailure() << "no rename";
    bool journal = false;
    for (std::size_t j = 0; j < firstRename; ++j) {
        if (!IsJournalFlush(events[j])) continue;
        journal = true;
        // The lock file that holds the journal has its name on disk too.
        bool folder = false;
        for (std::size_t f = j + 1; f < firstRename && !folder; ++f)
            folder = events[f].kind == "syncfolder" && events[f].path == FolderOfPath(events[j].path);
        if (!folder)
            return ::testing::AssertionFailure() << "the folder of " << events[j].path
                                                 << " was not written out between its journal and the first rename";
    }
    if (!journal) return ::testing::AssertionFailure() << "no journal on disk before the first rename";
    if (firstPreviousGone == events.size()) return ::testing::AssertionFailure() << "no previous file went";
    if (firstPreviousGone < lastRename) return ::testing::AssertionFailure() << "a previous file went before the last rename";
    bool folder = false, done = false;
    for (std::size_t j = lastRename + 1; j < firstPreviousGone; ++j) {
        if (events[j].kind == "syncfolder") folder = true;
        if (folder && IsJournalFlush(events[j])) done = true;
    }
    if (!folder) return ::testing::AssertionFailure() << "the folder was not flushed before the previous files went";
    // The commit point, the file moved in last, takes its name only once
    // every rename before it, the setting aside of the file it replaces too,
    // is on disk.
    std::size_t point = events.size();
    for (std::size_t i = 0; i < events.size(); ++i)
        if (IsMoveIn(events[i])) point = i;
    std::size_t before = events.size();
    for (std::size_t i = 0; i < point; ++i)
        if (events[i].kind == "rename") before = i;
    bool beforePoint = before == events.size();
    for (std::size_t j = before + 1; j < point && !beforePoint; ++j) beforePoint = events[j].kind == "syncfolder";
    if (!beforePoint)
        return ::testing::AssertionFailure() << "the renames before the commit point were not on disk before it";
    if (!done) return ::testing::AssertionFailure() << "the journal was not marked done before the previous files went";
    return ::testing::AssertionSuccess();
}

// A replay, as `events` of a run in the folder `cwd` recorded it: every
// folder it renamed or removed in is written out after its last rename or
// removal there and before its journal is cleared.
inline ::testing::AssertionResult ReplayFlushedBeforeCleared(const std::vector<Event>& events, const std::string& cwd) {
    const auto folderOf = [&cwd](const std::string& path) {
        const std::string absolute = path.empty() || path[0] == '/' ? path : cwd + "/" + path;
        const std::string folder = FolderOfPath(absolute);
        return folder.size() > 2 && folder.compare(folder.size() - 2, 2, "/.") == 0 ? folder.substr(0, folder.size() - 2)
                                                                                    : folder;
    };
    std::size_t steps = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& event = events[i];
        if (event.kind != "truncate" || !IsLockFile(event.path)) continue;
        const std::string folder = FolderOfPath(event.path);
        std::size_t last = events.size();
        for (std::size_t j = 0; j < i; ++j)
            if ((events[j].kind == "rename" || events[j].kind == "unlink") && !IsLockFile(events[j].path) &&
                folderOf(events[j].path) == folder)
                last = j;
        if (last == events.size()) continue;
        ++steps;
        bool flushed = false;
        for (std::size_t j = last + 1; j < i && !flushed; ++j)
            flushed = events[j].kind == "syncfolder" && events[j].path == folder;
        if (!flushed)
            return ::testing::AssertionFailure() << "the journal of " << folder
                                                 << " was cleared before the folder was written out";
    }
    if (steps == 0) return ::testing::AssertionFailure() << "no replay that renamed or removed a file";
    return ::testing::AssertionSuccess();
}

}  // namespace commit_events
