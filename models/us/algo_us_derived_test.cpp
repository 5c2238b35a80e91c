#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/dates.h"
#include "core/lookup_list.h"
#include "engine/algo_step_checks.h"
#include "core/debug_log.h"
#include "core/log_writer.h"
#include "core/testing/loan_table_test_support.h"
#include "models/us/testing/us_test_support.h"

namespace {

using ustest::Chunk;

TEST(UsDerivedColumns, TheFixtureLoanL1) {
    Chunk c;
    c.Prepare();
    // Originated 2015-01-10 (day 2457033), run 2020-01-15 (day 2458864):
    // 1831 days, 1831 / 30.4375 = 60.156057494867 months; 360 - that = the
    // remaining term.
    EXPECT_EQ(c.Number("cLoanDateOrig"), 2457033);
    EXPECT_EQ(c.Number("cRunDate"), 2458864);
    EXPECT_NEAR(c.Number("cSeasoning"), 60.156057494867, 1e-11);
    EXPECT_NEAR(c.Number("cRTM"), 299.84394250513, 1e-10);
    EXPECT_EQ(c.Number("cOTM"), 360);
    // Value 250000 (sales price and appraisal), loanOLTV 0.8.
    EXPECT_EQ(c.Number("cPropValueOrig"), 250000);
    EXPECT_EQ(c.Number("cPropRatioPropValue"), 250000);
    EXPECT_EQ(c.Number("cPropValueLatest"), 250000);
    EXPECT_EQ(c.Number("cLoanOLTV"), 80);
    EXPECT_EQ(c.Number("cLoanLienPosition"), 1);
    // No junior balance and no gap between the two ratios: nothing other.
    EXPECT_EQ(c.Number("cCurrentSubordinate"), 0);
    EXPECT_EQ(c.Number("cCurrentSeniorLiensAmount"), 0);
    // "CA_SF" index 200 in January 2015 (the valuation month: no later
    // valuation, so the origination) and 250 in January 2020.
    EXPECT_EQ(c.Number("cPropValueDateLatest"), 2457033);
    EXPECT_EQ(c.Number("cCswRawIndexO"), 200);
    EXPECT_EQ(c.Number("cCswRawIndexC"), 250);
    EXPECT_EQ(c.Number("cCswRawAdj"), 1.25);
    // RTT index of California 0.95; no sensitivity.
    EXPECT_EQ(c.Number("cRTTAdjustment"), 0.95);
    // Current CLTV 180000 x 100 / (250000 x 1.25) = 57.6 percent, the
    // mark-to-market LTV the same as a fraction.
    EXPECT_NEAR(c.Number("cLoanOCLTV"), 57.6, 1e-12);
    EXPECT_NEAR(c.Number("cLoanMTM_LTV"), 0.576, 1e-15);
    // Bureau scores 720 / 740 / 700: the median.
    EXPECT_EQ(c.Number("cBorrPrimMostRecentFICO_F0"), 720);
    EXPECT_EQ(c.Number("cRptFICOScore"), 720);
    EXPECT_EQ(c.Number("cRptFICOCurrBal"), 180000);
    EXPECT_EQ(c.Number("cMonthsClean"), 12);
    EXPECT_EQ(c.Number("cMonthsNotClean"), 0);
    // No score date: the age counts from the origination.
    EXPECT_EQ(c.Number("cFico_age"), 1831);
    EXPECT_EQ(c.Text("cValidationMessage"), "");
    EXPECT_EQ(c.Text("cCurrentDelinquencyStatus"), "0");
    EXPECT_EQ(c.Number("cCurrentDelinquencyStatusFlag"), 0);
    EXPECT_EQ(c.Number("cLoanTypeFRMFlag"), 1);  // no index
    EXPECT_EQ(c.Number("cRptMSA"), 1);
    EXPECT_EQ(c.Number("cRptStateAndMSA"), 1);
    EXPECT_EQ(c.Number("cStateAndMSAGeo"), 1);
    EXPECT_EQ(c.Number("cRptLoanOriginator"), 7);  // 5000 -> 7
    EXPECT_EQ(c.Number("cRptLoanPrimaryServicer"), 8);
    EXPECT_EQ(c.Number("cBorrNumber"), 1);
    EXPECT_EQ(c.Text("dueDilgenceResults"), "N");
    EXPECT_EQ(c.Number("cIsNpl"), 0);
    EXPECT_EQ(c.Number("cLoanLifetimeMaxIRCap"), 1.0);  // the tape's 0 became 1.0
}

struct ScoreCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> cells;
    double f0;
};

