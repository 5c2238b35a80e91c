// Every read by a loan's value goes through a reader that declares what it
// reads (engine/loan_reads.h), and says what the configuration lacks for
// the loan: slot 0 of a table read by a code the loan's cells give, a list
// item given ID 0 where the table read through the list is numbered from
// 1, a fall-back the model defines (province 1, key 1, the factor 1, a
// vintage left unread), a word the steps compare matching only loosely, a
// text date of another form, a run date that is no date. Nothing is said
// where no figure moves, and every refusal names the loan's cells. Each
// case on the model where it was found, and one more where there is one.
//
// LUMO_TEST_LUMORUN runs another build of lumorun on the same cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/e2e_support.h"
#include "tests/example_deal.h"

namespace lumorun_loan_reads {
namespace {

using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;

struct Edit {
    std::string from, to;
};
struct Cell {
    int line;  // tape line, from 1
    std::string column, text;
};

// An example of six loans with its configuration and tape cells edited.
struct Case {
    std::string example;
    std::vector<Edit> edits;
    std::vector<Cell> cells;
};

void SetCell(e2e::ExampleDeal& deal, const std::string& tape, const Cell& cell) {
    std::vector<std::string> lines = SplitLines(ReadFile(deal.Folder() / tape));
    std::vector<std::string> cells = e2e::SplitCells(lines.at(static_cast<std::size_t>(cell.line - 1)));
    cells.at(deal.Column(cell.column)) = cell.text;
    lines[static_cast<std::size_t>(cell.line - 1)] = e2e::JoinCells(cells);
    std::string joined;
    for (const std::string& each : lines) joined += each + "\n";
    WriteFile(deal.Folder() / tape, joined);
}

// The tape of an example: its one Pool_*.csv.
std::string TapeOf(const e2e::ExampleDeal& deal) {
    for (const auto& entry : std::filesystem::directory_iterator(deal.Folder())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Pool_", 0) == 0 && name.ends_with(".csv")) return name;
    }
    return {};
}

void Prepare(e2e::ExampleDeal& deal, const Case& c) {
    for (const Edit& edit : c.edits) deal.Replace(edit.from, edit.to);
    const std::string tape = TapeOf(deal);
    for (const Cell& cell : c.cells) SetCell(deal, tape, cell);
}

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The US pool's minimum loan count, and none: the six loans run.
const Edit kUsAnyPool{"<Code>aMinLoanCount</Code><Datatype>DECIMAL</Datatype><Value>100</Value>",
                      "<Code>aMinLoanCount</Code><Datatype>DECIMAL</Datatype><Value>0</Value>"};

const std::string kSlotZeroLine =
    "slot 0 of a table, which no Cell gives, read as 0 for loans whose code is 0: run with -dlog true to list it\n";
const std::string kMissedLine =
    "1 loan leads to an item or key a list or map of the configuration lacks, read as the model reads it then: run "
    "with -dlog true to list it\n";

// A code 0 the loan's cells give reads slot 0 of a table numbered from 1
// as the model always has, and is said, wherever the model's list names the
// column or not, and in a table of the product's variant; a property type
// the model maps to no name reads entry 0 of the QSA table, said.
TEST(LumorunLoanReads, ACodeOfTheLoansCellsReadingSlotZeroOrEntryZeroIsSaid) {
    const struct {
        Case c;
        std::string err;      // a line standard error gives
        std::string warning;  // the Warning record -dlog writes
    } cases[] = {
        {{"edw", {}, {{2, "iBorr_empl_status", "0"}}},
         kSlotZeroLine,
         "IDX1 0 of aCertificationTypeHit is a slot no Cell gives; the loan's IDX1 is its employment status (1 for "
         "buy-to-let by interest cover), read from its iBorr_empl_status, and the loan's code is 0: the slot reads 0: "
         "tape row 2"},
        {{"ita", {}, {{2, "loanServicer", "0"}}},
         kSlotZeroLine,
         "IDX1 0 of aServicerRating is a slot no Cell gives; the loan's IDX1 is its loanServicer (an item of "
         "lstServicerRatingsList), and the loan's code is 0: the slot reads 0: tape row 2"},
        {{"us", {kUsAnyPool}, {{2, "borrCertificationType", "0"}}},
         kSlotZeroLine,
         "IDX1 0 of aDocIncomeVerif_P is a slot no Cell gives; the loan's IDX1 is its borrCertificationType, and the "
         "loan's code is 0: the slot reads 0: tape row 2"},
        {{"us", {kUsAnyPool}, {{2, "borrPrimAssetVerif", "0"}}},
         kSlotZeroLine,
         "IDX1 0 of aDocAssetsVerif_P is a slot no Cell gives; the loan's IDX1 is its borrPrimAssetVerif, and the "
         "loan's code is 0: the slot reads 0: tape row 2"},
        {{"uk", {}, {{2, "propPropertyType", "8"}}},
         kMissedLine,
         "the loan's propPropertyType leads to no item of lstPropertyIndexQSA: its QSA haircut (cQSAHit) is entry 0 "
         "of the table, that of no property type: tape row 2"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.warning);
        e2e::ExampleDeal deal(each.c.example, 6);
        Prepare(deal, each.c);
        const e2e::RunResult plain = deal.Run(false);
        EXPECT_TRUE(deal.Outcome().ends_with("OK")) << deal.Outcome();
        EXPECT_NE(plain.err.find(each.err), std::string::npos) << plain.err;
        deal.Run(true);
        EXPECT_TRUE(Holds(e2e::WarningTexts(ReadFile(deal.Folder() / "log.csv")), each.warning));
    }
}

// A list's item given ID 0, where a table read through the list is
// numbered from 1, has no slot: the run ends naming the item and the
// loan's cell, as it does for the UK's and the Netherlands'.
TEST(LumorunLoanReads, AnItemOfIdZeroWhereTheTableIsNumberedFromOneEndsTheRunNamingIt) {
    const struct {
        Case c;
        std::string error;
    } cases[] = {
        {{"zaf",
          {{"<Item><Name>WC</Name><ID>2</ID></Item>", "<Item><Name>WC</Name><ID>0</ID></Item>"}},
          {{2, "province", "WC"}}},
         "Error,ASSUMPTION,aBorrowerConcMax,Loan: 0,tape row 1: IDX1 0 of aBorrowerConcMax is a slot no Cell gives; "
         "the loan's IDX1 is its value code of province: province ID 0 (WC)"},
        {{"bra",
          {{"<Item><Name>SP</Name><ID>3</ID></Item>", "<Item><Name>SP</Name><ID>0</ID></Item>"}},
          {{2, "PropCountryState", "SP"}}},
         "Error,ASSUMPTION,aState2Region,Loan: 0,tape row 1: IDX1 0 of aState2Region is a slot no Cell gives; the "
         "loan's IDX1 is its value code of PropCountryState: PropCountryState ID 0 (SP)"},
        {{"irl",
          {{"<Item><Name>IO</Name><ID>2</ID></Item></Items>", "<Item><Name>IO</Name><ID>0</ID></Item></Items>"}},
          {{2, "loanMortgageType", "IO"}}},
         "Error,ASSUMPTION,aMortgageRepaymentType,Loan: 1,tape row 2: IDX1 0 of aMortgageRepaymentType is a slot no "
         "Cell gives; the loan's IDX1 is its mortgage type (loanMortgageType): loanMortgageType ID 0 (IO)"},
        {{"nor",
          {{"<Item><Name>REPAYMENT</Name><ID>1</ID>", "<Item><Name>REPAYMENT</Name><ID>0</ID>"}},
          {{2, "loanMortgageType", "REPAYMENT"}}},
         "Error,ASSUMPTION,aMortgageRepaymentType,Loan: 0,tape row 1: IDX1 0 of aMortgageRepaymentType is a slot no "
         "Cell gives; the loan's IDX1 is its mortgage type code (loanMortgageType): loanMortgageType ID 0 "
         "(REPAYMENT)"},
        {{"ukp",
          {{"<Item><Name>Flat</Name><ID>2</ID></Item>", "<Item><Name>Flat</Name><ID>0</ID></Item>"}},
          {{2, "iProp_type", "Flat"}}},
         "Error,ASSUMPTION,aFSAAdj,Loan: 1,tape row 2: IDX1 0 of aFSAAdj is a slot no Cell gives; the loan's IDX1 is "
         "its property type (iProp_type): iProp_type ID 0 (Flat)"},
        // The concentration reads the regions 1 to 4: a loan of region 0
        // would count in none.
        {{"ltm",
          {{"<Item><Name>Centro</Name><ID>2</ID></Item>", "<Item><Name>Centro</Name><ID>0</ID></Item>"}},
          {{2, "iRegion", "Centro"}}},
         "Error,ASSUMPTION,lstPropRegion,Loan: 0,tape row 1: lstPropRegion item Centro has ID 0, outside the regions "
         "1 to 4 of the concentration (aPopulationDistrib): iRegion ID 0 (Centro)"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.error);
        e2e::ExampleDeal deal(each.c.example, 6);
        Prepare(deal, each.c);
        deal.Run(false);
        const std::string record = deal.Outcome();
        EXPECT_EQ(record.substr(0, each.error.size()), each.error) << record;
        const std::string rest = record.substr(std::min(each.error.size(), record.size()));
        EXPECT_TRUE(rest.empty() || rest.starts_with(",incomplete files: ")) << record;
    }
}

// What a loan reads where a list or map lacks its value, as the model
// defines it, is said with the loan, and the run goes on; where the model's
// figures would be no number, the run ends naming the loan's cell.
TEST(LumorunLoanReads, AFallBackTheModelDefinesIsSaidAndOneThatGivesNoNumberEndsTheRun) {
    // The US tape's loans of a listed originator whose review is not Y
    // (1003), without an aggregator.
    std::vector<Cell> unreviewed;
    for (int line = 1; line <= 6; ++line) {
        unreviewed.push_back({line, "loanOriginatorID", "1003"});
        unreviewed.push_back({line, "loanAggregatorRefills", ""});
    }
    std::vector<Cell> aggregator = unreviewed;
    aggregator.push_back({2, "loanAggregatorRefills", "3999"});
    std::vector<Cell> nonRetail;
    for (int line = 1; line <= 6; ++line) {
        nonRetail.push_back({line, "loanOriginatorID", "1001"});
        nonRetail.push_back({line, "loanUWSource", "1"});
    }
    // Every originator listed, but for the loan of line 2 where a case says.
    std::vector<Cell> texas = nonRetail;
    texas.push_back({2, "propRegion1", "TX"});
    texas.push_back({2, "propPostCode", "99999"});
    nonRetail.push_back({2, "loanOriginatorID", "999"});
    nonRetail.push_back({2, "loanUWSource", "2"});
    const struct {
        Case c;
        std::string warning;  // empty where the run ends
        std::string error;    // the Error record's start where it does
    } cases[] = {
        {{"esp", {}, {{2, "propRegion1", ""}, {2, "propPostCode", "99999"}}},
         "lstPostcode has no item the loan's propPostCode names: its province is read as province 1: tape row 2",
         ""},
        {{"us", {kUsAnyPool}, nonRetail},
         "lstMersID has no item the loan's loanOriginatorID names: its reserves haircut (cReservesHaircut) is that "
         "of key 1 of aMapOrigIssuerReservesHaircut: tape row 2",
         ""},
        {{"us",
          {kUsAnyPool,
           {"<Code>lstUfaStates</Code><Items><Item><Name>CA</Name><ID>1</ID></Item><Item><Name>TX</Name><ID>2</ID>"
            "</Item>",
            "<Code>lstUfaStates</Code><Items><Item><Name>CA</Name><ID>1</ID></Item>"}},
          texas},
         "lstUfaStates has no item the loan's propRegion1 names: its unemployment factor (cDefaultMultiplier) is 1: "
         "tape row 2",
         ""},
        {{"us", {kUsAnyPool}, aggregator},
         "lstMersID has no item the loan's loanAggregatorRefills names: the loan's loanOriginatorID is listed, and "
         "its vintage adjustment (cOriginatorVintageAdj) and aggregator quality are not read: tape row 2",
         ""},
        {{"us",
          {kUsAnyPool, {"<KeyValue><Key1>TX</Key1><Value>TX_SF</Value></KeyValue>", ""}},
          {{2, "propRegion1", "TX"}, {2, "propPostCode", "99999"}}},
         "",
         "Error,ASSUMPTION,set_rtt_adjustment,Loan: 1,tape row 2: aMapStateToStateSF has no key TX, nor has "
         "aMapZipToStateSF the loan's postcode: the CSW index has no region for it: propRegion1 ID 2 (TX)"},
        {{"us",
          {kUsAnyPool, {"<Item><Name>TX_SF</Name><ID>2</ID></Item>", ""}},
          {{2, "propRegion1", "TX"}, {2, "propPostCode", "99999"}}},
         "",
         "Error,ASSUMPTION,set_rtt_adjustment,Loan: 1,tape row 2: lstCswRegions has no item TX_SF, the CSW region of "
         "the loan's postcode or state: the CSW index has no column for it: propRegion1 ID 2 (TX)"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.warning + each.error);
        e2e::ExampleDeal deal(each.c.example, 6);
        Prepare(deal, each.c);
        const e2e::RunResult plain = deal.Run(false);
        if (!each.error.empty()) {
            EXPECT_EQ(deal.Outcome().substr(0, each.error.size()), each.error) << deal.Outcome();
            continue;
        }
        EXPECT_TRUE(deal.Outcome().ends_with("OK")) << deal.Outcome();
        EXPECT_NE(plain.err.find(kMissedLine), std::string::npos) << plain.err;
        deal.Run(true);
        EXPECT_TRUE(Holds(e2e::WarningTexts(ReadFile(deal.Folder() / "log.csv")), each.warning));
    }
}

// A word the steps compare, a key taken from part of a cell and a list the
// steps read whole, written other than the model reads them: counted as a
// cell not read as written, said, or named before the first loan.
TEST(LumorunLoanReads, WordsKeysAndListsWrittenLooselyAreCountedOrNamed) {
    const struct {
        Case c;
        std::string err;      // a line standard error gives
        std::string warning;  // a Warning record -dlog writes
    } cases[] = {
        // "Credit Logement", which the guarantee weighting compares.
        {{"edw", {}, {{2, "iGuarantee_provider", "credit logement"}}},
         "./Pool_EDWExample.csv: cells not read as written: iGuarantee_provider in 1 loan: run with -dlog true to "
         "list it\n",
         "the steps compare its text with Credit Logement as written, letter case and blanks included: line 2 "
         "(\"credit logement\" read as written, not as Credit Logement)"},
        // The area is read from the postcode's first two characters.
        {{"edw", {}, {{2, "iGeo_region", ""}, {2, "iProp_postcode", " 75001"}}},
         kMissedLine,
         "lstPostcode: the loan's iProp_postcode has blanks around it, and the step takes its item from the text as "
         "written, blanks included: tape row 2"},
        // A no-break space after a word the steps compare.
        {{"aus", {}, {{2, "propPurposeType", "INV\xC2\xA0"}}},
         "./Pool_AustraliaExample.csv: cells not read as written: propPurposeType in 1 loan: run with -dlog true to "
         "list it\n",
         "the steps compare its text with INV or SMSF as written, letter case and blanks included: line 2 "
         "(\"INV\xC2\xA0\" read as written, not as INV or SMSF)"},
        {{"ukp", {{"<Code>lstQuarnGeoArea</Code>", "<Code>lstquarngeoarea</Code>"}}, {}},
         "1 name in config.xml took no effect: run with -dlog true to list it\n",
         "Country UKP, Lists: no List has the Code lstQuarnGeoArea, which a step of the model reads: the step goes "
         "on without the list (lstquarngeoarea differs only in letter case)"},
        {{"edw", {{"<Code>lstQuarnGeoArea</Code>", "<Code>lstQUARNGEOAREA</Code>"}}, {}},
         "1 name in config.xml took no effect: run with -dlog true to list it\n",
         "Country FRE, Lists: no List has the Code lstQuarnGeoArea, which a step of the model reads: the step goes "
         "on without the list (lstQUARNGEOAREA differs only in letter case)"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.warning);
        e2e::ExampleDeal deal(each.c.example, 6);
        Prepare(deal, each.c);
        const e2e::RunResult plain = deal.Run(false);
        EXPECT_TRUE(deal.Outcome().ends_with("OK")) << deal.Outcome();
        EXPECT_NE(plain.err.find(each.err), std::string::npos) << plain.err;
        deal.Run(true);
        bool found = false;
        for (const std::string& text : e2e::WarningTexts(ReadFile(deal.Folder() / "log.csv")))
            found = found || text.find(each.warning) != std::string::npos;
        EXPECT_TRUE(found) << each.warning;
    }
}

// The US model reads its dates from text of eight digits: a text date of
// another form is counted as a cell not read as written, a date column
// defined DATE is named with what the model reads, and a run date that is
// no date ends the run before its first loan, as the South African and
// Norwegian models end it.
TEST(LumorunLoanReads, AUsDateOfAnotherFormIsCountedOrNamedAndARunDateOfNoDateEndsTheRun) {
    const Edit runDate{"aDateRun</Code><Datatype>DATE</Datatype><Value>2024-06-30",
                       "aDateRun</Code><Datatype>DATE</Datatype><Value>30/06/2024"};
    {
        e2e::ExampleDeal deal("us", 6);
        Prepare(deal, {"us", {kUsAnyPool}, {{2, "loanDateOrigT", "2018-03-15"}}});
        const e2e::RunResult plain = deal.Run(false);
        EXPECT_TRUE(deal.Outcome().ends_with("OK")) << deal.Outcome();
        EXPECT_NE(plain.err.find("./Pool_USExample.csv: cells not read as written: loanDateOrigT in 1 loan: run "
                                 "with -dlog true to list it\n"),
                  std::string::npos)
            << plain.err;
        deal.Run(true);
        bool found = false;
        for (const std::string& line : deal.LogLines())
            found = found || line.find(
                                 "the model reads its text as a date of eight digits, year, month and day "
                                 "(20180315), and any other text as no date (day number 0): line 2 "
                                 "(\"2018-03-15\" read as no date)") != std::string::npos;
        EXPECT_TRUE(found);
    }
    {
        e2e::ExampleDeal deal("us", 6);
        Prepare(
            deal,
            {"us",
             {kUsAnyPool,
              {"<Field><Code>loanDateOrigT</Code><Datatype>TEXT", "<Field><Code>loanDateOrigT</Code><Datatype>DATE"}},
             {}});
        deal.Run(true);
        EXPECT_TRUE(Holds(e2e::WarningTexts(ReadFile(deal.Folder() / "log.csv")),
                          "Country US, RezaDedi/FieldsAndBaseValidation: loanDateOrigT is not defined TEXT, and the "
                          "model reads its text as a date of eight digits, year, month and day (20180315): a cell "
                          "of another Datatype does not read so, and every date of the column is no date (day "
                          "number 0) to the model; define it TEXT and write its dates in eight digits"));
    }
    {
        e2e::ExampleDeal deal("us", 6);
        Prepare(deal, {"us", {kUsAnyPool, runDate}, {}});
        deal.Run(false);
        EXPECT_EQ(deal.Outcome(),
                  "Error,ASSUMPTION,aDateRun: the run date is no date (day number 0), from which every loan's "
                  "seasoning and remaining term would be measured: the run stops before its first loan; give "
                  "aDateRun, year-month-day, in Model/Assumptions/ModelAssumptions");
        EXPECT_TRUE(deal.ResultFiles().empty());
    }
}

// A read outside a table names the loan's cell the index came from, in the
// product variant's table too; a code 0 whose hit is no factor of the
// product, or one the step takes as no hit, moves no figure and is not
// said.
TEST(LumorunLoanReads, RefusalsNameTheLoansCellAndACodeThatMovesNoFigureIsNotSaid) {
    const struct {
        Case c;
        std::string error;
    } refused[] = {
        {{"us", {kUsAnyPool}, {{2, "borrCertificationType", "99"}}},
         "Error,ASSUMPTION,aDocIncomeVerif_P,Loan: 1,tape row 2: IDX1 99 of aDocIncomeVerif_P is past its last slot, "
         "4; the loan's IDX1 is its borrCertificationType: borrCertificationType 99"},
        {{"edw", {}, {{2, "iBorr_empl_status", "99"}}},
         "Error,ASSUMPTION,aCertificationTypeHit,Loan: 1,tape row 2: IDX1 99 of aCertificationTypeHit is past its "
         "last slot, 4; the loan's IDX1 is its employment status (1 for buy-to-let by interest cover): "
         "iBorr_empl_status 99"},
        {{"ita", {}, {{2, "loanServicer", "99"}}},
         "Error,ASSUMPTION,aServicerRating or aPrimaryServicerCredit or aSpecialServicerCredit,Loan: 1,tape row 2: "
         "IDX1 99 of aServicerRating is past its last slot, 3; the loan's IDX1 is its loanServicer (an item of "
         "lstServicerRatingsList): loanServicer 99"},
    };
    for (const auto& each : refused) {
        SCOPED_TRACE(each.error);
        e2e::ExampleDeal deal(each.c.example, 6);
        Prepare(deal, each.c);
        deal.Run(false);
        EXPECT_EQ(deal.Outcome().substr(0, each.error.size()), each.error) << deal.Outcome();
    }
    std::vector<Cell> valuations;
    for (int line = 1; line <= 6; ++line) valuations.push_back({line, "iOrig_val_type", "0"});
    const Case unsaid[] = {
        // The German product takes no payment frequency hit; the Dutch
        // purpose hit of 0 counts as 1; a UKP valuation haircut of 0 is none.
        {"ger", {}, {{2, "loanPayFreq", "0"}}},
        {"ned", {}, {{2, "loanPurposeType", "0"}}},
        {"ukp", {}, valuations},
    };
    for (const Case& c : unsaid) {
        SCOPED_TRACE(c.example);
        e2e::ExampleDeal deal(c.example, 6);
        Prepare(deal, c);
        const e2e::RunResult plain = deal.Run(false);
        EXPECT_TRUE(deal.Outcome().ends_with("OK")) << deal.Outcome();
        // The example's own tape may hold what the run says (the German
        // post code the maps lack on its second loan): the code adds nothing.
        e2e::ExampleDeal own(c.example, 6);
        Prepare(own, {c.example, c.edits, {}});
        EXPECT_EQ(plain.err, own.Run(false).err);
        EXPECT_EQ(plain.err.find("slot 0"), std::string::npos) << plain.err;
    }
}

}  // namespace
}  // namespace lumorun_loan_reads
