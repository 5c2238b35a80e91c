#include "tapevet/tapevet_run.h"

#include <omp.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "core/commit/commit_lock.h"
#include "core/commit/commit_transaction.h"
#include "core/commit/disk_steps.h"
#include "core/file_identity.h"
#include "core/file_lines.h"
#include "core/log_path_check.h"
#include "core/commit/output_file.h"
#include "core/commit/run_end.h"
#include "core/commit/run_files.h"
#include "core/commit/temporary_files.h"
#include "core/process_clock.h"
#include "core/rounding.h"
#include "core/timestamp.h"
#include "tapevet/configuration.h"
#include "tapevet/configuration_texts.h"
#include "tapevet/data_pass.h"
#include "tapevet/documentation_writer.h"
#include "tapevet/invalid_item_case.h"
#include "tapevet/result_document.h"
#include "tapevet/run_log.h"
#include "tapevet/run_settings.h"
#include "tapevet/tapevet_exceptions.h"
#include "tapevet/transformation_function.h"

std::string NormalisedTapePath(const std::string& dataPath) {
    const auto dot = dataPath.rfind('.');
    return (dot == std::string::npos ? dataPath : dataPath.substr(0, dot)) + "Norm.csv";
}

bool HasCsvExtension(const std::string& dataPath) {
    const auto dot = dataPath.rfind('.');
    std::string extension = dot == std::string::npos ? dataPath : dataPath.substr(dot + 1);
    for (auto& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension == "CSV";
}

namespace {

struct Paths {
    std::string config, data, result, log, header, normalised;
};

// An output that would be written over an input or over another output: the
// text names both paths. Nothing has been touched yet.
struct Clash {
    std::string text;
    bool involvesLog = false;
};

// Devices such as /dev/null are shared sinks, not files, and never clash.
// What a failed run keeps its normalised tape and result document under
// ("<final>.incomplete") is written too, and clashes like an output.
std::optional<Clash> FindClash(const Paths& paths) {
    std::vector<std::string> inputs{paths.config, paths.data};
    if (!paths.header.empty()) inputs.push_back(paths.header);
    std::vector<std::string> outputs{paths.result, paths.log, paths.normalised};
    for (const std::string& kept : {paths.normalised, paths.result})
        if (!lumo::files::IsDeviceOrPipe(kept)) outputs.push_back(lumo::files::IncompletePathFor(kept));
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (lumo::files::IsDeviceOrPipe(outputs[i])) continue;
        for (const std::string& input : inputs)
            if (lumo::files::SameFile(outputs[i], input))
                return Clash{"Output file " + outputs[i] + " is the same file as input file " + input,
                             outputs[i] == paths.log};
        for (std::size_t j = i + 1; j < outputs.size(); ++j)
            if (lumo::files::SameFile(outputs[i], outputs[j]))
                return Clash{"Output file " + outputs[i] + " is the same file as output file " + outputs[j],
                             outputs[i] == paths.log || outputs[j] == paths.log};
    }
    return std::nullopt;
}

// The three stages, their outputs among the run's `files`, closed at the
// end; returns the outcome text of the log line.
std::string RunStages(const Paths& paths, lumo::files::RunFiles& files) {
    try {
        LoadConfiguration(paths.config);
        RunSettings& settings = Settings();
        if (settings.SampleFraction < 1) {
            const int lines = CountFileLines(paths.data);
            settings.RowLimit =
                static_cast<std::uint32_t>(RoundToInt(static_cast<double>(lines) * settings.SampleFraction));
            // A share of no row would still read the first: the run would
            // check one row that the share did not ask for.
            if (settings.RowLimit == 0 && lines > 0 && settings.configuration)
                RefuseText(settings.configuration->general.Child("SampleSize"),
                           "is a share of no row of the tape's " + std::to_string(lines) +
                               (lines == 1 ? " line" : " lines") + ": no row would be read");
        }
        std::uint32_t rows = 0;
        std::uint64_t sizeBytes = 0;
        RunDataPass(paths.data, paths.normalised, paths.header, rows, sizeBytes, files);
        if (settings.engine) NameItemsInAnotherCase(*settings.engine);
        WriteResultDocument(rows, sizeBytes, paths.result, files);
        files.CloseAll();
        return "OK";
    } catch (const lumo::files::FileError& e) {
        return "Cannot write in file: " + e.Path() + e.Detail();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "UNDEFINED ERROR";
    }
}

// The outcome on one line of the log: a line end inside the text (as in
// "<class> - <message>\n--> <detail>") becomes a space.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// ",incomplete files: <name>; <name>", or nothing.
std::string IncompleteField(const std::vector<std::string>& names) {
    if (names.empty()) return "";
    std::string field = ",incomplete files: ";
    for (std::size_t i = 0; i < names.size(); ++i) field += (i ? "; " : "") + names[i];
    return field;
}

std::string OutcomeLine(const std::string& outcome, const std::vector<std::string>& incomplete) {
    return Timestamp() + "," + OneLine(outcome) + IncompleteField(incomplete) + "\n";
}

std::string LogFailure(const Paths& paths, int error = 0) {
    return "Cannot write in file: " + paths.log + lumo::files::ReasonField(error);
}

// Whether `outcome` is the failure of the log itself (with or without the
// system's reason).
bool IsLogFailure(const Paths& paths, const std::string& outcome) {
    const std::string failure = LogFailure(paths);
    return outcome.compare(0, failure.size(), failure) == 0 &&
           (outcome.size() == failure.size() || outcome[failure.size()] == ':');
}

// Writes `line` as the log's outcome and gives the log its final name, alone;
// false when it is not stored. `renameFailed` tells whether the failure
// was the rename, `error` the system's reason.
bool StoreOutcome(RunLog& log, const std::string& line, bool& renameFailed, int& error) {
    renameFailed = false;
    if (!log.WriteOutcome(line)) {
        error = log.Error();
        return false;
    }
    if (log.Pending().TryCommit()) return true;
    renameFailed = true;
    error = log.Pending().Error();
    return false;
}

// Tapevet's words at the end of its run (lumo::files::EndRun): a line of
// what replays of stopped commits did before the outcome (on standard error
// too where a file was not put back), the outcome line after the stage
// lines of the log, and the run's files, or, after a failure, the files
// kept as incomplete named in the line.
class TapevetEnd : public lumo::files::RunEndSteps {
public:
    TapevetEnd(const Paths& paths, RunLog& log, lumo::files::RunFiles* files)
        : paths_(paths), log_(log), files_(files) {}

    void TellReplay(const std::string& report, bool problems) override {
        before_ = OutcomeLine(report, {});
        if (problems) std::cerr << before_;
    }
    std::string WriteSuccess() override {
        return log_.WriteOutcome(before_ + OutcomeLine("OK", {})) ? "" : LogFailure(paths_, log_.Error());
    }
    void PlanOutputs(lumo::files::CommitTransaction& transaction) override {
        if (files_) files_->Commit(transaction);
    }
    std::string FailureText(const std::exception& failure) override {
        const auto* file = dynamic_cast<const lumo::files::FileError*>(&failure);
        if (!file || file->IsFolder()) return failure.what();
        return "Cannot write in file: " + file->Path() + file->Detail();
    }
    std::vector<std::string> KeepIncomplete() override {
        return files_ ? files_->KeepIncomplete() : std::vector<std::string>{};
    }
    bool StoreFailure(const std::string& failure, const std::vector<std::string>& incomplete) override {
        line_ = OutcomeLine(failure, incomplete);
        return StoreOutcome(log_, before_ + line_, renameFailed_, error_);
    }

    int StoreError() const override { return error_; }

    const std::string& Line() const { return line_; }
    bool RenameFailed() const { return renameFailed_; }
    int Error() const { return error_; }

private:
    const Paths& paths_;
    RunLog& log_;
    lumo::files::RunFiles* files_;
    std::string before_;  // the line of what replays did, or nothing
    std::string line_;    // the failure's outcome line, as stored or as it would have been
    bool renameFailed_ = false;
    int error_ = 0;  // why the log was not stored
};

// How the end of a run went on disk.
struct RunEnd {
    bool logStored = false;
    bool logRenameFailed = false;
    bool refused = false;
};

// The end of a run (lumo::files::EndRun): after success, the commit of every
// file; after a failure (or a failed commit), the files kept as incomplete
// and the log alone, its line also on standard error; a refusal on standard
// error alone, nothing changed. Stop signals wait from the moment the locks
// are held until the last rename.
RunEnd FinishRun(const Paths& paths, RunLog& log, lumo::files::RunFiles* files, const std::string& outcome,
                 bool stagesStored) {
    log.EndStages(stagesStored);
    TapevetEnd steps(paths, log, files);
    std::optional<std::string> failure;
    if (outcome != "OK") failure = outcome;
    const lumo::files::RunEnding ending = lumo::files::EndRun(steps, &log.Pending(), paths.log, failure);
    if (ending.unfinished != 0)
        std::cerr << "The files set aside by the commit could not all be removed for good ("
                  << lumo::files::SystemReason(ending.unfinished) << "): the next run removes them\n";
    RunEnd end;
    switch (ending.kind) {
        case lumo::files::RunEnding::Kind::kCommitted:
            end.logStored = true;
            return end;
        case lumo::files::RunEnding::Kind::kRefused:
            std::cerr << ending.failure << std::endl;
            end.refused = true;
            return end;
        case lumo::files::RunEnding::Kind::kFailed:
            end.logStored = true;
            break;
        case lumo::files::RunEnding::Kind::kNotStored:
            break;
    }
    end.logRenameFailed = steps.RenameFailed();
    // The log's own failure is told once, with its reason.
    const bool logItself = IsLogFailure(paths, ending.failure);
    if (!end.logStored) std::cerr << (logItself ? OneLine(ending.failure) : LogFailure(paths, steps.Error())) << "\n";
    if (end.logStored || !logItself) std::cerr << steps.Line();
    if (!ending.previousLog.empty()) std::cerr << ending.previousLog << "\n";
    std::cerr.flush();
    return end;
}

// A run refused before its stages: the refusal is its outcome in the log,
// so that an earlier run's "OK" does not stand for this one. Returns the
// exit code.
int Refuse(const Paths& paths, RunLog& log, const std::string& text) {
    log.EndStages(true);
    TapevetEnd steps(paths, log, nullptr);
    const lumo::files::RunEnding ending = lumo::files::EndRun(steps, &log.Pending(), paths.log, text);
    if (ending.kind == lumo::files::RunEnding::Kind::kRefused) {
        std::cerr << ending.failure << std::endl;
        return 2;
    }
    if (ending.kind == lumo::files::RunEnding::Kind::kNotStored) std::cerr << LogFailure(paths, steps.Error()) << std::endl;
    std::cerr << text << std::endl;
    if (!ending.previousLog.empty()) std::cerr << ending.previousLog << std::endl;
    return 2;
}

}  // namespace

