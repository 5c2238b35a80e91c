#pragma once
// The recovery of a commit stopped in its middle, from its journals
// (core/commit/commit_transaction.h states the rules): the decision, taken
// once for the whole commit, whether it stood, and what that means in each
// of its folders. The caller holds the lock of every folder it gives.
//
// Linux and the standard library only.

#include <string>
#include <vector>

#include "core/commit/commit_journal.h"

namespace lumo::files {

// One folder of a stopped commit and the journal found there.
struct ReplayFolder {
    std::string folder;  // as the run spells it
    Journal journal;
    // The folder is not the one the journal was written in (its identity
    // differs): a copy, one put in its place (restored from a backup), or
    // the folder moved to another file system. Files are recognised by
    // size and time there.
    bool inCopy = false;
    // The folder holds no journal of the commit: `journal` is another
    // folder's, taken as this folder's (its steps name every folder's).
    // Such a folder was settled already, was never reached, or lost its
    // journal: what is not there to act on is passed over without a word.
    bool ownJournal = true;
};

struct Decision {
    enum class Verdict { kStands, kUndone, kUndecidable };
    Verdict verdict = Verdict::kUndecidable;
    std::string why;  // kUndecidable: what is missing or not recognised
};

// Whether the commit stood. `byIndex[i]` is the folder i of the commit
// (Journal::folders) with its journal (its own, or another folder's when it
// holds none), or null when it cannot be acted on; `found[i]`, whether that
// folder is there at all. The commit stands when a journal of it is marked
// done or its commit point holds the file the commit moved there; it did
// not when a journal is marked undone, or when the point holds nothing, the
// file the commit found there, or a file of another user than the one who
// runs (one put at the name the commit had emptied: the commit's own file
// would be this user's). Where the point's file agrees with the new file
// and the previous one alike (a copy with whole-second times of two files
// of one size written within one second), the previous file lying aside
// says that the name holds the new one. A file at the point that the
// commit neither moved nor found, where the point's folder holds no
// journal of the commit and no folder of it holds anything the commit
// moved (no file aside, no file moved in at its name), says that a later
// run took the name: the commit stopped before its first rename (the
// point's journal, written last, never was, and the renames come after
// every journal), and so it did not stand. Anything else (the point's
// folder gone, or there but not to be acted on, a file at the point that
// the commit neither moved nor found beside files it moved, or beside its
// point's journal) cannot be decided. `names`, where given, names each
// folder of the commit in what is said (otherwise, its absolute path at
// the commit).
Decision Decide(const std::vector<const ReplayFolder*>& byIndex, const std::vector<bool>& found,
                const std::vector<std::string>& names = {});

// Whether `folder` holds a file its commit recorded there: a previous file
// aside, or at its name, or the file moved in, or an obsolete one. What
// tells a copy of the folder put in its place (a restore from a backup)
// from another folder that took its path.
bool HoldsFilesOfItsCommit(const ReplayFolder& folder);

// What a replay did in one folder; paths spelt as the folder is.
struct ReplayOutcome {
    std::vector<std::string> putBack;     // final paths that have their previous file again
    std::vector<std::string> notPutBack;  // "<final> (<why>)": a previous file that is not at its name
    std::vector<std::string> left;        // "<path> (<why>)": files the replay did not recognise
    // "<path> (<what>: <reason>)": steps the system refused (a rename or a
    // removal that failed): the commit is not settled, its journals stay.
    std::vector<std::string> failed;
    int flushError = 0;                   // the folder could not be written to disk after the steps
    bool changed = false;                 // a file was renamed or removed
};

// The commit stood: the files it set aside in `folder` go, and so do the
// incomplete files it made obsolete, each only when it is the very file the
// journal names. Then the folder is written to disk.
ReplayOutcome FinishStopped(const ReplayFolder& folder);
// The commit did not stand: each step in `folder` is undone, the last
// first, and the steps at the commit point's name after all the others,
// once those are back and written to disk: the point's previous file (the
// log) goes back only beside the whole previous set. `holdPoint` (a step or
// a flush of another folder failed), a step here that fails, or a flush
// that fails before the point leaves the point's name as it is.
// A previous copy goes back to its name when the name holds nothing
// or the very file the commit moved in; a file the commit moved in where
// there was none goes. A name that holds a file of another user than the
// one who runs, which the commit neither moved in nor found there (put at
// the name the commit had emptied, in a folder others may write), never
// joins the run's set: the previous copy goes back over it, and the
// outcome says so. A name that holds another file of this user keeps it,
// and so does the previous copy its place; both are named. Then the folder
// is written to disk. Safe to repeat after a replay stopped half way. The
// failed run's log at the point's name (Journal::log) is as good as the
// file the commit moved there: the previous log goes back over it, and
// where that copy is back already, the failed log stays without a word.
ReplayOutcome UndoStopped(const ReplayFolder& folder, bool holdPoint = false);

// The files of `folder` that a replay moves or removes: the previous copies
// aside that the journal recognises and the files at the names that the
// commit moved in (`stands` false: they go back or go), or the previous
// copies and the obsolete incomplete files (`stands`: they go). Empty when
// the folder holds nothing of the commit to act on.
std::vector<std::string> FilesAReplayMoves(const ReplayFolder& folder, bool stands);
// Why the user `user` may not move or remove the file at `path`: its
// folder is not theirs to write, or it has the sticky bit and neither the
// file nor the folder is theirs (root may); empty when they may. For
// another user than the one who runs, their groups are not known: a folder
// their group may write counts as theirs to write.
std::string WhyNotMovableBy(const std::string& path, unsigned long user);
// Why the user `user` may not make or remove files in `folder` (as
// WhyNotMovableBy says it); empty when they may.
std::string WhyNotWritableBy(const std::string& folder, unsigned long user);
// The owner of the file at `path`.
unsigned long OwnerOf(const std::string& path);
// A file's permission bits as chmod takes them: "0664".
std::string ModeText(unsigned long mode);
// Whether the commit of `journal` moves, sets aside or removes in its
// folder `folder` a file whose name is `name` or begins with it (a loan
// cache's chunks begin with its base name).
bool MovesFilesNamed(const Journal& journal, std::size_t folder, const std::string& name);

// Where an undo of `folder` would have to put a previous copy back over a
// file of another user that this user may not replace (a folder with the
// sticky bit that is neither this user's nor theirs): the message that
// names both and what to do; empty when there is none.
std::string UndoBlockedBy(const ReplayFolder& folder);

// The user's name of `uid` ("uid 1001" where it has none).
std::string UserName(unsigned long uid);
// The login of `uid` as chown takes it ("1001" where it has none).
std::string LoginOf(unsigned long uid);

// The names in `folder` of files set aside by a commit ("<final>.previous-
// <pid>-<n>"): files left by a commit whose journal is gone, when the folder
// is locked and its journal empty.
std::vector<std::string> FilesAsideIn(const std::string& folder);

}  // namespace lumo::files
