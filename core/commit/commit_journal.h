#pragma once
// The journal of a commit in one folder (core/commit/commit_transaction.h
// states the protocol and the rules of its recovery): what a commit stopped
// in its middle (SIGKILL, a power cut) leaves in each folder it changes, in
// the folder's lock file (core/commit/commit_lock.h), for the next run to
// undo or to finish.
//
// A journal describes itself and its whole commit: its format, the commit
// it belongs to (a number drawn for the commit), every folder of that
// commit, the folder it lies in, the commit point by its name in its
// folder, the steps taken in every folder and the files each makes
// obsolete, and a checksum of all that. So any one journal of a commit says
// what the commit does everywhere: a folder whose own journal is missing is
// settled from another's. Files are named by bare names in their folder.
// Decode checks every part, so that a journal that is damaged, cut short,
// of another format or written by hand is never acted on.
//
// Once written, a journal is never rewritten while its changes stand: what
// is learnt later is appended after the checksum as marks, each a line of
// its own: the commit stands ("done"), the commit never stands ("undone"),
// and the failed run's log that took the point's name since ("log", after
// "undone"). A mark cut short by a power cut (a line without its end that
// begins one) is no mark.
//
// Linux and the standard library only.

#include <string>
#include <vector>

namespace lumo::files {

// What recognises a file: its identity on the system (device and file
// number), its size and the time of its last change.
struct FileMark {
    unsigned long long device = 0;
    unsigned long long number = 0;
    unsigned long long size = 0;
    long long seconds = 0;
    long nanoseconds = 0;
    bool known = false;
    bool operator==(const FileMark&) const = default;
};

// The mark of the file at `path` (links not followed); unknown when there is
// none, or when it is a folder.
FileMark MarkAt(const std::string& path);
// The mark of the open file `fd`.
FileMark MarkOf(int fd);
// How well `found` agrees with the file `recorded` marks. In the folder the
// mark was taken in, the identity, size and time must all agree (kExact);
// in a copy of that folder (`inCopy`: cp -a keeps sizes and times, not
// identities), the size and the time (kExact), or the size and the time but
// for its sub-second part, which the copy lost (kWholeSeconds: GNU tar's
// default format, a file system with whole-second times, keep whole
// seconds only).
enum class Agreement { kNone, kWholeSeconds, kExact };
Agreement AgreementOf(const FileMark& recorded, const FileMark& found, bool inCopy);
// Whether `found` is the file `recorded` marks: it agrees at all.
bool Recognised(const FileMark& recorded, const FileMark& found, bool inCopy);

// One folder of a commit, as every journal of the commit names it.
struct JournalFolder {
    unsigned long long device = 0;  // the folder's identity at the commit
    unsigned long long number = 0;
    std::string path;      // absolute, as the system resolved it at the commit
    std::string relative;  // from the folder of the journal that names it
};

struct JournalStep {
    std::string name;   // the final name moved into or taken away
    std::string aside;  // "<name>.previous-<pid>-<n>" where the previous file went; empty: none was there
    FileMark previous;  // the file that was at the name; unknown when none was
    FileMark moved;     // the file moved in; unknown for a removal
    std::size_t folder = 0;  // the folder of the name, among the commit's
};

struct JournalObsolete {
    std::string name;  // "<...>.incomplete": goes once the commit stands
    FileMark mark;     // the file that was there when the commit was planned
    std::size_t folder = 0;  // its folder, among the commit's
};

struct Journal {
    std::string commit;                 // the commit's number, 32 hexadecimal digits
    std::vector<JournalFolder> folders; // every folder of the commit
    std::size_t self = 0;               // this journal's folder among them
    std::size_t pointFolder = 0;        // the commit point: a name in one of them
    std::string pointName;              // empty: the commit moves nothing in
    std::vector<JournalStep> steps;     // the steps in every folder, in the order the commit takes them
    std::vector<JournalObsolete> obsolete;  // of every folder
    // The marks after the checksum.
    bool done = false;  // the commit stands: every rename of every folder is on disk
    // The commit failed and is taken back: it never stands, and the name of
    // its point may hold the failed run's log.
    bool undone = false;
    FileMark log;  // undone: the failed run's log at the point's name since (the last log mark)
};

// The steps and the obsolete files of `journal` in its folder `folder`.
std::vector<JournalStep> StepsIn(const Journal& journal, std::size_t folder);
std::vector<JournalObsolete> ObsoleteIn(const Journal& journal, std::size_t folder);

// The journal with its marks.
std::string EncodeJournal(const Journal& journal);
// The mark lines, appended to a journal once known: the commit stands, the
// commit never stands, the failed run's log `mark` took the point's name.
std::string DoneMark(const Journal& journal);
std::string UndoneMark(const Journal& journal);
std::string LogMark(const FileMark& mark);

// What the text of a lock file holds.
struct DecodedJournal {
    enum class Kind {
        kNone,     // an empty file: the lock of a commit that has not begun or is over
        kJournal,  // a journal that passed every check
        kRefused,  // anything else: never acted on
    };
    Kind kind = Kind::kNone;
    Journal journal;
    std::string why;  // kRefused: what the check found ("its checksum does not match")
};
DecodedJournal DecodeJournal(const std::string& text);

// Whether `name` is a bare name in a folder: not empty, not "." or "..", and
// without "/" or a control character.
bool IsBareName(const std::string& name);

// A number for a commit, drawn from the system's random source: 32
// hexadecimal digits.
std::string NewCommitNumber();

// What a journal holds, for a message: its size and its first bytes with
// control characters shown as \xNN.
std::string JournalExcerpt(const std::string& text);

}  // namespace lumo::files
