#include "core/commit/run_end.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <future>
#include <system_error>

#include "core/commit/commit_lock.h"
#include "core/commit/temporary_files.h"

namespace lumo::files {

int CommitWithLog(PendingFile& log, const std::string& logName,
                  const std::function<void(CommitTransaction&)>& commitOutputs) {
    CommitTransaction transaction;
    if (!log.InPlace()) transaction.Remove(log.Target(), logName);
    // The log, whole already, goes to disk while the outputs do (after
    // them where no thread is to be had).
    std::future<int> logSynced;
    try {
        logSynced = std::async(std::launch::async, [&log] { return log.Sync(); });
    } catch (const std::system_error&) {
    }
    try {
        commitOutputs(transaction);
    } catch (...) {
        if (logSynced.valid()) logSynced.wait();
        throw;
    }
    const int error = logSynced.valid() ? logSynced.get() : log.Sync();
    if (error != 0) throw FileError("Cannot write file ", logName, error);
    transaction.Move(log);
    transaction.Apply();
    return transaction.Finish();
}

bool StoreFailure(PendingFile& log, std::vector<std::string>& incomplete,
                  const std::function<int(const std::vector<std::string>&)>& store, bool& previousKept) {
    const auto diskFull = [](int error) { return error == ENOSPC || error == EDQUOT; };
    previousKept = false;
    int error = store(incomplete);
    // What gives way goes under its folder's lock, and never a file that a
    // stopped commit may still be decided by: a commit's point holds the
    // log's name.
    if (error != 0 && diskFull(error) && !incomplete.empty()) {
        std::erase_if(incomplete, [](const std::string& name) { return RemoveUnderLock(name, true) == 0; });
        error = store(incomplete);
    }
    if (error != 0 && diskFull(error) && !log.InPlace() && RemoveUnderLock(log.Target(), false) == 0)
        error = store(incomplete);
    if (error == 0) return true;
    log.Discard();
    struct stat status {};
    previousKept = !log.InPlace() && ::lstat(log.Target().c_str(), &status) == 0;
    return false;
}

RunEnding EndRun(RunEndSteps& steps, PendingFile* log, const std::string& logName, std::optional<std::string> failure) {
    RunEnding ending;
    // Waiting for another run's commit can still be stopped; from the moment
    // the locks are held, stop signals wait for the end of the run.
    std::optional<CommitLock> locked;
    // A refused run stores nothing; what replays did before is told with
    // the refusal.
    const auto refuse = [&ending](const CommitRefused& refused) {
        ending.kind = RunEnding::Kind::kRefused;
        ending.failure = RefusalWithReplays(refused);
        return ending;
    };
    try {
        locked.emplace(CommitLock::EveryOutput{});
    } catch (const CommitRefused& refused) {
        return refuse(refused);
    } catch (const FileError& e) {
        if (!failure) failure = steps.FailureText(e);
    }
    const StopSignalsHeld held;
    const std::string report = TakeReplayReport();
    if (!report.empty())
        steps.TellReplay(report, report.find(",not put back: ") != std::string::npos ||
                                     report.find(",left as they are: ") != std::string::npos);
    if (!failure) {
        const std::string written = steps.WriteSuccess();
        if (!written.empty()) failure = written;
    }
    if (!failure) {
        try {
            const auto plan = [&steps](CommitTransaction& transaction) { steps.PlanOutputs(transaction); };
            if (log) {
                ending.unfinished = CommitWithLog(*log, logName, plan);
            } else {
                CommitTransaction transaction;
                plan(transaction);
                transaction.Apply();
                ending.unfinished = transaction.Finish();
            }
            return ending;
        } catch (const CommitRefused& refused) {
            return refuse(refused);
        } catch (const std::exception& e) {
            failure = steps.FailureText(e);
        } catch (...) {
            failure = "UNDEFINED ERROR";
        }
    }
    ending.failure = *failure;
    std::vector<std::string> incomplete = steps.KeepIncomplete();
    if (!log) {
        ending.kind = steps.StoreFailure(*failure, incomplete) ? RunEnding::Kind::kFailed : RunEnding::Kind::kNotStored;
        return ending;
    }
    const auto store = [&](const std::vector<std::string>& named) {
        if (steps.StoreFailure(*failure, named)) return 0;
        const int error = steps.StoreError();
        return error != 0 ? error : -1;
    };
    bool previousKept = false;
    const bool stored = StoreFailure(*log, incomplete, store, previousKept);
    ending.kind = stored ? RunEnding::Kind::kFailed : RunEnding::Kind::kNotStored;
    if (previousKept)
        ending.previousLog =
            "The previous log " + logName + " is kept as it was: it tells of an earlier run, not of this one";
    return ending;
}

}  // namespace lumo::files
