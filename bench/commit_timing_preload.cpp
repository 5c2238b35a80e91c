// Preloaded (LD_PRELOAD) into a lumorun run by bench/commit_share_bench.sh:
// notes on the monotonic clock when the run's commit starts, its first
// flush of a file's data (every output is closed by then), when its last
// operation ends, and how long the commit's operations take, by kind (in
// all, and from the first's start to the last's end): the flushes of files' data
// (fdatasync, fsync of a file), of folders (fsync of a folder), the
// renames, the removals (where a large previous file's blocks are given
// back) and the writes and truncations of the commit lock files (the
// journals). What it noted goes to the file named by LUMO_COMMIT_TIMING
// when the process ends; the script takes the run's end from its parent.
// Only for the benchmark: no program links it.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum Kind { kDataFlush, kFolderFlush, kRename, kRemoval, kJournal, kKinds };
const char* const kNames[kKinds] = {"data_flush", "folder_flush", "rename", "removal", "journal"};

std::atomic<long long> firstFlush{0};
std::atomic<long long> lastOperation{0};
std::atomic<long long> total[kKinds];
std::atomic<long long> count[kKinds];
// The first start and the last end of each kind: the wall-clock time it
// spans where several threads do it at once.
std::atomic<long long> firstStart[kKinds];
std::atomic<long long> lastEnd[kKinds];

long long Now() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void AtLeast(std::atomic<long long>& value, long long at) {
    long long seen = value.load();
    while (at > seen && !value.compare_exchange_weak(seen, at)) {
    }
}

void Note(Kind kind, long long start) {
    const long long end = Now();
    total[kind] += end - start;
    ++count[kind];
    long long seen = firstStart[kind].load();
    while ((seen == 0 || start < seen) && !firstStart[kind].compare_exchange_weak(seen, start)) {
    }
    AtLeast(lastEnd[kind], end);
    AtLeast(lastOperation, end);
}

bool IsLockFile(int fd) {
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
    const char* name = std::strrchr(path, '/');
    return name && std::strcmp(name, "/.lumo-commit") == 0;
}

Kind FlushKind(int fd) {
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) ? kFolderFlush : kDataFlush;
}

void StartOfCommit(long long now) {
    long long expected = 0;
    firstFlush.compare_exchange_strong(expected, now);
}

__attribute__((destructor)) void WriteTimes() {
    const char* file = std::getenv("LUMO_COMMIT_TIMING");
    if (!file) return;
    FILE* out = std::fopen(file, "w");
    if (!out) return;
    std::fprintf(out, "first_flush %lld\nlast_operation %lld\n", firstFlush.load(), lastOperation.load());
    for (int kind = 0; kind < kKinds; ++kind)
        std::fprintf(out, "%s %lld %lld %lld\n", kNames[kind], count[kind].load(), total[kind].load(),
                     lastEnd[kind].load() - firstStart[kind].load());
    std::fclose(out);
}

}  // namespace

extern "C" {

int fdatasync(int fd) {
    static const auto real = Next<int (*)(int)>("fdatasync");
    const long long start = Now();
    StartOfCommit(start);
    const bool journal = IsLockFile(fd);
    const int result = real(fd);
    Note(journal ? kJournal : kDataFlush, start);
    return result;
}

int fsync(int fd) {
    static const auto real = Next<int (*)(int)>("fsync");
    const long long start = Now();
    StartOfCommit(start);
    const Kind kind = IsLockFile(fd) ? kJournal : FlushKind(fd);
    const int result = real(fd);
    Note(kind, start);
    return result;
}

int rename(const char* from, const char* to) {
    static const auto real = Next<int (*)(const char*, const char*)>("rename");
    const long long start = Now();
    const int result = real(from, to);
    Note(kRename, start);
    return result;
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    static const auto real = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    const long long start = Now();
    const int result = real(fromDir, from, toDir, to, flags);
    Note(kRename, start);
    return result;
}

int unlink(const char* path) {
    static const auto real = Next<int (*)(const char*)>("unlink");
    const long long start = Now();
    const int result = real(path);
    if (firstFlush.load() != 0) Note(kRemoval, start);
    return result;
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
    static const auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    const long long start = Now();
    const ssize_t result = real(fd, data, size, at);
    if (IsLockFile(fd)) Note(kJournal, start);
    return result;
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t at) {
    static const auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    const long long start = Now();
    const ssize_t result = real(fd, data, size, at);
    if (IsLockFile(fd)) Note(kJournal, start);
    return result;
}

int ftruncate(int fd, off_t length) {
    static const auto real = Next<int (*)(int, off_t)>("ftruncate");
    const long long start = Now();
    const int result = real(fd, length);
    if (IsLockFile(fd)) Note(kJournal, start);
    return result;
}

}  // extern "C"
