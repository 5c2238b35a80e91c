#pragma once
// Whether an input file is still the one a run first read: the one check of
// the tapes, the override files and the external tables.
//
// A file's size and time of last modification can be set back by whoever
// writes it (rsync --inplace -t, cp -p, touch -r put the old time back on
// new bytes), so they are not enough. The file's identity (device and file
// number) and the time its inode last changed (st_ctim) no writer can set:
// every write moves the latter. So does a change that leaves the bytes alone
// (a new name or link, new permissions, the file moved away from its name),
// so a change of that time alone is judged by the bytes: their digest now
// against their digest when first read whole.
//
// Files read by their path more than once (an external table is counted,
// then read) are compared by path, process-wide, while the comparison is on
// (lumorun turns it on before it reads its configuration): each opening must
// find the file the run first found under that path, as it was then, so that
// no table is sized by one version and filled from another. A program that
// reads a file again on purpose, or a test that writes a new file under an
// old name, is left alone.

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace input_identity {

// What the system says of an open file.
struct FileState {
    dev_t device = 0;
    ino_t number = 0;
    off_t size = 0;
    struct timespec modified {};
    struct timespec changed {};  // the inode's last change
};

// The state of the open file `descriptor`; nothing when it cannot be asked.
std::optional<FileState> StateOf(int descriptor);

// How `now` differs from `was` in what tells of new bytes by itself:
// "another file now", "<n> bytes now", "written again since" (the time of
// last modification); empty when they agree, whatever the inode's change
// time says.
std::string Change(const FileState& was, const FileState& now);

// Whether the inode's change time differs.
bool InodeChanged(const FileState& was, const FileState& now);

// Throws std::runtime_error "Input file <path> was changed while the run
// read it (<size> bytes when first read, <what>): run again once it is
// written".
[[noreturn]] void ThrowChanged(const std::string& path, off_t firstSize, const std::string& what);

// The words of a change of the bytes that size and time do not show.
inline constexpr const char* kWrittenAgain = "written again since";

// The XXH3 digest (64 bits) of every byte of the open file `descriptor`,
// read from its start whatever its offset; nothing when a read fails.
std::optional<std::uint64_t> DigestOf(int descriptor);

// Turns the comparison by path on for the process, forgetting the files seen.
void Enable();
// Turns it off and forgets the files seen.
void Disable();

// Compares the open file `descriptor` of `path` with the file the run first
// opened under that path; remembers it at its first opening. `digest`: the
// digest of every byte of the file, when the reader has read it whole from
// its start (at its end); the first such digest is the file's, and a later
// opening whose inode changed since is judged by its own at its end. Throws
// as ThrowChanged when the file differs (an inode change that no whole
// reading can vouch for is taken as new bytes). Nothing while the comparison
// is off.
void Check(const std::string& path, int descriptor, std::optional<std::uint64_t> digest = std::nullopt);

}  // namespace input_identity
