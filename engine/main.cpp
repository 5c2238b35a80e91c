// Lumorun: the loan-level credit model engine.

#include <malloc.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/commit/commit_lock.h"
#include "core/commit/commit_transaction.h"
#include "core/commit/disk_steps.h"
#include "core/commit/output_file.h"
#include "core/commit/run_end.h"
#include "core/commit/standard_streams.h"
#include "core/commit/temporary_files.h"
#include "core/debug_log.h"
#include "core/file_identity.h"
#include "core/log_path_check.h"
#include "core/log_writer.h"
#include "core/process_clock.h"
#include "engine/application.h"
#include "engine/country_registry.h"
#include "engine/run_file_check.h"
#include "engine/usage.h"

namespace {

struct CommandLine {
    std::string configPath;
    // The log's final name, which the debug log's header gives too.
    std::string finalLogPath = "./log.csv";
    bool profilerReport = false;
    bool debugLog = false;
};

// Options come in pairs after the log path; an unknown name costs one
// argument, so the argument after it is read as an option in its turn.
bool ReadOptions(int argc, char* argv[], CommandLine& cl) {
    bool valid = true;
    if (argc < 5) return valid;
    int i = 3;
    while (i < argc - 1) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "-log") {
            cl.finalLogPath = value;
            i += 2;
        } else if (name == "-tprof") {
            if (value == "true") cl.profilerReport = true;
            i += 2;
        } else if (name == "-dlog") {
            if (value == "true") cl.debugLog = true;
            i += 2;
        } else {
            std::cerr << "Not enought or invalid arguments, please try again.\n"
                      << "argv[" << i << "] = " << name << std::endl;
            valid = false;
            i += 1;
        }
    }
    return valid;
}

// ",incomplete files: <a>; <b>", or nothing.
std::string IncompleteField(const std::vector<std::string>& incomplete) {
    if (incomplete.empty()) return "";
    std::string field = ",incomplete files: ";
    for (std::size_t i = 0; i < incomplete.size(); ++i) field += (i ? "; " : "") + incomplete[i];
    return field;
}

// The Error record: the failure's text on one line (a line end inside it
// would cut the record, and the log's last line is what callers read).
void WriteErrorRecord(std::string record) {
    for (char& c : record)
        if (c == '\n' || c == '\r') c = ' ';
    try {
        rmbs::logWriter::WriteNumber(SecondsSinceStart());
        rmbs::logWriter::Write(",");
        rmbs::logWriter::Write("Error");
        rmbs::logWriter::Write(",");
        rmbs::logWriter::WriteLine(record);
    } catch (...) {
        // Not even the default log opens: the run still ends in order.
    }
}

// A record that is no outcome: what the run found and did besides (a
// stopped commit's files put back), before the outcome.
void WriteWarningRecord(std::string record) {
    for (char& c : record)
        if (c == '\n' || c == '\r') c = ' ';
    if (DebugLogEnabled) {
        rmbs::logWriter::WriteDebugRecord("Warning", "main", __LINE__, record);
        return;
    }
    rmbs::logWriter::WriteNumber(SecondsSinceStart());
    rmbs::logWriter::Write(",Warning,");
    rmbs::logWriter::WriteLine(record);
}

void WriteSuccessRecord() {
    if (DebugLogEnabled) {
        rmbs::logWriter::WriteDebugRecord("Info", "main", 129, "OK");
    } else {
        rmbs::logWriter::Write(",");
        rmbs::logWriter::Write("OK");
    }
}

// The text of the failure in flight; call only inside a catch block.
std::string FailureText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (ModelRunStop* e) {
        const std::string text = e->Message();
        delete e;
        return text;
    } catch (...) {
        return "UNDEFINED ERROR";
    }
}

// Runs the guarded region; returns the error text, empty after success. A
// clash of the log with a file found during the run (a logical group's
// file) sets `logClash`: the log cannot carry it.
std::string RunGuarded(Application& app, bool& logClash) {
    try {
        app.Run();
        return "";
    } catch (const FileClash& clash) {
        logClash = clash.InvolvesLog();
        return clash.what();
    } catch (...) {
        return FailureText();
    }
}

