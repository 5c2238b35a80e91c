// Tapevet checks a tape in batches of consecutive rows on all threads; its
// outputs must not depend on how many threads ran. A generated tape of about
// two megabytes (cut into 4 ranges on one thread and 28 on eight) with
// findings of every kind is validated under OMP_NUM_THREADS=1 and 8, and the
// result document, normalised tape, log and transformation counters compared.

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace {

using e2e::ReadFile;
using e2e::ScratchDir;
using e2e::WriteFile;

const std::string kThreadsTapevet = TAPEVET_EXE;

std::string Rule(const std::string& code, const std::string& fields, const std::string& parameters) {
    return "<Rule><Code>" + code + "</Code><Fields>" + fields + "</Fields><ValueParameters>" + parameters +
           "</ValueParameters></Rule>";
}

std::string Parameter(const std::string& code, const std::string& type, const std::string& value) {
    return "<Parameter><Code>" + code + "</Code><Datatype>" + type + "</Datatype><Value>" + value + "</Value></Parameter>";
}

// Low detail limits, so that the row lists are cut and only their first rows
// kept; every kind of rule, unique rules on texts, integers, decimals and
// dates (two of them on one field), and transformation rules that change,
// number and remove rows.
std::string Config(const std::string& sampleSize) {
    return "<?xml version=\"1.0\"?>\n<Config>\n<General><MaxDetailErrors>40</MaxDetailErrors>"
           "<MaxDetailWarnings>25</MaxDetailWarnings><SampleSize>" + sampleSize + "</SampleSize></General>\n"
           "<Lists><List><Code>lstType</Code><Items><Item><Name>House</Name><ID>1</ID></Item>"
           "<Item><Name>Flat</Name><ID>2</ID><Aliases><AliasName>Apt</AliasName></Aliases></Item>"
           "<Item><Name>Farm</Name><ID>3</ID></Item></Items></List></Lists>\n"
           "<FieldsAndBaseValidation>\n"
           "<F><Code>loanID</Code><Name>Loan</Name><Datatype>TEXT</Datatype>"
           "<ValidationWarning><IsUnique>TRUE</IsUnique></ValidationWarning>"
           "<ValidationError><IsMandatory>TRUE</IsMandatory><IsUnique>TRUE</IsUnique></ValidationError></F>\n"
           "<F><Code>seq</Code><Name>Sequence</Name><Datatype>INTEGER</Datatype>"
           "<Transformation><RuleGenerateAutoNumber>true</RuleGenerateAutoNumber></Transformation>"
           "<ValidationWarning><MaxInclusive>5000</MaxInclusive></ValidationWarning>"
           "<ValidationError><IsUnique>TRUE</IsUnique></ValidationError></F>\n"
           "<F><Code>balance</Code><Name>Balance</Name><Datatype>DECIMAL</Datatype>"
           "<Transformation><RuleDecimalNull>true</RuleDecimalNull>"
           "<RuleRemoveLoanIfLessEqualZero>TRUE</RuleRemoveLoanIfLessEqualZero></Transformation>"
           "<ValidationWarning><IsUnique>TRUE</IsUnique></ValidationWarning>"
           "<ValidationError><MaxExclusive>90000</MaxExclusive></ValidationError></F>\n"
           "<F><Code>origDate</Code><Name>Origination</Name><Datatype>DATE</Datatype>"
           "<Transformation><RuleDateDefaultNull>true</RuleDateDefaultNull></Transformation>"
           "<ValidationError><IsMandatory>TRUE</IsMandatory></ValidationError></F>\n"
           "<F><Code>maturity</Code><Name>Maturity</Name><Datatype>DATE</Datatype>"
           "<ValidationWarning><MinInclusive>2000-01-01</MinInclusive><IsUnique>TRUE</IsUnique></ValidationWarning>"
           "<ValidationError><IsLessEqualThan><FieldName>origDate</FieldName></IsLessEqualThan></ValidationError></F>\n"
           "<F><Code>ltv</Code><Name>LTV</Name><Datatype>DECIMAL</Datatype>"
           "<ValidationWarning><IsGreaterThan><FieldName>cltv</FieldName></IsGreaterThan></ValidationWarning>"
           "<ValidationError><MaxInclusive>1.5</MaxInclusive></ValidationError></F>\n"
           "<F><Code>cltv</Code><Name>CLTV</Name><Datatype>DECIMAL</Datatype>"
           "<ValidationWarning><IfEmptyOneFieldIsSet><FieldName>ltv</FieldName></IfEmptyOneFieldIsSet>"
           "</ValidationWarning></F>\n"
           "<F><Code>type</Code><Name>Type</Name><ListCode>lstType</ListCode><Datatype>LIST</Datatype>"
           "<ValidationError><IsMandatory>TRUE</IsMandatory></ValidationError></F>\n"
           "<F><Code>purpose</Code><Name>Purpose</Name><ListCode>lstType</ListCode><Datatype>LIST</Datatype>"
           "<Transformation><RuleListLastElement>true</RuleListLastElement></Transformation>"
           "<ValidationWarning><IsIn><ItemName>House</ItemName><ItemName>Flat</ItemName></IsIn></ValidationWarning></F>\n"
           "<F><Code>flag</Code><Name>Flag</Name><Datatype>BOOLEAN</Datatype>"
           "<ValidationError><IfNoEmptyOneFieldIsSet><FieldName>comment</FieldName></IfNoEmptyOneFieldIsSet>"
           "</ValidationError></F>\n"
           "<F><Code>grade</Code><Name>Grade</Name><Datatype>INTEGER</Datatype>"
           "<Transformation><RuleI15ND>true</RuleI15ND></Transformation>"
           "<ValidationWarning><MinExclusive>1</MinExclusive></ValidationWarning></F>\n"
           "<F><Code>region</Code><Name>Region</Name><Datatype>TEXT</Datatype>"
           "<Transformation><RuleNDToNull>true</RuleNDToNull></Transformation>"
           "<ValidationWarning><IfNoEmptyOneFieldIsNoSet><FieldName>ltv</FieldName></IfNoEmptyOneFieldIsNoSet>"
           "</ValidationWarning></F>\n"
           "<F><Code>comment</Code><Name>Comment</Name><Datatype>TEXT</Datatype></F>\n"
           "</FieldsAndBaseValidation>\n"
           "<AutoLists><FieldRef><Code>type</Code></FieldRef><FieldRef><Code>region</Code></FieldRef>"
           "<FieldRef><Code>grade</Code></FieldRef></AutoLists>\n"
           "<BusinessValidationErrors>" +
           Rule("BRFieldsMissing", "<FieldRef>ltv</FieldRef><FieldRef>cltv</FieldRef>", Parameter("MaxMissing", "INTEGER", "1")) +
           "</BusinessValidationErrors>\n<BusinessValidationWarnings>" +
           Rule("BRGermanRTM", "<FieldRef>maturity</FieldRef>",
                Parameter("CutOffDate", "DATE", "2020-01-01") + Parameter("MaxYearRTM", "INTEGER", "30")) +
           Rule("BRFieldsMissing", "<FieldRef>comment</FieldRef>", Parameter("MaxMissing", "INTEGER", "0")) +
           "</BusinessValidationWarnings>\n</Config>\n";
}

// A tape of `rows` lines; `withNul` puts a line that starts with a NUL
// character at every 2000th row.
std::string ThreadsTape(int rows, bool withNul) {
    std::uint32_t seed = 20261213;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525U + 1013904223U;
        return (seed >> 8) % n;
    };
    const char* types[] = {"House", "Flat", "Apt", "Farm", "Castle", "", "Barn"};
    const char* dates[] = {"2015-03-31", "Q2-2015", "31/12/2010", "2015-13-01", "garbage", "", "2019-2-29"};
    const char* grades[] = {"1", "3", "5", "7", "0", "x", "", "04"};
    std::string tape;
    for (int r = 1; r <= rows; ++r) {
        if (withNul && r % 2000 == 0) {
            tape += std::string(1, '\0') + "lost line\n";
            continue;
        }
        std::string line;
        // Loan identifiers repeat far apart (across batches) and close together.
        const std::uint32_t id = next(10) == 0 ? next(static_cast<std::uint32_t>(r)) : static_cast<std::uint32_t>(r);
        line += next(50) == 0 ? "" : "L" + std::to_string(id);
        // The sequence: its own row number now and then (not counted), else anything.
        line += "," + (next(3) == 0 ? std::to_string(r) : std::to_string(next(100)));
        const std::uint32_t b = next(40);
        line += "," + (b == 0 ? std::string("-5") : b == 1 ? std::string("0") : b == 2 ? std::string("n/a")
                                                  : std::to_string(1000 + next(120) * 1000) + ".5");
        line += std::string(",") + dates[next(7)];
        line += ",20" + std::to_string(10 + next(40)) + "-0" + std::to_string(1 + next(9)) + "-1" + std::to_string(next(9));
        const std::uint32_t l = next(20);
        line += "," + (l == 0 ? std::string() : "0." + std::to_string(10 + next(90)));
        line += "," + (next(15) == 0 ? std::string() : "0." + std::to_string(10 + next(90)));
        line += std::string(",") + types[next(7)] + "," + types[next(7)];
        line += std::string(",") + (next(30) == 0 ? "maybe" : next(2) ? "Y" : "N");
        line += std::string(",") + grades[next(8)];
        line += "," + (next(25) == 0 ? std::string("ND") : "R" + std::to_string(next(60)));
        const std::uint32_t c = next(12);
        line += c == 0 ? ",\"free, text\"" : c == 1 ? ",-9999" : c == 2 ? "" : ",note";
        line += next(10) == 0 ? "\r\n" : "\n";
        tape += line;
    }
    return tape;
}

