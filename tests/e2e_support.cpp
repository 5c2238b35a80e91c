/*
 * Starts programs for the end-to-end tests and gathers what they leave: exit code, captured output
 * and log. RunOnConfig fills in a template and hands over to Run, which tries posix_spawn first
 * and a fork second, waits for the program, then reads its output back from a ScratchDir of its
 * own. The tests then check the result with EndedOk, SplitLines and WarningTexts. The working
 * folder belongs to the caller and must exist before Run, since the child changes into it. The one
 * state kept between runs is the count by test name in KeepOutputs.
 */
#include "tests/e2e_support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace e2e {

std::string FindPython() {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin";
    // With "/usr/bin:/bin" (13 characters) the colon is at 8, so the next search starts at 9; it
    // finds no colon, min() gives 13, and start becomes 14, which ends the loop.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, colon - start)) / "python3";
        // An empty PATH entry gives the bare name "python3", whose parent path is empty. It is
        // skipped, so the current folder is not searched through it.
        if (!candidate.parent_path().empty() && std::filesystem::exists(candidate)) return candidate.string();
        start = colon + 1;
    }
    return {};
}

namespace fs = std::filesystem;

void DefaultSignalsInChild() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE}) ::signal(signal, SIG_DFL);
}

namespace {

// Starts `exe` as the fork in Run does: standard output and error into the
// two files, in `cwd`, with `environment` set over the test's own and the
// stop signals at their defaults. False, with nothing started, where it
// cannot.
bool SpawnWithOutputs(const std::string& exe, const std::vector<char*>& argv, const fs::path& cwd,
                      const fs::path& outPath, const fs::path& errPath, const Environment& environment, pid_t& pid) {
    std::vector<std::string> settings;
    for (char** entry = environ; *entry != nullptr; ++entry) settings.emplace_back(*entry);
    for (const auto& [name, value] : environment) {
        // The "=" belongs to the comparison: without it, setting "PATH" would also match an entry
        // such as "PATHS=x" and overwrite it.
        const std::string prefix = name + "=";
        const auto set = std::find_if(settings.begin(), settings.end(),
                                      [&prefix](const std::string& s) { return s.starts_with(prefix); });
        if (set != settings.end())
            *set = prefix + value;
        else
            settings.push_back(prefix + value);
    }
    // The pointers are taken only once `settings` has its final size; a later push_back could move
    // the strings and leave them dangling.
    std::vector<char*> envp;
    for (std::string& setting : settings) envp.push_back(setting.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE}) sigaddset(&defaults, signal);
    // The file actions run in the child in the order they are added, so both output paths are
    // opened before the change of folder, as in the fork in Run. A relative `exe` is looked up
    // after it, from `cwd`.
    const bool ready =
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) == 0 &&
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) == 0 &&
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str()) == 0 &&
        posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF) == 0;
    const bool started = ready && posix_spawn(&pid, exe.c_str(), &actions, &attributes, argv.data(), envp.data()) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

}  // namespace