// The Model reads its run options before the log is open; a failure there is
// shown on standard error and still closes the log with an Error record.
std::unique_ptr<Application> BuildApplication(const CommandLine& cl, const std::string& logPath, std::string& error) {
    try {
        return std::make_unique<Application>(cl.configPath, logPath, cl.finalLogPath, cl.debugLog, cl.profilerReport);
    } catch (...) {
        error = FailureText();
    }
    std::cerr << error << std::endl;
    return nullptr;
}

// The run's files are checked before anything is written. The failure text,
// or empty. A log that would overwrite an input or an output cannot carry
// the message: it goes to standard error, and `logClash` is set.
std::string CheckFiles(Application& app, const CommandLine& cl, bool& logClash) {
    try {
        app.CheckFiles(cl.finalLogPath);
        return "";
    } catch (const FileClash& clash) {
        logClash = clash.InvolvesLog();
        return clash.what();
    } catch (...) {
        return FailureText();
    }
}

void OpenLogForError(const CommandLine& cl, const std::string& logPath) {
    DebugLogEnabled = cl.debugLog;
    try {
        rmbs::logWriter::OpenLog(logPath, cl.finalLogPath);
    } catch (...) {
        // WriteErrorRecord falls back to the default log.
    }
}

// Whether everything written to the log so far is stored.
bool LogHealthy(rmbs::logWriter::Writer& writer) {
    writer.Stream().flush();
    return !writer.Stream().fail();
}

// Lumorun's words at the end of its run (lumo::files::EndRun): the record
// of what replays of stopped commits did, before the outcome (and on
// standard error where a file was not put back); "OK" after the log so far
// where it is whole; the outputs of the application; an Error record with
// the incomplete files otherwise.
class LumorunEnd : public lumo::files::RunEndSteps {
public:
    LumorunEnd(const CommandLine& cl, Application* app, lumo::files::PendingFile& log, rmbs::logWriter::Writer& writer)
        : cl_(cl), app_(app), log_(log), writer_(writer) {}

    // The outcome of the run on disk, its lines on the console; the exit
    // code.
    int Finish(std::string error, double start) {
        std::optional<std::string> failure;
        if (!error.empty()) failure = error;
        const lumo::files::RunEnding end = lumo::files::EndRun(*this, &log_, cl_.finalLogPath, failure);
        if (end.unfinished != 0) std::cerr << UnfinishedText(end.unfinished) << std::endl;
        switch (end.kind) {
            case lumo::files::RunEnding::Kind::kCommitted:
                std::cout << rmbs::logWriter::Timestamp() << "," << "OK" << std::endl;
                std::cout << SecondsSinceStart() - start << std::endl;
                return 0;
            case lumo::files::RunEnding::Kind::kRefused:
                std::cerr << end.failure << std::endl;
                std::cout << SecondsSinceStart() - start << std::endl;
                return 1;
            case lumo::files::RunEnding::Kind::kFailed:
                if (commitFailed_) std::cerr << end.failure << std::endl;
                std::cout << SecondsSinceStart() - start << std::endl;
                return 0;
            case lumo::files::RunEnding::Kind::kNotStored:
                break;
        }
        // The log's own failure is told once, with its reason.
        const std::string failureOfLog = LogFailure();
        const bool logItself = end.failure.compare(0, failureOfLog.size(), failureOfLog) == 0 &&
                               (end.failure.size() == failureOfLog.size() || end.failure[failureOfLog.size()] == ':');
        std::cerr << (logItself ? end.failure : LogFailure(storeError_)) << std::endl;
        if (!logItself) std::cerr << end.failure << std::endl;
        if (!incomplete_.empty()) std::cerr << IncompleteField(incomplete_).substr(1) << std::endl;
        if (!end.previousLog.empty()) std::cerr << end.previousLog << std::endl;
        std::cout << SecondsSinceStart() - start << std::endl;
        return 1;
    }

    void TellReplay(const std::string& report, bool problems) override {
        WriteWarningRecord(report);
        if (problems) std::cerr << report << std::endl;
    }

    std::string WriteSuccess() override {
        if (!MarkOutcome()) return LogFailure(writer_.Error());
        WriteSuccessRecord();
        if (!writer_.Close()) return LogFailure(writer_.Error());
        return "";
    }

