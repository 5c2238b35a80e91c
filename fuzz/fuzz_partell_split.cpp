// Partell's split on small parts: the input's first byte gives the part
// size (1 to 8 lines, its low three bits) and the bound of a record of
// several lines (its high five: 1 to 31 bytes, or partell's own bound for
// 0), the rest is the CSV file. The part files must be exactly what the
// splitting rules give: the header dropped, blank lines left out, runs of
// equal keys kept together unless longer than a part, every record numbered
// within its part, a record whose quoted field holds line ends whole; or,
// for a quote without its pair, a record of several lines still open past
// the bound or an empty file, no part at all.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "partell/fileutil.h"

namespace {

// The records after the header, read byte by byte as the rules say: a line
// ends at a line feed, a carriage return before it or at the end of the
// file belonging to the line end; in a file whose first line end is a
// carriage return alone, any carriage return or line feed ends a line, a
// CR LF being one. A field that starts with a quote keeps its line ends, a
// doubled quote being a quote of its text; but the header is one line.
// Nothing when the file is empty, a quote has no pair, the header's quoted
// field holds a line end, or a record that holds a line end already is
// longer than `maxRecordBytes` at the end of a line inside its quoted field.
std::optional<std::vector<std::string>> Records(std::string_view text, std::size_t maxRecordBytes) {
    if (text.empty()) return std::nullopt;
    const std::size_t first = text.find_first_of("\r\n");
    const bool carriageReturns =
        first != std::string_view::npos && text[first] == '\r' && first + 1 < text.size() && text[first + 1] != '\n';
    // The length of the line end at `at`, 0 when none starts there.
    const auto lineEnd = [&](std::size_t at) -> std::size_t {
        const bool crlf = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
        if (crlf) return 2;
        if (text[at] == '\n') return 1;
        if (text[at] == '\r' && (carriageReturns || at + 1 == text.size())) return 1;
        return 0;
    };
    enum { kStart, kPlain, kQuoted, kAfterQuote, kInnerQuote } state = kStart;
    std::vector<std::string> records;
    std::string record;
    bool header = true;
    bool acrossLines = false;        // the quoted field holds a line end
    bool recordAcrossLines = false;  // the record does
    std::size_t at = header && text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    record.assign(text.substr(0, at));
    const auto endRecord = [&] {
        if (!header && record.find_first_not_of('\r') != std::string::npos) records.push_back(record);
        header = false;
        record.clear();
        recordAcrossLines = false;
        state = kStart;
    };
    while (at < text.size()) {
        if (const std::size_t end = lineEnd(at); end > 0) {
            if (state == kInnerQuote) return std::nullopt;
            // A header is one line: a quoted field of it that a line end
            // does not close is refused, closed later or not.
            if (state == kQuoted && header) return std::nullopt;
            if (state == kQuoted) {
                if (recordAcrossLines && record.size() > maxRecordBytes) return std::nullopt;
                acrossLines = true;
                recordAcrossLines = true;
                record.append(text.substr(at, end));
            } else {
                endRecord();
            }
            at += end;
            continue;
        }
        const char c = text[at++];
        record += c;
        switch (state) {
            case kStart:
                state = c == '"' ? kQuoted : c == ',' ? kStart : kPlain;
                acrossLines = false;
                break;
            case kPlain:
                state = c == '"' ? kInnerQuote : c == ',' ? kStart : kPlain;
                break;
            case kQuoted:
                if (c == '"') state = kAfterQuote;
                break;
            case kAfterQuote:
                if (c != '"' && c != ',' && acrossLines) return std::nullopt;
                state = c == '"' ? kQuoted : c == ',' ? kStart : kPlain;
                break;
            case kInnerQuote:
                if (c == '"') state = kPlain;
                break;
        }
    }
    if (state == kQuoted || state == kInnerQuote) return std::nullopt;
    if (!record.empty() || header) endRecord();
    return records;
}

// The part files' contents by the splitting rules.
std::vector<std::string> ExpectedParts(const std::vector<std::string>& records, std::uint32_t perPart) {
    std::vector<std::string> parts(1);
    std::uint32_t written = 0;
    std::vector<std::string_view> pending;
    std::string_view runKey;
    const auto writePending = [&] {
        for (std::string_view line : pending) {
            parts.back() += std::to_string(++written) + "," + std::string(line) + "\n";
        }
        pending.clear();
    };
    for (const std::string& record : records) {
        const std::string_view key = ExtractKeyField(record);
        if (!pending.empty() && key != runKey) writePending();
        if (pending.empty()) runKey = key;
        if (written + pending.size() + 1 > perPart) {
            if (written == 0) writePending();
            parts.emplace_back();
            written = 0;
        }
        pending.push_back(record);
    }
    writePending();
    return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint32_t perPart = data[0] % 8 + 1;
    const std::size_t maxRecordBytes = data[0] >> 3 == 0 ? kMaxRecordBytes : std::size_t{data[0]} >> 3;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string input = fuzz::ScratchFile("in.csv");
    fuzz::WriteFile(input, text);
    for (int part = 1; std::filesystem::remove(MakePartFileName(input, part)); ++part) {
    }

    const std::optional<std::vector<std::string>> records = Records(text, maxRecordBytes);
    // The whole split as partell runs it: the parts take their names only in
    // its commit.
    if (SplitFile(input, perPart, maxRecordBytes) != 0) {
        // Only an input that cannot be split fails, and leaves no part.
        FUZZ_CHECK(!records);
        FUZZ_CHECK(!std::filesystem::exists(MakePartFileName(input, 1)));
        FUZZ_CHECK(!std::filesystem::exists(MakePartFileName(input, 1) + ".incomplete"));
        return 0;
    }
    FUZZ_CHECK(records);
    const std::vector<std::string> expected = ExpectedParts(*records, perPart);
    for (std::size_t part = 0; part < expected.size(); ++part) {
        FUZZ_CHECK(fuzz::ReadFile(MakePartFileName(input, static_cast<int>(part) + 1)) == expected[part]);
    }
    FUZZ_CHECK(!std::filesystem::exists(MakePartFileName(input, static_cast<int>(expected.size()) + 1)));
    return 0;
}
