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
//   LUMO_FAULT_RENAME_FROM_FAIL_MATCH=<text>
//       renames from a path that holds <text> fail with EACCES (with
//       ".previous-": a commit that fails cannot put the previous files back).
//   LUMO_FAULT_UNLINK_FAIL_MATCH=<text>
//       removals (unlink) of a path that holds <text> fail with EACCES.
//   LUMO_FAULT_ERRNO=<n>
//       the error number of the renames and removals made to fail above,
//       instead of EACCES (EIO is 5: a disk that fails).
//   LUMO_FAULT_KILL_AT_UNLINK=<k>
//       the k-th removal (unlink, from 1) is not done: the process kills
//       itself with SIGKILL instead.
//   LUMO_FAULT_PAUSE_AT_RENAME=<k> with LUMO_FAULT_PAUSE_NOTE=<file> and
//   LUMO_FAULT_PAUSE_UNTIL=<file>
//       before the k-th rename the thread doing it makes <file> of NOTE,
//       then waits until the file of UNTIL exists (which the test makes
//       when what it waits for has happened), then renames.
//   LUMO_FAULT_PAUSE_WRITE_MATCH=<text> with LUMO_FAULT_PAUSE_NOTE=<file>
//   and LUMO_FAULT_PAUSE_UNTIL=<file>
//       the same pause, once, right after the first write to a file whose
//       path holds <text>: the program holds in the middle of its run.
//   LUMO_FAULT_LOCK_WAIT_NOTE=<file>
//       before a flock() that waits (a lock without LOCK_NB that another
//       holds against it) <file> is made: the process is about to wait for
//       a lock.
//   LUMO_FAULT_FLOCK_FAIL=<errno>
//       every flock() fails with that error number (a file system without
//       locks: ENOLCK is 37); with LUMO_FAULT_FLOCK_FAIL_MATCH=<text>, only
//       those of files whose path holds <text> (a lock service lost in the
//       middle of a run: ".lumo-commit").
//   LUMO_FAULT_FOLDER_SYNC_FAIL=<errno>
//       every fsync() of a folder fails with that error number (EIO is 5).
//   LUMO_FAULT_FOLDER_SYNC_FAIL_AT=<k>
//       the k-th fsync() of a folder (from 1) fails with EIO; the others are
//       done.
//   LUMO_FAULT_KILL_AT_FOLDER_SYNC_AFTER_RENAME=<k>
//       the first fsync() of a folder after the k-th rename is not done: the
//       process kills itself with SIGKILL instead.
//   LUMO_FAULT_FLOCK_NEEDS_WRITE=1
//       flock() with LOCK_EX on a descriptor not open for writing fails with
//       EBADF, as on a network file system.
//   LUMO_FAULT_EVENT_LOG=<file>
//       each flush, rename and removal is appended to <file>, one line each,
//       in the order they happen: "sync\t<dev>:<ino>\t<path>" (fdatasync, or
//       fsync of a file; the path as the system names the open file),
//       "syncfolder\t<path>" (fsync of a folder), "rename\t<dev>:<ino of
//       from>\t<from>\t<to>", "unlink\t<path>" (each removal tried, counted
//       as LUMO_FAULT_KILL_AT_UNLINK counts them), "truncate\t<path>"
//       (ftruncate of an open file).
//   LUMO_FAULT_SIGNAL=<n> with LUMO_FAULT_SIGNAL_AT_RENAME=<k>
//       before the k-th rename the thread doing it raises signal <n>; the
//       rename is done if the process lives on.
//   LUMO_FAULT_SIGNAL=<n> with LUMO_FAULT_SIGNAL_WRITE_MATCH=<text>
//       after the first write to a file whose path holds <text>, the
//       writing thread raises signal <n>; with LUMO_FAULT_SIGNAL_NOTE=<file>
//       the path written is put into <file> first.
//   LUMO_FAULT_FLOCK_NOWAIT_EINTR=1
//       the first flock() that does not wait (LOCK_NB) on a file other than
//       a commit lock file (a new temporary file's) fails with EINTR, as
//       when a signal comes in the middle of it.
//   LUMO_FAULT_LOCK_WRITE_FAIL_AFTER=<n>
//       the writes to commit lock files (the journals) after the first <n>
//       fail with ENOSPC.
//   LUMO_FAULT_LOCK_CREATE_FAIL=<errno>
//       the making of a commit lock file (an open with O_CREAT of a
//       ".lumo-commit" that is not there) fails with that error number
//       (ENOSPC is 28: a full disk); opening one that is there works.
//   LUMO_FAULT_OP_LOG=<file>
//       each operation of a commit is appended to <file> before it is done,
//       as "<k>\t<kind>\t<path>": the renames, removals, flushes
//       (fdatasync, fsync of a file or a folder) and truncations, and the
//       writes to a commit lock file (".lumo-commit", which holds the
//       journal), counted from 1 in the order they come.
//   LUMO_FAULT_KILL_AT_OP=<k>
//       the k-th of those operations is not done: the process kills itself
//       with SIGKILL instead.
//
// Only for the tests: no program links it.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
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
using SyncFn = int (*)(int);
using FlockFn = int (*)(int, int);
using UnlinkFn = int (*)(const char*);
using UnlinkatFn = int (*)(int, const char*, int);
using FtruncateFn = int (*)(int, off_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::atomic<long long> writtenToMatch{0};
std::atomic<long> renames{0};
std::atomic<bool> signalledAtWrite{false};
std::atomic<bool> pausedAtWrite{false};
std::atomic<long> unlinks{0};
std::atomic<long> folderSyncs{0};
std::atomic<long> operations{0};
std::atomic<bool> interruptedNoWait{false};
std::atomic<long> lockWrites{0};

const char* Setting(const char* name) { return std::getenv(name); }

// Before each operation of a commit (LUMO_FAULT_OP_LOG): counted, logged,
// and the kill of LUMO_FAULT_KILL_AT_OP.
void BeforeOperation(const char* kind, const char* path) {
    const char* log = Setting("LUMO_FAULT_OP_LOG");
    const char* killAt = Setting("LUMO_FAULT_KILL_AT_OP");
    if (!log && !killAt) return;
    const long k = operations.fetch_add(1) + 1;
    if (log) {
        static const WriteFn realWrite = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
        const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            char line[4200];
            const int n = std::snprintf(line, sizeof line, "%ld\t%s\t%s\n", k, kind, path ? path : "");
            if (n > 0) realWrite(fd, line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
            close(fd);
        }
    }
    if (killAt && std::atol(killAt) == k) kill(getpid(), SIGKILL);
}

// Before each removal: the kill of LUMO_FAULT_KILL_AT_UNLINK.
void BeforeUnlink() {
    const long k = unlinks.fetch_add(1) + 1;
    const char* killAt = Setting("LUMO_FAULT_KILL_AT_UNLINK");
    if (killAt && std::atol(killAt) == k) kill(getpid(), SIGKILL);
}

// The path of the open file `fd` into `path`; false for none.
bool PathOf(int fd, char (&path)[4096]) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
    return true;
}

