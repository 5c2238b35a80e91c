#pragma once
// The records of a CSV file, each with its key. A record is a line, or
// several when a quoted field holds line ends (partell/quoted_record.h): the
// record is then its lines with the line ends between them as in the file.
// Blank lines, which hold nothing but carriage returns, are no records. Lines
// are counted from 1, the header's, every line counted, for the texts that
// name a line.

#include <cstdint>
#include <string>
#include <string_view>

#include "partell/key_field.h"
#include "partell/line_reader.h"
#include "partell/quoted_record.h"

class RecordReader {
public:
    explicit RecordReader(const std::string& path, std::size_t readSize = 1 << 20);

    // The first record, the header, even blank. Throws an InputError when the
    // file cannot be opened or read, or holds no byte.
    std::string_view Header();

    // The next record that is not blank, and its key. The views stay valid
    // until the next call. Returns false at the end of the file; throws an
    // InputError when a read fails or a quote has no pair.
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
                record = JoinQuotedLines(line, false);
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
    // The record that starts with `line` and goes on past its line end. The
    // header's quotes are followed after its byte-order mark.
    std::string_view JoinQuotedLines(std::string_view line, bool header);
    [[noreturn]] void ReadFailed() const;

    std::string path_;
    LineReader lines_;
    std::uint64_t lineNumber_ = 0;
    QuotedRecord quotes_;
    std::string joinedLines_;  // the last record of several lines
    bool joined_ = false;      // ... was the last record given
};
