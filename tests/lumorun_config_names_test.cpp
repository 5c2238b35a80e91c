// The names of a configuration that take no effect, end to end: the small
// Irish deal (tests/fixtures/irl) with one slip at a time, and the German
// example with its jumbo threshold misspelt.
//
// With "-dlog true" each slip adds its Warning records to the ones of the
// deal as it is; without it the log is the time stamp and ",OK" as ever, and
// standard error carries one line that counts the slips.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/generated_examples.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadFile;
using e2e::SplitLines;

const std::vector<std::string> kIrishFiles = {"result_BBB.csv", "result_AAA.csv", "deal.xml"};

// The texts of the Warning records of a debug log, each record checked for
// its five cells.
std::vector<std::string> WarningTexts(const std::string& log) {
    static const std::regex record(R"(^\d+(\.\d+)?(e-\d+)?,Warning,[A-Za-z_:]+,\d+,(.*)$)");
    std::vector<std::string> texts;
    for (const std::string& line : SplitLines(log)) {
        if (line.find(",Warning,") == std::string::npos) continue;
        std::smatch match;
        EXPECT_TRUE(std::regex_match(line, match, record)) << line;
        texts.push_back(match[3]);
    }
    return texts;
}

// A run with the debug log ended in order: exit code 0, nothing on standard
// error and the OK record last.
void ExpectDebugRunOk(const e2e::RunResult& r, const fs::path& dir) {
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = SplitLines(ReadFile(dir / "log.csv"));
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::regex_match(lines.back(), std::regex("^" + e2e::kSeconds + ",Info,main,129,OK$")))
        << lines.back();
}

// The texts of `of` that `minus` does not hold, each as often as it is
// missing there, sorted.
std::vector<std::string> Without(std::vector<std::string> of, std::vector<std::string> minus) {
    std::sort(of.begin(), of.end());
    std::sort(minus.begin(), minus.end());
    std::vector<std::string> rest;
    std::set_difference(of.begin(), of.end(), minus.begin(), minus.end(), std::back_inserter(rest));
    return rest;
}

// A run without the debug log: its log and standard output are what they
// were before names were reported, whatever the configuration holds, and
// standard error is `err`.
void ExpectPlainRun(const e2e::RunResult& r, const fs::path& dir, const std::string& err) {
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(std::regex_match(ReadFile(dir / "log.csv"), std::regex("^" + e2e::kTimestamp + ",OK$")))
        << ReadFile(dir / "log.csv");
    EXPECT_TRUE(std::regex_match(r.out, std::regex("^" + e2e::kTimestamp + ",OK\n" + e2e::kSeconds + "\n$")))
        << r.out;
    EXPECT_EQ(r.err, err);
}

// What the reading of the fixture's tape tells whatever the configuration
// holds: two of its loans leave the employment type empty.
const std::string kTapeCounts =
    "./tape.csv: empty cells of list columns read as no item: borrEmplType in 2 loans: run with -dlog true to list "
    "them\n";
const std::string kTapeWarning = "./tape.csv: the list column borrEmplType is empty in 2 loans, where it reads as no "
                                 "item (code 0, marked missing): lines 5 and 6";

class LumorunConfigNames : public e2e::ModelFixture {
protected:
    LumorunConfigNames()
        : ModelFixture("irl", {"tape.csv"},
                       {{"@EURIBOR@", "-0.005"}, {"@DRAWN@", "FALSE"}, {"@FADVMAX@", "0"}, {"@REGION2@", "2"}}) {}

    // Runs the configuration as it stands without and then with the debug
    // log; expects the run without it plain with standard error `err`, the
    // same files from both, and returns the Warning texts of the debug log.
    // `after`: what standard error says after the tape's counts.
    std::vector<std::string> RunBothWays(const std::string& err, const std::string& after = "") {
        RemoveFiles();
        ExpectPlainRun(Lumorun(), dir.path(), err + kTapeCounts + after);
        const std::vector<std::string> plain = ReadAll(files);
        RemoveFiles();
        const e2e::RunResult debug = e2e::Run(LUMORUN_EXE, {"config.xml", "log.csv", "-dlog", "true"}, dir.path());
        ExpectDebugRunOk(debug, dir.path());
        ExpectSameFiles(plain, "the debug log changed it");
        return WarningTexts(Read("log.csv"));
    }

