// Lumorun: the loan-level credit model engine.

#include <malloc.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/debug_log.h"
#include "core/file_identity.h"
#include "core/log_writer.h"
#include "core/output_file.h"
#include "core/temporary_files.h"
#include "core/process_clock.h"
#include "engine/application.h"
#include "engine/country_registry.h"
#include "engine/run_file_check.h"
#include "engine/usage.h"

namespace {

struct CommandLine {
    std::string configPath;
    std::string finalLogPath = "./log.csv";
    // The name that the debug log's header gives the log.
    std::string tmpLogPath = "./log.csv_tmp";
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

// The Error record: the failure's text, then the files the run kept
// incomplete, if any.
void WriteErrorRecord(const std::string& text, const std::vector<std::string>& incomplete) {
    std::string record = text;
    if (!incomplete.empty()) {
        record += ",incomplete files: ";
        for (std::size_t i = 0; i < incomplete.size(); ++i) record += (i ? "; " : "") + incomplete[i];
    }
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

// Runs the guarded region; returns the error text, empty after success.
std::string RunGuarded(Application& app) {
    try {
        app.Run();
        return "";
    } catch (...) {
        return FailureText();
    }
}

// The Model reads its run options before the log is open; a failure there is
// shown on standard error and still closes the log with an Error record.
std::unique_ptr<Application> BuildApplication(const CommandLine& cl, const std::string& logPath, std::string& error) {
    try {
        return std::make_unique<Application>(cl.configPath, logPath, cl.tmpLogPath, cl.debugLog, cl.profilerReport);
    } catch (...) {
        error = FailureText();
    }
    std::cerr << error << std::endl;
    return nullptr;
}

// The run's files are checked before anything is written. The failure text,
// or empty. A log that would overwrite an input cannot carry the message: it
// goes to standard error, and `logClash` is set.
std::string CheckFiles(Application& app, const CommandLine& cl, bool& logClash) {
    try {
        app.CheckFiles(cl.finalLogPath);
        return "";
    } catch (const FileClash& clash) {
        logClash = clash.InvolvesLogInput();
        return clash.what();
    } catch (...) {
        return FailureText();
    }
}

void OpenLogForError(const CommandLine& cl, const std::string& logPath) {
    DebugLogEnabled = cl.debugLog;
    try {
        rmbs::logWriter::OpenLog(logPath, cl.tmpLogPath);
    } catch (...) {
        // WriteErrorRecord falls back to the default log.
    }
}

// Whether everything written to the log so far is stored.
bool LogHealthy(rmbs::logWriter::Writer& writer) {
    writer.Stream().flush();
    return !writer.Stream().fail();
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
    KeepFreedMemory();
    lumo::files::RemoveTemporariesOnStop();
    if (argc < 2 || argc > 10) {
        std::cerr << "Wrong number of parameters, Please try again.\n";
        PrintUsage(argc, argv);
        return -1;
    }
    CommandLine cl;
    cl.configPath = argv[1];
    if (argc >= 3) {
        cl.finalLogPath = argv[2];
        cl.tmpLogPath = cl.finalLogPath + "_tmp";
    }
    if (!ReadOptions(argc, argv, cl)) {
        PrintUsage(argc, argv);
        return -1;
    }

    const double start = SecondsSinceStart();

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
    std::string error;
    std::unique_ptr<Application> app;
    // The log is written beside its final name under a name of this run, so
    // that the previous log stays until this one is complete and two runs
    // of one log never write the same file.
    lumo::files::PendingFile log(cl.finalLogPath);
    if (!log.InPlace()) lumo::files::RemoveStaleTemporaries(log.Target());
    // A folder or a device (which may never end) is not read as the
    // configuration; a missing one is reported by the reader.
    if (std::filesystem::exists(cl.configPath, noFile) && !lumo::files::IsRegularFile(cl.configPath)) {
        error = "Cannot open file " + cl.configPath;
        std::cerr << error << std::endl;
    } else {
        app = BuildApplication(cl, log.Path(), error);
    }
    // Without its configuration the run knows none of its files: a file at
    // the log path is replaced only when it is a log itself (a mistyped
    // command line must not cost the tape it names as the log).
    if (!app && !log.InPlace() && std::filesystem::exists(cl.finalLogPath, noFile) &&
        !rmbs::logWriter::LooksLikeRunLog(cl.finalLogPath)) {
        std::cerr << "Not written: " << cl.finalLogPath << " holds no log of an earlier run" << std::endl;
        return 1;
    }
    bool logClash = false;
    if (app) error = CheckFiles(*app, cl, logClash);
    if (logClash) {
        std::cerr << error << std::endl;
        return 1;
    }

    if (app && error.empty()) {
        error = RunGuarded(*app);
    } else {
        OpenLogForError(cl, log.Path());
    }
    // A log that did not open cannot record the outcome, and one in another
    // place would not be found: standard error and the exit code tell.
    const std::shared_ptr<rmbs::logWriter::Writer> writer = rmbs::logWriter::CurrentWriter();
    if (!writer) {
        app.reset();
        std::cerr << "Cannot write file " << cl.finalLogPath << std::endl;
        std::cout << SecondsSinceStart() - start << std::endl;
        return 1;
    }

    // One commit at the end. The outputs take their final names only when
    // the run succeeded and its log so far is stored; the previous log goes
    // first, so that while the outputs are moved no log stands beside them,
    // and the log takes its name last: a log at its final name says that the
    // files of its run are all in place, or, with an Error record, that none
    // of them replaced a file.
    std::vector<std::string> incomplete;
    bool logWritten = LogHealthy(*writer);
    if (error.empty() && logWritten) {
        if (!log.InPlace()) std::remove(log.Target().c_str());
        try {
            app->CommitOutputs();
        } catch (...) {
            error = FailureText();
        }
    }
    if (!error.empty() || !logWritten) {
        if (app) incomplete = app->KeepIncompleteOutputs();
    }
    if (error.empty()) {
        WriteSuccessRecord();
    } else {
        WriteErrorRecord(error, incomplete);
    }
    logWritten = LogHealthy(*writer) && logWritten;
    writer->Stream().close();
    logWritten = logWritten && !writer->Stream().fail();
    app.reset();
    if (!logWritten) {
        // A cut log is never put over the previous one.
        log.Discard();
    } else if (!log.TryCommit()) {
        log.Discard();
        logWritten = false;
    }
    if (!logWritten) {
        std::cerr << "Cannot write file " << cl.finalLogPath << std::endl;
        std::cout << SecondsSinceStart() - start << std::endl;
        return 1;
    }
    if (error.empty()) std::cout << rmbs::logWriter::Timestamp() << "," << "OK" << std::endl;
    std::cout << SecondsSinceStart() - start << std::endl;
    return 0;
}
