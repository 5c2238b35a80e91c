#include "tests/generated_examples.h"

#include <unistd.h>

#include <algorithm>
#include <random>
#include <set>

#include "tests/e2e_support.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// In a stored copy: the example's own files as they were when the script
// ran, one relative path a line, sorted. Not copied out.
const char* const kSourceList = ".example-files";

// The example's files (not the caches of Python), by their paths relative
// to its folder, sorted.
std::vector<std::string> ExampleSourceFiles(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->is_directory() && it->path().filename() == "__pycache__") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.push_back(fs::relative(it->path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ListingOf(const std::vector<std::string>& files) {
    std::string text;
    for (const std::string& file : files) text += file + "\n";
    return text;
}

// Whether `stored` was generated from the example as `source` holds it now.
bool StoreMatches(const fs::path& source, const fs::path& stored) {
    const std::vector<std::string> files = ExampleSourceFiles(source);
    std::error_code error;
    if (!fs::is_regular_file(stored / kSourceList, error) || ReadFile(stored / kSourceList) != ListingOf(files))
        return false;
    for (const std::string& file : files)
        if (ReadFile(source / file) != ReadFile(stored / file)) return false;
    return true;
}

// Copies every entry of `stored` but its list into `target`.
bool CopyOutOfStore(const fs::path& stored, const fs::path& target) {
    std::error_code error;
    fs::create_directories(target, error);
    for (const auto& entry : fs::directory_iterator(stored, error)) {
        if (entry.path().filename() == kSourceList) continue;
        fs::copy(entry.path(), target / entry.path().filename(), fs::copy_options::recursive, error);
        if (error) return false;
    }
    return !error;
}

int RunGenerator(const std::string& python, const fs::path& folder, const std::vector<std::string>& arguments) {
    std::vector<std::string> args = {"generate_tape.py"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    return Run(python, args, folder).exitCode;
}

// The store's folder of the example and arguments.
fs::path StoreFolder(const std::string& example, const std::vector<std::string>& arguments) {
    std::string name = example;
    for (const std::string& argument : arguments) name += "+" + argument;
    std::replace(name.begin(), name.end(), '/', '_');
    return fs::path(GENERATED_EXAMPLES_DIR) / name;
}

std::string UniqueSuffix() {
    std::random_device random;
    return std::to_string(::getpid()) + "-" + std::to_string(random());
}

}  // namespace

int CopyGeneratedExample(const std::string& example, const std::vector<std::string>& arguments,
                         const fs::path& target) {
    const std::string python = FindPython();
    if (python.empty()) return -1;
    const fs::path source = fs::path(EXAMPLES_DIR) / example;
    const fs::path stored = StoreFolder(example, arguments);
    std::error_code error;
    if (!StoreMatches(source, stored)) {
        // Generated beside the store's folder, then put in its place whole,
        // so that no test ever copies half of one; another test's that got
        // there first is as good.
        const fs::path making = stored.string() + ".making-" + UniqueSuffix();
        fs::create_directories(stored.parent_path(), error);
        fs::copy(source, making, fs::copy_options::recursive, error);
        const std::vector<std::string> files = ExampleSourceFiles(source);
        if (!error && RunGenerator(python, making, arguments) == 0) {
            WriteFile(making / kSourceList, ListingOf(files));
            if (fs::exists(stored, error)) {
                const fs::path stale = stored.string() + ".stale-" + UniqueSuffix();
                fs::rename(stored, stale, error);
                fs::remove_all(stale, error);
            }
            fs::rename(making, stored, error);
        }
        fs::remove_all(making, error);
    }
    if (StoreMatches(source, stored) && CopyOutOfStore(stored, target)) return 0;
    // No store: generated here, as a test did before there was one.
    fs::remove_all(target, error);
    fs::copy(source, target, fs::copy_options::recursive, error);
    return RunGenerator(python, target, arguments);
}

std::string GeneratedFile(const std::string& example, const std::vector<std::string>& arguments,
                          const std::string& name) {
    ScratchDir scratch;
    const fs::path folder = scratch / example;
    if (CopyGeneratedExample(example, arguments, folder) != 0) return "";
    return ReadFile(folder / name);
}

}  // namespace e2e
