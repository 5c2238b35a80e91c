#pragma once
// The links of a path that a run does not follow: a link in a folder with
// the sticky bit that others may write (/tmp, a team's drop folder), owned
// by neither the user who runs nor the folder's owner. Anyone may put one
// there, and one of theirs would lead this user's run to read or write
// where they chose: deal 2's folder for deal 1's, or the user's own files.
// The system refuses to follow such a link where it is asked to
// (fs.protected_symlinks); the programs apply the same rule themselves,
// to every link on the way of an input or an output, so that a machine
// without that setting is as safe. (A link at an output's own name
// follows the wider rule of ReplacedPath, core/commit/output_file.h.)
//
// The path is walked one folder at a time, each opened by descriptor
// without following a link, so that the folder a link is judged in is the
// folder the walk goes through.
//
// Linux: openat, fstatat and readlinkat.

#include <optional>
#include <string>

namespace lumo::files {

// A link the rule does not follow.
struct SharedFolderLink {
    std::string link;    // the path given, up to the link; or where it lies, reached through another link
    std::string folder;  // the folder it lies in, spelt likewise
    unsigned long owner = 0;        // of the link
    unsigned long folderOwner = 0;
    unsigned long folderMode = 0;
};

// The first link on the way of `path` (each folder it names, and the file
// itself when `withLast`) that lies in a folder with the sticky bit that
// others may write and belongs to neither the user who runs nor the
// folder's owner; none when there is none, or where the walk cannot go on
// (a name that is not there, a loop): the run then meets that itself.
std::optional<SharedFolderLink> SharedFolderLinkOn(const std::string& path, bool withLast);

// "the link <link> of <owner> lies in <folder>, a folder with the sticky
// bit that others may write (mode 1777, of <folder owner>): it is not
// followed".
std::string Describe(const SharedFolderLink& link);

}  // namespace lumo::files
