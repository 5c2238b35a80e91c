#include "tapevet/tapevet_run.h"

#include <omp.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "core/file_identity.h"
#include "core/file_lines.h"
#include "core/output_file.h"
#include "core/process_clock.h"
#include "core/rounding.h"
#include "core/timestamp.h"
#include "tapevet/configuration.h"
#include "tapevet/data_pass.h"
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
    std::string config, data, result, log, header, normalised, tmpLog;
};

// Throws when an output would be written over an input or over another
// output: the error names both paths, and nothing has been touched yet.
// Devices such as /dev/null are shared sinks, not files, and never clash.
void CheckOutputsAgainstInputs(const Paths& paths) {
    std::vector<std::string> inputs{paths.config, paths.data};
    if (!paths.header.empty()) inputs.push_back(paths.header);
    const std::vector<std::string> outputs{paths.result, paths.log, paths.tmpLog, paths.normalised};
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (lumo::files::IsDeviceOrPipe(outputs[i])) continue;
        for (const std::string& input : inputs)
            if (lumo::files::SameFile(outputs[i], input))
                throw std::runtime_error("Output file " + outputs[i] + " is the same file as input file " + input);
        for (std::size_t j = i + 1; j < outputs.size(); ++j)
            if (lumo::files::SameFile(outputs[i], outputs[j]))
                throw std::runtime_error("Output file " + outputs[i] + " is the same file as output file " + outputs[j]);
    }
}

// The three stages; returns the outcome text of the log line.
std::string RunStages(const Paths& paths) {
    try {
        LoadConfiguration(paths.config);
        RunSettings& settings = Settings();
        if (settings.SampleFraction < 1)
            settings.RowLimit = static_cast<std::uint32_t>(
                RoundToInt(static_cast<double>(CountFileLines(paths.data)) * settings.SampleFraction));
        std::uint32_t rows = 0;
        std::uint64_t sizeBytes = 0;
        RunDataPass(paths.data, paths.normalised, paths.header, rows, sizeBytes);
        WriteResultDocument(rows, sizeBytes, paths.result, paths.config);
        return "OK";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "UNDEFINED ERROR";
    }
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

    // A log on a device (/dev/null, /dev/stderr) is written in place: a
    // rename would replace the device.
    const bool logInPlace = lumo::files::WritesInPlace(paths.log);
    paths.tmpLog = logInPlace ? paths.log : paths.log + "_tmp";
    paths.normalised = NormalisedTapePath(paths.data);
    CheckOutputsAgainstInputs(paths);

    if (!logInPlace) std::remove(paths.log.c_str());
    if (!HasCsvExtension(paths.data)) throw WrongFormatException(paths.data);
    std::remove(paths.normalised.c_str());

    Settings().Reset();
    const double start = SecondsSinceStart();

    std::ofstream tmpLog(paths.tmpLog, std::ios::out | std::ios::trunc);
    std::streambuf* console = std::cout.rdbuf(tmpLog.rdbuf());
    const std::string outcome = RunStages(paths);
    std::cout << Timestamp() << "," << outcome << "\n";
    std::cout.flush();
    bool logWritten = tmpLog.is_open() && std::cout.good();
    tmpLog.close();
    logWritten = logWritten && !tmpLog.fail();
    std::cout.rdbuf(console);
    std::cout.clear();  // a temporary log that did not open leaves the stream failed

    std::cout << "Validation: " << SecondsSinceStart() - start << "\n";
    if (!logInPlace && std::rename(paths.tmpLog.c_str(), paths.log.c_str()) != 0)
        std::cout << Timestamp() << "," << "Error renaming file" << "\n";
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
