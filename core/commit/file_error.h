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
// then Detail(): ": <the system's reason>" when the system gave one, and
// ",not put back: <final> (previous copy <aside>); ..." when undoing a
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

    const std::string& Path() const { return path_; }
    // Path() is a folder that could not be written to disk.
    bool IsFolder() const { return folder_; }
    // The system's error number; 0 when unknown.
    int SystemError() const { return systemError_; }
    // "<final> (previous copy <aside>)" for each file a failed commit could
    // not put back.
    const std::vector<std::string>& NotPutBack() const { return notPutBack_; }
    const std::string& Detail() const { return detail_; }

private:
    FileError(std::string path, int systemError, std::vector<std::string> notPutBack, const std::string& what)
        : std::runtime_error(what + path + DetailOf(systemError, notPutBack)),
          path_(std::move(path)),
          systemError_(systemError),
          notPutBack_(std::move(notPutBack)),
          detail_(DetailOf(systemError_, notPutBack_)) {}
    static std::string DetailOf(int systemError, const std::vector<std::string>& notPutBack);

    std::string path_;
    int systemError_;
    std::vector<std::string> notPutBack_;
    std::string detail_;
    bool folder_ = false;
};

// ",not put back: <a>; <b>", or nothing.
std::string NotPutBackField(const std::vector<std::string>& notPutBack);
// ": <the system's reason>", or nothing for 0.
std::string ReasonField(int systemError);

}  // namespace lumo::files