RunResult Run(const std::string& exe, const std::vector<std::string>& args, const fs::path& cwd,
              const std::string& argv0, const Environment& environment) {
    // The output files lie in a folder of their own, so they do not turn up among the files the
    // program leaves in `cwd`. The folder goes when Run returns, hence the reads into the result
    // before that.
    ScratchDir capture;
    const fs::path outPath = capture / "stdout";
    const fs::path errPath = capture / "stderr";

    std::vector<std::string> argvStore;
    argvStore.push_back(argv0.empty() ? exe : argv0);
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    // posix_spawn shares the test's memory until the program starts, where
    // fork copies its page tables: a sanitized test process has many, and
    // the end-to-end tests start thousands of programs. The program gets
    // what the fork below gives it; where it cannot be started that way,
    // the fork gives the exit codes the tests know (126, 127).
    pid_t pid = -1;
    if (!SpawnWithOutputs(exe, argv, cwd, outPath, errPath, environment, pid)) {
        pid = fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) {
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // _exit, not exit: the child holds a copy of the test's stdio buffers and exit
            // handlers, which must not be flushed or run a second time.
            if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
            if (chdir(cwd.c_str()) != 0) _exit(126);
            for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
            DefaultSignalsInChild();
            execv(exe.c_str(), argv.data());
            // Reached only when execv fails, as it does not return on success.
            _exit(127);
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(outPath);
    r.err = ReadFile(errPath);
    // Called after the wait, so the copy holds what the program had written by its end.
    KeepOutputs(cwd);
    return r;
}

void KeepOutputs(const fs::path& cwd) {
    const char* keep = std::getenv("LUMO_E2E_KEEP");
    if (!keep || !*keep) return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("outside_a_test");
    // Runs of one test are numbered in their order, which does not depend on
    // the machine, so that two builds' folders compare file by file.
    static std::map<std::string, int> runsOfTest;
    // Parameterized tests have "/" in their names, which would nest folders: "Sizes/Deal.Runs/0"
    // becomes "Sizes_Deal.Runs_0". The count goes by the unchanged name and starts at 1.
    std::string testFolder = name;
    std::replace(testFolder.begin(), testFolder.end(), '/', '_');
    const fs::path target = fs::path(keep) / testFolder / std::to_string(++runsOfTest[name]);
    // Errors go into `ec` and are dropped, so a copy that fails does not fail the test.
    std::error_code ec;
    fs::create_directories(target, ec);
    fs::copy(cwd, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
}

ScratchDir::ScratchDir() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path p = fs::temp_directory_path() / ("lumo_e2e_" + std::to_string(rd()));
        // create_directory returns false for a folder that is already there, so another object's
        // folder is never taken over; the loop draws a new number instead.
        if (fs::create_directory(p)) {
            path_ = p;
            return;
        }
    }
    throw std::runtime_error("cannot create a scratch folder");
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// A missing or unreadable file gives an empty string, not an error, so callers that must tell it
// from an empty file have to check that it exists.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    // A final newline adds no empty line, but empty lines in between are kept: "a\n\nb\n" gives
    // "a", "", "b", and an empty text gives no lines.
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> WarningTexts(const std::string& log) {
    // The last group takes the rest of the line, commas included: "0.5,Warning,Load,12,a, b" gives
    // "a, b".
    static const std::regex record(R"(^[^,]*,Warning,[^,]*,\d+,(.*)$)");
    std::vector<std::string> texts;
    for (const std::string& line : SplitLines(log)) {
        std::smatch match;
        if (std::regex_match(line, match, record)) texts.push_back(match[1]);
    }
    return texts;
}

RunResult RunOnConfig(const std::string& exe, std::string configTemplate,
                      const std::map<std::string, std::string>& settings, const fs::path& dir, int threads) {
    // Keys are replaced in the map's sorted order, and each search starts again at the front. A
    // value may therefore bring in a later key: with A="xB" and B="1", "A" becomes "xB", then
    // "x1". A value must not contain its own key, nor may a key be empty, or the inner loop would
    // not end.
    for (const auto& [key, value] : settings)
        for (std::size_t at; (at = configTemplate.find(key)) != std::string::npos;)
            configTemplate.replace(at, key.size(), value);
    WriteFile(dir / "config.xml", configTemplate);
    if (threads <= 0) return Run(exe, {"config.xml", "log.csv"}, dir);
    // env sets the variable and then becomes `exe` in the same process, so the exit code Run sees
    // is that of `exe`.
    return Run("/usr/bin/env", {"OMP_NUM_THREADS=" + std::to_string(threads), exe, "config.xml", "log.csv"}, dir);
}

::testing::AssertionResult EndedOk(const RunResult& r, const fs::path& dir) {
    const std::string log = fs::exists(dir / "log.csv") ? ReadFile(dir / "log.csv") : std::string();
    const std::string ok = ",OK";
    // The size is checked first because the subtraction would wrap around on a shorter log. The
    // match is exact to the last byte: a log ending in ",OK\n" does not pass, and a missing log
    // counts as empty and fails.
    const bool endsOk = log.size() >= ok.size() && log.compare(log.size() - ok.size(), ok.size(), ok) == 0;
    if (r.exitCode == 0 && endsOk) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "exit code " << r.exitCode << "\nlog:\n" << log << "\nstderr:\n" << r.err;
}

}  // namespace e2e
