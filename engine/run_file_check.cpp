#include "engine/run_file_check.h"

#include <cstddef>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "core/file_identity.h"

namespace {

bool Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// The outputs as given, then the incomplete name of each that is neither the
// log nor a device. Two outputs that may be one file share their incomplete
// file as well.
std::vector<RunFile> WithIncompleteNames(const std::vector<RunFile>& outputs) {
    std::vector<RunFile> all = outputs;
    for (const RunFile& output : outputs) {
        if (output.log || output.path.empty() || lumo::files::IsDeviceOrPipe(output.path)) continue;
        all.push_back({output.path + kIncompleteSuffix,
                       output.shareKey.empty() ? std::string() : output.shareKey + kIncompleteSuffix});
    }
    return all;
}

}  // namespace

void CheckRunFiles(const std::vector<RunFile>& inputs, const std::vector<RunFile>& givenOutputs) {
    for (const RunFile& input : inputs)
        if (!input.path.empty() && !lumo::files::IsRegularFile(input.path) &&
            (input.required || Exists(input.path)))
            throw std::runtime_error("Cannot open file " + input.path);

    // Each path is looked up once; a run of many logical groups has
    // thousands of outputs, and comparing them pair by pair would take longer
    // than the run.
    std::unordered_map<std::string, std::size_t> firstInput;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (!inputs[i].path.empty()) firstInput.emplace(lumo::files::IdentityKey(inputs[i].path), i);

    const std::vector<RunFile> outputs = WithIncompleteNames(givenOutputs);
    std::vector<std::string> keys(outputs.size());
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const RunFile& output = outputs[i];
        if (output.path.empty() || lumo::files::IsDeviceOrPipe(output.path)) continue;
        keys[i] = lumo::files::IdentityKey(output.path);
        const auto input = firstInput.find(keys[i]);
        if (input != firstInput.end())
            throw FileClash("Output file " + output.path + " is the input file " + inputs[input->second].path,
                            output.log);
    }
    // The outputs listed before each one, by file.
    std::unordered_map<std::string, std::vector<std::size_t>> earlier;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (keys[i].empty()) continue;
        const RunFile& a = outputs[i];
        std::vector<std::size_t>& same = earlier[keys[i]];
        for (const std::size_t j : same) {
            const RunFile& b = outputs[j];
            if (!a.shareKey.empty() && a.shareKey == b.shareKey) continue;
            throw FileClash("Output files " + b.path + " and " + a.path + " are one file", a.log || b.log);
        }
        same.push_back(i);
    }
}
