#include "core/log_writer.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <iostream>
#include <locale>
#include <regex>
#include <sstream>
#include <string_view>

#include "core/debug_log.h"
#include "core/timestamp.h"

namespace rmbs::logWriter {

namespace {

std::shared_ptr<Writer>& ProcessWriter() {
    static std::shared_ptr<Writer> writer;
    return writer;
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

Writer::Writer(const std::string& path, const std::string& name)
    : path_(path), name_(name.empty() ? path : name), stream_(path, std::ios::out | std::ios::trunc) {
    if (!stream_.is_open()) {
        std::cout << std::strerror(errno) << std::endl;
        throw "LOG FILE NOT OPENED";
    }
}

Writer::~Writer() {
    if (stream_.is_open()) {
        stream_.flush();
        stream_.close();
    }
}

bool Writer::Close() {
    if (!stream_.is_open()) return !stream_.fail();
    errno = 0;
    stream_.flush();
    const bool flushed = !stream_.fail();
    if (!flushed) NoteFailure(errno);
    errno = 0;
    stream_.close();
    if (stream_.fail()) NoteFailure(errno);
    return flushed && !stream_.fail();
}

bool Writer::Reopen(std::uintmax_t keep) {
    if (stream_.is_open()) stream_.close();
    std::error_code error;
    std::filesystem::resize_file(path_, keep, error);
    if (error) return false;
    stream_.clear();
    stream_.open(path_, std::ios::out | std::ios::app);
    return stream_.is_open();
}

void CreateWriter(const std::string& path, const std::string& name) {
    auto& writer = ProcessWriter();
    if (writer) return;
    const std::tm local = LocalNow();
    writer = std::make_shared<Writer>(path, name);
    if (DebugLogEnabled) {
        char dateText[64];
        // The C library's fixed date form, which carries its own line feed.
        std::strftime(dateText, sizeof dateText, "%a %b %e %H:%M:%S %Y\n", &local);
        WriteLine(writer->Name());
        WriteLine(dateText);
        WriteLine("");
        WriteLine("<TIME>,<MODE>,<FILE>,<LINE>,<COMMENTARY>\n");
    } else {
        Write(Timestamp());
    }
}

void OpenLog(const std::string& path, const std::string& name) { CreateWriter(path.empty() ? "log.csv" : path, name); }

namespace {

// Reads a whole number of `min` to `max` digits without a leading zero (0
// itself is one digit) at `at`, no larger than `limit`; false otherwise.
bool ReadPart(const std::string& line, std::size_t& at, int limit, std::size_t maxDigits) {
    const std::size_t start = at;
    int value = 0;
    while (at < line.size() && at - start < maxDigits && line[at] >= '0' && line[at] <= '9')
        value = value * 10 + (line[at++] - '0');
    const std::size_t digits = at - start;
    return digits > 0 && !(digits > 1 && line[start] == '0') && value <= limit;
}

bool Expect(const std::string& line, std::size_t& at, char c) {
    if (at >= line.size() || line[at] != c) return false;
    ++at;
    return true;
}

// The start time stamp as the writer writes it (no leading zeros) at the
// start of `line`: the position after it, or npos. The seconds take at most
// two digits: digits after them belong to a record glued to the stamp.
std::size_t AfterStamp(const std::string& line) {
    std::size_t at = 0;
    if (line.empty() || line[0] == '0') return std::string::npos;
    const bool stamp = ReadPart(line, at, 9999, 4) && at == 4 && Expect(line, at, '-') && ReadPart(line, at, 12, 2) &&
                       Expect(line, at, '-') && ReadPart(line, at, 31, 2) && Expect(line, at, ' ') &&
                       ReadPart(line, at, 23, 2) && Expect(line, at, ':') && ReadPart(line, at, 59, 2) &&
                       Expect(line, at, ':');
    if (!stamp) return std::string::npos;
    // The seconds, then perhaps the glued seconds of an error record.
    const std::size_t seconds = at;
    while (at < line.size() && at - seconds < 2 && line[at] >= '0' && line[at] <= '9') ++at;
    return at > seconds ? at : std::string::npos;
}

// A number as the default stream format writes a double, from `at`; the
// position after it (`at` itself when there is none).
std::size_t AfterNumber(const std::string& line, std::size_t at) {
    while (at < line.size() && (std::isdigit(static_cast<unsigned char>(line[at])) || line[at] == '.' ||
                                line[at] == 'e' || line[at] == '-' || line[at] == '+'))
        ++at;
    return at;
}

bool StartsWith(const std::string& line, std::size_t at, std::string_view text) {
    return line.compare(at, text.size(), text) == 0;
}

// A line of a log without the debug switch: the start time stamp alone,
// with the outcome (",OK", or a program's outcome text) or with the seconds
// of an error or warning record glued to it; such a record alone (after
// the time profile or another record); the success record alone; a line of
// the time profile; an empty line; or the detail line of a failure text of
// two lines ("--> ...").
bool IsPlainLogLine(const std::string& line) {
    static const char* const profileTexts[] = {
        "============================",
        "RMBS TIME PROFILER",
        "Unit:,SECONDS",
        "Module time profiling results:",
        "[<PERCENT>],<ACCUM. DURATION>,<MODULE NAME>",
        "Module\\Function time profiling results:",
        "[<PERCENT>],<ACCUM. DURATION>,<MODULE\\Function NAME>",
    };
    if (line.empty() || line == ",OK" || StartsWith(line, 0, "--> ")) return true;
    for (const char* text : profileTexts)
        if (line == text) return true;
    const auto isRecord = [&line](std::size_t at) {
        return StartsWith(line, at, ",Error,") || StartsWith(line, at, ",Warning,");
    };
    const std::size_t stamp = AfterStamp(line);
    if (stamp != std::string::npos) {
        if (stamp == line.size() || line[stamp] == ',') return true;
        return isRecord(AfterNumber(line, stamp));
    }
    const std::size_t number = AfterNumber(line, 0);
    if (number > 0 && isRecord(number)) return true;
    static const std::string total = "Total duration of running:,";
    if (StartsWith(line, 0, total)) {
        const std::size_t end = AfterNumber(line, total.size());
        return end > total.size() && end == line.size();
    }
    // " [ <share>% ],<seconds>,<section>"
    static const std::regex share(R"( \[ *[0-9.e+-]+% \], *[0-9.e+-]+,)");
    std::smatch found;
    const std::string head = line.substr(0, 64);
    return std::regex_search(head, found, share, std::regex_constants::match_continuous);
}

// The next line of `in` without its line end (one carriage return before
// the line feed belongs to it); false at the end of the file or for a line
// too long to be a log's.
bool NextLine(std::istream& in, std::string& line) {
    line.clear();
    char c;
    bool any = false;
    while (in.get(c)) {
        any = true;
        if (c == '\n') break;
        if (line.size() >= (16u << 20)) return false;
        line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

}  // namespace

bool LooksLikeRunLog(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string lines[5];
    int read = 0;
    while (read < 5 && NextLine(in, lines[read])) ++read;
    if (read == 0) return false;
    // The debug header is the log's name, the C library's date, two empty
    // lines and the header of the records; what follows are records whose
    // texts may hold anything.
    static const std::regex classicDate(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d{2}:\d{2}:\d{2} \d{4})");
    if (read == 5 && std::regex_match(lines[1], classicDate) && lines[2].empty() && lines[3].empty() &&
        lines[4] == "<TIME>,<MODE>,<FILE>,<LINE>,<COMMENTARY>")
        return true;
    if (AfterStamp(lines[0]) == std::string::npos) return false;
    for (int i = 0; i < read; ++i)
        if (!IsPlainLogLine(lines[i])) return false;
    std::string line;
    while (NextLine(in, line))
        if (!IsPlainLogLine(line)) return false;
    // A line too long to be a log's ended the reading early.
    return in.eof();
}

std::shared_ptr<Writer> GetWriter(const std::string& path) {
    CreateWriter(path);
    return ProcessWriter();
}

std::shared_ptr<Writer> CurrentWriter() { return ProcessWriter(); }

void Write(const std::string& text) {
    if (!ProcessWriter()) CreateWriter("log.csv");
    auto& stream = ProcessWriter()->Stream();
    if (!stream.is_open()) return;
    const bool good = stream.good();
    errno = 0;
    stream << text;
    stream.flush();
    if (good && !stream.good()) ProcessWriter()->NoteFailure(errno);
}

void WriteLine(const std::string& text) {
    if (!ProcessWriter()) CreateWriter("log.csv");
    auto& stream = ProcessWriter()->Stream();
    if (!stream.is_open()) return;
    const bool good = stream.good();
    errno = 0;
    stream << text << std::endl;
    stream.flush();
    if (good && !stream.good()) ProcessWriter()->NoteFailure(errno);
}

std::string NumberText(double value) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << value;
    return s.str();
}

void WriteNumber(double value) { Write(NumberText(value)); }

void WriteLineNumber(double value) { WriteLine(NumberText(value)); }

std::string Timestamp() { return ::Timestamp(); }

}  // namespace rmbs::logWriter
