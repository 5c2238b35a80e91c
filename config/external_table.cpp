// External CSV tables of assumptions: read line by line and handed to the
// subclass row by row, without an intermediate table. Every line is looked
// at as it passes: a cell that is not read as written, a line with fewer or
// more cells than are read of it and a key given again are named
// (config/file_line_findings.h) with the file and the line; the figures are
// those of the reading rules whatever is named. The loop allocates nothing
// per line once its buffers have grown: the keys and a text value are
// assigned into strings kept across lines, numbers are parsed with
// std::from_chars, and the keys are gathered as hashes, sorted once after
// the last line to find a key given again.

#include "config/external_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config/assumption_text.h"
#include "config/assumptions.h"
#include "config/file_line_findings.h"
#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/int_text.h"
#include "core/line_reader.h"
#include "core/time_profiler.h"

namespace external_table {

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

Cells Split(std::string_view line) {
    // On every line of a table: the cells are found by memchr and trimmed
    // only where an end is white, with the line's own end dropped once.
    Cells cells;
    const char* p = line.data();
    const char* end = p + line.size();
    while (end != p && IsWhite(end[-1])) --end;
    if (end == p) return cells;
    for (;;) {
        while (p != end && (*p == ' ' || *p == '\t')) ++p;
        const char* begin = p;
        const char* stop;
        const char* comma;
        if (p != end && *p == '"') {
            // A quoted cell: its text runs to the closing quote (to the line
            // end without one); what stands between that and the comma is
            // not read.
            ++begin;
            const char* close = static_cast<const char*>(std::memchr(begin, '"', static_cast<std::size_t>(end - begin)));
            if (close == nullptr) {
                stop = end;
                comma = nullptr;
            } else {
                stop = close;
                comma = static_cast<const char*>(std::memchr(close + 1, ',', static_cast<std::size_t>(end - close - 1)));
            }
        } else {
            comma = static_cast<const char*>(std::memchr(p, ',', static_cast<std::size_t>(end - p)));
            stop = comma != nullptr ? comma : end;
        }
        while (begin != stop && IsWhite(*begin)) ++begin;
        while (stop != begin && IsWhite(stop[-1])) --stop;
        const std::string_view cell(begin, static_cast<std::size_t>(stop - begin));
        if (cells.count < Cells::kKept)
            cells.at[static_cast<std::size_t>(cells.count)] = cell;
        else if (cells.firstMore.empty())
            cells.firstMore = cell;
        ++cells.count;
        if (comma == nullptr) break;
        p = comma + 1;
    }
    return cells;
}

}  // namespace external_table

