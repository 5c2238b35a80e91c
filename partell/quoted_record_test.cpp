#include "partell/quoted_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "partell/input_error.h"

namespace {

// Follows the lines of one record, from line 7 of the file on, as the reader
// hands them over: each until one ends the record. Returns how many lines
// the record took, or the error's text; "end of file" when the lines ran out
// inside quotes.
std::string Follow(const std::vector<std::string>& lines) {
    QuotedRecord record("in.csv");
    record.Start();
    try {
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (record.TakeLine(lines[k], 7 + k)) return std::to_string(k + 1) + " lines";
        }
        record.EndOfFile();
    } catch (const InputError& e) {
        return e.what();
    }
    return "EndOfFile returned";
}

TEST(QuotedRecord, EndsWhereItsQuotedFieldsEnd) {
    struct Case {
        std::vector<std::string> lines;
        std::string result;
    };
    const Case cases[] = {
        {{"L1,1,2020-01-05,100.00,\"1 High Street", "2,Leeds\",B1"}, "2 lines"},
        {{"a,\"x", "", "y", "z\""}, "4 lines"},                    // blank lines inside the field
        {{"\"x", "y\""}, "2 lines"},                               // the record's first field
        {{"a,\"x\"\"", "\"\"y\",b"}, "2 lines"},                   // doubled quotes on either side
        {{"a,\"x", "y\",\"z", "w\",b"}, "3 lines"},                // a second quoted field goes on
        {{"a,\"x", "y\",b,c\"d\"e,\"f\""}, "2 lines"},             // quotes within one line, as read
        {{"a,\"x\ry", "z\""}, "2 lines"},                           // a lone carriage return is text
        {{"a,\"x\"y,\"z", "w\""}, "2 lines"},                      // text after a quote within one line
        // A quote inside a field that does not start with one.
        {{"L1,1,2020,100,12\" pipe,B1,x"}, "line 7 of 'in.csv': unpaired double quote in field 5"},
        {{"a,\"x\"y\"z"}, "line 7 of 'in.csv': unpaired double quote in field 2"},
        {{"a,\"x", "y\",b,c\"d"}, "line 8 of 'in.csv': unpaired double quote in field 4"},
        // A quoted field that would end with text after its closing quote.
        {{"L1,1,2020,100,\"1 High,B1,x", "L2,1,2020,100,\"2 Low\",B1,x"},
         "line 7 of 'in.csv': unpaired double quote in field 5 (the field it opens would end in line 8 with "
         "text after its closing quote)"},
        {{"a,b,\"x", "y", "z\" ,c"},
         "line 7 of 'in.csv': unpaired double quote in field 3 (the field it opens would end in line 9 with "
         "text after its closing quote)"},
        // ... or that runs to the end of the file.
        {{"L1,1,2020,100,\"1 High,B1,x", "L2,1,2020,100,2 Low,B1,x"},
         "line 7 of 'in.csv': unpaired double quote in field 5 (the field it opens would run to the end of the "
         "file)"},
        {{"a,\"x", "y\",\"z"},
         "line 8 of 'in.csv': unpaired double quote in field 3 (the field it opens would run to the end of the "
         "file)"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& line : c.lines) shown += line + "|";
        EXPECT_EQ(Follow(c.lines), c.result) << shown;
    }
}

TEST(QuotedRecord, StartsEachRecordAfresh) {
    QuotedRecord record("in.csv");
    record.Start();
    EXPECT_FALSE(record.TakeLine("a,b,\"x", 2));
    EXPECT_TRUE(record.TakeLine("y\",c", 3));
    record.Start();
    EXPECT_FALSE(record.TakeLine("\"p", 4));
    try {
        record.EndOfFile();
        FAIL() << "no error";
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(),
                     "line 4 of 'in.csv': unpaired double quote in field 1 (the field it opens would run to the end "
                     "of the file)");
    }
}

}  // namespace
