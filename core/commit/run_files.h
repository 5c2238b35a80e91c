#pragma once
// The output files of one run, committed together or not at all.
//
// Every file is written under a temporary name beside its final name
// (core/commit/output_file.h) and nothing at a final name is touched while the run
// lasts. A run that succeeds closes them all (every write and close checked)
// and commits them in one step at its end: the files of the first order,
// then those of the last order, which say that the others are in place. A run
// that fails commits none: it keeps each file as "<final>.incomplete", so
// that one can see how far it got, and the final names keep the previous
// run's files. The run log is the caller's: it goes after the commit.
// (core/commit/commit_transaction.h states the whole protocol.)
//
// Linux, so that every program can use it.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/commit/commit_transaction.h"
#include "core/commit/output_file.h"
#include "core/commit/temporary_files.h"

namespace lumo::files {

// When a file takes its final name in the commit.
enum class CommitOrder {
    kFirst,  // the outputs
    kLast,   // after every file of the first order, in the order first opened
};

class RunFiles {
public:
    // Runs body(0) .. body(count - 1), in any order and on any threads, and
    // returns when all have run; body catches its own failures.
    using ForEach = std::function<void(int count, const std::function<void(int)>& body)>;

    RunFiles() = default;
    // Files neither committed nor kept are removed.
    ~RunFiles();
    RunFiles(const RunFiles&) = delete;
    RunFiles& operator=(const RunFiles&) = delete;

    // The file of `finalPath`: created empty at the first call of the run and
    // the same file at every later one, which goes on writing it. Throws
    // "Cannot write file <finalPath>" when it cannot be created.
    OutputFile& Open(const std::string& finalPath, CommitOrder order = CommitOrder::kFirst);
    // A new empty file of `finalPath`, for a file that is written whole again:
    // the one the run wrote before under that name is dropped. It keeps the
    // place of the first in the order of opening. Throws like Open.
    OutputFile& Replace(const std::string& finalPath, CommitOrder order = CommitOrder::kFirst);

    // Closes every file; throws "Cannot write file <final>" for the first one,
    // in the order of opening, whose writes or close failed.
    void CloseAll();
    // CloseAll, then each file's data flushed to disk through `forEach`
    // (side by side; one after the other without it), then, as planned steps
    // of `transaction`: the files given to RemoveAtCommit go, the files of
    // the first order take their final names, then those of the last order,
    // each in the order first opened; each "<final>.incomplete" of an
    // earlier run goes when the transaction is finished. Throws "Cannot
    // write file <final>: <reason>" for the first file, in the order of
    // opening, that failed to close or flush; the transaction's Apply
    // throws for a step that fails, and KeepIncomplete then keeps every
    // file of the run.
    void Commit(CommitTransaction& transaction, const ForEach& forEach = {});
    // Commit in a transaction of its own, applied and finished.
    void Commit(const ForEach& forEach = {});
    // Keeps every file not committed as "<final>.incomplete" (replacing one
    // of that name) and returns those names, in the order the files were
    // first opened. A file that cannot be kept is removed and left out.
    std::vector<std::string> KeepIncomplete();

    // The file at `finalPath` goes in the commit, as one more step of it: a
    // file that an earlier run wrote and this one replaces by nothing (a
    // cache's chunk beyond those written now). A commit that fails keeps it.
    // Its folder is noted as an output folder (core/commit/commit_lock.h).
    void RemoveAtCommit(const std::string& finalPath);

    bool Empty() const { return entries_.empty(); }
    // Final names in the order first opened.
    std::vector<std::string> FinalPaths() const;

private:
    struct Entry {
        std::string finalPath;
        CommitOrder order;
        std::unique_ptr<OutputFile> file;
    };
    Entry& Create(const std::string& finalPath, CommitOrder order, bool replace);

    // Open and Replace may come from several threads.
    std::mutex mutex_;
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t> byPath_;
    std::vector<std::string> removals_;
    StaleTemporaries stale_;
};

}  // namespace lumo::files
