#pragma once
// A file that could not be made, written, closed, flushed or moved.
//
// Standard library only.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lumo::files {

// what() is the program's text with the path ("Cannot write file <final>"),
// then Detail(): ": <the system's reason>" when the system gave one, with
// " (<why>)" where the run knows more of it (the link it did not follow),
// and ",not put back: <final> (previous copy <aside>); ..." when undoing a
// failed commit left previous files aside. A folder whose names could not
// be written to disk (fsync) is "Cannot write folder <folder>".
class FileError : public std::runtime_error {
public:
    FileError(const std::string& what, std::string path, int systemError = 0,
              std::vector<std::string> notPutBack = {})
        : FileError(std::move(path), systemError, std::move(notPutBack), what) {}

    // The folder `folder` could not be written to disk.
    static FileError Folder(const std::string& folder, int systemError, std::vector<std::string> notPutBack = {}) {
        FileError error("Cannot write folder ", folder, systemError, std::move(notPutBack));
        error.folder_ = true;
        return error;
    }

    // `systemError` with what the run knows more of it: " (<note>)" after
    // the system's reason.
    static FileError WithNote(const std::string& what, std::string path, int systemError, const std::string& note) {
        return FileError(std::move(path), systemError, {}, what, note);
    }

    const std::string& Path() const { return path_; }
    // Path() is a folder that could not be written to disk.
    bool IsFolder() const { return folder_; }
    // The system's error number; 0 when unknown.
    int SystemError() const { return systemError_; }
    // "<final> (previous copy <aside>)" for each file a failed commit could
    // not put back.
    const std::vector<std::string>& NotPutBack() const { return notPutBack_; }
    const std::string& Detail() const { return detail_; }
    // What the run knows more of the system's reason (WithNote), or empty.
    const std::string& Note() const { return note_; }

private:
    FileError(std::string path, int systemError, std::vector<std::string> notPutBack, const std::string& what,
              const std::string& note = "")
        : std::runtime_error(what + path + DetailOf(systemError, notPutBack, note)),
          path_(std::move(path)),
          systemError_(systemError),
          notPutBack_(std::move(notPutBack)),
          detail_(DetailOf(systemError_, notPutBack_, note)),
          note_(note) {}
    static std::string DetailOf(int systemError, const std::vector<std::string>& notPutBack, const std::string& note);

    std::string path_;
    int systemError_;
    std::vector<std::string> notPutBack_;
    std::string detail_;
    std::string note_;
    bool folder_ = false;
};

// ",not put back: <a>; <b>", or nothing.
std::string NotPutBackField(const std::vector<std::string>& notPutBack);
// ": <the system's reason>", or nothing for 0.
std::string ReasonField(int systemError);

}  // namespace lumo::files
