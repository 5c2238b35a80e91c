#pragma once
// The end-to-end tests of the recovery of stopped commits across the three
// programs (tests/commit_recovery_*_test.cpp): the built programs, or those
// named by LUMO_TEST_LUMORUN, LUMO_TEST_TAPEVET and LUMO_TEST_PARTELL (an
// earlier build, to see what a test finds there); runs that are safe from
// several threads at once; a small UK deal whose results and log lie in
// folders of their own; and every file of a folder, byte for byte.

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/generated_examples.h"

namespace commit_recovery {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::WriteFile;

inline std::string Program(const char* variable, const std::string& built) {
    const char* chosen = std::getenv(variable);
    return chosen && *chosen ? std::string(chosen) : built;
}
inline const std::string kLumorun = Program("LUMO_TEST_LUMORUN", LUMORUN_EXE);
inline const std::string kTapevet = Program("LUMO_TEST_TAPEVET", TAPEVET_EXE);
inline const std::string kPartell = Program("LUMO_TEST_PARTELL", PARTELL_EXE);
inline const std::string kShim = FAULT_SHIM;

// The fault library preloaded with these settings; a sanitized program must
// not mind that its runtime is not the first library.
inline e2e::Environment Shim(e2e::Environment settings) {
    settings.push_back({"LD_PRELOAD", kShim});
    settings.push_back({"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"});
    return settings;
}

struct Result {
    int exitCode = -1;    // 0..255; -1 when ended by a signal
    bool killed = false;  // ended by SIGKILL
    std::string err;      // standard error
};

// How a run is started beyond its arguments.
struct Options {
    e2e::Environment environment;
    long openFiles = 0;  // a limit of open descriptors (ulimit -n), 0 for none
    uid_t user = 0;      // run as this user (and group) when not 0
    // The folder the program is run from, a copy of it there
    // (ProgramsFor); empty: where it was built.
    std::string programs = "";
};

// Runs `exe args` in `cwd` and waits for it; safe from several threads at
// once (nothing but system calls between fork and exec).
inline Result RunProgram(const std::string& built, const std::vector<std::string>& args, const fs::path& cwd,
                  const Options& options = {}) {
    const std::string exe =
        options.programs.empty() ? built : (fs::path(options.programs) / fs::path(built).filename()).string();
    std::vector<std::string> strings{exe};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> environmentStrings;
    for (char** entry = environ; *entry; ++entry) environmentStrings.emplace_back(*entry);
    for (const auto& [name, value] : options.environment) environmentStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& s : environmentStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    char errTemplate[] = "/tmp/lumo_commit_err_XXXXXX";
    const int err = ::mkstemp(errTemplate);
    ::unlink(errTemplate);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(err, 2);
        if (::chdir(cwd.c_str()) != 0) ::_exit(126);
        const struct rlimit noCore = {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (options.openFiles > 0) {
            const struct rlimit files = {static_cast<rlim_t>(options.openFiles), static_cast<rlim_t>(options.openFiles)};
            ::setrlimit(RLIMIT_NOFILE, &files);
        }
        // One call where the system has it rather than a thousand at each
        // of the suite's thousands of runs.
        if (::close_range(3, ~0U, 0) != 0)
            for (int fd = 3; fd < 1024; ++fd) ::close(fd);
        if (options.user != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(options.user) != 0 || ::setuid(options.user) != 0))
            ::_exit(125);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE}) ::signal(signal, SIG_DFL);
        ::execve(exe.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Result result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(err, buffer, sizeof buffer, at);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    ::close(err);
    result.err = text;
    return result;
}

