#include "engine/run_file_check.h"

#include <cstddef>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "core/file_identity.h"
#include "engine/loan_cache.h"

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

namespace {

// The chunk numbers of a cache's names as the cache spells them: the text
// before and after the number where the names of chunks 0 and 1 differ.
std::pair<std::string, std::string> AroundChunkNumber(const std::string& base, int dataFile) {
    const std::string first = loan_cache::ChunkPath(base, dataFile, 0);
    const std::string second = loan_cache::ChunkPath(base, dataFile, 1);
    std::size_t before = 0;
    while (before < first.size() && before < second.size() && first[before] == second[before]) ++before;
    std::size_t after = 0;
    while (after < first.size() - before && after < second.size() - before &&
           first[first.size() - 1 - after] == second[second.size() - 1 - after])
        ++after;
    return {first.substr(0, before), first.substr(first.size() - after)};
}

std::string FileNameOf(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string FolderOfPath(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? "." : path.substr(0, cut + 1);
}

}  // namespace

void CheckLogAgainstCacheChunks(const std::string& logPath, const std::string& cacheBase, int dataFiles) {
    if (logPath.empty() || lumo::files::IsDeviceOrPipe(logPath)) return;
    const std::string name = FileNameOf(logPath);
    for (int f = 0; f < dataFiles; ++f) {
        const auto [before, after] = AroundChunkNumber(cacheBase, f);
        const std::string stem = FileNameOf(before);
        if (name.size() <= stem.size() + after.size() || name.compare(0, stem.size(), stem) != 0 ||
            name.compare(name.size() - after.size(), after.size(), after) != 0)
            continue;
        const std::string number = name.substr(stem.size(), name.size() - stem.size() - after.size());
        // The number as the cache writes it: digits, no leading zero.
        if (number.find_first_not_of("0123456789") != std::string::npos || (number.size() > 1 && number[0] == '0'))
            continue;
        const std::string chunk = before + number + after;
        if (lumo::files::SameFile(FolderOfPath(logPath), FolderOfPath(chunk)))
            throw FileClash("Output files " + chunk + " and " + logPath + " are one file", true);
    }
}
