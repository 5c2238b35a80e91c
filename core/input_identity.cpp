/*
 * Holds each input file to what the run first saw of it and throws when its state or bytes no
 * longer agree. Check is where the parts meet: it asks fstat for the open file's state, compares
 * it with the one kept for the path, and turns to digests when the states alone do not decide. The
 * memory is one process-wide map, and Check, Enable and Disable hold its mutex throughout. Enable
 * has to run first, since until then Check neither compares nor remembers.
 */
#include "core/input_identity.h"

#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>

namespace input_identity {
namespace {

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

struct Seen {
    std::mutex lock;
    bool enabled = false;
    struct File {
        FileState first;
        // The digest of the first reading that took the whole file.
        std::optional<std::uint64_t> digest;
    };
    std::map<std::string, File> files;
};

Seen& TheSeen() {
    static Seen seen;
    return seen;
}

}  // namespace

std::optional<FileState> StateOf(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return std::nullopt;
    return FileState{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

// Tests identity, then size, then time, and reports the first difference: a file grown from 100 to
// 120 bytes gives "120 bytes now" even though its time moved as well.
std::string Change(const FileState& was, const FileState& now) {
    if (was.device != now.device || was.number != now.number) return "another file now";
    if (was.size != now.size) return std::to_string(static_cast<long long>(now.size)) + " bytes now";
    if (!SameTime(was.modified, now.modified)) return kWrittenAgain;
    return {};
}

bool InodeChanged(const FileState& was, const FileState& now) { return !SameTime(was.changed, now.changed); }

void ThrowChanged(const std::string& path, off_t firstSize, const std::string& what) {
    throw std::runtime_error("Input file " + path + " was changed while the run read it (" +
                             std::to_string(static_cast<long long>(firstSize)) + " bytes when first read, " + what +
                             "): run again once it is written");
}

std::optional<std::uint64_t> DigestOf(int descriptor) {
    const std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state(XXH3_createState(), XXH3_freeState);
    if (!state) throw std::bad_alloc();
    XXH3_64bits_reset(state.get());
    constexpr std::size_t kPiece = 1 << 20;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kPiece);
    for (off_t at = 0;;) {
        // pread leaves the descriptor's own offset alone, and a short read moves `at` only by the
        // bytes that came, so the next piece starts where this one ended.
        const ssize_t read = ::pread(descriptor, buffer.get(), kPiece, at);
        if (read < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (read == 0) break;
        XXH3_64bits_update(state.get(), buffer.get(), static_cast<std::size_t>(read));
        at += read;
    }
    return XXH3_64bits_digest(state.get());
}

void Enable() {
    Seen& seen = TheSeen();
    std::lock_guard guard(seen.lock);
    seen.enabled = true;
    seen.files.clear();
}

void Disable() {
    Seen& seen = TheSeen();
    std::lock_guard guard(seen.lock);
    seen.enabled = false;
    seen.files.clear();
}

void Check(const std::string& path, int descriptor, std::optional<std::uint64_t> digest) {
    Seen& seen = TheSeen();
    std::lock_guard guard(seen.lock);
    if (!seen.enabled) return;
    const std::optional<FileState> now = StateOf(descriptor);
    if (!now) return;
    // An entry already there is left as it is, so `first` is not replaced by the state of a later
    // opening.
    const auto [entry, isNew] = seen.files.try_emplace(path, Seen::File{*now, std::nullopt});
    Seen::File& file = entry->second;
    const std::string what = isNew ? std::string() : Change(file.first, *now);
    if (!what.empty()) ThrowChanged(path, file.first.size, what);
    if (InodeChanged(file.first, *now)) {
        // Only the bytes of a whole reading can tell a new name or new
        // permissions from new bytes under the old time: an opening waits
        // for its end.
        if (!digest) return;
        // Without an earlier whole reading there is nothing to hold the bytes against, so that
        // counts as a change too.
        if (!file.digest || *file.digest != *digest) ThrowChanged(path, file.first.size, kWrittenAgain);
        // The bytes proved equal, so the new change time becomes the one to compare with: after a
        // chmod moves it from 10 to 20, later openings at 20 need no digest to pass.
        file.first.changed = now->changed;
        return;
    }
    if (!digest) return;
    if (!file.digest)
        file.digest = digest;
    else if (*file.digest != *digest)
        ThrowChanged(path, file.first.size, kWrittenAgain);
}

}  // namespace input_identity
