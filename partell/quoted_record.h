#pragma once
// The double quotes of a record whose quoted field holds a line end, followed
// byte by byte across its lines: where a quoted field ends, and the quote
// without its pair that would run a record on into the lines after it.
//
// A field that starts with a double quote is quoted: a line end inside it is
// the field's own, and two quotes in a row are one quote of its text. A
// comma separates fields only outside quotes, which is what the parity of
// the quotes before it tells, as the key of a line is cut. A quoted field
// that ran past a line end must end at a comma or a line end after its
// closing quote; otherwise its first quote, or this one, has no pair. A
// quote inside a field that does not start with one opens no line end.

#include <cstdint>
#include <string>
#include <string_view>

class QuotedRecord {
public:
    // `path` names the file in the texts of the errors.
    explicit QuotedRecord(std::string path) : path_(std::move(path)) {}

    // A record starts.
    void Start();
    // Follows the record's next line, line `number` of the file. Returns
    // true when the record ends with this line, false when its quoted field
    // goes on past the line end. Throws an InputError for a quote without its
    // pair.
    bool TakeLine(std::string_view line, std::uint64_t number);
    // The file ends inside the quoted field: throws an InputError.
    [[noreturn]] void EndOfFile() const;
    // The record has passed `maxBytes` and its quoted field is still open
    // at the end of line `number`: throws an InputError.
    [[noreturn]] void TooLong(std::uint64_t number, std::size_t maxBytes) const;
    // The record is the header, and the quoted field `field` (from 1) that
    // its first line leaves open closes in line `number`: throws an
    // InputError, as a header is one line.
    [[noreturn]] void HeaderRunsOn(int field, std::uint64_t number) const;

    // The field (from 1) of the quoted field that is open, or was last.
    int OpenField() const { return openField_; }
    // How many quoted fields that ran past a line end have closed since Start.
    int ClosedAfterLineEnd() const { return closedAfterLineEnd_; }

private:
    enum class State : unsigned char {
        kFieldStart,
        kUnquoted,
        kQuoted,       // in a field that starts with a quote
        kClosed,       // after the quote that closes such a field
        kQuoteInside,  // after a quote inside a field that does not start with one
    };

    [[noreturn]] void Unpaired(std::uint64_t line, int field, const std::string& why) const;

    std::string path_;
    State state_ = State::kFieldStart;
    int field_ = 1;
    // The quoted field: where it started, and whether a line end lies in it.
    std::uint64_t openLine_ = 0;
    int openField_ = 0;
    bool spansLines_ = false;
    int closedAfterLineEnd_ = 0;
};
