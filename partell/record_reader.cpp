#include "partell/record_reader.h"

#include <system_error>

#include "partell/input_error.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string Reason(int error) {
    return error > 0 ? ": " + std::generic_category().message(error) : std::string();
}

}  // namespace

RecordReader::RecordReader(const std::string& path, std::size_t readSize, std::size_t maxRecordBytes)
    : path_(path), maxRecordBytes_(maxRecordBytes), lines_(path, readSize), quotes_(path) {}

std::string_view RecordReader::Header() {
    if (!lines_.IsOpen()) throw InputError("cannot open '" + path_ + "'" + Reason(lines_.ReadError()));
    std::string_view line;
    if (!lines_.Next(line)) {
        if (lines_.Failed()) ReadFailed();
        throw InputError("'" + path_ + "' is empty: there is no line to split");
    }
    lineNumber_ = 1;
    if (!ScanLine(line).quoteOpen) return line;
    // A header is one line: a quote of it that a later line closes would
    // take the lines between into the header, and their loans into no part.
    // The field named is the one the header's quote opens, however the
    // lines after it go on.
    quotes_.Start();
    if (line.starts_with(kUtf8Bom)) line.remove_prefix(kUtf8Bom.size());
    quotes_.TakeLine(line, lineNumber_);
    const int field = quotes_.OpenField();
    std::size_t bytes = line.size();
    while (lines_.Next(line)) {
        ++lineNumber_;
        quotes_.TakeLine(line, lineNumber_);
        if (quotes_.ClosedAfterLineEnd() > 0) quotes_.HeaderRunsOn(field, lineNumber_);
        bytes += line.size();
        if (bytes > maxRecordBytes_) quotes_.TooLong(lineNumber_, maxRecordBytes_);
    }
    if (lines_.Failed()) ReadFailed();
    quotes_.EndOfFile();
}

std::string_view RecordReader::JoinQuotedLines(std::string_view line) {
    joinedLines_.assign(line);
    joinedLines_.append(lines_.LineEnd());
    quotes_.Start();
    // The line ends inside quotes: the quotes either open a field that goes
    // on, or one has no pair.
    quotes_.TakeLine(line, lineNumber_);
    while (lines_.Next(line)) {
        ++lineNumber_;
        const bool ends = quotes_.TakeLine(line, lineNumber_);
        joinedLines_.append(line);
        if (ends) return joinedLines_;
        if (joinedLines_.size() > maxRecordBytes_) quotes_.TooLong(lineNumber_, maxRecordBytes_);
        joinedLines_.append(lines_.LineEnd());
    }
    if (lines_.Failed()) ReadFailed();
    quotes_.EndOfFile();
}

void RecordReader::ReadFailed() const {
    throw InputError("cannot read '" + path_ + "'" + Reason(lines_.ReadError()));
}
