#pragma once
// A run of a built program that is killed while it writes an output, at a
// point the test chooses rather than at a time: the program is started
// stopped, a pipe is put where it will write the output under its
// temporary name, and once bytes have come through the pipe the program is
// killed. The program cannot finish meanwhile: the pipe holds far less than
// the output and nobody reads the rest, so it waits in its write.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace stopped_run {

// How a killed run went.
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
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(127);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
        raise(SIGSTOP);
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, WUNTRACED);
    const std::filesystem::path pipe = cwd / temporaryName(static_cast<long>(pid));
    mkfifo(pipe.c_str(), 0600);
    // Opened before the program runs, without waiting, so that its own open
    // for writing does not wait either.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    kill(pid, SIGCONT);
    for (;;) {
        char byte;
        if (read(reader, &byte, 1) == 1) {
            outcome.wroteThroughTemporaryName = true;
            kill(pid, signal);
            waitpid(pid, &status, 0);
            break;
        }
        if (waitpid(pid, &status, WNOHANG) == pid) break;  // ended without writing there
        usleep(1000);
    }
    close(reader);
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == signal;
    return outcome;
}

}  // namespace stopped_run
