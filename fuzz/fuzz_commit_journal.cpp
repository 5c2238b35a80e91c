// The decoder of commit journals (core/commit/commit_journal.h): what a lock
// file holds comes from whoever could write the folder, a disk that lost
// power, or an older or newer build. Any bytes are decoded without a crash;
// a journal that passes names only bare names in its folder, its folders
// and point among the commit's, and comes back the same when written again;
// an excerpt for a message is always made.

#include <cstdint>
#include <string>

#include "core/commit/commit_journal.h"
#include "fuzz/fuzz_support.h"

namespace {

using lumo::files::DecodedJournal;
using lumo::files::Journal;

bool SameJournal(const Journal& a, const Journal& b) {
    if (a.commit != b.commit || a.self != b.self || a.pointFolder != b.pointFolder || a.pointName != b.pointName ||
        a.done != b.done || a.undone != b.undone || !(a.log == b.log) || a.folders.size() != b.folders.size() ||
        a.steps.size() != b.steps.size() || a.obsolete.size() != b.obsolete.size())
        return false;
    for (std::size_t i = 0; i < a.folders.size(); ++i)
        if (a.folders[i].device != b.folders[i].device || a.folders[i].number != b.folders[i].number ||
            a.folders[i].path != b.folders[i].path || a.folders[i].relative != b.folders[i].relative)
            return false;
    for (std::size_t i = 0; i < a.steps.size(); ++i)
        if (a.steps[i].name != b.steps[i].name || a.steps[i].aside != b.steps[i].aside ||
            !(a.steps[i].previous == b.steps[i].previous) || !(a.steps[i].moved == b.steps[i].moved))
            return false;
    for (std::size_t i = 0; i < a.obsolete.size(); ++i)
        if (a.obsolete[i].name != b.obsolete[i].name || !(a.obsolete[i].mark == b.obsolete[i].mark)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const DecodedJournal decoded = lumo::files::DecodeJournal(text);
    FUZZ_CHECK(!lumo::files::JournalExcerpt(text).empty());
    FUZZ_CHECK((decoded.kind == DecodedJournal::Kind::kNone) == text.empty());
    FUZZ_CHECK((decoded.kind == DecodedJournal::Kind::kRefused) == !decoded.why.empty());
    if (decoded.kind != DecodedJournal::Kind::kJournal) return 0;
    const Journal& journal = decoded.journal;
    FUZZ_CHECK(!journal.folders.empty());
    FUZZ_CHECK(journal.self < journal.folders.size());
    FUZZ_CHECK(journal.pointFolder < journal.folders.size());
    FUZZ_CHECK(journal.pointName.empty() || lumo::files::IsBareName(journal.pointName));
    FUZZ_CHECK(!(journal.done && journal.undone));
    FUZZ_CHECK(!journal.log.known || journal.undone);
    for (const lumo::files::JournalFolder& folder : journal.folders) FUZZ_CHECK(!folder.path.empty() && folder.path[0] == '/');
    for (const lumo::files::JournalStep& step : journal.steps) {
        FUZZ_CHECK(lumo::files::IsBareName(step.name) && step.name != ".lumo-commit");
        FUZZ_CHECK(step.aside.empty() || (lumo::files::IsBareName(step.aside) &&
                                          step.aside.compare(0, step.name.size() + 10, step.name + ".previous-") == 0));
    }
    for (const lumo::files::JournalObsolete& file : journal.obsolete) FUZZ_CHECK(lumo::files::IsBareName(file.name));
    // Written again, it decodes to itself.
    const DecodedJournal again = lumo::files::DecodeJournal(lumo::files::EncodeJournal(journal));
    FUZZ_CHECK(again.kind == DecodedJournal::Kind::kJournal);
    FUZZ_CHECK(SameJournal(again.journal, journal));
    return 0;
}
