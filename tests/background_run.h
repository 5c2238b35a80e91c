#pragma once
// A built program run in a process of its own, which the test stops, kills
// or waits for at points it chooses rather than at times; and the run killed
// while it writes an output: started stopped, with a pipe put where it will
// write the output under its temporary name, and killed once bytes have come
// through the pipe. That program cannot finish meanwhile: the pipe holds far
// less than the output and nobody reads the rest, so it waits in its write.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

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
            if (::chdir(cwd.c_str()) != 0) ::_exit(127);
            const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(out, 2);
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

// How a run killed while writing went.
struct Outcome {
    bool wroteThroughTemporaryName = false;  // bytes came through the pipe
    bool killed = false;                     // the program ended by the kill, not by itself
};

// Runs `exe args` in `cwd`; `temporaryName(pid)` is the path, relative to
// `cwd`, under which the program is to write its output first. Kills the
// program with `signal` once it has written there.
template <typename TemporaryName>
Outcome KillWhileWriting(const std::string& exe, const std::vector<std::string>& args,
                         const std::filesystem::path& cwd, TemporaryName temporaryName, int signal = SIGKILL) {
    Outcome outcome;
    Background run(exe, args, cwd, "/dev/null", Background::Start::Stopped);
    const std::filesystem::path pipe = cwd / temporaryName(static_cast<long>(run.Pid()));
    ::mkfifo(pipe.c_str(), 0600);
    // Opened before the program runs, without waiting, so that its own open
    // for writing does not wait either.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    run.Continue();
    for (;;) {
        char byte;
        if (::read(reader, &byte, 1) == 1) {
            outcome.wroteThroughTemporaryName = true;
            run.Kill(signal);
            break;
        }
        if (run.Ended()) break;  // ended without writing there
        ::usleep(1000);
    }
    // The reader stays open until the program has ended: a program that
    // handles the signal must not meet a closed pipe (SIGPIPE) meanwhile.
    const int status = run.Wait();
    ::close(reader);
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == signal;
    return outcome;
}

}  // namespace background_run