    void PlanOutputs(lumo::files::CommitTransaction& transaction) override {
        if (app_) app_->CommitOutputs(transaction);
    }

    std::string FailureText(const std::exception& failure) override {
        // A failed commit is told on standard error too: the disk, not the
        // run, failed.
        commitFailed_ = true;
        return failure.what();
    }

    std::vector<std::string> KeepIncomplete() override {
        MarkOutcome();
        return app_ ? app_->KeepIncompleteOutputs() : std::vector<std::string>{};
    }

    bool StoreFailure(const std::string& failure, const std::vector<std::string>& incomplete) override {
        incomplete_ = incomplete;
        return StoreError(failure + IncompleteField(incomplete));
    }

    int StoreError() const override { return storeError_; }

private:
    // "Cannot write file <log>", with the system's reason when known.
    std::string LogFailure(int error = 0) const {
        return "Cannot write file " + cl_.finalLogPath + lumo::files::ReasonField(error);
    }

    // Where the log so far is whole, the outcome goes after it: notes where,
    // once; whether it is whole.
    bool MarkOutcome() {
        if (!outcomeKnown_) {
            outcomeKnown_ = true;
            logWhole_ = LogHealthy(writer_);
            outcomeAt_ = logWhole_ ? static_cast<std::uintmax_t>(writer_.Stream().tellp()) : 0;
        }
        return logWhole_;
    }

    static std::string UnfinishedText(int error) {
        return "The files set aside by the commit could not all be removed for good (" +
               lumo::files::SystemReason(error) + "): the next run removes them";
    }

    // Writes `record` as the log's outcome (after the log so far, or after a
    // new start time stamp when the log so far is not whole) and commits
    // the log; false when it is not stored.
    bool StoreError(const std::string& record) {
        errno = 0;
        if (!writer_.Reopen(outcomeAt_)) {
            storeError_ = errno;
            return false;
        }
        if (outcomeAt_ == 0) rmbs::logWriter::Write(rmbs::logWriter::Timestamp());
        WriteErrorRecord(record);
        if (!writer_.Close()) {
            storeError_ = writer_.Error();
            return false;
        }
        if (log_.TryCommit()) return true;
        storeError_ = log_.Error();
        return false;
    }

    const CommandLine& cl_;
    Application* app_;
    lumo::files::PendingFile& log_;
    rmbs::logWriter::Writer& writer_;
    std::uintmax_t outcomeAt_ = 0;
    bool outcomeKnown_ = false;
    bool logWhole_ = false;
    bool commitFailed_ = false;
    int storeError_ = 0;  // why the outcome could not be stored
    std::vector<std::string> incomplete_;
};

// Replays the stopped commits of the folders of `paths`
// (lumo::files::PutBackStoppedCommits; `inputs`: folders the run only
// reads); `replayed` tells whether a lock file was found. A refusal is told
// on standard error: false then.
bool PutBackStoppedCommits(const std::vector<std::string>& paths, bool inputs = false, bool* replayed = nullptr) {
    try {
        const bool found = lumo::files::PutBackStoppedCommits(paths, inputs);
        if (replayed) *replayed = found;
        return true;
    } catch (const lumo::files::CommitRefused& refused) {
        std::cerr << refused.what() << std::endl;
        return false;
    }
}

// Every chunk's loan table is released and the next one, of the same shape,
// built right after it. Freed memory stays with the process, so the next
// table takes the storage of the last one again instead of fresh pages that
// the system must zero and fault in one by one; the peak stays one table.
void KeepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

}  // namespace