struct Outputs {
    std::string result, normalised, log, counters;
};

Outputs Validate(const std::string& config, const std::string& tape, int threads) {
    ScratchDir dir;
    WriteFile(dir / "config.xml", config);
    WriteFile(dir / "tape.csv", tape);
    const auto r = e2e::Run("/usr/bin/env",
                            {"OMP_NUM_THREADS=" + std::to_string(threads), kThreadsTapevet, "config.xml", "tape.csv",
                             "result.xml", "log.csv"},
                            dir.path());
    EXPECT_EQ(r.exitCode, 0);
    Outputs o;
    o.result = ReadFile(dir / "result.xml");
    o.normalised = ReadFile(dir / "tapeNorm.csv");
    // The time stamp of the outcome line differs from run to run.
    o.log = std::regex_replace(ReadFile(dir / "log.csv"), std::regex(R"(^[0-9: -]+,)"), "");
    std::smatch counters;
    if (std::regex_search(r.out, counters, std::regex("m,s,t: [0-9, ]+"))) o.counters = counters.str();
    return o;
}

TEST(TapevetThreads, OutputsDoNotDependOnTheThreadCount) {
    // What the result document holds besides: removed and changed values
    // (SubRule), findings with their first rows, invalid list items and the
    // automatic lists. The row findings too: the rows without a comment have
    // 12 fields, and the date and decimal rules empty the values they cannot
    // read; a line that starts with a NUL is a row whose first value holds a
    // control character, beyond the first 40 row findings.
    const std::vector<std::string> findings = {"<SubRule1>", "<SubRule2>", "<RowNumber>", "<InvalidItem>", "<UniqueItems>",
                                               "fields; the definitions have 13</ExceptionMessage>",
                                               "origDate value 'garbage', which it does not read",
                                               "more row findings not listed (MaxDetailErrors 40)"};
    struct Case {
        const char* name;
        std::string sampleSize;
        bool withNul;
        const std::vector<std::string>& expected;
    };
    const Case cases[] = {
        {"whole tape", "1", false, findings},
        {"row limit inside a batch", "0.61", false, findings},  // the pass stops after row 7320
        {"lines that start with a NUL", "1", true, findings},
    };
    const std::string tape = ThreadsTape(12000, false);
    const std::string tapeWithNul = ThreadsTape(12000, true);
    for (const auto& c : cases) {
        const std::string config = Config(c.sampleSize);
        const std::string& t = c.withNul ? tapeWithNul : tape;
        const Outputs one = Validate(config, t, 1);
        const Outputs eight = Validate(config, t, 8);
        EXPECT_EQ(one.log, "OK\n") << c.name;
        EXPECT_EQ(eight.log, one.log) << c.name;
        EXPECT_TRUE(eight.result == one.result) << c.name << ": result documents differ";
        EXPECT_TRUE(eight.normalised == one.normalised) << c.name << ": normalised tapes differ";
        EXPECT_EQ(eight.counters, one.counters) << c.name;
        for (const std::string& expected : c.expected)
            EXPECT_NE(one.result.find(expected), std::string::npos) << c.name << ": " << expected;
    }

    // A header line is no row: the tape with one gives the normalised tape of
    // the tape without, each row taking the same number of the sequence on
    // every thread; the header line is named instead.
    const std::string config = Config("1");
    const Outputs plain = Validate(config, tape, 1);
    const std::string header = "loanID,seq,balance,origDate,maturity,ltv,cltv,type,purpose,flag,grade,region,comment\n";
    for (const int threads : {1, 8}) {
        const Outputs headed = Validate(config, header + tape, threads);
        EXPECT_TRUE(headed.normalised == plain.normalised) << threads << " threads: normalised tapes differ";
        EXPECT_NE(headed.result.find("<ExceptionMessage>row 1 is a header line: its cells are the names of fields "
                                     "(loanID, seq, balance, ...); it is not checked and not written to the "
                                     "normalised tape</ExceptionMessage>"),
                  std::string::npos)
            << threads;
    }
}

}  // namespace
