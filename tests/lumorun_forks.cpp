// lumorun_forks: lumorun's own entry (engine/main.cpp, built in beside this
// file as LumorunMain) run once per job in a child forked from one process,
// for the script-driven tests that run lumorun hundreds of times
// (tests/lumo_runs.py).
//
// A program start costs more than a small run: the system's loader binds
// Xerces-C and the libraries it brings (curl, ICU, GnuTLS, Kerberos, ...),
// then the models register themselves. Here that happens once; each child
// starts from the state in which lumorun's main would start (no run has
// happened in the parent), runs main with the job's arguments in the job's
// folder and ends through exit() with main's value, as lumorun does: the
// sanitizers' checks at exit run in every child.
//
//     lumorun_forks <runs at once>
//
// Standard input: one job a line, its fields separated by tabs:
//     <id> <folder> <output file> <argument>...
// The child runs in <folder>, with standard output and standard error to
// <output file> (in that folder) and standard input from /dev/null; its
// arguments follow the program's name (config.xml log.csv -dlog true).
// Standard output: one line a finished job, "<id>\t<exit code>", or
// "<id>\tsignal <number>" for a child ended by a signal. The program ends
// when its standard input is closed and every child has ended.

#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/xml_dom.h"

int LumorunMain(int argc, char* argv[]);

namespace {

struct Job {
    std::string id;
    std::string folder;
    std::string output;
    std::vector<std::string> arguments;
};

int childEnded[2] = {-1, -1};

void OnChildEnded(int) {
    const int saved = errno;
    const char byte = 0;
    (void)!write(childEnded[1], &byte, 1);
    errno = saved;
}

bool ParseJob(const std::string& line, Job& job) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    if (fields.size() < 4) return false;
    job.id = fields[0];
    job.folder = fields[1];
    job.output = fields[2];
    job.arguments.assign(fields.begin() + 3, fields.end());
    return true;
}

[[noreturn]] void RunChild(const Job& job) {
    signal(SIGCHLD, SIG_DFL);
    close(childEnded[0]);
    close(childEnded[1]);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (chdir(job.folder.c_str()) != 0) {
        std::fprintf(stderr, "lumorun_forks: cannot enter %s: %s\n", job.folder.c_str(), std::strerror(errno));
        _exit(127);
    }
    const int input = open("/dev/null", O_RDONLY);
    const int output = open(job.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (input < 0 || output < 0) {
        std::fprintf(stderr, "lumorun_forks: cannot open %s in %s\n", job.output.c_str(), job.folder.c_str());
        _exit(127);
    }
    dup2(input, 0);
    dup2(output, 1);
    dup2(output, 2);
    close(input);
    close(output);
    std::vector<char*> argv;
    static char name[] = "lumorun";
    argv.push_back(name);
    std::vector<std::string> arguments = job.arguments;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // As returning from main does: static objects destroyed, streams
    // flushed, the handlers registered for the exit run.
    std::exit(LumorunMain(static_cast<int>(argv.size() - 1), argv.data()));
}

void Report(const std::string& id, int status) {
    if (WIFEXITED(status))
        std::printf("%s\t%d\n", id.c_str(), WEXITSTATUS(status));
    else
        std::printf("%s\tsignal %d\n", id.c_str(), WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    std::fflush(stdout);
}

// Reads a byte of each page from `begin` to `end`, outside the sanitizers'
// view: the pages hold the red zones of globals too.
__attribute__((no_sanitize("address"))) void ReadEachPage(std::uintptr_t begin, std::uintptr_t end, long page) {
    for (std::uintptr_t at = begin - begin % page; at < end; at += page)
        (void)*reinterpret_cast<const volatile char*>(at < begin ? begin : at);
}

// Maps every page of the program's writable segments (its data and
// zero-filled globals) before the first child, so that the children find
// them mapped. In a sanitized build LeakSanitizer reads all of them at each
// child's exit, the sanitizer's own tables too (megabytes never written):
// each child took a page fault for each of those pages, a seventh of its
// faults, which the parent now takes once.
void MapWritableSegments() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const long page = sysconf(_SC_PAGESIZE);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_W)) continue;
                const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
                ReadEachPage(begin, begin + segment.p_memsz, page);
            }
            return 0;
        },
        nullptr);
}

}  // namespace

int main(int argc, char* argv[]) {
    const int parallel = argc == 2 ? std::atoi(argv[1]) : 0;
    if (parallel < 1) {
        std::fprintf(stderr, "usage: lumorun_forks <runs at once>\n");
        return 2;
    }
    if (pipe2(childEnded, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("lumorun_forks: pipe");
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = OnChildEnded;
    action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, nullptr);

    MapWritableSegments();
    // Xerces-C's set-up, which lumorun makes once at its first document
    // and never undoes, made here once rather than in every child: the same
    // in each of them, and a twentieth of a run in a sanitized build.
    xmldom::EnsureInitialised();

    std::deque<Job> waiting;
    std::map<pid_t, std::string> running;
    std::string pending;
    bool inputOpen = true;
    while (inputOpen || !waiting.empty() || !running.empty()) {
        while (!waiting.empty() && static_cast<int>(running.size()) < parallel) {
            std::fflush(stdout);
            std::fflush(stderr);
            const pid_t pid = fork();
            if (pid < 0) {
                std::perror("lumorun_forks: fork");
                return 1;
            }
            if (pid == 0) RunChild(waiting.front());
            running[pid] = waiting.front().id;
            waiting.pop_front();
        }
        int status = 0;
        pid_t ended;
        bool reaped = false;
        while ((ended = waitpid(-1, &status, WNOHANG)) > 0) {
            const auto found = running.find(ended);
            if (found == running.end()) continue;
            Report(found->second, status);
            running.erase(found);
            reaped = true;
        }
        if (reaped) continue;
        if (!inputOpen && running.empty()) continue;

        pollfd fds[2] = {{childEnded[0], POLLIN, 0}, {0, POLLIN, 0}};
        const int count = inputOpen ? 2 : 1;
        if (poll(fds, count, -1) < 0) {
            if (errno == EINTR) continue;
            std::perror("lumorun_forks: poll");
            return 1;
        }
        if (fds[0].revents & POLLIN) {
            char drain[64];
            while (read(childEnded[0], drain, sizeof drain) > 0) {
            }
        }
        if (inputOpen && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buffer[65536];
            const ssize_t got = read(0, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                inputOpen = false;
            } else {
                pending.append(buffer, static_cast<std::size_t>(got));
            }
            std::size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (line.empty()) continue;
                Job job;
                if (!ParseJob(line, job)) {
                    std::fprintf(stderr, "lumorun_forks: not a job: %s\n", line.c_str());
                    return 2;
                }
                waiting.push_back(std::move(job));
            }
        }
    }
    return 0;
}
