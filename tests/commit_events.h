#pragma once
// The flushes, renames and removals of a program run in the order the fault
// library records them (LUMO_FAULT_EVENT_LOG, tests/fault_shim.cpp), and the
// check that a commit puts each output on disk before it takes its name, its
// journal before the first rename, the folders before the commit point (the
// file moved in last), and the folder and the journal's done mark after the
// last rename, before any previous file goes.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace commit_events {

struct Event {
    std::string kind;      // sync, syncfolder, rename, unlink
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

inline bool IsJournalFlush(const Event& event) {
    static const std::string kLock = "/.lumo-commit";
    return event.kind == "sync" && event.path.size() >= kLock.size() &&
           event.path.compare(event.path.size() - kLock.size(), kLock.size(), kLock) == 0;
}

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
    for (std::size_t j = 0; j < firstRename && !journal; ++j) journal = IsJournalFlush(events[j]);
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
    // every rename before its own step (the setting aside of the file it
    // replaces) is on disk.
    std::size_t point = events.size();
    for (std::size_t i = 0; i < events.size(); ++i)
        if (IsMoveIn(events[i])) point = i;
    std::size_t before = events.size();
    for (std::size_t i = 0; i < point; ++i)
        if (events[i].kind == "rename" && events[i].path != events[point].to) before = i;
    bool beforePoint = before == events.size();
    for (std::size_t j = before + 1; j < point && !beforePoint; ++j) beforePoint = events[j].kind == "syncfolder";
    if (!beforePoint)
        return ::testing::AssertionFailure() << "the renames before the commit point were not on disk before it";
    if (!done) return ::testing::AssertionFailure() << "the journal was not marked done before the previous files went";
    return ::testing::AssertionSuccess();
}

}  // namespace commit_events
