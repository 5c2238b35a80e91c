/*
 * Builds the tail of an error message from fields that carry their own leading separator and are
 * empty when nothing applies, so they append directly.
 */
#include "core/commit/file_error.h"

#include "core/commit/disk_steps.h"

namespace lumo::files {

std::string FileError::DetailOf(int systemError, const std::vector<std::string>& notPutBack, const std::string& note) {
    // A note appears even when the error number is 0.
    return ReasonField(systemError) + (note.empty() ? "" : " (" + note + ")") + NotPutBackField(notPutBack);
}

// Negative numbers give no text either.
std::string ReasonField(int systemError) { return systemError > 0 ? ": " + SystemReason(systemError) : std::string(); }

std::string NotPutBackField(const std::vector<std::string>& notPutBack) {
    if (notPutBack.empty()) return "";
    std::string field = ",not put back: ";
    for (std::size_t i = 0; i < notPutBack.size(); ++i) field += (i ? "; " : "") + notPutBack[i];
    return field;
}

}  // namespace lumo::files
