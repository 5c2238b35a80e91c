// Lumorun: the loan-level credit model engine.

#include <malloc.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "core/debug_log.h"
#include "core/file_identity.h"
#include "core/log_writer.h"
#include "core/process_clock.h"
#include "engine/application.h"
#include "engine/pool_exceptions.h"
#include "engine/run_file_check.h"
#include "engine/usage.h"

namespace {

struct CommandLine {
    std::string configPath;
    std::string finalLogPath = "./log.csv";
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

void WriteErrorRecord(const std::string& text) {
    try {
        rmbs::logWriter::WriteNumber(SecondsSinceStart());
        rmbs::logWriter::Write(",");
        rmbs::logWriter::Write("Error");
        rmbs::logWriter::Write(",");
        rmbs::logWriter::WriteLine(text);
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
    std::cout << rmbs::logWriter::Timestamp() << "," << "OK" << std::endl;
}

// Runs the guarded region; returns the error text, empty after success.
std::string RunGuarded(Application& app) {
    try {
        app.Run();
        WriteSuccessRecord();
        return "";
    } catch (const std::exception& e) {
        return e.what();
    } catch (MinLoanCountException* e) {
        const std::string text = e->Message();
        delete e;
        return text;
    } catch (SameFofException* e) {
        const std::string text = e->Message();
        delete e;
        return text;
    } catch (...) {
        return "UNDEFINED ERROR";
    }
}

// The Model reads its run options before the log is open; a failure there is
// shown on standard error and still closes the log with an Error record.
std::unique_ptr<Application> BuildApplication(const CommandLine& cl, std::string& error) {
    try {
        return std::make_unique<Application>(cl.configPath, cl.tmpLogPath, cl.debugLog,
                                             cl.profilerReport);
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "UNDEFINED ERROR";
    }
    std::cerr << error << std::endl;
    return nullptr;
}

// The run's files are checked before anything is deleted or written; the
// failure text, or empty. A log that would overwrite an input cannot carry
// the message: it goes to standard error, and `logClash` is set.
std::string CheckFiles(Application& app, const CommandLine& cl, bool& logClash) {
    try {
        app.CheckFiles(cl.finalLogPath);
        return "";
    } catch (const FileClash& clash) {
        logClash = clash.InvolvesLogInput();
        return clash.what();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "UNDEFINED ERROR";
    }
}

void OpenLogForError(const CommandLine& cl) {
    DebugLogEnabled = cl.debugLog;
    try {
        rmbs::logWriter::OpenLog(cl.tmpLogPath);
    } catch (...) {
        // WriteErrorRecord falls back to the default log.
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
    KeepFreedMemory();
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
    for (const std::string& log : {cl.finalLogPath, cl.tmpLogPath}) {
        if (lumo::files::SameFile(log, cl.configPath)) {
            std::cerr << "Output file " << log << " is the input file " << cl.configPath << std::endl;
            return 1;
        }
    }
    std::string error;
    std::unique_ptr<Application> app;
    // A folder or a device (which may never end) is not read as the
    // configuration; a missing one is reported by the reader.
    std::error_code noFile;
    if (std::filesystem::exists(cl.configPath, noFile) && !lumo::files::IsRegularFile(cl.configPath)) {
        error = "Cannot open file " + cl.configPath;
        std::cerr << error << std::endl;
    } else {
        app = BuildApplication(cl, error);
    }
    bool logClash = false;
    if (app) error = CheckFiles(*app, cl, logClash);
    if (logClash) {
        std::cerr << error << std::endl;
        return 1;
    }

    std::remove(cl.finalLogPath.c_str());
    if (app && error.empty()) {
        error = RunGuarded(*app);
    } else {
        OpenLogForError(cl);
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
    if (!error.empty()) WriteErrorRecord(error);

    writer->Stream().flush();
    const bool logWritten = !writer->Stream().fail();
    writer->Stream().close();
    app.reset();
    std::rename(cl.tmpLogPath.c_str(), cl.finalLogPath.c_str());
    std::cout << SecondsSinceStart() - start << std::endl;
    if (!logWritten) {
        std::cerr << "Cannot write file " << cl.finalLogPath << std::endl;
        return 1;
    }
    return 0;
}
