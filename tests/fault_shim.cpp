// A library that the end-to-end tests preload (LD_PRELOAD) into a program run
// to make its file system fail at a point they choose, not at a time:
//
//   LUMO_FAULT_WRITE_MATCH=<text> LUMO_FAULT_WRITE_LIMIT=<n>
//       writes (write(), fwrite()) to files whose path holds <text> store
//       <n> bytes in all; every byte after them fails with ENOSPC, as on a
//       full disk. An empty <text> matches every file, but neither a device
//       nor standard output or error.
//   LUMO_FAULT_RENAME_LOG=<file>
//       each rename is appended to <file> as "<from>\t<to>\n" before it
//       is done.
//   LUMO_FAULT_KILL_AT_RENAME=<k>
//       the k-th rename (from 1) is not done: the process kills itself
//       with SIGKILL instead.
//   LUMO_FAULT_RENAME_FAIL_MATCH=<text>
//       renames to a path that holds <text> fail with EACCES.
//   LUMO_FAULT_RENAME_FAIL_AT=<k>
//       the k-th rename (from 1) fails with EACCES; the others are done.
//   LUMO_FAULT_SIGNAL=<n> with LUMO_FAULT_SIGNAL_AT_RENAME=<k>
//       before the k-th rename the thread doing it raises signal <n>; the
//       rename is done if the process lives on.
//   LUMO_FAULT_SIGNAL=<n> with LUMO_FAULT_SIGNAL_WRITE_MATCH=<text>
//       after the first write to a file whose path holds <text>, the
//       writing thread raises signal <n>; with LUMO_FAULT_SIGNAL_NOTE=<file>
//       the path written is put into <file> first.
//
// Only for the tests: no program links it.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using WriteFn = ssize_t (*)(int, const void*, size_t);
using FwriteFn = size_t (*)(const void*, size_t, size_t, FILE*);
using RenameFn = int (*)(const char*, const char*);
using RenameatFn = int (*)(int, const char*, int, const char*);
using Renameat2Fn = int (*)(int, const char*, int, const char*, unsigned int);

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::atomic<long long> writtenToMatch{0};
std::atomic<long> renames{0};
std::atomic<bool> signalledAtWrite{false};

const char* Setting(const char* name) { return std::getenv(name); }

// The path of the open file `fd` into `path`; false for none.
bool PathOf(int fd, char (&path)[4096]) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
    return true;
}

// After a write to `fd`: the signal of LUMO_FAULT_SIGNAL_WRITE_MATCH, once.
void AfterWrite(int fd) {
    const char* match = Setting("LUMO_FAULT_SIGNAL_WRITE_MATCH");
    const char* signal = Setting("LUMO_FAULT_SIGNAL");
    if (!match || !signal || fd <= 2 || signalledAtWrite.load()) return;
    char path[4096];
    if (!PathOf(fd, path) || !std::strstr(path, match) || signalledAtWrite.exchange(true)) return;
    if (const char* note = Setting("LUMO_FAULT_SIGNAL_NOTE")) {
        static const WriteFn realWrite = Next<WriteFn>("write");
        const int out = open(note, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            realWrite(out, path, std::strlen(path));
            close(out);
        }
    }
    raise(std::atoi(signal));
}

// Whether writes to `fd` count against the limit.
bool Limited(int fd) {
    // Standard output and error are the test's, whatever they are.
    if (fd <= 2) return false;
    const char* match = Setting("LUMO_FAULT_WRITE_MATCH");
    if (!match || !Setting("LUMO_FAULT_WRITE_LIMIT")) return false;
    char path[4096];
    if (!PathOf(fd, path)) return false;
    if (path[0] != '/' || std::strncmp(path, "/dev/", 5) == 0) return false;
    return std::strstr(path, match) != nullptr;
}

// How many of `size` bytes to `fd` may be stored: all, or those left under
// the limit (errno ENOSPC when none is).
size_t Allowed(int fd, size_t size) {
    if (size == 0 || !Limited(fd)) return size;
    const long long limit = std::atoll(Setting("LUMO_FAULT_WRITE_LIMIT"));
    const long long before = writtenToMatch.fetch_add(static_cast<long long>(size));
    const long long left = limit - before;
    if (left <= 0) {
        errno = ENOSPC;
        return 0;
    }
    return left < static_cast<long long>(size) ? static_cast<size_t>(left) : size;
}

void LogRename(const char* from, const char* to) {
    const char* log = Setting("LUMO_FAULT_RENAME_LOG");
    if (!log) return;
    static const WriteFn realWrite = Next<WriteFn>("write");
    const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    char line[8200];
    const int n = std::snprintf(line, sizeof line, "%s\t%s\n", from, to);
    if (n > 0) realWrite(fd, line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
    close(fd);
}

// Before each rename: false when it is to fail.
bool BeforeRename(const char* from, const char* to) {
    const long k = renames.fetch_add(1) + 1;
    const char* killAt = Setting("LUMO_FAULT_KILL_AT_RENAME");
    if (killAt && std::atol(killAt) == k) kill(getpid(), SIGKILL);
    const char* signalAt = Setting("LUMO_FAULT_SIGNAL_AT_RENAME");
    const char* signal = Setting("LUMO_FAULT_SIGNAL");
    if (signalAt && signal && std::atol(signalAt) == k) raise(std::atoi(signal));
    LogRename(from, to);
    const char* failMatch = Setting("LUMO_FAULT_RENAME_FAIL_MATCH");
    const char* failAt = Setting("LUMO_FAULT_RENAME_FAIL_AT");
    if ((failMatch && to && std::strstr(to, failMatch)) || (failAt && std::atol(failAt) == k)) {
        errno = EACCES;
        return false;
    }
    return true;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    static const WriteFn real = Next<WriteFn>("write");
    const size_t allowed = Allowed(fd, size);
    if (size > 0 && allowed == 0) return -1;
    const ssize_t written = real(fd, data, allowed);
    if (written > 0) AfterWrite(fd);
    return written;
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    static const FwriteFn real = Next<FwriteFn>("fwrite");
    if (size == 0 || count == 0) return real(data, size, count, stream);
    const size_t allowed = Allowed(fileno(stream), size * count);
    if (allowed == size * count) {
        const size_t done = real(data, size, count, stream);
        if (done > 0) AfterWrite(fileno(stream));
        return done;
    }
    // Whole items up to the limit, then the failure.
    const size_t items = allowed / size;
    const size_t done = items ? real(data, size, items, stream) : 0;
    errno = ENOSPC;
    return done;
}

int rename(const char* from, const char* to) {
    static const RenameFn real = Next<RenameFn>("rename");
    if (!BeforeRename(from, to)) return -1;
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static const RenameatFn real = Next<RenameatFn>("renameat");
    if (!BeforeRename(from, to)) return -1;
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    static const Renameat2Fn real = Next<Renameat2Fn>("renameat2");
    if (!BeforeRename(from, to)) return -1;
    return real(fromDir, from, toDir, to, flags);
}

}  // extern "C"
