#include "partell/record_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "partell/input_error.h"
#include "partell/testing/test_folder.h"

namespace {

using partell_test::TestFolder;

// The header, then each record and its key as "record|key", or the error's
// text after the records read before it.
std::vector<std::string> ReadRecords(const std::string& path, std::size_t readSize) {
    std::vector<std::string> read;
    try {
        RecordReader reader(path, readSize);
        read.emplace_back(reader.Header());
        std::string_view record;
        std::string_view key;
        while (reader.Next(record, key)) read.push_back(std::string(record) + "|" + std::string(key));
    } catch (const InputError& e) {
        read.push_back(e.what());
    }
    return read;
}

TEST(RecordReader, JoinsTheLinesOfAQuotedFieldAndLeavesBlankLinesOut) {
    struct Case {
        std::string bytes;
        std::vector<std::string> read;
    };
    const Case cases[] = {
        {"h\na,b,c,d,e,K,g\n", {"h", "a,b,c,d,e,K,g|K"}},
        // A quoted field with line ends: one record, its line ends as in the
        // file; the key may lie after them.
        {"h\nL1,1,2020,100,\"1 High Street\n2,Leeds\",B1\nL2,1,2021,250,\"2 Low Road, York\",B2\n",
         {"h", "L1,1,2020,100,\"1 High Street\n2,Leeds\",B1|B1", "L2,1,2021,250,\"2 Low Road, York\",B2|B2"}},
        {"h\r\na,b,c,d,\"x\r\ny\",K\r\n", {"h", "a,b,c,d,\"x\r\ny\",K|K"}},
        {"h\na,b,c,d,e,\"K\n1\",g\n", {"h", "a,b,c,d,e,\"K\n1\",g|\"K\n1\""}},
        {"h\na,\"x\n\n\ny\",c\n", {"h", "a,\"x\n\n\ny\",c|"}},
        // ... but not in the header, which is one line: its quote (after
        // its byte-order mark) that a later line closes is refused.
        {"\xEF\xBB\xBF\"h\n1\",h2\na\n", {"line 1 of 'in.csv': unpaired double quote in field 1 of the header (the "
                                       "field it opens would end in line 2: a header is one line)"}},
        {"\xEF\xBB\xBF\"h, 1\",h2\na\n", {"\xEF\xBB\xBF\"h, 1\",h2", "a|"}},
        // The field named is the one the header's quote opens, and the line
        // that closes it, whatever the lines after it open (the sixth
        // field of line 2 was named, the last quote opened).
        {"id,\"name\nx\",a,b,c,\"f\ng\",h\nL1\n",
         {"line 1 of 'in.csv': unpaired double quote in field 2 of the header (the field it opens would end in line "
          "2: a header is one line)"}},
        {"id,\"name\n\nx\",\"a\nb\"\n", {"line 1 of 'in.csv': unpaired double quote in field 2 of the header (the "
                                          "field it opens would end in line 3: a header is one line)"}},
        // Blank lines are no records; a line of carriage returns is blank.
        {"h\na\n\nb\n\r\n\r\r\nc\n\n", {"h", "a|", "b|", "c|"}},
        {"\nx\n", {"", "x|"}},
        // Lines ended by carriage returns alone, and a CR LF among them.
        {"h\ra,b,c,d,e,K\r\rb,\"x\ry\"\r\nc\r", {"h", "a,b,c,d,e,K|K", "b,\"x\ry\"|", "c|"}},
        {"h\ra,\"x\ny\"\rb", {"h", "a,\"x\ny\"|", "b|"}},
        // A quote without its pair, named with its line.
        {"h\na\nL1,1,2020,100,12\" pipe,B1,x\nb\n",
         {"h", "a|", "line 3 of 'in.csv': unpaired double quote in field 5"}},
        {"h\n\n\r\nL1,\"x\ny\n", {"h", "line 4 of 'in.csv': unpaired double quote in field 2 (the field it opens "
                                     "would run to the end of the file)"}},
        {"h\ra\rL1,\"x\r\ry\" ,B1\r", {"h", "a|", "line 3 of 'in.csv': unpaired double quote in field 2 (the field "
                                                "it opens would end in line 5 with text after its closing quote)"}},
        {"h\"\na\n", {"line 1 of 'in.csv': unpaired double quote in field 1"}},
        {"", {"'in.csv' is empty: there is no line to split"}},
    };
    TestFolder folder;
    const std::string path = folder / "in.csv";
    for (const auto& c : cases) {
        partell_test::WriteBytes(path, c.bytes);
        // Tiny blocks make records cross block ends.
        for (const std::size_t readSize : {std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{1} << 20}) {
            // Errors name the file as given.
            auto read = ReadRecords(path, readSize);
            for (auto& r : read) {
                for (std::size_t at; (at = r.find(path)) != std::string::npos;) r.replace(at, path.size(), "in.csv");
            }
            EXPECT_EQ(read, c.read) << "input [" << c.bytes << "] blocks of " << readSize;
        }
    }
}

TEST(RecordReader, RefusesARecordOfSeveralLinesStillOpenPastTheBound) {
    TestFolder folder;
    const std::string path = folder / "in.csv";
    const auto read = [&](const std::string& bytes, std::size_t maxRecordBytes) {
        partell_test::WriteBytes(path, bytes);
        std::vector<std::string> records;
        try {
            RecordReader reader(path, 3, maxRecordBytes);
            reader.Header();
            std::string_view record;
            std::string_view key;
            while (reader.Next(record, key)) records.emplace_back(record);
        } catch (const InputError& e) {
            std::string text = e.what();
            records.push_back(text.replace(text.find(path), path.size(), "in.csv"));
        }
        return records;
    };
    // "L1,\"a" and its line feed, "bb" ...: 8 bytes at the end of line 3.
    const std::string open = "h\nL1,\"a\nbb\nccc\nd\",K\nL2\n";
    EXPECT_EQ(read(open, 100), (std::vector<std::string>{"L1,\"a\nbb\nccc\nd\",K", "L2"}));
    EXPECT_EQ(read(open, 8),
              (std::vector<std::string>{"line 2 of 'in.csv': unpaired double quote in field 2 (the field it opens runs "
                                        "on past 8 bytes, still open at the end of line 4; a record of several lines "
                                        "is at most that long)"}));
    EXPECT_EQ(read(open, 7),
              (std::vector<std::string>{"line 2 of 'in.csv': unpaired double quote in field 2 (the field it opens runs "
                                        "on past 7 bytes, still open at the end of line 3; a record of several lines "
                                        "is at most that long)"}));
    // A record that closes in the line that takes it past the bound is
    // whole: its memory is the bound and that line.
    EXPECT_EQ(read("h\nL1,\"a\nbbbbbbbbbb\",K\n", 5), (std::vector<std::string>{"L1,\"a\nbbbbbbbbbb\",K"}));
    // ... and so is a single line of any length.
    EXPECT_EQ(read("h\nL1,\"abcdefghijk\",K\n", 5), (std::vector<std::string>{"L1,\"abcdefghijk\",K"}));
}

TEST(RecordReader, NamesAnInputThatCannotBeOpenedOrRead) {
    TestFolder folder;
    const std::string missing = folder / "missing.csv";
    try {
        RecordReader(missing).Header();
        FAIL() << "no error";
    } catch (const InputError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot open '" + missing + "': No such file or directory");
    }
    // A folder opens on this platform but cannot be read.
    const std::string dir = folder / "";
    try {
        RecordReader(dir).Header();
        FAIL() << "no error";
    } catch (const InputError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot read '" + dir + "': Is a directory");
    }
}

}  // namespace
