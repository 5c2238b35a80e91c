#pragma once
// An open text file read at any 64-bit position, from any thread (each read
// is one positional read of the system, which shares no file offset). The
// tape's index, the chunk readers and the override readers all read through
// it.
//
// A run reads a tape many times (counted, indexed, then every chunk in each
// pass and logical group) at positions indexed once, so all those reads go
// through one open file (TapeFiles): a tape replaced under its name while the
// run lasts (a new file moved over it) is not seen, and the run reads the
// file it started with to its end. A file written over in place is seen by
// that open file too: after every read of a chunk its state is compared with
// the one it had when opened (CheckUnchanged, by core/input_identity.h: size,
// time of last modification, and the inode's change time, which no writer
// can set back), and a change ends the run with an error naming the file,
// before anything of the new version reaches a result.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/input_identity.h"

class TapeFile {
public:
    // Throws "Cannot open file <path>" when the file cannot be opened.
    explicit TapeFile(const std::string& path);
    ~TapeFile();
    TapeFile(const TapeFile&) = delete;
    TapeFile& operator=(const TapeFile&) = delete;

    // Reads up to `bytes` bytes at `position` into `into`; fewer only at the
    // end of the file.
    std::size_t Read(std::int64_t position, char* into, std::size_t bytes) const;
    // The length of the byte-order mark the file starts with (0 without).
    std::size_t BomLength() const;
    // The size the file has now.
    std::int64_t Size() const;
    // The size the file had when it was opened.
    std::int64_t SizeWhenOpened() const { return openedSize_; }
    const std::string& Path() const { return path_; }
    // Keeps the digest of the file's bytes as the run first read them whole
    // (core/input_identity.h's DigestOf of them), unless one is kept.
    void KeepFirstDigest(std::uint64_t digest);
    // Reads the file whole and keeps the digest of its bytes, unless one
    // is kept.
    void KeepFirstDigest();
    // Throws "Input file <path> was changed while the run read it (...)"
    // when its size or time of last modification differ from those it had
    // when it was opened, or its inode changed since and its bytes are not
    // those of the kept digest (or none is kept). An inode change that
    // leaves the bytes alone (a new name or link, new permissions) is
    // taken as the file's state from then on.
    void CheckUnchanged() const;

private:
    int descriptor_;
    std::string path_;
    std::int64_t openedSize_ = 0;
    mutable input_identity::FileState opened_;
    std::optional<std::uint64_t> firstDigest_;
};

// The input files of one run, each opened at its first use and kept open,
// by the path the run names it by, until the run ends.
class TapeFiles {
public:
    // The open file of the path, opened now when it is not open yet; throws
    // as TapeFile does.
    std::shared_ptr<TapeFile> Open(const std::string& path);
    // Checks every file opened so far (TapeFile::CheckUnchanged).
    void CheckUnchanged() const;

private:
    std::map<std::string, std::shared_ptr<TapeFile>> files_;
};