TEST(UsDerivedColumns, RepresentativeCreditScore) {
    const ScoreCase cases[] = {
        {"one bureau", {{"borrPrimOrigFICOExperian", "0"}, {"borrPrimOrigFICOTransUnion", "0"},
                        {"borrPrimOrigFICOEquifax", "700"}}, 700},
        {"median of two", {{"borrPrimOrigFICOEquifax", "700"}, {"borrPrimOrigFICOExperian", "650"},
                           {"borrPrimOrigFICOTransUnion", "0"}}, 650},
        // No score at all, variant 1 without the legacy flag: "aDefaultFico_P".
        {"none", {{"borrPrimOrigFICOEquifax", ""}, {"borrPrimOrigFICOExperian", ""},
                  {"borrPrimOrigFICOTransUnion", ""}}, 680},
        {"none, a GSE loan", {{"borrPrimOrigFICOEquifax", ""}, {"borrPrimOrigFICOExperian", ""},
                              {"borrPrimOrigFICOTransUnion", ""}, {"loanOriginatorID", "1000025"}}, 700},
        // A co-borrower median of 640 lowers the primary 720.
        {"co-borrower", {{"borrSecOrigFICOEquifax", "650"}, {"borrSecOrigFICOExperian", "640"},
                         {"borrSecOrigFICOTransUnion", "600"}}, 640},
        {"co-borrower median 0", {{"borrSecOrigFICOEquifax", "300"}}, 720},
        // A recent primary score of a clean history replaces the median.
        {"recent", {{"borrPrimMostRecentFICO", "690"}, {"borrMostRecentFICODtT", "20160214"}}, 690},
        // ... but not one 365 days old or less.
        {"not recent", {{"borrPrimMostRecentFICO", "690"}, {"borrMostRecentFICODtT", "20160110"}}, 720},
        {"recent co-borrower", {{"borrPrimMostRecentFICO", "690"}, {"borrCoMostRecentFICO", "670"},
                                {"borrMostRecentFICODtT", "20160214"}}, 670},
    };
    for (const ScoreCase& sc : cases) {
        Chunk c;
        for (const auto& [name, text] : sc.cells) c.Cell(name, text);
        c.Prepare();
        EXPECT_EQ(c.Number("cBorrPrimMostRecentFICO_F0"), sc.f0) << sc.what;
    }
    // The recent score's date is 400 days after the origination: the pool
    // memo keeps the first score and the updated one.
    Chunk c;
    c.Cell("borrPrimMostRecentFICO", "690");
    c.Cell("borrMostRecentFICODtT", "20160214");
    c.Prepare();
    EXPECT_EQ(c.Number("cRptFICOScore"), 720);
    EXPECT_EQ(c.Number("cRptPoolMemoUpdatedFICO"), 690.0 * 180000);
    EXPECT_EQ(c.Number("cRptFICOUpdateCurrBal"), 180000);
    EXPECT_EQ(c.Number("cFico_age"), 2458864 - DayNumberFromYMD(2016, 2, 14));
}

// Counting the clean months before the score is chosen: the score of a loan
// whose history is not clean is the same in every scenario of the chunk.
TEST(UsDerivedColumns, TheScoreIsTheSameInTheFirstAndLaterScenarios) {
    Chunk c;
    c.Cell("borrPrimMostRecentFICO", "690");
    c.Cell("borrMostRecentFICODtT", "20160214");
    c.Cell("borrMostRecent12MthPayHist", "000000000001");
    c.Prepare(1, true);
    EXPECT_EQ(c.Number("cMonthsClean"), 0);
    EXPECT_EQ(c.Number("cMonthsNotClean"), 1);
    EXPECT_EQ(c.Number("cBorrPrimMostRecentFICO_F0"), 720);
    c.Prepare(6, false);
    EXPECT_EQ(c.Number("cBorrPrimMostRecentFICO_F0"), 720);
}

TEST(UsDerivedColumns, CleanMonthsPassOverSevenAndX) {
    const std::pair<const char*, std::pair<int, int>> cases[] = {
        {"000000000000", {12, 0}}, {"0000x0700000", {10, 0}}, {"000000000010", {1, 1}}, {"", {0, 0}},
        {"1000000000000", {12, 1}}, {"X", {0, 0}},
    };
    for (const auto& [history, counts] : cases) {
        Chunk c;
        c.Cell("borrMostRecent12MthPayHist", history);
        c.Prepare();
        EXPECT_EQ(c.Number("cMonthsClean"), counts.first) << history;
        EXPECT_EQ(c.Number("cMonthsNotClean"), counts.second) << history;
    }
}