// Whether `user` may enter every folder of `path` and run or read it there.
inline bool ReachableBy(uid_t user, const fs::path& path) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) ::_exit(2);
        ::_exit(::access(path.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The three programs copied into `folder` (made, mode 0755), so that
// another user may run them whatever folder the build lies in (a clone in a
// private folder, mode 700, is closed to them); the folder for
// Options::programs, or empty, with `why`, when `user` cannot run them
// there (the scratch folder itself lies in a private folder: TMPDIR).
inline std::string ProgramsFor(uid_t user, const fs::path& folder, std::string& why) {
    std::error_code error;
    fs::create_directories(folder, error);
    for (const std::string& program : {kLumorun, kTapevet, kPartell}) {
        const fs::path copy = folder / fs::path(program).filename();
        fs::copy_file(program, copy, fs::copy_options::overwrite_existing, error);
        if (error) {
            why = "cannot copy " + program + ": " + error.message();
            return "";
        }
        fs::permissions(copy, fs::perms(0755), error);
    }
    fs::permissions(folder, fs::perms(0755), error);
    const fs::path lumorun = folder / fs::path(kLumorun).filename();
    if (!ReachableBy(user, lumorun)) {
        why = "user " + std::to_string(user) + " cannot reach " + lumorun.string() +
              " (a folder on its way is closed to other users: set TMPDIR to one anyone may enter)";
        return "";
    }
    return folder.string();
}

// `from` copied to `to` as a copy that keeps whole seconds of every time
// only: GNU tar's default format (gnu), or, where tar is not found, cp -a
// with every time cut to its whole seconds, as a file system with
// whole-second times keeps them. Empty, or what failed.
inline std::string CopyWithWholeSeconds(const fs::path& from, const fs::path& to) {
    std::string tar;
    for (const char* candidate : {"/usr/bin/tar", "/bin/tar"})
        if (tar.empty() && ::access(candidate, X_OK) == 0) tar = candidate;
    std::error_code error;
    if (!tar.empty()) {
        const fs::path archive = to.string() + ".tar";
        fs::create_directories(to, error);
        if (RunProgram(tar, {"--format=gnu", "-C", from.string(), "-cf", archive.string(), "."}, from).exitCode != 0 ||
            RunProgram(tar, {"-C", to.string(), "-xf", archive.string()}, to).exitCode != 0)
            return "tar failed";
        fs::remove(archive, error);
    } else {
        if (RunProgram("/bin/cp", {"-a", from.string(), to.string()}, from.parent_path()).exitCode != 0) return "cp -a failed";
        for (const auto& entry : fs::recursive_directory_iterator(to)) {
            struct stat status {};
            if (::lstat(entry.path().c_str(), &status) != 0) return "cannot read " + entry.path().string();
            const struct timespec times[2] = {{status.st_atim.tv_sec, 0}, {status.st_mtim.tv_sec, 0}};
            if (::utimensat(AT_FDCWD, entry.path().c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
                return "cannot set the time of " + entry.path().string();
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(to)) {
        struct stat status {};
        if (::lstat(entry.path().c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_mtim.tv_nsec != 0)
            return entry.path().string() + " kept the sub-second part of its time";
    }
    return "";
}

// Every file of `folder` (not its subfolders) by name, links as "-> <target>".
inline std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink())
            files[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            files[name] = "<folder>";
        else
            files[name] = ReadFile(entry.path());
    }
    return files;
}

// Puts exactly `files` in `folder` (made when missing).
inline void Restore(const fs::path& folder, const std::map<std::string, std::string>& files) {
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    for (const auto& [name, text] : files) WriteFile(folder / name, text);
}

inline bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The names a stopped or failed commit leaves.
inline bool IsLeftover(const std::string& name) {
    return Holds(name, ".partial-") || Holds(name, ".previous-") || Holds(name, ".incomplete") || name == ".lumo-commit";
}
inline std::vector<std::string> Leftovers(const fs::path& folder) {
    std::vector<std::string> left;
    for (const auto& [name, text] : Files(folder))
        if (IsLeftover(name)) left.push_back(name);
    return left;
}

// The UK example's tape of `loans` loans (its generator gives one tape per
// count), made once per count for the suite (tests/generated_examples.h).
inline std::string UkTape(int loans) {
    static std::mutex mutex;
    static std::map<int, std::string> tapes;
    const std::lock_guard<std::mutex> lock(mutex);
    auto& tape = tapes[loans];
    if (tape.empty()) tape = e2e::GeneratedFile("uk", {std::to_string(loans)}, "Pool_UKExample.csv");
    return tape;
}

// The UK example's configuration, with two scenarios run (AAA and EXP: two
// result files, the deal result XML and the log), its results in `files`
// (FilesPath, as the run's working folder spells it) and the tape `tape`
// there; names starting with "Result_UKExample" start with `stem` instead,
// and `extra` follows FilesPath.
inline std::string UkConfig(const std::string& files, const std::string& tape, const std::string& stem = "Result_UKExample",
                            const std::string& extra = "") {
    std::string config = ReadFile(std::string(EXAMPLES_DIR) + "/uk/config.xml");
    config = std::regex_replace(config, std::regex("(<Code>(AA|A|BBB|BB|B)</Code><Value>[0-9]+</Value><Run>)TRUE"), "$1FALSE");
    config = std::regex_replace(config, std::regex("<FilesPath>[^<]*</FilesPath>"), "<FilesPath>" + files + "</FilesPath>" + extra);
    config = std::regex_replace(config, std::regex("<FileNameInput>[^<]*</FileNameInput>"),
                                "<FileNameInput>" + tape + "</FileNameInput>");
    return std::regex_replace(config, std::regex("Result_UKExample"), stem);
}

// The log's last record says OK.
inline bool EndsOk(const std::string& log) { return log.size() >= 3 && log.compare(log.size() - 3, 3, ",OK") == 0; }

// One of the three programs run in a folder of its own, on inputs there,
// with a log there where it keeps one.
struct ProgramInFolder {
    std::string name;
    int refusedCode;  // the exit code of a run refused before it changes anything
    std::string log;  // the log's name in the folder, empty for partell
    // Writes the inputs into `folder`; `next` gives outputs that differ from
    // those of the first inputs.
    std::function<void(const fs::path& folder, bool next)> prepare;
    std::function<Result(const fs::path& folder, const Options& options)> run;
};

inline std::vector<ProgramInFolder> ThreePrograms() {
    const std::string tapevetTape = ReadFile(std::string(EXAMPLES_DIR) + "/tapevet/tape.csv");
    return {
        {"lumorun", 1, "log.csv",
         [](const fs::path& folder, bool next) {
             WriteFile(folder / "config.xml", UkConfig(".", "tape.csv"));
             WriteFile(folder / "tape.csv", UkTape(next ? 21 : 20));
         },
         [](const fs::path& folder, const Options& options) {
             return RunProgram(kLumorun, {"config.xml", "log.csv"}, folder, options);
         }},
        {"tapevet", 2, "log.csv",
         [tapevetTape](const fs::path& folder, bool next) {
             WriteFile(folder / "config.xml", ReadFile(std::string(EXAMPLES_DIR) + "/tapevet/config.xml"));
             // The next tape lacks the last loan.
             const std::string tape = tapevetTape.substr(0, tapevetTape.rfind('\n', tapevetTape.size() - 2) + 1);
             WriteFile(folder / "tape.csv", next ? tape : tapevetTape);
         },
         [](const fs::path& folder, const Options& options) {
             return RunProgram(kTapevet, {"config.xml", "tape.csv", "result.xml", "log.csv"}, folder, options);
         }},
        {"partell", 255, "",
         [](const fs::path& folder, bool next) {
             WriteFile(folder / "split.csv", next ? "h\n1,a,,,,k1\n2,b,,,,k2\n" : "h\n1,a,,,,k1\n");
         },
         [](const fs::path& folder, const Options& options) {
             return RunProgram(kPartell, {"split.csv"}, folder, options);
         }},
    };
}

// A journal written by hand in the commit's format: the header, `body`
// (its lines), and the checksum line, as a colleague who read the format
// would write one (FNV-1a of everything before the sum line).
inline std::string HandJournal(const std::string& body) {
    const std::string text = "lumo commit journal 4\n" + body;
    unsigned long long hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char sum[17];
    std::snprintf(sum, sizeof sum, "%016llx", hash);
    return text + "sum\t" + sum + "\n";
}

// Runs `count` cases on up to `threads` threads at once; each case works in
// folders of its own.
inline void ForEachCase(std::size_t count, const std::function<void(std::size_t)>& body, unsigned threads = 4) {
    std::mutex mutex;
    std::size_t next = 0;
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (;;) {
                std::size_t i;
                {
                    const std::lock_guard<std::mutex> lock(mutex);
                    if (next == count) return;
                    i = next++;
                }
                body(i);
            }
        });
    for (std::thread& thread : pool) thread.join();
}

}  // namespace commit_recovery
