#include "engine/run_file_check.h"

#include <filesystem>
#include <system_error>

#include "core/file_identity.h"

namespace {

bool Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

}  // namespace

void CheckRunFiles(const std::vector<RunFile>& inputs, const std::vector<RunFile>& outputs) {
    for (const RunFile& input : inputs)
        if (!input.path.empty() && !lumo::files::IsRegularFile(input.path) &&
            (input.required || Exists(input.path)))
            throw std::runtime_error("Cannot open file " + input.path);
    for (const RunFile& output : outputs) {
        if (output.path.empty() || lumo::files::IsDeviceOrPipe(output.path)) continue;
        for (const RunFile& input : inputs)
            if (lumo::files::SameFile(output.path, input.path))
                throw FileClash("Output file " + output.path + " is the input file " + input.path, output.log);
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const RunFile& a = outputs[i];
        if (a.path.empty() || lumo::files::IsDeviceOrPipe(a.path)) continue;
        for (std::size_t j = 0; j < i; ++j) {
            const RunFile& b = outputs[j];
            if (b.path.empty() || (!a.shareKey.empty() && a.shareKey == b.shareKey)) continue;
            if (lumo::files::SameFile(a.path, b.path))
                throw FileClash("Output files " + b.path + " and " + a.path + " are one file", false);
        }
    }
}
