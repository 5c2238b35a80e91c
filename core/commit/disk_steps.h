#pragma once
// The single file-system steps of a commit (core/commit/commit_transaction.h
// states the whole protocol), each retried where the system was only
// interrupted, each returning 0 or the system's error number.
//
// Linux: renameat2 and fdatasync.

#include <string>

namespace lumo::files {

// The folder a path lies in ("." for a bare name, "/" for a name in the
// root): only "/" separates, as the system sees paths.
std::string FolderOf(const std::string& path);
// The last component of a path.
std::string NameOf(const std::string& path);

// Writes the data of the open file `fd` to the disk (fdatasync).
int SyncData(int fd);
// Writes the names in `folder` to the disk (fsync of the folder).
int SyncFolder(const std::string& folder);

// Renames `from` to `to` unless `to` exists (EEXIST then): never replaces a
// file. Where the file system refuses the flag (renameat2 with
// RENAME_NOREPLACE), a look at `to` precedes a plain rename; callers hold
// the folder's commit lock, so that no run of these programs makes a name
// there meanwhile.
int RenameNoReplace(const std::string& from, const std::string& to);
// A rename that may replace `to`.
int Rename(const std::string& from, const std::string& to);

// The system's text for an error number ("No space left on device").
std::string SystemReason(int error);

}  // namespace lumo::files
