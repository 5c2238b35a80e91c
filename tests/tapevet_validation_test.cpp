// Tapevet validating whole tapes: the normalised tape and the result
// document's counts, row numbers and findings, checked by element path.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::ScratchDir;
using e2e::WriteFile;

const std::string kValidationTapevet = TAPEVET_EXE;
const fs::path kValidationFixtures = fs::path(FIXTURES_DIR) / "tapevet";
using e2e::kTimestamp;

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string Unescape(std::string s) {
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
        for (auto p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
    }
    return s;
}

// Every element of the document as "path=text", in document order; the text
// is the element's own trimmed text (empty for elements with none and no children).
std::vector<std::string> Flatten(const std::string& xml) {
    struct Open {
        std::string name;
        bool written = false;
        bool children = false;
    };
    std::vector<Open> stack;
    std::vector<std::string> out;
    auto path = [&] {
        std::string p;
        for (const auto& o : stack) p += (p.empty() ? "" : "/") + o.name;
        return p;
    };
    size_t i = 0;
    while (i < xml.size()) {
        if (xml[i] != '<') {
            const size_t end = xml.find('<', i);
            const std::string text = Trim(xml.substr(i, end - i));
            if (!text.empty() && !stack.empty()) {
                out.push_back(path() + "=" + Unescape(text));
                stack.back().written = true;
            }
            i = end;
            continue;
        }
        if (xml.compare(i, 2, "<?") == 0) { i = xml.find("?>", i) + 2; continue; }
        if (xml.compare(i, 4, "<!--") == 0) { i = xml.find("-->", i) + 3; continue; }
        const size_t end = xml.find('>', i);
        std::string tag = xml.substr(i + 1, end - i - 1);
        i = end + 1;
        if (tag[0] == '/') {
            if (!stack.back().written && !stack.back().children) out.push_back(path() + "=");
            stack.pop_back();
            continue;
        }
        const bool selfClosing = tag.back() == '/';
        if (selfClosing) tag.pop_back();
        if (!stack.empty()) stack.back().children = true;
        stack.push_back({Trim(tag.substr(0, tag.find(' ')))});
        if (selfClosing) {
            out.push_back(path() + "=");
            stack.pop_back();
        }
    }
    return out;
}

std::vector<std::string> Lines(const std::string& text) { return e2e::SplitLines(text); }

class TapevetValidation : public ::testing::Test {
protected:
    e2e::RunResult Run(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"config.xml", "tape.csv", "result.xml", "log.csv"};
        args.insert(args.end(), extra.begin(), extra.end());
        return e2e::Run(kValidationTapevet, args, dir.path());
    }
    void UseFixture(const std::string& config, const std::string& tape) {
        fs::copy_file(kValidationFixtures / config, dir / "config.xml");
        fs::copy_file(kValidationFixtures / tape, dir / "tape.csv");
    }
    std::string Read(const std::string& name) { return ReadFile(dir / name); }
    bool LogIs(const std::string& pattern) { return std::regex_match(Read("log.csv"), std::regex(pattern)); }
    ScratchDir dir;
};

// The fixture's business section holds a remark, no rule: its text named
// once, and given no results.
const std::string kRemark = "BusinessValidationErrors/Remark: the text An element without Code is no rule and takes "
                            "no results. is not read: it holds no Code, fields or parameters: it is no rule, it is "
                            "ignored";

TEST_F(TapevetValidation, TapeAgainstItsExpectedNormalisedTapeAndResultDocument) {
    UseFixture("validation_config.xml", "validation_tape.csv");
    const auto r = Run();
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(LogIs(kTimestamp + ",Warning," + kRemark + "\n" + kTimestamp + ",OK\n")) << Read("log.csv");
    EXPECT_EQ(r.err, "Warning: " + kRemark + "\n");
    EXPECT_EQ(Read("tapeNorm.csv"), ReadFile(kValidationFixtures / "validation_tapeNorm_expected.csv"));
    EXPECT_EQ(Flatten(Read("result.xml")), Lines(ReadFile(kValidationFixtures / "validation_result_expected.txt")));
}