// BeforeOperation for the open file `fd`. The files of /dev/shm are the
// runtime's, not the program's: LLVM's OpenMP runtime registers itself in
// one it truncates at start, and a kill between its creation and that
// truncation would leave an empty file that crashes the next process given
// the same process ID. They are not counted.
void BeforeOperationOn(const char* kind, int fd) {
    if (!Setting("LUMO_FAULT_OP_LOG") && !Setting("LUMO_FAULT_KILL_AT_OP")) return;
    char path[4096];
    if (!PathOf(fd, path)) path[0] = '\0';
    static const char kShared[] = "/dev/shm/";
    if (std::strncmp(path, kShared, sizeof kShared - 1) == 0) return;
    BeforeOperation(kind, path);
}

// Whether `fd` is a commit lock file, whose writes are operations of a
// commit (looked at only when a setting needs it).
bool IsLockFile(int fd) {
    if (fd <= 2 || (!Setting("LUMO_FAULT_OP_LOG") && !Setting("LUMO_FAULT_KILL_AT_OP") &&
                    !Setting("LUMO_FAULT_LOCK_WRITE_FAIL_AFTER")))
        return false;
    char path[4096];
    if (!PathOf(fd, path)) return false;
    static const char kLock[] = "/.lumo-commit";
    const size_t length = std::strlen(path);
    return length >= sizeof kLock - 1 && std::strcmp(path + length - (sizeof kLock - 1), kLock) == 0;
}

