/*
 * Screens a log path by file type, then size, and reads its content last.
 */
#include "core/log_path_check.h"

#include <filesystem>
#include <system_error>

#include "core/log_writer.h"

namespace rmbs::logWriter {

bool HoldsOtherThanALog(const std::string& path) {
    std::error_code noFile;
    if (!std::filesystem::is_regular_file(path, noFile)) return false;
    const auto size = std::filesystem::file_size(path, noFile);
    // A failed size query returns the largest value, which passes `size > 0`, so noFile is tested
    // first.
    return !noFile && size > 0 && !LooksLikeRunLog(path);
}

}  // namespace rmbs::logWriter
