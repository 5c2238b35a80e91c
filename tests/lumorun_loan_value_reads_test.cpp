// What a loan's value reads where it is not what was meant is said: a date
// whose month is 0, 13 or 14 (read as a day of another month) is counted as
// a cell not read as written, on a tape and in an input override file; a
// read of a table on a slot no Cell gives (slot 0 of a table numbered from
// 1 where a list's item has ID 0, a column a table holds beyond its
// element's, the slot past the last) ends the run naming the table, the
// loan, the index and the loan's cells behind it; a list a loan's value
// finds no item in is named with the item, never read as its first item;
// and a text the steps compare with a word of their own, written in other
// letter case or with blanks, is counted. Each on the model where it was
// found and one more.
//
// LUMO_TEST_LUMORUN runs another build of lumorun on the same cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/e2e_support.h"
#include "tests/example_deal.h"

namespace lumorun_loan_value_reads {
namespace {

using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;

// Writes `text` into the cell of `column` on tape line `line` (from 1).
void SetCell(e2e::ExampleDeal& deal, const std::string& tape, int line, const std::string& column,
             const std::string& text) {
    std::vector<std::string> lines = SplitLines(ReadFile(deal.Folder() / tape));
    std::vector<std::string> cells = e2e::SplitCells(lines.at(static_cast<std::size_t>(line - 1)));
    cells.at(deal.Column(column)) = text;
    lines[static_cast<std::size_t>(line - 1)] = e2e::JoinCells(cells);
    std::string joined;
    for (const std::string& each : lines) joined += each + "\n";
    WriteFile(deal.Folder() / tape, joined);
}

// The texts of the debug log's Warning records that hold `what`.
std::vector<std::string> WarningsNaming(e2e::ExampleDeal& deal, const std::string& what) {
    std::vector<std::string> named;
    for (const std::string& text : e2e::WarningTexts(ReadFile(deal.Folder() / "log.csv")))
        if (text.find(what) != std::string::npos) named.push_back(text);
    return named;
}

struct Edit {
    std::string from, to;
};
struct Cell {
    int line;
    std::string column, text;
};

// "<tape>: cells not read as written: <column> in 1 loan: ..." as standard
// error gives it.
std::string Counted(const std::string& tape, const std::string& column, int loans) {
    return "./" + tape + ": cells not read as written: " + column + " in " + std::to_string(loans) +
           (loans == 1 ? " loan: run with -dlog true to list it\n" : " loans: run with -dlog true to list them\n");
}

// The US pool's minimum loan count, and none.
const std::string kUsMinLoanCount = "<Code>aMinLoanCount</Code><Datatype>DECIMAL</Datatype><Value>100</Value>";
const std::string kUsNoMinLoanCount = "<Code>aMinLoanCount</Code><Datatype>DECIMAL</Datatype><Value>0</Value>";

// A date of month 0, 13 or 14 keeps the day it reads as, and is counted
// and listed with it as every other date not read whole; so is a word the
// steps compare, in other letter case or with blanks about it. The days:
// month 13 of 2018 is January 2019, and month 0 of 2009 runs from 92 days
// before 1 March 2009 (the calendar counts a month as 30.6001 days from
// March), so that its day 15 is 13 December 2008.
TEST(LumorunLoanValueReads, DatesOfNoMonthAndLooseWordsAreCountedAndNamed) {
    const std::string kOverride = "Input_Override.csv";
    const struct Case {
        std::string example, tape;
        std::vector<Edit> edits;
        std::vector<Cell> cells;
        std::string overrideFile;  // an input override file's lines (none: "")
        std::string err;
        std::string record;  // a Warning record -dlog writes
    } cases[] = {
        {"zaf", "Pool_ZAFExample.csv", {}, {{5, "loanAdvDate", "2018-13-27"}}, "",
         Counted("Pool_ZAFExample.csv", "loanAdvDate", 1),
         "line 5 (\"2018-13-27\" read as 2019-1-27, its month 13 rolled over into the year after)"},
        {"ltm", "Pool_LTMExample.csv", {}, {{3, "iOrigDate", "2009-00-15"}}, "",
         Counted("Pool_LTMExample.csv", "iOrigDate", 1),
         "line 3 (\"2009-00-15\" read as 2008-12-13, its month 0 rolled over into the year before)"},
        // The Belgian input override file: its DATE field as the tape's.
        {"bel",
         "Pool_BelgianExample.csv",
         {{"<FileNameCalculatedOverride>",
           "<FileNameInputOverride>" + kOverride + "</FileNameInputOverride><FileNameCalculatedOverride>"},
          {"<OverriddenFields>",
           "<OverriddenFields><InputFields><Field><Code>loanDateOrig</Code></Field></InputFields>"}},
         {},
         "K1,2014-14-02\nK2,2014-13-02\nK3\nK4\nK5\nK6\n",
         "Input override file ./" + kOverride + ": 2 fields are not read as written: run with -dlog true to list them\n",
         "2 fields of the DATE column loanDateOrig are not read as written"},
        {"esp", "Pool_SpanishExample.csv", {}, {{2, "borrNationality", "esp"}}, "",
         Counted("Pool_SpanishExample.csv", "borrNationality", 1),
         "the steps compare its text with ESP as written, letter case and blanks included: line 2 (\"esp\" read "
         "as written, not as ESP)"},
        {"aus", "Pool_AustraliaExample.csv", {}, {{2, "propPurposeType", "inv"}, {3, "propPurposeType", "INV "}}, "",
         Counted("Pool_AustraliaExample.csv", "propPurposeType", 2),
         "the steps compare its text with INV or SMSF as written, letter case and blanks included: lines 2 "
         "(\"inv\" read as written, not as INV or SMSF) and 3 (\"INV \" read as written, not as INV or SMSF)"},
        {"nor", "Pool_NorwegianExample.csv", {}, {{2, "loanProductType", "prime"}, {4, "loanProductType", "PRIME "}},
         "",
         Counted("Pool_NorwegianExample.csv", "loanProductType", 2) +
             // (One of the six has a postcode lstPostcode lacks, read as
             // region 14, as the example has them.)
             "1 loan leads to an item or key a list or map of the configuration lacks, read as the model reads it "
             "then: run with -dlog true to list it\n",
         "lines 2 (\"prime\" read as written, not as PRIME) and 4 (\"PRIME \" read as written, not as PRIME)"},
        {"fra", "Pool_FrenchExample.csv", {}, {{2, "loanGuarantorID", " CL"}}, "",
         Counted("Pool_FrenchExample.csv", "loanGuarantorID", 1), "line 2 (\" CL\" read as written, not as CL)"},
        // Read in capitals: "y" is Y, "Y " is not. (The pool of six loans is
        // let through the minimum loan count.)
        {"us",
         "Pool_USExample.csv",
         {{kUsMinLoanCount, kUsNoMinLoanCount}},
         {{2, "dueDilgenceResults", "y"}, {3, "dueDilgenceResults", "Y "}},
         "",
         // (One of the six is a retail loan of an originator lstMersID
         // lacks, as the example has them.)
         Counted("Pool_USExample.csv", "dueDilgenceResults", 1) +
             "1 loan of the unreviewed retail balance has an originator lstMersID lacks, read with the review of its "
             "first item: run with -dlog true to list it\n"
             // and so reads the reserves haircut of key 1.
             "1 loan leads to an item or key a list or map of the configuration lacks, read as the model reads it "
             "then: run with -dlog true to list it\n",
         "in capitals, blanks included: line 3 (\"Y \" read as written, not as Y, N, D, F, C, HCU, HC, NR or NSC)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.example);
        e2e::ExampleDeal deal(c.example, 6);
        for (const Edit& edit : c.edits) deal.Replace(edit.from, edit.to);
        for (const Cell& cell : c.cells) SetCell(deal, c.tape, cell.line, cell.column, cell.text);
        if (!c.overrideFile.empty()) WriteFile(deal.Folder() / kOverride, c.overrideFile);
        const e2e::RunResult plain = deal.Run(false);
        EXPECT_EQ(plain.err, c.err);
        EXPECT_TRUE(deal.Outcome().ends_with("OK")) << deal.Outcome();
        deal.Run(true);
        bool found = false;
        for (const std::string& line : deal.LogLines()) found = found || line.find(c.record) != std::string::npos;
        EXPECT_TRUE(found) << c.record;
    }
}

// A loan whose value falls on a slot no Cell gives, or names an item a list
// lacks, ends the run naming what to change.
TEST(LumorunLoanValueReads, AReadNoCellOrItemGivesEndsTheRunNamingTheIndexAndTheCells) {
    const struct Case {
        std::string example, tape;
        std::vector<Edit> edits;
        std::vector<Cell> cells;
        std::string error;
    } cases[] = {
        // A certification type of ID 4: the table has columns 1 to 3 and
        // one more, the model's.
        {"uk",
         "Pool_UKExample.csv",
         {{"<Item><Name>FASTTRACK</Name><ID>3</ID></Item>",
           "<Item><Name>FASTTRACK</Name><ID>3</ID></Item><Item><Name>NEWCERT</Name><ID>4</ID></Item>"}},
         {{1, "loanFlagBTL", "N"}, {1, "borrEmplType", "EMPLOYED"}, {1, "borrCertificationType", "NEWCERT"}},
         "Error,ASSUMPTION,aEmplCertifHitUK,Loan: 0,tape row 1: IDX2 4 of aEmplCertifHitUK is a slot no Cell "
         "gives; the loan's IDX2 is its certification type ID (lstCertificationType): borrCertificationType ID 4 "
         "(NEWCERT)"},
        // An employment type of ID 0: the rows are numbered from 1, and row
        // 0 is now an item's.
        {"uk",
         "Pool_UKExample.csv",
         {{"<Item><Name>SELFEMPLOYED</Name><ID>2</ID></Item>", "<Item><Name>SELFEMPLOYED</Name><ID>0</ID></Item>"}},
         {{1, "loanFlagBTL", "N"}, {1, "borrEmplType", "SELFEMPLOYED"}, {1, "borrCertificationType", "VERIFIED"}},
         "Error,ASSUMPTION,aEmplCertifHitUK,Loan: 0,tape row 1: IDX1 0 of aEmplCertifHitUK is a slot no Cell "
         "gives; the loan's IDX1 is its employment type ID (lstEmploymentType): borrEmplType ID 0 "
         "(SELFEMPLOYED)"},
        // A servicer rating of ID 0, which the servicer's code leads to.
        {"ned",
         "Pool_DutchExample.csv",
         {{"<Item><Name>Average</Name><ID>2</ID></Item>", "<Item><Name>Average</Name><ID>0</ID></Item>"}},
         {},
         "Error,ASSUMPTION,aServicerRating or aPrimaryServicerCredit or aSpecialServicerCredit,Loan: 0,tape row 1: "
         "IDX1 0 of aPrimaryServicerCredit is a slot no Cell gives; the loan's IDX1 is its servicer rating "
         "(lstServicerRatingsList ID): lstServicerRatingsList ID 0 (Average)"},
        // A region without its population share.
        {"uk",
         "Pool_UKExample.csv",
         {{"<Item><Name>0.04</Name><ID>1</ID></Item>", ""}},
         {{1, "propPostCode", "NE1 4AB"}},
         "Error,ASSUMPTION,lstRegionPopulation: lstRegionPopulation has no item of ID 1, the population share of "
         "region 1, where 1 loan lies"},
        // A postcode band no item of the region translation carries: the
        // list's first item would move the loan to another region.
        {"aus",
         "Pool_AustraliaExample.csv",
         {{"<Item><Name>R9</Name><ID>9</ID><Value>3</Value></Item><Item><Name>R10</Name><ID>10</ID><Value>4</Value>",
           "<Item><Name>R10</Name><ID>10</ID><Value>4</Value>"}},
         {{1, "propPostCodeInt", "3000"}},
         "Error,ASSUMPTION,lstTranslateCountryRegion,Loan: 0,tape row 1: lstTranslateCountryRegion has no item of "
         "ID 9, the band of lstPostcodeRegionIntermClass for propPostCodeInt 3000"},
        // The interest table numbered from 0: its last month, where every
        // later origination reads, is given by no Cell.
        {"ned",
         "Pool_DutchExample.csv",
         {{"<Cell><IDX1>207</IDX1>", "<Cell><IDX1>0</IDX1>"}},
         {{1, "loanDateOrig", "2024-03-15"}, {1, "loanInterestResetDate", "2024-03-15"}},
         "Error,ASSUMPTION,aInterestTable,Loan: 0,tape row 1: IDX1 207 of aInterestTable is a slot no Cell gives; "
         "the loan's IDX1 is its month from aIndexInterestStartDate (month 1)"},
        // A region of ID 0 in the list the RTT index is read by: row r,
        // column 0 lies where the row before ends.
        {"us",
         "Pool_USExample.csv",
         {{"<List><Code>lstRttRegions</Code><Items><Item><Name>CA</Name><ID>1</ID></Item><Item><Name>TX</Name><ID>2</ID>",
           "<List><Code>lstRttRegions</Code><Items><Item><Name>CA</Name><ID>1</ID></Item><Item><Name>TX</Name><ID>0</ID>"}},
         {{1, "propRegion1", "TX"}, {1, "propPostCode", "99999"}},
         "Error,ASSUMPTION,set_rtt_adjustment,Loan: 0,tape row 1: lstRttRegions item TX has ID 0, outside the "
         "table's columns, the IDs 1 to 18"},
        // An occupancy type past the table: the failure names the column
        // and the value that led there, in the family and its other model.
        {"ukp",
         "Pool_UKPExample.csv",
         {},
         {{1, "iOccupancy_type", "4"}},
         "Error,ASSUMPTION,aOccupancyTypeHit,Loan: 0,tape row 1: IDX1 4 of aOccupancyTypeHit is past its last slot, "
         "3; the loan's IDX1 is its occupancy type (iOccupancy_type): iOccupancy_type 4"},
        {"edw",
         "Pool_EDWExample.csv",
         {},
         {{1, "iOccupancy_type", "4"}},
         "Error,ASSUMPTION,aOccupancyTypeHit,Loan: 0,tape row 1: IDX1 4 of aOccupancyTypeHit is past its last slot, "
         "3; the loan's IDX1 is its iOccupancy_type: iOccupancy_type 4"},
        // Without the postcode list's item "Other" a loan whose postcode it
        // lacks has no area.
        {"ukp",
         "Pool_UKPExample.csv",
         {{"<Item><Name>Other</Name><ID>15</ID></Item>", ""}},
         {{1, "iGeo_region", ""}, {1, "iProp_postcode", "ZZ9 9ZZ"}},
         "Error,ASSUMPTION,lstPostcode,Loan: 0,tape row 1: lstPostcode has no item Other, which a loan takes whose "
         "postcode the list lacks: iProp_postcode ZZ9 9ZZ"},
        // A step rate without its final step date names the loan and its
        // cells.
        {"ukp",
         "Pool_UKPExample.csv",
         {},
         {{1, "iInt_rate_type", "5"}, {1, "iFinal_step_date", ""}},
         "Error,Final Step Date field must be filled when interest rate type is 5 or when interest rate index is "
         "12!,Loan: 0,tape row 1: iInt_rate_type 5, iCurr_int_rate_index 13, iFinal_step_date empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        e2e::ExampleDeal deal(c.example, 6);
        for (const Edit& edit : c.edits) deal.Replace(edit.from, edit.to);
        for (const Cell& cell : c.cells) SetCell(deal, c.tape, cell.line, cell.column, cell.text);
        deal.Run(false);
        const std::string record = deal.Outcome();
        EXPECT_EQ(record.substr(0, c.error.size()), c.error) << record;
        // What follows, if anything, is the list of the files the run left
        // incomplete.
        const std::string rest = record.substr(std::min(c.error.size(), record.size()));
        EXPECT_TRUE(rest.empty() || rest.starts_with(",incomplete files: ")) << record;
    }
}

// Slot 0 of a table numbered from 1 read by a code of the loan's cells:
// a loan that gives the code 0 reads it as 0, as the model always has, and
// the run names it; a loan whose cells are empty reads it without a code,
// and is not named. Found on the EDW occupancy type, and the same in the
// family's other model and in the UK originator's haircut.
TEST(LumorunLoanValueReads, ACodeZeroNoCellGivesIsReadAsZeroAndNamedButAnEmptyCellIsNot) {
    const struct Case {
        std::string example, tape, column, warning;
    } cases[] = {
        {"edw", "Pool_EDWExample.csv", "iOccupancy_type",
         "IDX1 0 of aOccupancyTypeHit is a slot no Cell gives; the loan's IDX1 is its iOccupancy_type, and the "
         "loan's code is 0: the slot reads 0: tape row 2"},
        {"ukp", "Pool_UKPExample.csv", "iOccupancy_type",
         "IDX1 0 of aOccupancyTypeHit is a slot no Cell gives; the loan's IDX1 is its occupancy type "
         "(iOccupancy_type), and the loan's code is 0: the slot reads 0: tape row 2"},
        {"uk", "Pool_UKExample.csv", "loanOriginator",
         "IDX1 0 of aPropertyHaircutOLTV is a slot no Cell gives; the loan's IDX1 is its originator "
         "(loanOriginator), and the loan's code is 0: the slot reads 0: tape row 2"},
        // A table of bands: slot 0 holds no band, so the haircut is 0
        // whatever the confidence; an empty provider reads aMaxAVMHaircut.
        {"nor", "Pool_NorwegianExample.csv", "propAVMProvider",
         "IDX1 0 of aAVMAdjOrig is a slot no Cell gives; the loan's IDX1 is its valuation provider code "
         "(propAVMProvider, propAVMProviderLatest), bands of the confidence, and the loan's code is 0: the slot "
         "reads 0: tape row 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.example);
        e2e::ExampleDeal deal(c.example, 6);
        const e2e::RunResult clean = deal.Run(false);
        EXPECT_EQ(clean.err.find("slot 0"), std::string::npos) << clean.err;
        SetCell(deal, c.tape, 2, c.column, "0");
        SetCell(deal, c.tape, 4, c.column, "");
        const e2e::RunResult plain = deal.Run(false);
        EXPECT_TRUE(deal.Outcome().ends_with("OK")) << deal.Outcome();
        EXPECT_NE(plain.err.find("slot 0 of a table, which no Cell gives, read as 0 for loans whose code is 0: run "
                                 "with -dlog true to list it\n"),
                  std::string::npos)
            << plain.err;
        deal.Run(true);
        EXPECT_EQ(WarningsNaming(deal, "is a slot no Cell gives"), (std::vector<std::string>{c.warning}));
    }
}

// A US retail loan whose originator lstMersID lacks reads the review of
// the list's first item, as the model describes it, and is named; a loan
// of another channel does not read the review, and is not. So is a loan
// whose aggregator and originator the list lacks, for its vintage.
TEST(LumorunLoanValueReads, AUsRetailOriginatorTheMersListLacksIsNamed) {
    e2e::ExampleDeal deal("us", 6);
    deal.Replace(kUsMinLoanCount, kUsNoMinLoanCount);
    const std::string tape = "Pool_USExample.csv";
    for (int line = 1; line <= 6; ++line) {
        SetCell(deal, tape, line, "loanOriginatorID", "1001");
        SetCell(deal, tape, line, "loanUWSource", "1");
    }
    SetCell(deal, tape, 2, "loanOriginatorID", "999");
    SetCell(deal, tape, 5, "loanOriginatorID", "999");
    SetCell(deal, tape, 3, "loanOriginatorID", "998");
    SetCell(deal, tape, 3, "loanUWSource", "2");
    // An aggregator the list lacks, of an originator it lacks, reads the
    // aggregator review of its first item for the vintage adjustment; one of
    // a listed originator does not read it.
    for (int line = 1; line <= 6; ++line) SetCell(deal, tape, line, "loanAggregatorRefills", "");
    SetCell(deal, tape, 3, "loanAggregatorRefills", "3999");
    SetCell(deal, tape, 4, "loanAggregatorRefills", "3999");
    const e2e::RunResult plain = deal.Run(false);
    EXPECT_TRUE(deal.Outcome().ends_with("OK")) << deal.Outcome();
    EXPECT_NE(plain.err.find("2 loans of the unreviewed retail balance have an originator lstMersID lacks, read with "
                             "the review of its first item: run with -dlog true to list them\n"),
              std::string::npos)
        << plain.err;
    EXPECT_NE(plain.err.find("1 loan has an originator and an aggregator lstMersID lacks, the vintage adjustment read "
                             "with the aggregator review of its first item: run with -dlog true to list it\n"),
              std::string::npos)
        << plain.err;
    deal.Run(true);
    EXPECT_EQ(WarningsNaming(deal, "the loan's loanOriginatorID:"), (std::vector<std::string>{
                         "lstMersID has no item 999, the loan's loanOriginatorID: its unreviewed retail balance "
                         "(cUnreviewedRetail) reads the review (aMapOrigIssuerQualityRev) of the list's first item, "
                         "1001: tape rows 2 and 5"}));
    EXPECT_EQ(WarningsNaming(deal, "lstMersID has no item 3999"),
              (std::vector<std::string>{"lstMersID has no item 3999, the loan's loanAggregatorRefills, nor its "
                                        "loanOriginatorID 998: its vintage adjustment (cOriginatorVintageAdj) reads the "
                                        "aggregator review (aMapOrigIssuerAggregatorRev) of the list's first item, "
                                        "1001: tape row 3"}));
}

}  // namespace
}  // namespace lumorun_loan_value_reads