// Before a write to the lock file `fd`: the operation, and false when the
// write is to fail (LUMO_FAULT_LOCK_WRITE_FAIL_AFTER), errno ENOSPC then.
bool BeforeLockWrite(int fd) {
    if (!IsLockFile(fd)) return true;
    BeforeOperationOn("write", fd);
    const char* after = Setting("LUMO_FAULT_LOCK_WRITE_FAIL_AFTER");
    if (after && lockWrites.fetch_add(1) >= std::atol(after)) {
        errno = ENOSPC;
        return false;
    }
    return true;
}

bool Exists(const char* path) {
    struct stat status {};
    return stat(path, &status) == 0;
}

void MakeFile(const char* path) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
}

// Makes the file of LUMO_FAULT_PAUSE_NOTE, then waits until the file of
// LUMO_FAULT_PAUSE_UNTIL exists.
void Pause() {
    const char* note = Setting("LUMO_FAULT_PAUSE_NOTE");
    const char* until = Setting("LUMO_FAULT_PAUSE_UNTIL");
    if (!note || !until) return;
    MakeFile(note);
    const timespec step{0, 1000000};
    while (!Exists(until)) nanosleep(&step, nullptr);
}

// After a write to `fd`: the pause of LUMO_FAULT_PAUSE_WRITE_MATCH, once.
void PauseAfterWrite(int fd) {
    const char* match = Setting("LUMO_FAULT_PAUSE_WRITE_MATCH");
    if (!match || fd <= 2 || pausedAtWrite.load()) return;
    char path[4096];
    if (!PathOf(fd, path) || !std::strstr(path, match) || pausedAtWrite.exchange(true)) return;
    Pause();
}