    // The files of the run are `expected`, file by file.
    void ExpectSameFiles(const std::vector<std::string>& expected, const std::string& why) {
        const std::vector<std::string> now = ReadAll(files);
        for (std::size_t f = 0; f < files.size(); ++f) EXPECT_TRUE(now[f] == expected[f]) << files[f] << ": " << why;
    }

    // Not one file of an earlier run stays to be read for one this run did not write.
    void RemoveFiles() {
        for (const std::string& name : files) fs::remove(dir / name);
    }

    std::vector<std::string> files = kIrishFiles;
};

TEST_F(LumorunConfigNames, EachSlipIsNamedWithItsPlaceAndTheLogWithoutDebugIsAsBefore) {
    // The deal as it is: no slip, nothing on standard error. Its debug log
    // names only assumptions of the Irish list that it does not give, never
    // aVintageHit, which the model binds and no step reads.
    const std::string clean = config;
    const std::vector<std::string> deal = RunBothWays("");
    const std::vector<std::string> dealFiles = ReadAll(files);
    for (const std::string& text : deal) {
        if (text == kTapeWarning) continue;
        EXPECT_NE(text.find("is not in the configuration"), std::string::npos) << text;
        EXPECT_EQ(text.find("aVintageHit"), std::string::npos) << text;
    }

    const std::string group = "Country IRL, Model/Assumptions/ModelAssumptions/AssumptionGroup";
    const std::string deals = "Country IRL, Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions";
    struct Case {
        std::string what;
        std::string from, to;
        // The Warning records the slip adds, and those it takes away.
        std::vector<std::string> added, removed;
        // The slip changes no result file.
        bool sameFiles;
        // Of the records added, those on values not read as written.
        long values = 0;
        // What standard error says of the run after the tape's counts.
        std::string after = {};
    };
    const std::vector<Case> cases = {
        {"a misspelt assumption",
         "<Code>aConstructionHit</Code>",
         "<Code>aConstructionHitt</Code>",
         {group + ", assumption aConstructionHitt: the model reads no assumption of this name: it is ignored",
          "Country IRL: assumption aConstructionHit is not in the configuration: it is 0, the hit of a construction "
          "loan"},
         {},
         false},
        {"an assumption of another data type",
         "<Code>aConstructionHit</Code><Datatype>DECIMAL</Datatype>",
         "<Code>aConstructionHit</Code><Datatype>INTEGER</Datatype>",
         {group + ", assumption aConstructionHit is given as INTEGER (a Value), the model reads it as DECIMAL: it is "
                  "ignored"},
         {},
         false},
        {"a missing assumption",
         "<Assumption><Code>aConstructionHit</Code><Datatype>DECIMAL</Datatype><Value>1.2</Value></Assumption>",
         "",
         {"Country IRL: assumption aConstructionHit is not in the configuration: it is 0, the hit of a construction "
          "loan"},
         {},
         false},
        {"a scenario's Run",
         "<Code>AAA</Code><Value>2</Value><Run>TRUE</Run>",
         "<Code>AAA</Code><Value>2</Value><Run>True</Run>",
         {"Country IRL, RunOptions/StressScenarios/StressScenario AAA: <Run>True</Run> is neither TRUE nor FALSE: it "
          "is read as FALSE, the scenario does not run"},
         {},
         false},
        {"a BOOLEAN assumption",
         "<Code>aGoodPerformanceAdjUse</Code><Datatype>BOOLEAN</Datatype><Value>TRUE</Value>",
         "<Code>aGoodPerformanceAdjUse</Code><Datatype>BOOLEAN</Datatype><Value>yes</Value>",
         {group + ", assumption aGoodPerformanceAdjUse: <Value>yes</Value> is neither TRUE nor FALSE: it is read "
                  "as FALSE"},
         {},
         false},
        {"a BOOLEAN text its reader takes as true",
         "<Code>aGoodPerformanceAdjUse</Code><Datatype>BOOLEAN</Datatype><Value>TRUE</Value>",
         "<Code>aGoodPerformanceAdjUse</Code><Datatype>BOOLEAN</Datatype><Value>True</Value>",
         {},
         {},
         true},
        {"a switch of RunOptions",
         "<UseBinaryLoanData>@USEBIN@</UseBinaryLoanData>",
         "<UseBinaryLoanData>no</UseBinaryLoanData>",
         {"Country IRL, RunOptions: <UseBinaryLoanData>no</UseBinaryLoanData> is neither TRUE nor FALSE: it is read "
          "as FALSE"},
         {},
         true},
        {"a switch of RunOptions written false",
         "<UseBinaryLoanData>@USEBIN@</UseBinaryLoanData>",
         "<UseBinaryLoanData>false</UseBinaryLoanData>",
         {},
         {},
         true},
        {"a switch of General",
         "</General>",
         "<SerializeLargeAssumptionsData>1</SerializeLargeAssumptionsData></General>",
         {"General: <SerializeLargeAssumptionsData>1</SerializeLargeAssumptionsData> is neither TRUE nor FALSE: it "
          "is read as FALSE"},
         {},
         true},
        {"a column's IsVisible",
         "<Field><Code>cEURIBOR</Code><IsVisible>TRUE</IsVisible></Field>",
         "<Field><Code>cEURIBOR</Code><IsVisible>True</IsVisible></Field>",
         {"Country IRL, RunOptions/CalculatedFields/Field cEURIBOR: <IsVisible>True</IsVisible> is neither TRUE nor "
          "FALSE: it is read as FALSE, the column is not written"},
         {},
         false},
        {"a report's Run",
         "<Result><Code>rTotalBalance</Code><Datatype>DECIMAL</Datatype><Run>TRUE</Run>",
         "<Result><Code>rTotalBalance</Code><Datatype>DECIMAL</Datatype><Run>yes</Run>",
         {"Country IRL, Model/Reports/MainResults/Result rTotalBalance: <Run>yes</Run> is neither TRUE nor FALSE: it "
          "is read as FALSE, the report is not computed"},
         {},
         false},
        {"a filter's Run",
         "<DataFiles>",
         "<Filters><Filter><Name>all</Name><Run>1</Run></Filter></Filters><DataFiles>",
         {"Country IRL, RunOptions/Filters/Filter all: <Run>1</Run> is neither TRUE nor FALSE: it is read as FALSE"},
         {},
         false},
        {"a spectrum item's IsNull",
         "<Name>O2</Name><ID>2</ID><MinInclusive>0.8</MinInclusive></Item>",
         "<Name>O2</Name><ID>2</ID><MinInclusive>0.8</MinInclusive></Item><Item><Name>O0</Name><ID>3</ID>"
         "<IsNull>True</IsNull></Item>",
         {"Country IRL, Lists/Spectrum lstOLTVClass/Items/Item: <IsNull>True</IsNull> is neither TRUE nor FALSE: it "
          "is read as FALSE",
          // Read as no null band, the item is a band without its bound.
          "Country IRL, Lists/Spectrum lstOLTVClass/Items/Item O0: the item has no MinInclusive or MinExclusive: it "
          "is left out, its values fall in the band before it"},
         {},
         false,
         1},
        {"an override's IsOverridden",
         "</ModelAssumptions>",
         "</ModelAssumptions><DealAssumptions><AllowedToOverrideAssumptions><Assumption><Code>aConstructionHit</Code>"
         "<IsOverridden>true</IsOverridden><Value>2</Value></Assumption></AllowedToOverrideAssumptions>"
         "</DealAssumptions>",
         {deals + ", assumption aConstructionHit: <IsOverridden>true</IsOverridden> is neither TRUE nor FALSE: it is "
                  "read as FALSE, the override is not applied"},
         {},
         true},
        {"an unknown element of RunOptions",
         "<FilesPath>.</FilesPath>",
         "<FilesPath>.</FilesPath><FilePath>elsewhere</FilePath>",
         {"Country IRL, RunOptions: element FilePath is not read: it is ignored"},
         {},
         true},
        {"an unknown element of General",
         "</General>",
         "<PoolSizeThreshold>1</PoolSizeThreshold></General>",
         {"General: element PoolSizeThreshold is not read: it is ignored"},
         {},
         true},
        // The deal result XML copies the lists as they are written.
        {"an unknown element of Lists",
         "<Lists>",
         "<Lists><Lsit><Code>lstNothing</Code></Lsit>",
         {"Country IRL, Lists: element Lsit is not read: it is ignored"},
         {},
         false},
        {"an unknown result-file key",
         "<FileNameCalculatedResultAAA>",
         "<FileNameCalculatedResultAAAA>x.csv</FileNameCalculatedResultAAAA><FileNameCalculatedResultAAA>",
         {"Country IRL, RunOptions/DataFiles/DataFile: element FileNameCalculatedResultAAAA is not read: it is "
          "ignored"},
         {},
         true},
        {"an unknown element of an Assumption",
         "<Code>aConstructionHit</Code><Datatype>DECIMAL</Datatype><Value>1.2</Value>",
         "<Code>aConstructionHit</Code><Datatype>DECIMAL</Datatype><Vaule>1.2</Vaule>",
         {"Country IRL, Model/Assumptions/ModelAssumptions/AssumptionGroup/Assumption aConstructionHit: element "
          "Vaule is not read: it is ignored",
          "Country IRL: assumption aConstructionHit is not in the configuration: it is 0, the hit of a construction "
          "loan"},
         {},
         false},
        // The names of the field definitions and scenarios that point nowhere.
        {"a ListCode that names no list",
         "<ListCode>lstEmplType</ListCode>",
         "<ListCode>lstEmplTyp</ListCode>",
         {"Country IRL, RezaDedi/FieldsAndBaseValidation/Field borrEmplType: ListCode lstEmplTyp names no list of "
          "Lists: the column reads its texts as value codes, a text that is no number as 0",
          // Every employment text then reads as the code 0, which no Cell
          // of the certification table gives: the loans that wrote one
          // (the two empty cells read it without a code) are named.
          "IDX2 0 of aCertificationTypeHit is a slot no Cell gives; the loan's IDX2 is its employment type "
          "(borrEmplType), and the loan's code is 0: the slot reads 0: tape rows 1, 2, 3, 4, 7 and 1 more"},
         {},
         false,
         0,
         "slot 0 of a table, which no Cell gives, read as 0 for loans whose code is 0: run with -dlog true to list "
         "it\n"},
        {"a value by omission of no field",
         "<Model>",
         "<Model><ValuesByOmission><ValueByOmission><Code>loanIRMargn</Code><Value>0.01</Value></ValueByOmission>"
         "</ValuesByOmission>",
         {"Country IRL, Model/ValuesByOmission, Code loanIRMargn: no field of RezaDedi has this Code: no column "
          "takes the value 0.01"},
         {},
         true},
        {"a scenario Code that no result-file key names",
         "<Code>AAA</Code><Value>2</Value><Run>TRUE</Run>",
         "<Code>Aaa</Code><Value>2</Value><Run>TRUE</Run>",
         {"Country IRL, RunOptions/StressScenarios/StressScenario Aaa: the Code is none of AAA, AA_PLS, AA, AA_MNS, "
          "A_PLS, A, A_MNS, BBB_PLS, BBB, BBB_MNS, BB_PLS, BB, BB_MNS, B_PLS, B, B_MNS, EXP: no result-file key "
          "names the scenario, it writes no result file"},
         {},
         false},
        {"an unknown element under the root",
         "</General>",
         "</General><Contry><Code>UK</Code></Contry>",
         {"LumoConfig: element Contry is not read: it is ignored"},
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        config = clean;
        const std::size_t at = config.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        config.replace(at, c.from.size(), c.to);
        // The names the configuration holds that take no effect are counted,
        // and apart from them the assumptions of the Irish list it leaves out.
        const long absent = std::count_if(c.added.begin(), c.added.end(), [](const std::string& text) {
            return text.find("is not in the configuration") != std::string::npos;
        });
        // What the loans then read is said apart from the names (c.after).
        const long reads = std::count_if(c.added.begin(), c.added.end(), [](const std::string& text) {
            return text.find("is a slot no Cell gives") != std::string::npos;
        });
        const long counted = static_cast<long>(c.added.size()) - absent - c.values - reads;
        std::string err;
        if (counted > 0)
            err = std::to_string(counted) + (counted == 1 ? " name" : " names") + " in config.xml took no effect";
        if (c.values > 0)
            err += (counted > 0 ? " and " : "") + std::to_string(c.values) + (c.values == 1 ? " value" : " values") +
                   (counted > 0 ? "" : " in config.xml") + (c.values == 1 ? " is" : " are") + " not read as written";
        if (absent > 0)
            err += (counted > 0 ? " and it leaves out " : "config.xml leaves out ") + std::to_string(absent) +
                   (absent == 1 ? " assumption the model reads" : " assumptions the model reads");
        if (!err.empty())
            err += std::string(": run with -dlog true to list ") + (counted + c.values + absent == 1 ? "it" : "them") + "\n";
        const std::vector<std::string> warnings = RunBothWays(err, c.after);
        std::vector<std::string> added = c.added;
        std::sort(added.begin(), added.end());
        EXPECT_EQ(Without(warnings, deal), added);
        EXPECT_EQ(Without(deal, warnings), c.removed);
        if (c.sameFiles) ExpectSameFiles(dealFiles, "the slip changed it");
    }
}

TEST(LumorunConfigNamesGerman, AMisspeltJumboThresholdIsNamedAndSoIsTheThresholdItLeavesAtZero) {
    const std::string python = e2e::FindPython();
    if (python.empty()) GTEST_SKIP() << "python3 not found";
    e2e::ScratchDir scratch;
    const fs::path dir = scratch / "ger";
    ASSERT_EQ(e2e::CopyGeneratedExample("ger", {"36"}, dir), 0);
    // The example as shipped has no name without effect; its tape's post code
    // 99999, which the maps lack, is said.
    const std::vector<std::string> postCodes = {
        "aMapZipToHPI has no key the loan's propPostCodeGer gives: the property is read in house-price region 6, "
        "decline region 3 and state 10: tape row 2",
        "aMapZipToPPI has no key the loan's borrPostCodeGer gives: the borrower is read in region 3 and state 10: "
        "tape row 2"};
    const e2e::RunResult shipped = e2e::Run(LUMORUN_EXE, {"config.xml", "log.csv", "-dlog", "true"}, dir);
    ExpectDebugRunOk(shipped, dir);
    EXPECT_EQ(WarningTexts(ReadFile(dir / "log.csv")), postCodes);

    std::string config = ReadFile(dir / "config.xml");
    const std::size_t at = config.find("<Code>aJumboThres</Code>");
    ASSERT_NE(at, std::string::npos);
    config.replace(at, 24, "<Code>aJumboThreshold</Code>");
    e2e::WriteFile(dir / "config.xml", config);
    // The misspelt name takes no effect, and the threshold the model reads is
    // left out: both are counted.
    ExpectPlainRun(e2e::Run(LUMORUN_EXE, {"config.xml", "log.csv"}, dir), dir,
                   "1 name in config.xml took no effect and it leaves out 1 assumption the model reads: run with "
                   "-dlog true to list them\n"
                   // The example's second loan: a post code both maps
                   // lack, one loan.
                   "1 loan leads to an item or key a list or map of the configuration lacks, read as the model reads "
                   "it then: run with -dlog true to list it\n");
    const e2e::RunResult debug = e2e::Run(LUMORUN_EXE, {"config.xml", "log.csv", "-dlog", "true"}, dir);
    ExpectDebugRunOk(debug, dir);
    std::vector<std::string> expected = {
        "Country GER, Model/Assumptions/ModelAssumptions/AssumptionGroup, assumption aJumboThreshold: the "
        "model reads no assumption of this name: it is ignored",
        "Country GER: assumption aJumboThres is not in the configuration: it is 0"};
    expected.insert(expected.end(), postCodes.begin(), postCodes.end());
    EXPECT_EQ(WarningTexts(ReadFile(dir / "log.csv")), expected);
}

}  // namespace
