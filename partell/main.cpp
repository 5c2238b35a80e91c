// partell <input.csv>: splits the input into part files beside it.

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "core/commit/commit_lock.h"
#include "core/commit/standard_streams.h"
#include "core/commit/temporary_files.h"
#include "partell/fileutil.h"

namespace {
const char* const kUsage =
    "usage: partell <file.csv>\n"
    "splits the file beside it into <file>_1.csv, <file>_2.csv ... of at most 65000 lines\n";
}  // namespace

int main(int argc, char* argv[]) {
    lumo::files::OpenClosedStandardStreams();
    lumo::files::RemoveTemporariesOnStop();
    if (argc != 2) {
        std::cerr << "expecting filename\n" << kUsage;
        return -1;
    }
    const std::string path = argv[1];
    // Whatever its name, the input is never taken for a file that a killed
    // split left.
    lumo::files::KeepAsInputs({path});
    // A split stopped in its commit is undone (or finished) before the
    // input, which lies among the parts, is looked at; one read through a
    // link that a shared folder's rule does not follow is not read.
    try {
        lumo::files::RefuseLinksNotFollowed({path});
        lumo::files::PutBackStoppedCommits({path});
    } catch (const lumo::files::CommitRefused& refused) {
        std::cerr << refused.what() << "\n";
        return -1;
    }
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        std::cout << "File " << path << " not found.\n";
        return -1;
    }
    // Any other reason the path cannot be looked at (a loop of symbolic
    // links, a name too long, a folder on the way that cannot be searched)
    // is named, as a file that cannot be opened is.
    if (error) {
        std::cerr << "cannot open '" << path << "': " << std::generic_category().message(error.value()) << "\n";
        return -1;
    }
    // A folder or device would give no lines, or lines without end.
    if (status.type() != std::filesystem::file_type::regular) {
        std::cerr << "'" << path << "' is not a file: partell splits a file\n";
        return -1;
    }
    return SplitFile(path);
}