namespace {

using external_table::Cells;
using Cell = ExternalTableReading::Cell;
using value_reading::Shown;

constexpr int kMatrix1D = 6;
constexpr int kMatrix2D = 7;
constexpr int kMap1D = 10;
constexpr int kMap2D = 11;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A DECIMAL cell as the table reads it: the number at its start (after one
// "+"), 0 when it holds none or one beyond the doubles.
struct Decimal {
    double value = 0.0;
    std::errc ec{};
    // The number is the whole cell, and finite.
    bool whole = false;
};
Decimal DecimalCell(std::string_view cell) {
    const char* begin = cell.data();
    const char* end = begin + cell.size();
    if (begin != end && *begin == '+') ++begin;
    Decimal read;
    const auto result = std::from_chars(begin, end, read.value);
    read.ec = result.ec;
    if (result.ec != std::errc()) read.value = 0.0;
    read.whole = result.ec == std::errc() && result.ptr == end && read.value - read.value == 0.0;
    return read;
}

// What a DECIMAL cell that is not read whole is read as.
std::string DecimalSlip(std::string_view cell) {
    const Decimal read = DecimalCell(cell);
    if (read.ec == std::errc::invalid_argument) return "is not a number: it is read as 0";
    if (read.ec == std::errc::result_out_of_range) return "is beyond the numbers the run holds: it is read as 0";
    if (read.value - read.value != 0.0) return "is not a finite number: it is read as " + NumberText(read.value);
    return "is not wholly a number: it is read as " + NumberText(read.value);
}

// Whether a cell is a whole number that fits an int and nothing more: a
// sign, then at most nine digits.
bool IsPlainWholeNumber(std::string_view cell) {
    std::size_t p = !cell.empty() && (cell[0] == '+' || cell[0] == '-') ? 1 : 0;
    if (p == cell.size() || cell.size() - p > 9) return false;
    for (; p < cell.size(); ++p)
        if (!IsDigit(cell[p])) return false;
    return true;
}

// Whether two of `keys` (64-bit hashes of the keys of a table's lines) are
// equal. The hashes are gathered as the lines pass, which costs a store a
// line, and sorted once after the last line by their top 33 bits, eleven at
// a time from the lowest of them (the hashes that share these bits are then
// side by side, and compared whole): a set probed on every line would cost a
// fetch from memory a line for a table of post codes. `sorted` is the
// buffer of the sort, kept by the caller across tables with `keys`, so that
// the tables after the largest fault in no pages. Only a file where this
// finds a repeat is read a second time to name its lines.
bool AnyRepeat(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& sorted) {
    constexpr int kBits = 11;
    constexpr std::size_t kDigits = std::size_t{1} << kBits;
    constexpr int kPasses = 3;
    constexpr int kLowest = 64 - kPasses * kBits;
    if (keys.size() < 2) return false;
    const auto digit = [](std::uint64_t key, int pass) {
        return static_cast<std::size_t>(key >> (kLowest + pass * kBits)) & (kDigits - 1);
    };
    std::array<std::array<std::size_t, kDigits>, kPasses> counts{};
    for (const std::uint64_t key : keys)
        for (int pass = 0; pass < kPasses; ++pass) ++counts[pass][digit(key, pass)];
    sorted.reserve(keys.capacity());  // the two buffers take turns as keys
    sorted.resize(keys.size());
    for (int pass = 0; pass < kPasses; ++pass) {
        std::array<std::size_t, kDigits>& at = counts[pass];
        std::size_t start = 0;
        for (std::size_t& count : at) start += std::exchange(count, start);
        for (const std::uint64_t key : keys) sorted[at[digit(key, pass)]++] = key;
        keys.swap(sorted);
    }
    // A run of hashes with the same top bits: two or more only by chance.
    for (std::size_t first = 0; first < keys.size();) {
        std::size_t end = first + 1;
        while (end < keys.size() && (keys[end] >> kLowest) == (keys[first] >> kLowest)) ++end;
        for (std::size_t i = first; i + 1 < end; ++i)
            for (std::size_t j = i + 1; j < end; ++j)
                if (keys[i] == keys[j]) return true;
        first = end;
    }
    return false;
}

// The lines a file of `bytes` bytes holds when its lines are as long as the
// first one, `first` bytes with its line end.
std::size_t ExpectedLines(std::uintmax_t bytes, std::size_t first) {
    return static_cast<std::size_t>(bytes / std::max<std::size_t>(first, 1)) + 1;
}

// A bijection of the 64-bit numbers that spreads every bit of its input.
std::uint64_t Mixed(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return k;
}

// The hash of a key or a text value, eight bytes at a time: keys of one
// length up to eight bytes never share a hash. std::hash of a text costs a
// call and twice the work on keys as short as post codes.
std::uint64_t HashText(std::string_view text) {
    std::uint64_t hash = text.size() * 0x9E3779B97F4A7C15ULL + 1;
    const char* p = text.data();
    std::size_t left = text.size();
    for (; left >= 8; p += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        hash = Mixed(hash ^ word);
    }
    if (left > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, left);
        hash = Mixed(hash ^ word);
    }
    return hash;
}

std::uint64_t Combine(std::uint64_t a, std::uint64_t b) { return (a * 0x9E3779B97F4A7C15ULL) ^ (b + (a >> 29)); }

std::uint32_t Folded(std::uint64_t h) { return static_cast<std::uint32_t>(h ^ (h >> 32)); }

// What a line of each kind of table is, for the finding on a line with more cells.
const char* LineForm(int code) {
    switch (code) {
        case kMap1D:
            return "a line of a Map1D is key,value or key,cell,value";
        case kMap2D:
            return "a line of a Map2D is key 1,key 2,value";
        default:
            return "a line of a matrix is value, or value,key 2, or value,key 2,value";
    }
}

}  // namespace

