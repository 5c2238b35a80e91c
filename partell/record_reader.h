#pragma once
// The records of a CSV file, each with its key. A record is a line, or
// several when a quoted field holds line ends (partell/quoted_record.h): the
// record is then its lines with the line ends between them as in the file.
// Blank lines, which hold nothing but carriage returns, are no records. Lines
// are counted from 1, the header's, every line counted, for the texts that
// name a line.
//
// A record of several lines is held whole until its quoted field closes: a
// quote without its pair would hold the rest of the file. A record whose
// field is still open at the end of a line past kMaxRecordBytes is refused
// as the quote without its pair it almost surely is, so that the memory a
// record takes stays bounded by that and one line.

#include <cstdint>
#include <string>
#include <string_view>

#include "partell/key_field.h"
#include "partell/line_reader.h"
#include "partell/quoted_record.h"

// The longest record of several lines taken: 16 MiB, far beyond any record
// of a loan tape (a spreadsheet cell holds at most 32,767 characters).
inline constexpr std::size_t kMaxRecordBytes = std::size_t{16} << 20;

class RecordReader {
public:
    // `maxRecordBytes` bounds a record of several lines (only tests choose
    // another bound).
    explicit RecordReader(const std::string& path, std::size_t readSize = kLineReadSize,
                          std::size_t maxRecordBytes = kMaxRecordBytes);

    // The first line, the header, even blank. Throws an InputError when the
    // file cannot be opened or read, or holds no byte, and when a quote of the
    // header opens a field that no quote of the line closes (one that a later
    // line closes, too: a header is one line).
    std::string_view Header();

    // The next record that is not blank, and its key. The views stay valid
    // until the next call. Returns false at the end of the file; throws an
    // InputError when a read fails, a quote has no pair or a record of
    // several lines passes the bound.
    bool Next(std::string_view& record, std::string_view& key) {
        std::string_view line;
        while (lines_.Next(line)) {
            ++lineNumber_;
            if (lines_.QuotesEvenInBlock()) {
                // No line of the block ends inside quotes.
                if (IsBlank(line)) continue;
                record = line;
                key = ExtractKeyField(line);
                joined_ = false;
                return true;
            }
            const LineScan scan = ScanLine(line);
            if (scan.quoteOpen) {
                record = JoinQuotedLines(line);
                key = ExtractKeyField(record);
                joined_ = true;
                return true;
            }
            if (IsBlank(line)) continue;
            record = line;
            key = scan.key;
            joined_ = false;
            return true;
        }
        if (lines_.Failed()) ReadFailed();
        return false;
    }

    // Whether the record Next() gave is several lines, with their line ends.
    bool Joined() const { return joined_; }

private:
    static bool IsBlank(std::string_view line) {
        return line.empty() || (line.front() == '\r' && line.find_first_not_of('\r') == std::string_view::npos);
    }
    // The record that starts with `line` and goes on past its line end.
    std::string_view JoinQuotedLines(std::string_view line);
    [[noreturn]] void ReadFailed() const;

    std::string path_;
    std::size_t maxRecordBytes_;
    LineReader lines_;
    std::uint64_t lineNumber_ = 0;
    QuotedRecord quotes_;
    std::string joinedLines_;  // the last record of several lines
    bool joined_ = false;      // ... was the last record given
};