int main(int argc, char* argv[]) {
    lumo::files::OpenClosedStandardStreams();
    lumo::files::RemoveTemporariesOnStop();
    KeepFreedMemory();
    if (argc < 2 || argc > 10) {
        std::cerr << "Wrong number of parameters, Please try again.\n";
        PrintUsage(argc, argv);
        return -1;
    }
    CommandLine cl;
    cl.configPath = argv[1];
    if (argc >= 3) cl.finalLogPath = argv[2];
    if (!ReadOptions(argc, argv, cl)) {
        PrintUsage(argc, argv);
        return -1;
    }

    const double start = SecondsSinceStart();
    lumo::files::KeepAsInputs({cl.configPath});

    // A log on the configuration would destroy it before it is read.
    if (lumo::files::SameFile(cl.finalLogPath, cl.configPath)) {
        std::cerr << "Output file " << cl.finalLogPath << " is the input file " << cl.configPath << std::endl;
        return 1;
    }
    // A folder is no log, and what it holds is not the run's to replace.
    std::error_code noFile;
    if (std::filesystem::is_directory(cl.finalLogPath, noFile)) {
        std::cerr << "Cannot write file " << cl.finalLogPath << ": it is a folder" << std::endl;
        return 1;
    }
    // Nothing would tell the run's outcome: it is not run.
    if (cl.finalLogPath.empty()) {
        std::cerr << "Cannot write file : the log path is empty" << std::endl;
        return 1;
    }
    // A commit stopped in its middle in the folder of the log or of the
    // configuration is undone (or finished) before either is looked at;
    // one whose journal is not acted on refuses the run, nothing changed.
    if (!PutBackStoppedCommits({cl.finalLogPath, lumo::files::ReplacedPath(cl.finalLogPath)}) ||
        !PutBackStoppedCommits({cl.configPath}, true))
        return 1;
    std::string error;
    std::unique_ptr<Application> app;
    // The log is written beside its final name under a name of this run, so
    // that the previous log stays until this one is complete and two runs
    // of one log never write the same file.
    lumo::files::PendingFile log(cl.finalLogPath);
    if (!log.Created()) {
        std::cerr << log.Failure().what() << std::endl;
        return 1;
    }
    // A folder or a device (which may never end) is not read as the
    // configuration; a missing one is reported by the reader.
    if (std::filesystem::exists(cl.configPath, noFile) && !lumo::files::IsRegularFile(cl.configPath)) {
        error = "Cannot open file " + cl.configPath;
        std::cerr << error << std::endl;
    } else {
        app = BuildApplication(cl, log.Path(), error);
    }
    bool logClash = false;
    if (app) {
        error = CheckFiles(*app, cl, logClash);
        // The configuration names the other files: a commit stopped in
        // their folders is undone (or finished) before they are checked
        // again, so that no input (a tape aside, a cache's chunk) is read
        // from half of two sets.
        bool replayed = false;
        bool inputsReplayed = false;
        if (!PutBackStoppedCommits(app->OutputPaths(), false, &replayed) ||
            !PutBackStoppedCommits(app->InputPaths(), true, &inputsReplayed))
            return 1;
        if (replayed || inputsReplayed) {
            logClash = false;
            error = CheckFiles(*app, cl, logClash);
        }
    }
    if (logClash) {
        std::cerr << error << std::endl;
        return 1;
    }
    // A mistyped command line (the two programs' configurations swapped, a
    // tape or a result of another run named as the log) must not cost the
    // file it names.
    if (rmbs::logWriter::HoldsOtherThanALog(cl.finalLogPath)) {
        std::cerr << "Not written: " << cl.finalLogPath << " holds no log of an earlier run" << std::endl;
        return 1;
    }
    if (app) lumo::files::KeepAsInputs(app->InputPaths());
    if (!log.InPlace()) lumo::files::RemoveStaleTemporaries(log.Target());

    if (app && error.empty()) {
        error = RunGuarded(*app, logClash);
    } else {
        OpenLogForError(cl, log.Path());
        // What the reading found before it failed may be why it failed.
        TellNameFindings(cl.configPath, cl.debugLog);
    }
    // A log that did not open cannot record the outcome, and one in another
    // place would not be found: standard error and the exit code tell.
    const std::shared_ptr<rmbs::logWriter::Writer> writer = rmbs::logWriter::CurrentWriter();
    if (!writer || logClash) {
        if (writer) writer->Close();
        app.reset();
        std::cerr << (logClash ? error : lumo::files::FileError("Cannot write file ", cl.finalLogPath).what()) << std::endl;
        std::cout << SecondsSinceStart() - start << std::endl;
        return 1;
    }
    const int exitCode = LumorunEnd(cl, app.get(), log, *writer).Finish(error, start);
    app.reset();
    return exitCode;
}