ExternalTableReading Assumptions::ReadsExternalTable(const std::string& /*name*/, int /*code*/,
                                                     int /*cellCode*/) const {
    return {};
}

void Assumptions::NameMapKeySlips(const std::string& name, int code, int cellCode, const std::string& key1,
                                  const std::string& key2, const std::string& place) const {
    const ExternalTableReading reading = ReadsExternalTable(name, code, cellCode);
    if (!reading.kept) return;
    const auto check = [&](const char* tag, const std::string& key, Cell how) {
        std::string slip;
        if (how == Cell::kWholeNumber || how == Cell::kStoi)
            slip = value_reading::WholeNumberSlip(key);
        else if (how == Cell::kNumber)
            slip = value_reading::NumberSlip(key);
        if (!slip.empty())
            name_findings::AddValue("Assumptions::LoadCells", __LINE__,
                                    (place.empty() ? "assumption " + name : place) + ": " +
                                        value_reading::Element(tag, key) + " " + slip);
    };
    check("Key1", key1, reading.key1);
    if (code == kMap2D) check("Key2", key2, reading.key2);
}

void Assumptions::LoadExternalTable(const std::string& name, int code, int cellCode, const std::string& file,
                                    const std::string& place) {
    if (file.empty()) {
        if (!ReadsExternalTable(name, code, cellCode).kept) return;
        throw std::runtime_error("CONFIG," + (place.empty() ? "assumption " + name : place) +
                                 ": its ExternalSource names no File: no file is read, and " + name +
                                 " would be an empty table; give the name of its file in File");
    }
    const std::string path = LargeAssumptionFolder() + file;
    if (ReadsLargeTablesFromCache()) {
        cachedLargeAssumptions_.insert(name);
        ExternalTableFile& expected = externalTableFiles_[name];
        expected.source = LargeTableSource{};
        expected.source.code = code;
        expected.source.cellCode = cellCode;
        expected.source.file = file;
        expected.path = path;
        return;
    }
    LoadCellAssumption(name, code, cellCode, path, place);
    externalTableFiles_[name].source.file = file;
}

void Assumptions::RecordSource(const std::string& name, int code, int cellCode, const std::string& path,
                               const LineReader& reader) {
    ExternalTableFile& read = externalTableFiles_[name];
    read.path = path;
    LargeTableSource& source = read.source;
    source = LargeTableSource{};
    source.code = code;
    source.cellCode = cellCode;
    source.digest = reader.Digest();
    if (const std::optional<input_identity::FileState> state = reader.State()) {
        source.size = static_cast<std::uint64_t>(state->size);
        source.device = static_cast<std::uint64_t>(state->device);
        source.number = static_cast<std::uint64_t>(state->number);
        source.modifiedSeconds = state->modified.tv_sec;
        source.modifiedNanoseconds = state->modified.tv_nsec;
        source.changedSeconds = state->changed.tv_sec;
        source.changedNanoseconds = state->changed.tv_nsec;
    }
}

