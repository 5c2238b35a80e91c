#pragma once
// A built program run in a process of its own, which the test stops, kills
// or waits for at points it chooses rather than at times; and the run
// stopped by a signal while it writes an output: the fault library
// (tests/fault_shim.cpp) raises the signal in the program right after its
// first write to a file whose path holds a given text.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e_support.h"

namespace background_run {

// A run of `exe args` in `cwd`, its standard output and error written to
// `output` (relative to `cwd`). A run the test has not waited for is killed
// and reaped when the object goes, so that no test leaves a process behind.
class Background {
public:
    enum class Start { Running, Stopped };

    Background(const std::string& exe, const std::vector<std::string>& args, const std::filesystem::path& cwd,
               const std::string& output = "/dev/null", Start start = Start::Running) {
        pid_ = ::fork();
        if (pid_ == 0) {
            // A run ended by SIGQUIT leaves no core file among the outputs.
            const struct rlimit noCore = {0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            if (::chdir(cwd.c_str()) != 0) ::_exit(127);
            const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(out, 2);
            e2e::DefaultSignalsInChild();
            if (start == Start::Stopped) ::raise(SIGSTOP);
            std::vector<char*> argv{const_cast<char*>(exe.c_str())};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(exe.c_str(), argv.data());
            ::_exit(127);
        }
        if (start == Start::Stopped) ::waitpid(pid_, &status_, WUNTRACED);
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;
    ~Background() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }

    pid_t Pid() const { return pid_; }
    void Kill(int signal) { ::kill(pid_, signal); }
    // Lets a run started stopped go on.
    void Continue() { ::kill(pid_, SIGCONT); }
    // The exit status as waitpid gives it.
    int Wait() {
        if (!ended_) ::waitpid(pid_, &status_, 0);
        ended_ = true;
        return status_;
    }
    // Whether the run has ended, without waiting for it.
    bool Ended() {
        if (!ended_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
        return ended_;
    }

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

// How a program starts in RunInSetting: the console it gets and the signal
// dispositions it inherits.
struct Setting {
    std::vector<int> closed;         // descriptors (0, 1, 2) it starts without
    std::vector<int> ignored;        // signals it inherits as ignored (nohup)
    bool errorToClosedPipe = false;  // standard error a pipe that nobody reads
    std::vector<std::pair<std::string, std::string>> environment;
    std::string output = "/dev/null";  // standard output and error otherwise
};

// Runs `exe args` in `cwd` as `setting` says and waits for it: the exit
// status as waitpid gives it.
inline int RunInSetting(const std::string& exe, const std::vector<std::string>& args, const std::filesystem::path& cwd,
                        const Setting& setting) {
    int pipeEnds[2] = {-1, -1};
    if (setting.errorToClosedPipe && ::pipe(pipeEnds) != 0) return -1;
    // Nobody reads the pipe from the start: every write to it fails.
    if (pipeEnds[0] >= 0) ::close(pipeEnds[0]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const struct rlimit noCore = {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (::chdir(cwd.c_str()) != 0) ::_exit(127);
        const int out = ::open(setting.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        if (out > 2) ::close(out);
        if (pipeEnds[1] >= 0) {
            ::dup2(pipeEnds[1], 2);
            ::close(pipeEnds[1]);
        }
        for (const int fd : setting.closed) ::close(fd);
        e2e::DefaultSignalsInChild();
        for (const int signal : setting.ignored) ::signal(signal, SIG_IGN);
        for (const auto& [name, value] : setting.environment) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// How a run killed while writing went.
struct Outcome {
    std::string writtenPath;  // the file it was writing when the signal came
    bool killed = false;      // the program ended by the signal, not by itself
};

// Runs `exe args` in `cwd` with the fault library `shim` preloaded, which
// raises `signal` in the program right after its first write to a file
// whose path holds `match`.
inline Outcome KillWhileWriting(const std::string& exe, const std::vector<std::string>& args,
                                const std::filesystem::path& cwd, const std::string& shim, const std::string& match,
                                int signal = SIGKILL) {
    const std::filesystem::path note = cwd.parent_path() / (cwd.filename().string() + "_signal_note");
    std::filesystem::remove(note);
    const std::string settings[] = {
        "LD_PRELOAD=" + shim,
        "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0",
        "LUMO_FAULT_SIGNAL=" + std::to_string(signal),
        "LUMO_FAULT_SIGNAL_WRITE_MATCH=" + match,
        "LUMO_FAULT_SIGNAL_NOTE=" + note.string(),
    };
    for (const std::string& setting : settings) ::putenv(const_cast<char*>(setting.c_str()));
    Background run(exe, args, cwd);
    for (const char* name : {"LD_PRELOAD", "ASAN_OPTIONS", "LUMO_FAULT_SIGNAL", "LUMO_FAULT_SIGNAL_WRITE_MATCH",
                             "LUMO_FAULT_SIGNAL_NOTE"})
        ::unsetenv(name);
    const int status = run.Wait();
    Outcome outcome;
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == signal;
    if (FILE* in = std::fopen(note.c_str(), "r")) {
        char path[4096] = {};
        if (std::fgets(path, sizeof path, in)) outcome.writtenPath = path;
        std::fclose(in);
    }
    std::filesystem::remove(note);
    return outcome;
}

}  // namespace background_run
