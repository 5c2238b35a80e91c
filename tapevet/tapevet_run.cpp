#include "tapevet/tapevet_run.h"

#include <omp.h>

#include <cctype>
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

#include "core/file_identity.h"
#include "core/file_lines.h"
#include "core/output_file.h"
#include "core/run_files.h"
#include "core/temporary_files.h"
#include "core/process_clock.h"
#include "core/rounding.h"
#include "core/timestamp.h"
#include "tapevet/configuration.h"
#include "tapevet/data_pass.h"
#include "tapevet/documentation_writer.h"
#include "tapevet/result_document.h"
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
std::optional<Clash> FindClash(const Paths& paths) {
    std::vector<std::string> inputs{paths.config, paths.data};
    if (!paths.header.empty()) inputs.push_back(paths.header);
    const std::vector<std::string> outputs{paths.result, paths.log, paths.normalised};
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
        if (settings.SampleFraction < 1)
            settings.RowLimit = static_cast<std::uint32_t>(
                RoundToInt(static_cast<double>(CountFileLines(paths.data)) * settings.SampleFraction));
        std::uint32_t rows = 0;
        std::uint64_t sizeBytes = 0;
        RunDataPass(paths.data, paths.normalised, paths.header, rows, sizeBytes, files);
        WriteResultDocument(rows, sizeBytes, paths.result, paths.config, files);
        files.CloseAll();
        return "OK";
    } catch (const lumo::files::FileError& e) {
        return "Cannot write in file: " + e.Path();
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

// A run refused before its stages: the refusal is its outcome in the log,
// so that an earlier run's "OK" does not stand for this one. Returns the
// exit code.
int Refuse(lumo::files::PendingFile& log, std::ofstream& logStream, const std::string& text) {
    logStream << Timestamp() << "," << OneLine(text) << "\n";
    logStream.close();
    if (logStream.fail() || !log.TryCommit()) {
        log.Discard();
        std::cerr << "Cannot write in file: " << log.FinalPath() << std::endl;
    }
    std::cerr << text << std::endl;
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

    // A folder is no log, and what it holds is not the run's to replace.
    std::error_code noFile;
    if (std::filesystem::is_directory(paths.log, noFile)) {
        std::cerr << "Cannot write in file: " << paths.log << std::endl;
        return 2;
    }
    const std::optional<Clash> clash = FindClash(paths);
    if (clash && clash->involvesLog) {
        std::cerr << clash->text << std::endl;
        return 2;
    }
    // The log is written beside its final name under a name of this run (a
    // log on a device, such as /dev/null, in place): the previous log stays
    // until this one is complete, and two runs never write the same file.
    lumo::files::PendingFile log(paths.log);
    if (!log.InPlace()) lumo::files::RemoveStaleTemporaries(log.Target());
    std::ofstream logStream(log.Path(), std::ios::out | std::ios::trunc);
    if (!logStream.is_open()) {
        // Nothing would tell the run's outcome.
        std::cerr << "Cannot write in file: " << paths.log << std::endl;
        return 2;
    }
    if (clash) return Refuse(log, logStream, clash->text);
    if (!HasCsvExtension(paths.data)) return Refuse(log, logStream, WrongFormatException(paths.data).what());

    Settings().Reset();
    const double start = SecondsSinceStart();

    lumo::files::RunFiles files;
    DocumentationWriter::Attach(&files);
    std::streambuf* console = std::cout.rdbuf(logStream.rdbuf());
    std::string outcome = RunStages(paths, files);
    DocumentationWriter::Attach(nullptr);

    // One commit at the end. The outcome "OK" is written first, so that a
    // log that cannot take it never stands for moved outputs; then the
    // previous log goes, so that while the outputs are moved no log stands
    // beside them; the result document takes its name after the other
    // outputs, and the log last. A failed run moves none of them.
    std::cout.flush();
    bool logWritten = std::cout.good();
    std::vector<std::string> incomplete;
    std::streamoff okLineAt = -1;
    if (outcome == "OK" && logWritten) {
        okLineAt = std::cout.tellp();
        std::cout << Timestamp() << ",OK\n";
        std::cout.flush();
        logWritten = std::cout.good();
        if (logWritten) {
            if (!log.InPlace()) std::remove(log.Target().c_str());
            try {
                files.Commit();
            } catch (const lumo::files::FileError& e) {
                outcome = "Cannot write in file: " + e.Path();
            }
        }
    }
    if (outcome != "OK" || !logWritten) incomplete = files.KeepIncomplete();
    std::streamoff logEnd = -1;
    if (outcome != "OK") {
        // A failed commit's line takes the place of the "OK" line.
        if (okLineAt >= 0) std::cout.seekp(okLineAt);
        std::cout << Timestamp() << "," << OneLine(outcome) << IncompleteField(incomplete) << "\n";
        std::cout.flush();
        logWritten = logWritten && std::cout.good();
        if (okLineAt >= 0) logEnd = std::cout.tellp();
    }
    logStream.close();
    logWritten = logWritten && !logStream.fail();
    if (logWritten && logEnd >= 0 && !log.InPlace()) {
        std::error_code cut;
        std::filesystem::resize_file(log.Path(), static_cast<std::uintmax_t>(logEnd), cut);
        logWritten = !cut;
    }
    std::cout.rdbuf(console);
    std::cout.clear();  // a log that failed leaves the stream failed

    std::cout << "Validation: " << SecondsSinceStart() - start << "\n";
    if (!logWritten) {
        // A cut log is never put over the previous one.
        log.Discard();
    } else if (!log.TryCommit()) {
        log.Discard();
        logWritten = false;
        std::cout << Timestamp() << "," << "Error renaming file" << "\n";
    }
    std::cout << TransformationCountersText() << "\n";
    std::cout << SecondsSinceStart() - start << "\n";
    // Without its log the run's outcome is known nowhere else.
    if (!logWritten) {
        std::cout.flush();
        std::cerr << "Cannot write in file: " << paths.log << std::endl;
        return 2;
    }
    return 0;
}
