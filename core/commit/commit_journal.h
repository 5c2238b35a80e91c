#pragma once
// The journal of a commit in one folder (core/commit/commit_transaction.h
// states the whole protocol): what a commit stopped in its middle (SIGKILL,
// a power cut) leaves for the next run of the same outputs to undo or to
// finish. It lives in the folder's commit lock file (core/commit/commit_lock.h)
// and names files by their names in the folder, so that a run in another
// working folder, or one that spells the folder otherwise, reads it alike.
//
// Linux and the standard library only.

#include <string>
#include <vector>

namespace lumo::files {

// A file's identity on the system: device and file number.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long number = 0;
    bool known = false;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path` (links not followed); unknown when
// there is none.
FileIdentity IdentityAt(const std::string& path);
// The identity of the open file `fd`.
FileIdentity IdentityOf(int fd);

struct JournalStep {
    std::string name;       // the final name moved into or taken away
    std::string aside;      // where the previous file is kept; empty: none was there
    FileIdentity moved;     // the new file moved in; unknown for a removal
};

struct Journal {
    // The commit point: the path (absolute) of the file the commit moves in
    // last, and that file. Once it is there, the commit stands.
    std::string pointPath;
    FileIdentity point;
    std::vector<JournalStep> steps;
    std::vector<std::string> obsolete;  // names that go once the commit stands
    bool done = false;                  // the commit stands: every rename is on disk

    bool Empty() const { return steps.empty() && obsolete.empty(); }
};

std::string EncodeJournal(const Journal& journal);
// The journal of `text`; empty when the text is none (a journal cut short
// by a power cut before it reached the disk is one whose steps never ran).
Journal DecodeJournal(const std::string& text);
// The line that marks a journal done, appended once the commit stands.
std::string DoneMark();

// What a replay did in `folder`.
struct ReplayOutcome {
    std::vector<std::string> putBack;     // final paths that have their previous file again
    std::vector<std::string> notPutBack;  // "<final> (previous copy <aside>)"
    bool whole = true;                    // every step is undone or finished
};

// Finishes or undoes the commit that `journal` describes in `folder`: when
// it is done, or its commit point holds the file the commit moved there and
// every file of `folder` that it moved in holds its name, the commit stands
// and the files it moved aside go; otherwise every step
// is undone, the last first: each previous file goes back to its name (the
// new one there gives way), and a new file where there was none goes. Safe
// to repeat after a replay stopped half way.
ReplayOutcome Replay(const std::string& folder, const Journal& journal);

}  // namespace lumo::files
