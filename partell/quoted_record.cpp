/*
 * Steps a record's bytes through a state machine whose state outlasts each TakeLine call, so a
 * quoted field can stay open from one line to the next. Start comes before a record's first line;
 * TakeLine then gets the lines in order until it returns true. The line and field of the latest
 * opening quote are kept on the way, so that an error found lines later can still name them.
 */
#include "partell/quoted_record.h"

#include "core/csv_quotes.h"
#include "partell/input_error.h"

void QuotedRecord::Start() {
    state_ = State::kFieldStart;
    field_ = 1;
    spansLines_ = false;
    closedAfterLineEnd_ = 0;
}

void QuotedRecord::Unpaired(std::uint64_t line, int field, const std::string& why) const {
    throw InputError("line " + std::to_string(line) + " of '" + path_ + "': unpaired double quote in field " +
                     std::to_string(field) + why);
}

bool QuotedRecord::TakeLine(std::string_view line, std::uint64_t number) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        switch (state_) {
            case State::kFieldStart:
                if (c == '"') {
                    state_ = State::kQuoted;
                    openLine_ = number;
                    openField_ = field_;
                    // A second quoted field can open in the line that closed the first; without
                    // this reset, text after its closing quote would be refused as if it had
                    // crossed a line end.
                    spansLines_ = false;
                } else if (c == ',') {
                    ++field_;
                } else {
                    state_ = State::kUnquoted;
                }
                break;
            case State::kUnquoted:
                if (c == ',') {
                    ++field_;
                    state_ = State::kFieldStart;
                } else if (c == '"') {
                    state_ = State::kQuoteInside;
                }
                break;
            case State::kQuoted: {
                // Two quotes in a row are a quote of the field's text.
                const std::size_t close = csv::ClosingQuote(line, i);
                if (close == std::string_view::npos) {
                    // The field is still open at the line end: moving the index there stops the
                    // loop, and the state stays kQuoted.
                    i = line.size();
                    break;
                }
                i = close;
                state_ = State::kClosed;
                if (spansLines_) ++closedAfterLineEnd_;
                break;
            }
            case State::kClosed:
                if (c == ',') {
                    ++field_;
                    state_ = State::kFieldStart;
                } else if (spansLines_) {
                    Unpaired(openLine_, openField_,
                             " (the field it opens would end in line " + std::to_string(number) +
                                 " with text after its closing quote)");
                } else {
                    // Text after the closing quote of a field within one
                    // line: the field goes on unquoted, as the key is cut.
                    state_ = State::kUnquoted;
                }
                break;
            case State::kQuoteInside:
                if (c == '"') state_ = State::kUnquoted;
                break;
        }
    }
    // Commas after a lone inner quote are not counted, so for L1,1,2020,100,12" pipe,B1,x field_
    // is still 5 here and the error names the field that holds the quote.
    if (state_ == State::kQuoteInside) Unpaired(number, field_, "");
    if (state_ != State::kQuoted) return true;
    // An empty line inside the quotes skips the loop and gets here too, still kQuoted.
    spansLines_ = true;
    return false;
}

void QuotedRecord::EndOfFile() const {
    Unpaired(openLine_, openField_, " (the field it opens would run to the end of the file)");
}

void QuotedRecord::TooLong(std::uint64_t number, std::size_t maxBytes) const {
    Unpaired(openLine_, openField_,
             " (the field it opens runs on past " + std::to_string(maxBytes) +
                 " bytes, still open at the end of line " + std::to_string(number) +
                 "; a record of several lines is at most that long)");
}

void QuotedRecord::HeaderRunsOn(int field, std::uint64_t number) const {
    Unpaired(1, field,
             " of the header (the field it opens would end in line " + std::to_string(number) +
                 ": a header is one line)");
}
