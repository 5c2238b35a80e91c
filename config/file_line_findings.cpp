/*
 * Turns the slips collected for one file into at most one finding per kind, in the order of the
 * Kind values. Any and Report only read what Add has gathered, so Report belongs after the whole
 * file is read; a second call would hand over the same findings again.
 */
#include "config/file_line_findings.h"

#include "config/name_findings.h"
#include "core/int_text.h"

namespace {

// "3 cells are not read as written", by kind.
std::string Counted(FileLineFindings::Kind kind, long count, const std::string& repeats) {
    const std::string n = LongToString(count);
    switch (kind) {
        case FileLineFindings::kCells:
            return n + " cells are not read as written";
        case FileLineFindings::kLines:
            return n + " lines do not hold the cells that are read of them";
        default:
            return n + " " + repeats;
    }
}

}  // namespace

bool FileLineFindings::Any() const {
    for (const Of& of : kinds_)
        if (of.count > 0) return true;
    return false;
}

void FileLineFindings::Report() const {
    for (int kind = 0; kind < kKinds; ++kind) {
        const Of& of = kinds_[static_cast<std::size_t>(kind)];
        if (of.count == 0) continue;
        std::string text;
        if (of.count == 1) {
            // Add keeps the text of the first slips of a kind, so a count of 1 means that named[0]
            // exists.
            text = place_ + ", line " + LongToString(of.named[0].first) + ": " + of.named[0].second;
        } else {
            text = place_ + ": " + Counted(static_cast<Kind>(kind), of.count, repeats_) + ": ";
            for (std::size_t i = 0; i < of.named.size(); ++i)
                text += (i == 0 ? "" : "; ") + std::string("line ") + LongToString(of.named[i].first) + ": " +
                        of.named[i].second;
            // With 8 slips and 5 named, 3 are left to count.
            const long more = of.count - static_cast<long>(of.named.size());
            if (more > 0) text += "; and " + LongToString(more) + " more, the last on line " + LongToString(of.last);
        }
        name_findings::AddValue("FileLineFindings::Report", __LINE__, std::move(text));
    }
}