TEST(UsDerivedColumns, TapeNormalisation) {
    {
        Chunk c;
        c.Cell("dueDilgenceResults", "y");
        c.Cell("propPostCode", "02134");
        c.Cell("applicationDate", "");
        c.Cell("borrMostRecent12MthPayHist", "00000000000c");
        c.Prepare();
        EXPECT_EQ(c.Text("dueDilgenceResults"), "Y");
        EXPECT_EQ(c.Text("propPostCode"), "2134");
        EXPECT_EQ(c.Text("applicationDate"), "19991231");
        EXPECT_EQ(c.Text("borrMostRecent12MthPayHist"), "00000000000C");
        EXPECT_EQ(c.Text("cCurrentDelinquencyStatus"), "C");
        EXPECT_EQ(c.Number("cCurrentDelinquencyStatusFlag"), 0);
    }
    for (const auto& [variant, grade] : {std::pair{"US_P", "N"}, std::pair{"US_AltA", "D"}}) {
        Chunk c;
        c.set().productVariant_ = std::string(variant) == "US_P" ? 1 : 3;
        c.Cell("dueDilgenceResults", "D");
        c.Prepare();
        EXPECT_EQ(c.Text("dueDilgenceResults"), grade) << variant;
        // AltA: 3 months for a "D" grade and 6 more for a history ending in 0.
        EXPECT_EQ(c.Number("cTimelineAdjustment"), std::string(variant) == "US_P" ? 0 : 9) << variant;
    }
    {
        Chunk c;
        c.Cell("propPostCode", "000");
        c.Cell("borrMostRecent12MthPayHist", "");
        c.Prepare();
        EXPECT_EQ(c.Text("propPostCode"), "0");
        EXPECT_EQ(c.Text("cCurrentDelinquencyStatus"), "");
        EXPECT_EQ(c.Number("cCurrentDelinquencyStatusFlag"), 1);
    }
}

TEST(UsDerivedColumns, OtherLiens) {
    {
        // A second lien without a prior charge on the tape: the gap between
        // the ratios, 90 - 20 = 70 percent of 200000.
        Chunk c;
        c.Cell("loanLienPosition", "2");
        c.Cell("loanOCLTV", "0.9");
        c.Cell("loanOLTV", "0.2");
        c.Cell("propValueOrig", "200000");
        c.Cell("propSalesPrice", "200000");
        c.Prepare();
        EXPECT_EQ(c.Number("cLoanLienPosition"), 2);
        EXPECT_NEAR(c.Number("cCurrentSeniorLiensAmount"), 140000, 1e-9);
        EXPECT_EQ(c.Number("cCurrentSubordinate"), 0);
    }
    {
        // A first lien without a junior balance whose combined ratio lies
        // below its own: no subordinate amount.
        Chunk c;
        c.Cell("loanJuniorMortBal", "");
        c.Cell("loanOCLTV", "0.7");
        c.Prepare();
        EXPECT_EQ(c.Number("cCurrentSubordinate"), 0);
    }
    {
        // A first lien with a junior balance of 0 and a gap above one point.
        Chunk c;
        c.Cell("loanOCLTV", "0.9");
        c.Prepare();
        EXPECT_NEAR(c.Number("cCurrentSubordinate"), 25000, 1e-9);
        // (0 + 180000 + 25000) x 100 / (250000 x 1.25)
        EXPECT_NEAR(c.Number("cLoanOCLTV"), 65.6, 1e-12);
    }
}

TEST(UsDerivedColumns, RegionsOfAPostcodeInTheTables) {
    Chunk c;
    c.Cell("propPostCode", "10001");
    c.Cell("propRegion1", "NY");
    c.Prepare();
    EXPECT_EQ(c.Number("cRptMSA"), 6);           // 60 - 54
    EXPECT_EQ(c.Number("cRptStateAndMSA"), 60);
    EXPECT_EQ(c.Number("cStateAndMSAGeo"), 55);  // 3 + 52
    // The RTT index of the MSA's region and the index of the postcode's
    // own house-price region (NY_SF: 300 in 2015, 330 in 2020).
    EXPECT_EQ(c.Number("cRTTAdjustment"), 0.92);
    EXPECT_NEAR(c.Number("cCswRawAdj"), 1.1, 1e-15);
}

TEST(UsDerivedColumns, SensitivityReplacesTheRttIndex) {
    Chunk c;
    c.set().aMVDSensitivity[0] = 0.2;  // position of "CA" in the region list
    c.set().aMVDSensitivity[1] = 0.15;  // code of "CA"
    c.set().aAdditionalBaseMVDStress = 0.01;
    EXPECT_FALSE(c.set().aRptMVDSensitivity);
    c.Prepare();
    EXPECT_NEAR(c.Number("cRTTAdjustment"), 0.85 - 0.01, 1e-15);
    EXPECT_TRUE(c.set().aRptMVDSensitivity);
}

