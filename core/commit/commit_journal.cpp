/*
 * Turns a commit's journal into text and back, and makes the file marks it rests on: device, inode
 * number, size and modification time. EncodeJournal writes the format line, the commit's folders,
 * steps and obsolete files, then a checksum over all of that; the done, undone and log marks come
 * after the checksum, so that adding one leaves the sum valid. DecodeJournal reads the lines in
 * the same order and gives back either a whole journal or a refusal with its reason, never a
 * half-read one. AgreementOf compares a recorded mark with one that MarkAt or MarkOf has just
 * taken.
 */
#include "core/commit/commit_journal.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace lumo::files {

namespace {

// The format's name and its version: a journal of another version is never
// acted on (one of an older build was written by other rules).
constexpr std::string_view kFormatName = "lumo commit journal ";
// DecodeJournal accepts this number alone, so raising it makes every journal already on disk one
// that is refused.
constexpr int kFormatVersion = 4;
// Two hexadecimal digits for each of the 16 bytes that NewCommitNumber draws.
constexpr std::size_t kCommitDigits = 32;

// A folder's path may hold any byte but the journal's separators: "%", tab,
// line ends and the other control characters are written as %XX.
std::string Escaped(const std::string& text) {
    // Upper case, since HexDigit reads no lower-case digits.
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 is negative and would pass for a control
        // character below 0x20; as unsigned it goes out unchanged, so UTF-8 paths stay readable.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%' || byte < 0x20 || byte == 0x7f) {
            // A tab becomes "%09" and "a%b" becomes "a%25b": with "%" itself escaped, each "%" in
            // the result starts an escape.
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The reverse of Escaped. On false, `out` holds what was read up to the bad escape and must not be
// used.
bool Unescaped(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be there: in "ab%4" the "%" is at 2 and the size is 4, so 4 >= 4
        // refuses it, while "%41" passes with 2 < 3.
        if (i + 2 >= text.size()) return false;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// Reads a number that must fill the whole text: "12x", " 12", "+12" and a value too large for the
// type are all refused. A minus sign is read for signed types, as the seconds of a time before
// 1970 need.
template <typename Number>
bool ReadNumber(std::string_view text, Number& number) {
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Writes "device:number:size:seconds.nanoseconds", or "-" for a mark that is not known. The
// nanoseconds are padded to nine digits, so 5 is written "000000005"; ReadMark counts on that
// width.
std::string MarkText(const FileMark& mark) {
    if (!mark.known) return "-";
    char nanoseconds[16];
    std::snprintf(nanoseconds, sizeof nanoseconds, "%09ld", mark.nanoseconds);
    return std::to_string(mark.device) + ":" + std::to_string(mark.number) + ":" + std::to_string(mark.size) + ":" +
           std::to_string(mark.seconds) + "." + nanoseconds;
}

// The reverse of MarkText. True means the text is well formed, not that the mark is known: "-"
// gives true with `known` false, so callers that need a real mark check that too. On false some
// fields may be set, but `known` stays false.
bool ReadMark(std::string_view text, FileMark& mark) {
    mark = {};
    if (text == "-") return true;
    std::string_view parts[4];
    for (int i = 0; i < 3; ++i) {
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) return false;
        parts[i] = text.substr(0, colon);
        text.remove_prefix(colon + 1);
    }
    parts[3] = text;
    const std::size_t dot = parts[3].find('.');
    // Exactly nine digits after the dot: a shorter "17.5" would otherwise be read as 5 nanoseconds
    // instead of half a second.
    if (dot == std::string_view::npos || parts[3].size() - dot - 1 != 9) return false;
    if (!ReadNumber(parts[0], mark.device) || !ReadNumber(parts[1], mark.number) || !ReadNumber(parts[2], mark.size) ||
        !ReadNumber(parts[3].substr(0, dot), mark.seconds) || !ReadNumber(parts[3].substr(dot + 1), mark.nanoseconds))
        return false;
    mark.known = true;
    return true;
}

FileMark MarkOfStatus(const struct stat& status) {
    FileMark mark;
    mark.device = static_cast<unsigned long long>(status.st_dev);
    mark.number = static_cast<unsigned long long>(status.st_ino);
    mark.size = static_cast<unsigned long long>(status.st_size);
    mark.seconds = static_cast<long long>(status.st_mtim.tv_sec);
    mark.nanoseconds = static_cast<long>(status.st_mtim.tv_nsec);
    mark.known = true;
    return mark;
}

// FNV-1a: a damaged or cut journal shows; a deliberate one is kept to its
// folder by the checks of its names.
std::string Checksum(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // The byte is taken as unsigned, so that the sum is the same whether char is signed or
        // not. The product is meant to wrap at 64 bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // Sixteen digits and the closing zero; leading zeros are kept, so the sum has one fixed width.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

bool IsCommitNumber(std::string_view text) {
    if (text.size() != kCommitDigits) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A whole number above zero in its one usual spelling: "0" and "012" are refused along with the
// empty text.
bool AllDigits(std::string_view text) {
    if (text.empty() || text[0] == '0') return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// "<name>.previous-<pid>-<n>", as the commit names what it sets aside.
bool IsAsideOf(const std::string& aside, const std::string& name) {
    const std::string stem = name + ".previous-";
    if (aside.compare(0, stem.size(), stem) != 0) return false;
    const std::string_view numbers = std::string_view(aside).substr(stem.size());
    const std::size_t dash = numbers.find('-');
    // For the name "a.csv", "a.csv.previous-812-3" passes; "a.csv.previous-812" has no second
    // number, and in "a.csv.previous-812-3-4" the rest after the first dash, "3-4", is not all
    // digits.
    return dash != std::string_view::npos && AllDigits(numbers.substr(0, dash)) && AllDigits(numbers.substr(dash + 1));
}

bool IsIncompleteName(const std::string& name) {
    static const std::string kSuffix = ".incomplete";
    // The name must be longer than the suffix: ".incomplete" by itself is not an incomplete file
    // of anything.
    return name.size() > kSuffix.size() && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

// The tab-separated fields of a line.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    // There is at least one field, even for an empty line, so callers may read fields[0]
    // unchecked. An empty field between two tabs or at the end is kept. The views point into the
    // caller's text and live no longer than it.
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

DecodedJournal Refused(std::string why) {
    DecodedJournal decoded;
    decoded.kind = DecodedJournal::Kind::kRefused;
    decoded.why = std::move(why);
    return decoded;
}

// Whether `fragment`, a last line without its end, is the beginning of a
// mark of `journal` that a power cut stopped.
bool IsMarkCutShort(std::string_view fragment, const Journal& journal) {
    // A mark that lacks only its line end is still a cut one: it is one byte shorter than the
    // whole mark and so does not count as written.
    for (const std::string& mark : {DoneMark(journal), UndoneMark(journal)})
        if (fragment.size() < mark.size() && mark.compare(0, fragment.size(), fragment) == 0) return true;
    static const std::string_view kLog = "log\t";
    // Up to four bytes can only be compared with the beginning of "log\t"; beyond that, the rest
    // must be made of the characters of a mark's text.
    if (fragment.size() <= kLog.size()) return kLog.substr(0, fragment.size()) == fragment;
    if (fragment.substr(0, kLog.size()) != kLog) return false;
    for (const char c : fragment.substr(kLog.size()))
        if (!((c >= '0' && c <= '9') || c == ':' || c == '.')) return false;
    return true;
}

// The number of a folder of `journal` in a step or obsolete line.
bool ReadFolder(std::string_view text, const Journal& journal, std::size_t& folder) {
    // "0" is let in by itself because AllDigits refuses it. The folders must have been read
    // before, since the number is checked against their count.
    return (text == "0" || AllDigits(text)) && ReadNumber(text, folder) && folder < journal.folders.size();
}

// Reads the lines of a journal's body in their order.
class BodyReader {
public:
    explicit BodyReader(std::string_view text) : rest_(text) {}
    // The next whole line; false at the end or at a line without its end.
    bool Next(std::string_view& line) {
        const std::size_t end = rest_.find('\n');
        if (end == std::string_view::npos) return false;
        line = rest_.substr(0, end);
        consumed_ += end + 1;
        rest_.remove_prefix(end + 1);
        return true;
    }
    std::size_t Consumed() const { return consumed_; }
    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
    // Bytes read so far, line ends included; DecodeJournal finds the start of the sum line from
    // it.
    std::size_t consumed_ = 0;
};

}  // namespace

FileMark MarkAt(const std::string& path) {
    struct stat status {};
    // lstat does not follow a symbolic link, so the mark is that of the link itself. A folder, a
    // missing file and a failed call all give an unknown mark, which agrees with nothing.
    if (::lstat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return {};
    return MarkOfStatus(status);
}

FileMark MarkOf(int fd) {
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) return {};
    return MarkOfStatus(status);
}

// Compares two marks. An unknown mark on either side, or another size or whole second, is no
// agreement. Outside a copy the device, inode number and nanoseconds must match as well; in a
// copy, device and inode number are left out, as copied files get new ones.
Agreement AgreementOf(const FileMark& recorded, const FileMark& found, bool inCopy) {
    if (!recorded.known || !found.known || recorded.size != found.size || recorded.seconds != found.seconds)
        return Agreement::kNone;
    if (!inCopy)
        return recorded.device == found.device && recorded.number == found.number &&
                       recorded.nanoseconds == found.nanoseconds
                   ? Agreement::kExact
                   : Agreement::kNone;
    // With 12.345000000 recorded, a copy found at 12.345000000 is exact, one at 12.000000000
    // agrees in whole seconds, and one at 12.340000000 not at all.
    if (recorded.nanoseconds == found.nanoseconds) return Agreement::kExact;
    // A copy that keeps whole seconds only drops the sub-second part.
    return found.nanoseconds == 0 ? Agreement::kWholeSeconds : Agreement::kNone;
}

bool Recognised(const FileMark& recorded, const FileMark& found, bool inCopy) {
    return AgreementOf(recorded, found, inCopy) != Agreement::kNone;
}

// Gives copies, in the order the journal lists them.
std::vector<JournalStep> StepsIn(const Journal& journal, std::size_t folder) {
    std::vector<JournalStep> steps;
    for (const JournalStep& step : journal.steps)
        if (step.folder == folder) steps.push_back(step);
    return steps;
}

std::vector<JournalObsolete> ObsoleteIn(const Journal& journal, std::size_t folder) {
    std::vector<JournalObsolete> files;
    for (const JournalObsolete& file : journal.obsolete)
        if (file.folder == folder) files.push_back(file);
    return files;
}

// One name inside a folder, with no way out of it: no slash, no "." or "..". Control characters
// are refused too, since the journal writes names unescaped and a tab or line end would split its
// line. Bytes from 0x80 up are allowed.
bool IsBareName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

// Only the folders' paths are escaped. The names of the point, steps and files aside go in as they
// are and are not checked here, so they must be bare names already, or DecodeJournal will refuse
// the text.
std::string EncodeJournal(const Journal& journal) {
    std::string text = std::string(kFormatName) + std::to_string(kFormatVersion);
    text += "\ncommit\t" + journal.commit + "\n";
    for (const JournalFolder& folder : journal.folders)
        text += "folder\t" + std::to_string(folder.device) + ":" + std::to_string(folder.number) + "\t" +
                Escaped(folder.path) + "\t" + Escaped(folder.relative) + "\n";
    text += "this\t" + std::to_string(journal.self) + "\n";
    text += "point\t" + std::to_string(journal.pointFolder) + "\t" + journal.pointName + "\n";
    for (const JournalStep& step : journal.steps)
        text += "step\t" + std::to_string(step.folder) + "\t" + step.name + "\t" + step.aside + "\t" +
                MarkText(step.previous) + "\t" + MarkText(step.moved) + "\n";
    for (const JournalObsolete& file : journal.obsolete)
        text += "obsolete\t" + std::to_string(file.folder) + "\t" + file.name + "\t" + MarkText(file.mark) + "\n";
    // The sum is computed before the line is appended, so it covers everything up to, but not
    // including, "sum".
    text += "sum\t" + Checksum(text) + "\n";
    if (journal.done) text += DoneMark(journal);
    if (journal.undone) text += UndoneMark(journal);
    // The log mark follows the undone mark and is written only with it, because DecodeJournal
    // refuses a log that comes first.
    if (journal.undone && journal.log.known) text += LogMark(journal.log);
    return text;
}

std::string DoneMark(const Journal& journal) { return "done\t" + journal.commit + "\n"; }

std::string UndoneMark(const Journal& journal) { return "undone\t" + journal.commit + "\n"; }

std::string LogMark(const FileMark& mark) { return "log\t" + MarkText(mark) + "\n"; }

// Each check returns at its first failure, and the journal is handed over only after the last one.
// The `line`, `fields` and `rest` views point into `text`, so whatever is kept is copied into
// strings.
DecodedJournal DecodeJournal(const std::string& text) {
    if (text.empty()) return {};
    BodyReader reader(text);
    std::string_view line;
    if (!reader.Next(line) || line.substr(0, kFormatName.size()) != kFormatName)
        return Refused("it is not a journal of this program's format");
    int version = 0;
    // A version too large for an int fails in ReadNumber and counts as a foreign format, not as a
    // newer one.
    if (!AllDigits(line.substr(kFormatName.size())) || !ReadNumber(line.substr(kFormatName.size()), version))
        return Refused("it is not a journal of this program's format");
    if (version > kFormatVersion)
        return Refused("it is of a newer format (" + std::string(line) +
                       "): it may come from a newer build of these programs");
    if (version < kFormatVersion)
        return Refused("it is of an older format (" + std::string(line) + "), from an earlier build");
    Journal journal;
    // The lines in their order: commit, folders, this, point, steps,
    // obsolete files, sum.
    if (!reader.Next(line)) return Refused("it is cut short");
    std::vector<std::string_view> fields = Fields(line);
    if (fields.size() != 2 || fields[0] != "commit" || !IsCommitNumber(fields[1]))
        return Refused("its commit line is damaged");
    journal.commit = std::string(fields[1]);
    // Reads folders until a line of another kind, which stays in `fields` and is checked below as
    // the "this" line.
    for (;;) {
        if (!reader.Next(line)) return Refused("it is cut short");
        fields = Fields(line);
        if (fields[0] != "folder") break;
        JournalFolder folder;
        // A wrong number of fields is turned into a missing colon, so the condition below stops
        // before it reads fields[2] or fields[3].
        const std::size_t colon = fields.size() == 4 ? fields[1].find(':') : std::string_view::npos;
        if (colon == std::string_view::npos || !ReadNumber(fields[1].substr(0, colon), folder.device) ||
            !ReadNumber(fields[1].substr(colon + 1), folder.number) || !Unescaped(fields[2], folder.path) ||
            !Unescaped(fields[3], folder.relative) || folder.path.empty() || folder.path[0] != '/' ||
            folder.relative.empty())
            return Refused("a folder line is damaged");
        journal.folders.push_back(std::move(folder));
    }
    if (journal.folders.empty()) return Refused("it names no folder");
    if (fields.size() != 2 || fields[0] != "this" || !ReadNumber(fields[1], journal.self) ||
        journal.self >= journal.folders.size())
        return Refused("its own folder is not among the commit's");
    if (!reader.Next(line)) return Refused("it is cut short");
    fields = Fields(line);
    if (fields.size() != 3 || fields[0] != "point" || !ReadNumber(fields[1], journal.pointFolder) ||
        journal.pointFolder >= journal.folders.size())
        return Refused("its commit point is damaged");
    // The name may be empty: "point\t0\t" still has three fields. One that is not empty must be
    // bare.
    journal.pointName = std::string(fields[2]);
    if (!journal.pointName.empty() && !IsBareName(journal.pointName))
        return Refused("its commit point is not a bare name in its folder: " + journal.pointName);
    // Takes step and obsolete lines in whatever order they come; the first line of another kind
    // ends the loop and has to be the sum.
    for (;;) {
        if (!reader.Next(line)) return Refused("it is cut short");
        fields = Fields(line);
        if (fields[0] == "step") {
            JournalStep step;
            if (fields.size() != 6 || !ReadFolder(fields[1], journal, step.folder)) return Refused("a step line is damaged");
            // With the folder number taken out, name, aside, previous and moved stand at 1 to 4.
            fields.erase(fields.begin() + 1);
            step.name = std::string(fields[1]);
            step.aside = std::string(fields[2]);
            if (!IsBareName(step.name) || step.name == ".lumo-commit")
                return Refused("it names a file that is not a bare name in its folder: " + step.name);
            if (!step.aside.empty() && !IsAsideOf(step.aside, step.name))
                return Refused("it names a file aside that is not one of " + step.name + ": " + step.aside);
            // The last condition ties the file aside to the previous mark: either both are given
            // or neither is. An empty aside with "-" passes; an aside with "-", or a known mark
            // without an aside, is refused.
            if (!ReadMark(fields[3], step.previous) || !ReadMark(fields[4], step.moved) ||
                step.aside.empty() == step.previous.known)
                return Refused("a step line is damaged");
            journal.steps.push_back(std::move(step));
        } else if (fields[0] == "obsolete") {
            JournalObsolete file;
            if (fields.size() != 4 || !ReadFolder(fields[1], journal, file.folder))
                return Refused("an obsolete line is damaged");
            fields.erase(fields.begin() + 1);
            file.name = std::string(fields[1]);
            if (!IsBareName(file.name) || !IsIncompleteName(file.name))
                return Refused("it names an obsolete file that is not an incomplete file in its folder: " + file.name);
            if (!ReadMark(fields[2], file.mark)) return Refused("an obsolete line is damaged");
            journal.obsolete.push_back(std::move(file));
        } else {
            break;
        }
    }
    // The offset where the sum line starts. If 500 bytes are consumed and the line has 20, then
    // 500 - 20 - 1 = 479, the 1 being its line end; the checksum covers bytes 0 to 478, as in
    // EncodeJournal.
    const std::size_t sumAt = reader.Consumed() - line.size() - 1;
    if (fields.size() != 2 || fields[0] != "sum") return Refused("a line is damaged: " + std::string(line.substr(0, 80)));
    if (fields[1] != Checksum(std::string_view(text).substr(0, sumAt))) return Refused("its checksum does not match");
    // After the sum, the marks; the last one cut short by a power cut is
    // none.
    for (std::string_view rest = reader.Rest(); !rest.empty();) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) {
            if (IsMarkCutShort(rest, journal)) break;
            return Refused("it goes on after its checksum");
        }
        const std::string_view mark = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        // The line end is put back so that the line can be compared with the whole mark. The mark
        // carries the commit number, so one of another commit is refused.
        const std::string whole = std::string(mark) + "\n";
        FileMark log;
        if (whole == DoneMark(journal)) {
            journal.done = true;
        } else if (whole == UndoneMark(journal)) {
            journal.undone = true;
        } else if (mark.substr(0, 4) == "log\t" && ReadMark(mark.substr(4), log) && log.known) {
            // The undone mark must have been read already, so the order of the two lines matters.
            if (!journal.undone) return Refused("it names a failed run's log of a commit that is not undone");
            journal.log = log;
        } else {
            return Refused("it goes on after its checksum");
        }
    }
    if (journal.done && journal.undone) return Refused("it is marked both done and undone");
    DecodedJournal decoded;
    decoded.kind = DecodedJournal::Kind::kJournal;
    decoded.journal = std::move(journal);
    return decoded;
}

std::string NewCommitNumber() {
    unsigned char bytes[kCommitDigits / 2] = {};
    std::size_t got = 0;
    while (got < sizeof bytes) {
        // May give fewer bytes than asked for or be interrupted by a signal, hence the loop. Any
        // other failure leaves it, and the fallback below then sets all 16 bytes anew, also those
        // already drawn.
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got < sizeof bytes) {
        // No random source: the time and the process still tell two commits apart.
        const auto now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
        const auto pid = static_cast<unsigned long long>(::getpid());
        for (std::size_t i = 0; i < sizeof bytes; ++i)
            bytes[i] = static_cast<unsigned char>((i < 8 ? now >> (8 * i) : pid >> (8 * (i - 8))) & 0xff);
    }
    // Lower case, as IsCommitNumber accepts no other.
    static const char* const kHex = "0123456789abcdef";
    std::string number;
    for (const unsigned char byte : bytes) {
        number += kHex[byte >> 4];
        number += kHex[byte & 15];
    }
    return number;
}

// Makes a journal's text fit for one line of a message: the size of the whole text, then its first
// 120 bytes with tabs, line ends and bytes outside printable ASCII written as escapes. The limit
// counts bytes read, so the shown part can grow to four times that.
std::string JournalExcerpt(const std::string& text) {
    constexpr std::size_t kShown = 120;
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\t') {
            shown += "\\t";
        } else if (byte == '\n') {
            shown += "\\n";
        } else if (byte < 0x20 || byte >= 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            shown += code;
        } else {
            shown += text[i];
        }
    }
    if (text.size() > kShown) shown += "...";
    return std::to_string(text.size()) + " bytes, \"" + shown + "\"";
}

}  // namespace lumo::files