TEST_F(TapevetValidation, HeaderFileGivesTheColumnOrder) {
    WriteFile(dir / "config.xml",
              "<C><FieldsAndBaseValidation><F><Code>A</Code><Datatype>TEXT</Datatype></F>"
              "<F><Code>B</Code><Datatype>INTEGER</Datatype></F><F><Code>C</Code><Datatype>TEXT</Datatype></F>"
              "</FieldsAndBaseValidation></C>");
    WriteFile(dir / "tape.csv", "1,b1\r\n2,b2,extra\r\n");
    WriteFile(dir / "header.csv", "B,A\r\n");
    ASSERT_EQ(Run({"header.csv"}).exitCode, 0);
    // C, which the header file names no column for, is empty in every row,
    // and said so as the tape's missing columns are.
    EXPECT_TRUE(LogIs(kTimestamp + ",Warning,header file header\\.csv: it names no column for the field C: the tape "
                                   "lacks it, and every row is checked with an empty value there\n" +
                      kTimestamp + ",OK\n"))
        << Read("log.csv");
    EXPECT_EQ(Read("tapeNorm.csv"), "b1,1,\nb2,2,\n");

    const std::vector<std::pair<std::string, std::string>> bad = {
        {"B,A,B\n", "Duplication of code in header file: B"},
        {"A,X\n", "Unexpected code in header file: X"},
        {"", "header.csv is incorrect."},
        // A control character of a code is shown as the result document shows one.
        {std::string("\0A,B\n", 5), "Unexpected code in header file: \\\\x00A"},
    };
    // The normalised tape is made before the header is read: a bad header
    // leaves it empty, kept as incomplete, and the good one in place.
    const std::string kept = ",incomplete files: tapeNorm\\.csv\\.incomplete";
    for (const auto& [header, error] : bad) {
        fs::remove(dir / "result.xml");
        WriteFile(dir / "header.csv", header);
        ASSERT_EQ(Run({"header.csv"}).exitCode, 0);
        EXPECT_TRUE(LogIs(kTimestamp + "," + error + kept + "\n")) << Read("log.csv");
        EXPECT_FALSE(fs::exists(dir / "result.xml"));
        EXPECT_EQ(Read("tapeNorm.csv"), "b1,1,\nb2,2,\n");
        EXPECT_EQ(Read("tapeNorm.csv.incomplete"), "");
    }
    ASSERT_EQ(Run({"absent.csv"}).exitCode, 0);
    EXPECT_TRUE(LogIs(kTimestamp + ",Cannot open file: absent.csv" + kept + "\n")) << Read("log.csv");
}

// A NUL is a byte of its value like any other control character: a line
// that starts with one is a row whose first value holds it, checked and
// written whole and named with its row and field.
TEST_F(TapevetValidation, ALineThatStartsWithANulIsARowLikeAnyOther) {
    WriteFile(dir / "config.xml",
              "<C><General><MaxDetailErrors>10</MaxDetailErrors></General><FieldsAndBaseValidation>"
              "<F><Code>A</Code><Datatype>INTEGER</Datatype></F><F><Code>B</Code><Datatype>TEXT</Datatype></F>"
              "</FieldsAndBaseValidation></C>");
    WriteFile(dir / "tape.csv", std::string("x,1\n\0a,b\n2,2\n\0\n\0\n", 17));
    ASSERT_EQ(Run().exitCode, 0);
    EXPECT_TRUE(LogIs(kTimestamp + ",OK\n")) << Read("log.csv");
    EXPECT_EQ(Read("tapeNorm.csv"), std::string("x,1\n\0a,b\n2,2\n\0,\n\0,\n", 19));
    // Five rows of an integer (4 bytes) and a text of 1, 1, 1, 0 and 0 bytes.
    const std::string control = " holds a control character (\\x00), written to the normalised tape as it is";
    EXPECT_EQ(Flatten(Read("result.xml")),
              (std::vector<std::string>{"C/General/MaxDetailErrors=10", "C/General/CountLoans=5",
                                        "C/General/PoolTotalSizeBytes=23", "C/FieldsAndBaseValidation/F/Code=A",
                                        "C/FieldsAndBaseValidation/F/Datatype=INTEGER",
                                        "C/FieldsAndBaseValidation/F/Datatype/Count=4",
                                        "C/FieldsAndBaseValidation/F/Datatype/RowNumber=1",
                                        "C/FieldsAndBaseValidation/F/Datatype/RowNumber=2",
                                        "C/FieldsAndBaseValidation/F/Datatype/RowNumber=4",
                                        "C/FieldsAndBaseValidation/F/Datatype/RowNumber=5",
                                        "C/FieldsAndBaseValidation/F/Code=B",
                                        "C/FieldsAndBaseValidation/F/Datatype=TEXT",
                                        "C/FieldsAndBaseValidation/ExceptionMessage=row 2: the A value '\\x00a'" + control,
                                        "C/FieldsAndBaseValidation/ExceptionMessageRowNumber=2",
                                        "C/FieldsAndBaseValidation/ExceptionMessage=row 4 has 1 field; the definitions have 2",
                                        "C/FieldsAndBaseValidation/ExceptionMessageRowNumber=4",
                                        "C/FieldsAndBaseValidation/ExceptionMessage=row 4: the A value '\\x00'" + control,
                                        "C/FieldsAndBaseValidation/ExceptionMessageRowNumber=4",
                                        "C/FieldsAndBaseValidation/ExceptionMessage=row 5 has 1 field; the definitions have 2",
                                        "C/FieldsAndBaseValidation/ExceptionMessageRowNumber=5",
                                        "C/FieldsAndBaseValidation/ExceptionMessage=row 5: the A value '\\x00'" + control,
                                        "C/FieldsAndBaseValidation/ExceptionMessageRowNumber=5"}));
}