// The record names the step; under -dlog a warning before it names the
// table read past (the suffix of the variant's stem included). A warning is
// written once a process: each case reads past another table.
TEST(UsDerivedColumns, IndexAdjustmentFailuresNameTheStepAndWarnOfTheTable) {
    struct Case {
        const char* what;
        void (*shorten)(AssumptionsUS&);
        const char* table;
    };
    const Case cases[] = {
        {"no sensitivity table", [](AssumptionsUS& a) { a.aMVDSensitivity.clear(); }, "aMVDSensitivity_P"},
        {"an index table shorter than its lists", [](AssumptionsUS& a) { a.aRttIndex.values.resize(100); },
         "aRttIndex"},
        {"a house-price table shorter than its lists", [](AssumptionsUS& a) { a.aCswRawIndex.values.resize(100); },
         "aCswRawIndex"},
    };
    // One log for the process: each case reads it after its run.
    loantabletest::TempFolder folder("us_read_past");
    const std::string path = folder.Path("log.csv");
    rmbs::logWriter::CreateWriter(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DebugLogEnabled = true;
        Chunk chunk;
        c.shorten(chunk.set());
        try {
            chunk.Prepare();
            ADD_FAILURE();
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "ASSUMPTION,set_rtt_adjustment,Loan: 0");
        }
        DebugLogEnabled = false;
        const std::string log = ustest::ReadText(path);
        EXPECT_NE(log.find(",Warning,AlgoUS::set_rtt_adjustment,"), std::string::npos) << log;
        EXPECT_NE(log.find(std::string("a read past the assumption table ") + c.table + " ends the run"),
                  std::string::npos)
            << log;
    }
}

// Row r and column c of a list-indexed table lie at (r - 1) x n + c, n the
// column list's item count: a column ID outside 1 to n, or a row ID below
// 1, would read a cell of another row. Refused, naming the list's item.
TEST(UsDerivedColumns, AnIndexTableItemWhoseIdLiesOutsideTheTableIsRefused) {
    const auto list = [](const std::string& code, const std::vector<std::pair<std::string, std::string>>& items) {
        ListDefinition definition;
        definition.code = code;
        for (const auto& [name, id] : items) {
            ListItem item;
            item.name = name;
            item.id = id;
            definition.items.push_back(item);
        }
        return LookupList(definition);
    };
    const LookupList months = list("lstIndexMonths", {{"202001", "1"}, {"202002", "2"}, {"202003", "0"}});
    const LookupList regions = list("lstRttRegions", {{"CA", "1"}, {"TX", "0"}, {"FL", "3"}, {"NY", "5"}});
    ListIndexedMatrix table;
    table.Setup(13, &months, &regions);
    for (std::size_t k = 0; k < table.values.size(); ++k) table.values[k] = static_cast<double>(k);
    // n = 4: 202002 and CA at line 5, 202002 and FL at line 7.
    EXPECT_EQ(AlgoUS::LookupIndexTable("202002", "CA", table, -1.0), 5.0);
    EXPECT_EQ(AlgoUS::LookupIndexTable("202002", "FL", table, -1.0), 7.0);
    const auto refused = [&table](std::string_view month, std::string_view region) {
        try {
            AlgoUS::LookupIndexTable(month, region, table, -1.0);
        } catch (const NamedReadFailure& e) {
            return std::string(e.Detail());
        }
        return std::string("read");
    };
    // TX would read line 4, the last of 202001's row; NY line 9, the first
    // of 202003's.
    EXPECT_EQ(refused("202002", "TX"), ": lstRttRegions item TX has ID 0, outside the table's columns, the IDs 1 to 4");
    EXPECT_EQ(refused("202002", "NY"), ": lstRttRegions item NY has ID 5, outside the table's columns, the IDs 1 to 4");
    EXPECT_EQ(refused("202003", "CA"), ": lstIndexMonths item 202003 has ID 0, before the table's first row, ID 1");
}

TEST(UsDerivedColumns, IndexTableLookUpsEnterNoName) {
    Chunk c;
    const ListIndexedMatrix& index = c.set().aCswRawIndex;
    EXPECT_EQ(AlgoUS::LookupIndexTable("202001", "CA_SF", index, 0.0), 250);
    EXPECT_EQ(AlgoUS::LookupIndexTable("202001", "ZZ_SF", index, -7.0), -7.0);
    EXPECT_EQ(AlgoUS::LookupIndexTable("209901", "CA_SF", index, -7.0), -7.0);
    EXPECT_EQ(index.columns->GetIndex("ZZ_SF", -1), -1);
    EXPECT_EQ(index.rows->GetIndex("209901", -1), -1);
}

TEST(UsDerivedColumns, MissingValuesAreFilledButStayMissing) {
    Chunk c;
    c.Cell("propSalesPrice", "");
    c.Cell("loanCurrCoupon", "");
    c.Prepare();
    EXPECT_EQ(c.Number("propSalesPrice"), 250000);
    EXPECT_TRUE(c.table().propSalesPrice->IsNull(0));
    EXPECT_EQ(c.Number("loanCurrCoupon"), 0.1);
    EXPECT_TRUE(c.table().loanCurrCoupon->IsNull(0));
}

}  // namespace