int RunTapevet(int argc, char* argv[]) {
    if (argc - 1 < 4) {
        std::cout << "Needs 4 arguments - E.G.:\n"
                  << "Tapevet.exe xmlConfig.xml dataFile.csv xmlResult.xml log.csv\n"
                  << "Or Needs 5 arguments - E.G.:n"
                  << "Tapevet.exe xmlConfig.xml dataFile.csv xmlResult.xml log.csv header.csv\n";
        return 1;
    }
    omp_set_num_threads(omp_get_max_threads());

    Paths paths;
    paths.config = argv[1];
    paths.data = argv[2];
    paths.result = argv[3];
    paths.log = argv[4];
    if (argc - 1 >= 5) paths.header = argv[5];
    paths.normalised = NormalisedTapePath(paths.data);
    // Whatever their names, the inputs are never taken for files that a
    // killed run left.
    lumo::files::KeepAsInputs({paths.config, paths.data, paths.header});

    // A folder is no log, and what it holds is not the run's to replace.
    std::error_code noFile;
    if (std::filesystem::is_directory(paths.log, noFile)) {
        std::cerr << LogFailure(paths, EISDIR) << std::endl;
        return 2;
    }
    // A commit stopped in its middle in the folders of the outputs, or of
    // the inputs, is undone (or finished) before any file is looked at: the
    // previous set is whole again, and no input is read from half of two
    // sets. The documentation, when there is one, goes in the working
    // folder. A journal that is not acted on refuses the run, nothing changed.
    try {
        lumo::files::PutBackStoppedCommits({paths.log, lumo::files::ReplacedPath(paths.log), paths.result,
                                            lumo::files::ReplacedPath(paths.result), paths.normalised,
                                            lumo::files::ReplacedPath(paths.normalised), "./"});
        lumo::files::PutBackStoppedCommits({paths.config, paths.data, paths.header}, true);
    } catch (const lumo::files::CommitRefused& refused) {
        std::cerr << refused.what() << std::endl;
        return 2;
    }
    const std::optional<Clash> clash = FindClash(paths);
    if (clash && clash->involvesLog) {
        std::cerr << clash->text << std::endl;
        return 2;
    }
    // A mistyped command line (the two programs' configurations swapped, a
    // tape or a result of another run named as the log) must not cost the
    // file it names.
    if (rmbs::logWriter::HoldsOtherThanALog(paths.log)) {
        std::cerr << "Not written: " << paths.log << " holds no log of an earlier run" << std::endl;
        return 2;
    }
    // The same for the result document: a file there that is not one (the
    // other program's configuration, a tape) is not the run's to replace.
    if (!clash && HoldsOtherThanAResultDocument(paths.result, paths.config)) {
        std::cerr << "Not written: " << paths.result << " holds no result document of tapevet" << std::endl;
        return 2;
    }
    RunLog log(paths.log);
    if (!log.InPlace()) lumo::files::RemoveStaleTemporaries(log.Pending().Target());
    if (!log.Open()) {
        // Nothing would tell the run's outcome. A link on the way that is
        // not followed is named.
        std::cerr << (log.Pending().Created() ? LogFailure(paths, log.Error())
                                              : "Cannot write in file: " + paths.log + log.Pending().Failure().Detail())
                  << std::endl;
        return 2;
    }
    if (clash) return Refuse(paths, log, clash->text);
    if (!HasCsvExtension(paths.data)) return Refuse(paths, log, WrongFormatException(paths.data).what());

    Settings().Reset();
    const double start = SecondsSinceStart();

    lumo::files::RunFiles files;
    DocumentationWriter::Attach(&files);
    std::streambuf* console = std::cout.rdbuf(log.Stream().rdbuf());
    const std::string outcome = RunStages(paths, files);
    DocumentationWriter::Attach(nullptr);
    std::cout.flush();
    const bool stagesStored = std::cout.good();
    std::cout.rdbuf(console);
    std::cout.clear();  // a log that failed leaves the stream failed

    const RunEnd end = FinishRun(paths, log, &files, outcome, stagesStored);
    if (end.refused) return 2;
    std::cout << "Validation: " << SecondsSinceStart() - start << "\n";
    if (end.logRenameFailed) std::cout << Timestamp() << "," << "Error renaming file" << "\n";
    std::cout << TransformationCountersText() << "\n";
    std::cout << SecondsSinceStart() - start << "\n";
    // Without its log the run's outcome is known nowhere else.
    return end.logStored ? 0 : 2;
}
