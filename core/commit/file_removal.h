#pragma once
// The removal of the files a commit set aside, once it stands
// (core/commit/commit_transaction.h states the whole protocol), without
// holding the run while the system gives their blocks back: a large file's
// removal takes the system a while (its blocks freed, and, on a file
// system mounted with discard, told to the disk), and none of that needs to
// be done before the run ends.
//
// Linux: posix_spawn, fstatfs.

#include <cstddef>
#include <string>
#include <vector>

namespace lumo::files {

// Removes the files at `paths`, one after the other: each name is gone
// from its folder, as after unlink, when this returns, and the folder can
// be written out at once. Where they are large and on a local file system,
// their blocks are given back by a process of their own (the system's
// cat(1), which holds them open until this process has let go of them, then
// ends), so that this one goes on meanwhile; where that process cannot be
// started, here. A file system that keeps a removed file that is still
// open under another name (NFS, SMB, FUSE) never holds one. Returns how
// many names went.
std::size_t RemoveFiles(const std::vector<std::string>& paths);

}  // namespace lumo::files
