#pragma once
// Helpers for the end-to-end tests: run a built program in a scratch folder
// and look at what it left behind.

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
    int exitCode = -1;   // as a shell sees it (0..255); -1 when the program did not exit normally
    std::string out;     // standard output
    std::string err;     // standard error
};

// Runs `exe` with `args` (argv[1..]) in `cwd`. argv[0] is `exe` itself unless
// `argv0` is given.
RunResult Run(const std::string& exe, const std::vector<std::string>& args,
              const std::filesystem::path& cwd, const std::string& argv0 = "");

// A fresh folder below the system temp folder, removed with the object.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& p);
void WriteFile(const std::filesystem::path& p, const std::string& text);
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace e2e
