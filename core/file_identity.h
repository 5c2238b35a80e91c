#pragma once
// Which file a path names: the checks that keep a run from writing over its
// own inputs, and from reading something that is not a file.
//
// Standard library only, so that every program of the project can use it.

#include <string>

namespace lumo::files {

// True when `a` and `b` name the same file: for two existing paths, the same
// file of the file system (links and other spellings included); otherwise the
// same absolute path once "." and ".." and the links of the existing part are
// resolved. Two empty paths name no file.
bool SameFile(const std::string& a, const std::string& b);

// A text that two paths share exactly when SameFile holds for them: the
// device and file number of an existing path, else its resolved absolute
// path; empty for the empty path. Many paths are compared through their
// keys at the cost of one look-up each, instead of two per pair.
std::string IdentityKey(const std::string& path);

// True when `path` names a regular file (links followed): not a folder, a
// device such as /dev/null or /dev/zero, or a pipe.
bool IsRegularFile(const std::string& path);

// True when `path` exists and is not a regular file or folder: a device, a
// pipe or a socket. Such paths are shared sinks, never clashes.
bool IsDeviceOrPipe(const std::string& path);

}  // namespace lumo::files
