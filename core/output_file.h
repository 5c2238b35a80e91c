#pragma once
// Output files that are never seen half-written under their final name.
//
// A file is written under a temporary name of its own process, beside its
// final name ("<final>.partial-<pid>-<n>"), and moved to the final name in
// one rename once it is whole. A run that is killed therefore leaves at most
// files whose names say that they are unfinished, and two runs that write
// the same file leave the whole file of one of them, never a mix of both.
// A path that names a device or pipe (/dev/null, /dev/stdout) is written in
// place: it cannot be replaced by a rename, and nothing reads it back.
//
// Standard library only, so that every program of the project can use it.

#include <cstdio>
#include <string>
#include <string_view>

namespace lumo::files {

// The temporary name under which `finalPath` is written by this process:
// unique within the process and, through the process id, between processes.
std::string TemporaryPathFor(const std::string& finalPath);

// True when `path` exists and is neither a regular file nor a folder (a
// device, a pipe or a socket): such a path is written in place.
bool WritesInPlace(const std::string& path);

// A final path reserved for writing: Path() is where the writer writes,
// Commit() puts the written file under the final name. Unless committed, the
// destructor removes what was written under the temporary name, so a failed
// write leaves the final name as it was.
class PendingFile {
public:
    // Throws std::runtime_error "Cannot open file <final>" when the final path
    // is a folder.
    explicit PendingFile(std::string finalPath);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& FinalPath() const { return finalPath_; }
    // The path to write to: the temporary name, or the final path itself when
    // it is written in place.
    const std::string& Path() const { return path_; }
    bool Committed() const { return committed_; }

    // Moves the written file to its final name (nothing to do for a path
    // written in place). Throws std::runtime_error "Cannot write file
    // <final>" when the move fails; the temporary file is then removed.
    void Commit();
    // Removes the temporary file now (nothing for a path written in place).
    void Discard();

private:
    std::string finalPath_;
    std::string target_;  // the file the rename replaces: the final path, links followed
    std::string path_;
    bool inPlace_ = false;
    bool committed_ = false;
};

// A binary output file opened on a PendingFile: written through Write, made
// final by Commit. Dropped uncommitted, it leaves no file at its final name
// (and none under its temporary one).
class OutputFile {
public:
    // Throws std::runtime_error "Cannot open file <final>" when the file
    // cannot be created.
    explicit OutputFile(std::string finalPath);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& FinalPath() const { return pending_.FinalPath(); }
    const std::string& Path() const { return pending_.Path(); }
    bool Committed() const { return pending_.Committed(); }

    // Throws std::runtime_error "Cannot write file <final>".
    void Write(std::string_view text);
    // Pushes what is written so far to the system (a killed process then
    // leaves it in the temporary file); throws like Write.
    void Flush();
    // Closes the file and moves it to its final name; throws "Cannot write
    // file <final>" when the close or the move fails.
    void Commit();

private:
    void Close();

    PendingFile pending_;
    std::FILE* file_ = nullptr;
};

}  // namespace lumo::files