// After a write to `fd`: the signal of LUMO_FAULT_SIGNAL_WRITE_MATCH, once,
// and the pause of LUMO_FAULT_PAUSE_WRITE_MATCH.
void AfterWrite(int fd) {
    PauseAfterWrite(fd);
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

// Appends `line` to the event log, if there is one.
void LogEvent(const char* line, size_t size) {
    const char* log = Setting("LUMO_FAULT_EVENT_LOG");
    if (!log) return;
    static const WriteFn realWrite = Next<WriteFn>("write");
    const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    realWrite(fd, line, size);
    close(fd);
}

void LogSync(int fd) {
    if (!Setting("LUMO_FAULT_EVENT_LOG")) return;
    struct stat status {};
    if (fstat(fd, &status) != 0) return;
    char line[4200];
    int n = 0;
    if (S_ISDIR(status.st_mode)) {
        char path[4096];
        if (!PathOf(fd, path)) return;
        n = std::snprintf(line, sizeof line, "syncfolder\t%s\n", path);
    } else {
        char path[4096];
        if (!PathOf(fd, path)) path[0] = '\0';
        n = std::snprintf(line, sizeof line, "sync\t%llu:%llu\t%s\n", static_cast<unsigned long long>(status.st_dev),
                          static_cast<unsigned long long>(status.st_ino), path);
    }
    if (n > 0 && static_cast<size_t>(n) < sizeof line) LogEvent(line, static_cast<size_t>(n));
}

void LogRenameEvent(const char* from, const char* to) {
    if (!Setting("LUMO_FAULT_EVENT_LOG")) return;
    struct stat status {};
    if (lstat(from, &status) != 0) status = {};
    char line[8300];
    const int n = std::snprintf(line, sizeof line, "rename\t%llu:%llu\t%s\t%s\n",
                                static_cast<unsigned long long>(status.st_dev),
                                static_cast<unsigned long long>(status.st_ino), from, to);
    if (n > 0 && static_cast<size_t>(n) < sizeof line) LogEvent(line, static_cast<size_t>(n));
}

void LogUnlink(const char* path) {
    if (!Setting("LUMO_FAULT_EVENT_LOG")) return;
    char line[4200];
    const int n = std::snprintf(line, sizeof line, "unlink\t%s\n", path);
    if (n > 0 && static_cast<size_t>(n) < sizeof line) LogEvent(line, static_cast<size_t>(n));
}

// Before the rename of LUMO_FAULT_PAUSE_AT_RENAME: says so, then waits for
// the test's go.
void PauseAt(long k) {
    const char* at = Setting("LUMO_FAULT_PAUSE_AT_RENAME");
    if (at && std::atol(at) == k) Pause();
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

// The error number of a rename or removal made to fail.
int FailureErrno() {
    const char* chosen = Setting("LUMO_FAULT_ERRNO");
    return chosen ? std::atoi(chosen) : EACCES;
}

// Before each rename: false when it is to fail.
bool BeforeRename(const char* from, const char* to) {
    BeforeOperation("rename", from);
    const long k = renames.fetch_add(1) + 1;
    const char* killAt = Setting("LUMO_FAULT_KILL_AT_RENAME");
    if (killAt && std::atol(killAt) == k) kill(getpid(), SIGKILL);
    const char* signalAt = Setting("LUMO_FAULT_SIGNAL_AT_RENAME");
    const char* signal = Setting("LUMO_FAULT_SIGNAL");
    if (signalAt && signal && std::atol(signalAt) == k) raise(std::atoi(signal));
    PauseAt(k);
    LogRename(from, to);
    const char* failMatch = Setting("LUMO_FAULT_RENAME_FAIL_MATCH");
    const char* failAt = Setting("LUMO_FAULT_RENAME_FAIL_AT");
    const char* fromMatch = Setting("LUMO_FAULT_RENAME_FROM_FAIL_MATCH");
    if ((failMatch && to && std::strstr(to, failMatch)) || (failAt && std::atol(failAt) == k) ||
        (fromMatch && from && std::strstr(from, fromMatch))) {
        errno = FailureErrno();
        return false;
    }
    LogRenameEvent(from, to);
    return true;
}

// Whether the removal of `path` is to fail (LUMO_FAULT_UNLINK_FAIL_MATCH),
// errno set then.
bool UnlinkFails(const char* path) {
    const char* match = Setting("LUMO_FAULT_UNLINK_FAIL_MATCH");
    if (!match || !path || !std::strstr(path, match)) return false;
    errno = FailureErrno();
    return true;
}

// Whether the open of `path` (in the folder `dir`) with `flags` makes a
// commit lock file that is to fail (LUMO_FAULT_LOCK_CREATE_FAIL), errno set
// then.
bool LockCreationFails(int dir, const char* path, int flags) {
    const char* fail = Setting("LUMO_FAULT_LOCK_CREATE_FAIL");
    if (!fail || !path || (flags & O_CREAT) == 0) return false;
    static const char kLock[] = ".lumo-commit";
    const size_t length = std::strlen(path);
    if (length < sizeof kLock - 1 || std::strcmp(path + length - (sizeof kLock - 1), kLock) != 0 ||
        (length > sizeof kLock - 1 && path[length - sizeof kLock] != '/'))
        return false;
    struct stat status {};
    if (fstatat(dir, path, &status, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) return false;
    errno = std::atoi(fail);
    return true;
}

// The mode argument of an open that makes a file.
#define LUMO_OPEN_MODE(flags)                         \
    mode_t mode = 0;                                  \
    if (((flags) & (O_CREAT | O_TMPFILE)) != 0) {     \
        va_list arguments;                            \
        va_start(arguments, flags);                   \
        mode = static_cast<mode_t>(va_arg(arguments, int)); \
        va_end(arguments);                            \
    }

using OpenFn = int (*)(const char*, int, ...);
using OpenatFn = int (*)(int, const char*, int, ...);

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    static const OpenFn real = Next<OpenFn>("open");
    LUMO_OPEN_MODE(flags)
    if (LockCreationFails(AT_FDCWD, path, flags)) return -1;
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    static const OpenFn real = Next<OpenFn>("open64");
    LUMO_OPEN_MODE(flags)
    if (LockCreationFails(AT_FDCWD, path, flags)) return -1;
    return real(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    static const OpenatFn real = Next<OpenatFn>("openat");
    LUMO_OPEN_MODE(flags)
    if (LockCreationFails(dir, path, flags)) return -1;
    return real(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
    static const OpenatFn real = Next<OpenatFn>("openat64");
    LUMO_OPEN_MODE(flags)
    if (LockCreationFails(dir, path, flags)) return -1;
    return real(dir, path, flags, mode);
}

ssize_t write(int fd, const void* data, size_t size) {
    static const WriteFn real = Next<WriteFn>("write");
    if (!BeforeLockWrite(fd)) return -1;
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

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
    static const PwriteFn real = Next<PwriteFn>("pwrite");
    if (!BeforeLockWrite(fd)) return -1;
    return real(fd, data, size, at);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t at) {
    static const PwriteFn real = Next<PwriteFn>("pwrite64");
    if (!BeforeLockWrite(fd)) return -1;
    return real(fd, data, size, at);
}

int fdatasync(int fd) {
    static const SyncFn real = Next<SyncFn>("fdatasync");
    BeforeOperationOn("sync", fd);
    LogSync(fd);
    return real(fd);
}

int fsync(int fd) {
    static const SyncFn real = Next<SyncFn>("fsync");
    BeforeOperationOn("sync", fd);
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        const long k = folderSyncs.fetch_add(1) + 1;
        const char* killAfter = Setting("LUMO_FAULT_KILL_AT_FOLDER_SYNC_AFTER_RENAME");
        if (killAfter && renames.load() >= std::atol(killAfter)) kill(getpid(), SIGKILL);
        LogSync(fd);
        const char* failAt = Setting("LUMO_FAULT_FOLDER_SYNC_FAIL_AT");
        if (failAt && std::atol(failAt) == k) {
            errno = EIO;
            return -1;
        }
        if (const char* fail = Setting("LUMO_FAULT_FOLDER_SYNC_FAIL")) {
            errno = std::atoi(fail);
            return -1;
        }
        return real(fd);
    }
    LogSync(fd);
    return real(fd);
}

int ftruncate(int fd, off_t length) {
    static const FtruncateFn real = Next<FtruncateFn>("ftruncate");
    BeforeOperationOn("truncate", fd);
    if (Setting("LUMO_FAULT_EVENT_LOG")) {
        char path[4096];
        char line[4200];
        if (!PathOf(fd, path)) path[0] = '\0';
        const int n = std::snprintf(line, sizeof line, "truncate\t%s\n", path);
        if (n > 0 && static_cast<size_t>(n) < sizeof line) LogEvent(line, static_cast<size_t>(n));
    }
    return real(fd, length);
}

int flock(int fd, int operation) {
    static const FlockFn real = Next<FlockFn>("flock");
    if (const char* fail = Setting("LUMO_FAULT_FLOCK_FAIL")) {
        const char* match = Setting("LUMO_FAULT_FLOCK_FAIL_MATCH");
        char path[4096];
        if (!match || (PathOf(fd, path) && std::strstr(path, match))) {
            errno = std::atoi(fail);
            return -1;
        }
    }
    if ((operation & LOCK_NB) != 0 && Setting("LUMO_FAULT_FLOCK_NOWAIT_EINTR") && !interruptedNoWait.load()) {
        char path[4096];
        if ((!PathOf(fd, path) || !std::strstr(path, "/.lumo-commit")) && !interruptedNoWait.exchange(true)) {
            errno = EINTR;
            return -1;
        }
    }
    if (Setting("LUMO_FAULT_FLOCK_NEEDS_WRITE") && (operation & LOCK_EX) != 0 &&
        (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    if ((operation & (LOCK_EX | LOCK_SH)) != 0 && (operation & LOCK_NB) == 0)
        if (const char* note = Setting("LUMO_FAULT_LOCK_WAIT_NOTE")) {
            if (real(fd, operation | LOCK_NB) == 0) return 0;
            if (errno == EWOULDBLOCK) MakeFile(note);
        }
    return real(fd, operation);
}

int unlink(const char* path) {
    static const UnlinkFn real = Next<UnlinkFn>("unlink");
    BeforeOperation("unlink", path);
    BeforeUnlink();
    if (UnlinkFails(path)) return -1;
    LogUnlink(path);
    return real(path);
}

int unlinkat(int dir, const char* path, int flags) {
    static const UnlinkatFn real = Next<UnlinkatFn>("unlinkat");
    BeforeOperation("unlink", path);
    BeforeUnlink();
    if (UnlinkFails(path)) return -1;
    LogUnlink(path);
    return real(dir, path, flags);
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