// The faults of whole rows follow the fields in the result document, each
// row's text with its row, the first MaxDetailErrors of them and then how
// many more; a header line is left out of the normalised tape.
TEST_F(TapevetValidation, FaultsOfWholeRowsAreNamedInTheResultDocument) {
    WriteFile(dir / "config.xml",
              "<C><General><MaxDetailErrors>3</MaxDetailErrors></General><FieldsAndBaseValidation>"
              "<F><Code>A</Code><Datatype>INTEGER</Datatype></F>"
              "<F><Code>D</Code><Datatype>DATE</Datatype>"
              "<Transformation><RuleDateDefaultNull>TRUE</RuleDateDefaultNull></Transformation></F>"
              "<F><Code>B</Code><Datatype>TEXT</Datatype></F></FieldsAndBaseValidation></C>");
    WriteFile(dir / "tape.csv",
              "A,D,B\n"                // 1: the column names
              "1,2018-05-20,x\n"       // 2
              "2,20180520,x\n"         // 3: a compact date, which the date rule empties
              "3,2018-05-20,x,y\n"     // 4: a field more
              "4,2018-05-20\n"         // 5: a field less
              "5,15/03/2012,x\r\n"     // 6: a date the rule rewrites
              "6,ND,x");               // 7: no date either
    ASSERT_EQ(Run().exitCode, 0);
    EXPECT_TRUE(LogIs(kTimestamp + ",OK\n")) << Read("log.csv");
    EXPECT_EQ(Read("tapeNorm.csv"), "1,2018-05-20,x\n2,,x\n3,2018-05-20,x\n4,2018-05-20,\n5,2012-03-15,x\n6,,x\n");
    std::vector<std::string> rows;
    for (const std::string& line : Flatten(Read("result.xml")))
        if (line.find("ExceptionMessage") != std::string::npos || line.find("General") != std::string::npos)
            rows.push_back(line);
    // Six rows checked, each of 4 + 16 bytes and its text's length: 125.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "C/General/MaxDetailErrors=3", "C/General/CountLoans=7", "C/General/PoolTotalSizeBytes=125",
                        "C/FieldsAndBaseValidation/ExceptionMessage=row 1 is a header line: its cells are the names of "
                        "fields (A, D, B); it is not checked and not written to the normalised tape",
                        "C/FieldsAndBaseValidation/ExceptionMessageRowNumber=1",
                        "C/FieldsAndBaseValidation/ExceptionMessage=row 3: RuleDateDefaultNull emptied the D value "
                        "'20180520', which it does not read",
                        "C/FieldsAndBaseValidation/ExceptionMessageRowNumber=3",
                        "C/FieldsAndBaseValidation/ExceptionMessage=row 4 has 4 fields; the definitions have 3",
                        "C/FieldsAndBaseValidation/ExceptionMessageRowNumber=4",
                        "C/FieldsAndBaseValidation/ExceptionMessage=2 more row findings not listed (MaxDetailErrors 3)"}));
}

TEST_F(TapevetValidation, LongLineIsReadWhole) {
    WriteFile(dir / "config.xml",
              "<C><General/><FieldsAndBaseValidation><F><Code>A</Code><Datatype>TEXT</Datatype></F>"
              "<F><Code>B</Code><Datatype>INTEGER</Datatype></F></FieldsAndBaseValidation></C>");
    const std::string cell(40000, 'x');
    WriteFile(dir / "tape.csv", cell + ",7\n" + cell + cell + ",8");
    ASSERT_EQ(Run().exitCode, 0);
    EXPECT_TRUE(LogIs(kTimestamp + ",OK\n")) << Read("log.csv");
    EXPECT_EQ(Read("tapeNorm.csv"), cell + ",7\n" + cell + cell + ",8\n");
    const auto flat = Flatten(Read("result.xml"));
    EXPECT_EQ(flat[0], "C/General/CountLoans=2");
    EXPECT_EQ(flat[1], "C/General/PoolTotalSizeBytes=120008");
}

// A result document that cannot be made (a folder in its place, a folder
// that does not exist) ends the run with one outcome line in the log; the
// serialiser's message goes to standard error, before that line.
TEST_F(TapevetValidation, ResultDocumentThatCannotBeWrittenIsAnError) {
    UseFixture("validation_config.xml", "validation_tape.csv");
    fs::create_directory(dir / "result.xml");
    for (const auto& [result, reason] : {std::pair<std::string, std::string>{"result.xml", "Is a directory"},
                                         {"absent/result.xml", "No such file or directory"}}) {
        SCOPED_TRACE(result);
        const auto r = e2e::Run(kValidationTapevet, {"config.xml", "tape.csv", result, "log.csv"}, dir.path());
        ASSERT_EQ(r.exitCode, 0);
        const std::string log = Read("log.csv");
        EXPECT_TRUE(std::regex_match(log, std::regex(kTimestamp + ",Warning," + kRemark + "\n" + kTimestamp +
                                                     ",Cannot write in file: " + result + ": " + reason +
                                                     ",incomplete files: tapeNorm\\.csv\\.incomplete\n")))
            << log;
        const std::string outcome = log.substr(log.find('\n') + 1);
        EXPECT_EQ(r.err, "Warning: " + kRemark + "\nException message is: \nCannot write file " + result + ": " +
                             reason + "\n" + outcome);
        EXPECT_FALSE(fs::exists(dir / "tapeNorm.csv"));
        fs::remove(dir / "tapeNorm.csv.incomplete");
    }
}

}  // namespace