void Assumptions::LoadCellAssumption(const std::string& name, int code, int cellCode, const std::string& path,
                                     const std::string& place) {
    TimeProfiler::Section section("LARGE_ASSUMPTION", "Assumptions::LoadCellAssumption");
    externalFilesRead_.push_back(path);
    // Pieces of at most kMaxLineChars characters, each keeping its line feed,
    // as the table's size was counted.
    LineReader reader;
    if (!reader.Open(path)) {
        // An empty map would let every loan miss its key without a word.
        if (code == kMap1D || code == kMap2D) throw std::runtime_error("Cannot open file " + path);
        return;
    }
    const ExternalTableReading reading = ReadsExternalTable(name, code, cellCode);
    const bool isMatrix = code == kMatrix1D || code == kMatrix2D;
    const bool isMap = code == kMap1D || code == kMap2D;
    const bool looked = reading.kept && (isMatrix || isMap);
    const bool numbers = cellCode == 0 || cellCode == 1;
    const std::string at = (place.empty() ? "assumption " + name : place) + ", file " + path;
    FileLineFindings findings(at);
    const LookupList* list = cellCode == 3 && reading.text == Cell::kListItem ? FindLookupList(reading.list) : nullptr;

    // Kept across lines, so that their buffers are allocated once.
    std::string line, key1, key2;
    LargeAssumptionValue value = 0.0;
    bool valued = false;
    char lineText[16];

    const auto add = [&](FileLineFindings::Kind kind, auto&& text) {
        findings.Add(kind, externalTableRow_, text);
    };
    // What a value that is missing or empty reads as.
    const auto emptyReads = [&]() -> std::string {
        if (numbers || reading.text == Cell::kNumber || reading.text == Cell::kWholeNumber) return "0";
        if (list != nullptr)
            return "the first item of " + list->GetCode() + ", " +
                   (list->Names().empty() ? std::string("which it does not have") : Shown(list->Names()[0]));
        return "the empty text";
    };
    // A key or a text value read by `how`: named when it is not read as
    // written, refused where the set cannot read it. `role` is "key",
    // "key 1", "key 2" or "value".
    const auto look = [&](std::string_view cell, Cell how, const char* role) {
        const auto the = [role] { return std::string("the ") + role; };
        switch (how) {
            case Cell::kText:
                if (cell.empty()) add(FileLineFindings::kCells, [&] { return the() + " is empty"; });
                return;
            case Cell::kNumber: {
                if (cell.empty()) break;
                if (cell.front() != '+' && DecimalCell(cell).whole) return;
                const std::string slip = value_reading::NumberSlip(cell);
                if (!slip.empty()) add(FileLineFindings::kCells, [&] { return the() + " " + Shown(cell) + " " + slip; });
                return;
            }
            case Cell::kWholeNumber:
            case Cell::kStoi: {
                if (IsPlainWholeNumber(cell)) return;
                const std::string slip = value_reading::WholeNumberSlip(cell);
                const bool none = cell.empty() || slip == "is not a whole number: it is read as 0";
                const bool beyond = slip.rfind("is beyond", 0) == 0;
                if (how == Cell::kStoi && (none || beyond)) {
                    // std::stoi takes the digits after blanks and a sign;
                    // without them, or beyond an int, the set cannot go on.
                    throw std::runtime_error(
                        "CONFIG," + at + ", line " + IntToString(externalTableRow_) + ": " + the() +
                        (cell.empty() ? " is empty"
                         : beyond     ? " " + Shown(cell) + " is beyond the whole numbers the run holds"
                                      : " " + Shown(cell) + " is not a whole number") +
                        ": " + name + " reads a whole number there" +
                        (externalTableRow_ == 1 ? ", and the file of a table has no header line" : ""));
                }
                if (cell.empty()) break;
                if (!slip.empty()) add(FileLineFindings::kCells, [&] { return the() + " " + Shown(cell) + " " + slip; });
                return;
            }
            case Cell::kListItem: {
                if (list == nullptr) return;
                if (list->GetIndex(cell, -1) >= 0 &&
                    (unknownListTexts_.empty() || NamesItem(*list, std::string(cell))))
                    return;
                add(FileLineFindings::kCells, [&] {
                    return the() + " " + (cell.empty() ? "(empty)" : Shown(cell)) + " " +
                           UnknownItemSlip(*list, std::string(cell));
                });
                return;
            }
        }
        add(FileLineFindings::kCells, [&] { return the() + " is empty: it reads 0"; });
    };
    // The value cell, converted by the cell data type; named when it is
    // not read as written.
    // `shown` is the cell as written, when the value is cut from it.
    const auto convert = [&](std::string_view cell, bool check, std::string_view shown = {}) {
        if (shown.empty()) shown = cell;
        valued = true;
        switch (cellCode) {
            case 0: {
                const Decimal read = DecimalCell(cell);
                value = read.value;
                if (!check || read.whole) return;
                add(FileLineFindings::kCells, [&] {
                    return shown.empty() ? std::string("the value is empty: it reads 0")
                                         : "the value " + Shown(shown) + " " + DecimalSlip(cell);
                });
                return;
            }
            case 1: {
                value = ParseInt(cell);
                if (!check || IsPlainWholeNumber(cell)) return;
                const std::string slip =
                    cell.empty() ? "is not a whole number: it is read as 0" : value_reading::WholeNumberSlip(cell);
                if (slip.empty()) return;
                add(FileLineFindings::kCells, [&] {
                    return shown.empty() ? std::string("the value is empty: it reads 0")
                                         : "the value " + Shown(shown) + " " + slip;
                });
                return;
            }
            case 3:
                if (std::string* text = std::get_if<std::string>(&value))
                    text->assign(cell);
                else
                    value.emplace<std::string>(cell);
                if (!check) return;
                if (cell.empty() && (reading.text == Cell::kText || reading.text == Cell::kNumber ||
                                     reading.text == Cell::kWholeNumber)) {
                    add(FileLineFindings::kCells, [&] { return "the value is empty: it reads " + emptyReads(); });
                    return;
                }
                look(cell, reading.text, "value");
                return;
            default:
                valued = false;
                return;
        }
    };
    const auto noValue = [&](const char* what) {
        add(FileLineFindings::kLines, [&] { return std::string(what) + ": it reads " + emptyReads(); });
    };
    // The hash of the value as read, to tell a repeat of the same value from
    // another one.
    const auto valueHash = [&]() -> std::uint32_t {
        if (const double* number = std::get_if<double>(&value)) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, number, sizeof bits);
            return Folded(bits);
        }
        if (const int* number = std::get_if<int>(&value)) return static_cast<std::uint32_t>(*number);
        return Folded(HashText(std::get<std::string>(value)));
    };
    // A key as the set reads it: a whole number whatever its text
    // ("01067" is 1067), or the text.
    const auto keyHash = [&](std::string_view cell, Cell how) -> std::uint64_t {
        if (how == Cell::kWholeNumber || how == Cell::kStoi)
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(AtoiLike(cell))) * 0x9E3779B97F4A7C15ULL;
        return HashText(cell);
    };

    // Reads the cells of one line into key1, key2 and value; `check`: names
    // what is not read as written.
    const auto readLine = [&](const Cells& cells, bool check) {
        const auto cell = [&](int i) { return cells.at[static_cast<std::size_t>(i)]; };
        valued = false;
        key2.clear();
        if (isMatrix) {
            // The line number is the first index.
            const auto written = std::to_chars(lineText, lineText + sizeof lineText, externalTableRow_);
            key1.assign(lineText, written.ptr);
            const std::string_view first = cell(0);
            if (cells.count >= 3) {
                // A third cell replaces the value of the first.
                convert(cell(2), check);
            } else if (numbers) {
                // A number stands between two characters ("[0.25]"), which
                // are dropped.
                const std::string_view inner = first.size() > 2 ? first.substr(1, first.size() - 2) : std::string_view();
                const bool bare = !first.empty() && (IsDigit(first.front()) || first.front() == '-' ||
                                                     first.front() == '+' || first.front() == '.' ||
                                                     IsDigit(first.back()) || first.back() == '.');
                convert(inner, check && !bare, first);
                if (check && bare)
                    add(FileLineFindings::kCells, [&] {
                        const std::string readAs =
                            cellCode == 0 ? NumberText(std::get<double>(value)) : IntToString(std::get<int>(value));
                        return "the value " + Shown(first) + " is read as " + readAs +
                               ": a number of a matrix file stands between two characters, which are dropped, as in "
                               "[0.25]";
                    });
            } else {
                convert(first, check);
            }
            if (cells.count >= 2) key2.assign(cell(1));
        } else if (code == kMap1D) {
            key1.assign(cell(0));
            if (check) look(cell(0), reading.key1, "key");
            if (cells.count >= 2)
                convert(cell(cells.count >= 3 ? 2 : 1), check);  // a third cell is the value
            else if (check)
                noValue("the line has no value");
        } else if (code == kMap2D) {
            key1.assign(cell(0));
            if (check) look(cell(0), reading.key1, "key 1");
            if (cells.count >= 2) {
                key2.assign(cell(1));
                if (check) look(cell(1), reading.key2, "key 2");
            }
            if (cells.count >= 3)
                convert(cell(2), check);
            else if (check)
                noValue(cells.count == 1 ? "the line has no key 2 and no value" : "the line has no value");
        } else {
            key1.clear();
        }
        if (!valued) value = 0.0;
        if (!check) return;
        // The cells after the third: none of the tables reads them.
        std::string_view more = cells.count > Cells::kKept ? cells.firstMore : std::string_view();
        if (cells.count >= Cells::kKept && !cell(3).empty()) more = cell(3);
        if (!more.empty())
            add(FileLineFindings::kLines, [&] {
                return "the line has " + IntToString(cells.count) + " cells, and " + LineForm(code) + ": " +
                       Shown(more) + (cells.count > 4 ? " and the cells after it are ignored" : " is ignored");
            });
    };
    // The key of a map's line as the set reads it.
    const auto lineKey = [&](const Cells& cells) {
        std::uint64_t key = keyHash(cells.at[0], reading.key1);
        return code == kMap2D ? Combine(key, keyHash(cells.at[1], reading.key2)) : key;
    };

    const bool keyed = looked && isMap;
    // The hashes of the keys, and the sort's buffer: kept across tables.
    thread_local std::vector<std::uint64_t> keys, sorted;
    keys.clear();
    bool sized = false;
    long rows = 0;
    externalTableRow_ = 1;
    for (; reader.ReadLine(line); ++externalTableRow_) {
        const Cells cells = external_table::Split(line);
        if (cells.count == 0) continue;
        ++rows;
        if (keyed && !sized) {
            sized = true;
            std::error_code failed;
            const std::uintmax_t bytes = std::filesystem::file_size(path, failed);
            keys.reserve(failed ? 0 : ExpectedLines(bytes, line.size()));
        }
        if (keyed) keys.push_back(lineKey(cells));
        readLine(cells, looked);
        SetCountryLargeAssumptionRow(name, code, cellCode, value, key1, key2);
    }
    const int lines = externalTableRow_;
    // As a missing file does for a map, an empty one leaves the table empty:
    // each loan would miss its key, or read past the table.
    if (looked && rows == 0)
        throw std::runtime_error("CONFIG," + at + ": the file holds no line of the table: " + name +
                                 " would be empty; a file of a table holds one row a line");
    RecordSource(name, code, cellCode, path, reader);
    if (keyed && AnyRepeat(keys, sorted)) {
        // The lines that give a key again, each with the first line of its
        // key: the file is read a second time, as it was read the first.
        struct First {
            int line;
            std::uint32_t value;
        };
        std::unordered_map<std::uint64_t, First> firstOf;
        LineReader again;
        if (again.Open(path)) {
            externalTableRow_ = 1;
            for (; again.ReadLine(line); ++externalTableRow_) {
                const Cells cells = external_table::Split(line);
                if (cells.count == 0) continue;
                readLine(cells, false);
                const std::uint32_t valueRead = valueHash();
                const auto tried = firstOf.try_emplace(lineKey(cells), First{externalTableRow_, valueRead});
                if (tried.second) continue;
                const auto first = tried.first;
                add(FileLineFindings::kRepeats, [&] {
                    const std::string firstLine = IntToString(first->second.line);
                    return (code == kMap2D ? "the keys " + Shown(cells.at[0]) + "," + Shown(cells.at[1]) +
                                                 " of line " + firstLine + " are"
                                           : "the key " + Shown(cells.at[0]) + " of line " + firstLine + " is") +
                           " given again, with " +
                           (first->second.value == valueRead ? "the same value" : "another value") +
                           ": the last line is read";
                });
            }
        }
        externalTableRow_ = lines;
    }
    findings.Report();
}
