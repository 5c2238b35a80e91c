/*
 * Feeds small tapes of loan rows to an AlgoManager and checks which rows land in the DTI,
 * borrower, property and all-row groups, and which steps of a recording algorithm a run then
 * calls. Chunk files its rows one by one through AddDataRow; FiledAtOnce parses them into the data
 * container first and files them with a single FileParsedRows call. In both, the input fields, the
 * algorithm's data container and the reports must be in place before the first row is filed. The
 * thread count of parallel_groups outlives a test, so the tests that set it end by putting it back
 * to 0.
 */
#include "engine/algo_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "core/codes.h"
#include "core/data_container.h"
#include "core/time_profiler.h"
#include "core/parallel_groups.h"
#include "engine/testing/run_test_support.h"
#include "results/result_catalog.h"

namespace {

using runtest::TraceAlgorithm;

// The manager and the ScopedTestCountry beside it must be given the same code. It differs from the
// codes 39 and 40 set up further down, and from 37, which a later test needs to be unknown.
constexpr int kTestCode = 38;

// Copies the groups in the map's own order, so a comparison checks the order of the groups as well
// as the rows in each.
std::vector<LoanGroup> GroupsOf(const GroupMap& map) { return {map.begin(), map.end()}; }
// Key i belongs to group i of GroupsOf, so the two lists can be read side by side.
std::vector<std::string> KeysOf(const GroupMap& map) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < map.size(); ++i) keys.emplace_back(map.KeyAt(i));
    return keys;
}

// A chunk of a test model: input columns borrowerID, propertyID, balance and
// flag, filled from the given tape lines.
struct Chunk {
    // The manager is sized to exactly the lines given. The fields are declared in the column order
    // of the tape, since the lines carry no header.
    explicit Chunk(const std::vector<std::string>& lines, const std::string& reports = "") {
        // Two data files, so that index 0 is not the last file and index 1 is; PrepareLoans treats
        // the last one differently.
        assumptions.dataFileInputs_ = {"a.csv", "b.csv"};
        manager = std::make_unique<AlgoManager>(&assumptions, &algo, static_cast<int>(lines.size()), kTestCode);
        manager->AddInputField(DataTypeCode("TEXT"), "borrowerID", "", "");
        manager->AddInputField(DataTypeCode("TEXT"), "propertyID", "", "");
        manager->AddInputField(DataTypeCode("DECIMAL"), "balance", "", "");
        manager->AddInputField(DataTypeCode("DECIMAL"), "flag", "", "");
        // The algorithm has to read from the same container that the manager fills.
        algo.SetDataContainer(manager->GetDataContainer());
        // Reports come before the rows, because a start-of-row report decides on inclusion while a
        // row is being added.
        if (!reports.empty()) manager->ReadReports(xml.Reports(reports));
        for (const auto& line : lines) manager->AddDataRow(line + "\n");
        // Filing already records IncludeLoan and ExcludeLoan steps; dropping them leaves the tests
        // with only the steps they trigger themselves.
        algo.ClearTrace();
    }
    // Members are built in this order and destroyed in reverse: the country exists before the
    // manager is made, and the manager goes before the assumptions and the algorithm it was given
    // pointers to.
    runtest::ScopedTestCountry country{kTestCode};
    runtest::TestAssumptions assumptions;
    TraceAlgorithm algo{assumptions, nullptr};
    runtest::Xml xml;
    std::unique_ptr<AlgoManager> manager;
};

// B1 and P1 hold rows 0 and 2, B2 and P2 hold row 1, so a walk by group visits 0, 2, 1 and can be
// told from a walk in tape order.
const std::vector<std::string> kThreeRows = {"B1,P1,10,1", "B2,P2,20,1", "B1,P1,30,1"};

TEST(AlgoManagerFiling, EveryRowIsFiledInAllFourMapsWithoutReports) {
    Chunk chunk({"B1,P1,10,1", "B2,P2,20,1", "B1,P3,30,1", "B3,P3,40,1"});
    const AlgoManager& m = *chunk.manager;
    EXPECT_TRUE(m.AnyRowIncluded());
    // CurrentRow is the index of the last filed row, not a count: 3 after four rows.
    EXPECT_EQ(m.CurrentRow(), 3);
    EXPECT_EQ(KeysOf(m.BorrowerGroups()), (std::vector<std::string>{"B1", "B2", "B3"}));
    // Groups stand in order of first occurrence: B1 opens group 0 with row 0 and gets row 2 later,
    // B2 and B3 follow.
    EXPECT_EQ(GroupsOf(m.BorrowerGroups()), (std::vector<LoanGroup>{{0, 2}, {1}, {3}}));
    EXPECT_EQ(GroupsOf(m.DtiGroups()), GroupsOf(m.BorrowerGroups()));
    EXPECT_EQ(GroupsOf(m.AllRowGroups()), GroupsOf(m.BorrowerGroups()));
    // Two borrowers share property P3; borrower B1 owns two properties.
    EXPECT_EQ(KeysOf(m.PropertyGroups()), (std::vector<std::string>{"P1", "P2", "P3"}));
    EXPECT_EQ(GroupsOf(m.PropertyGroups()), (std::vector<LoanGroup>{{0}, {1}, {2, 3}}));

    // Clearing empties the DTI, borrower and property maps but leaves the all-row groups as they
    // were.
    chunk.manager->ClearGroups();
    EXPECT_TRUE(m.DtiGroups().empty());
    EXPECT_TRUE(m.BorrowerGroups().empty());
    EXPECT_TRUE(m.PropertyGroups().empty());
    EXPECT_EQ(GroupsOf(m.AllRowGroups()), (std::vector<LoanGroup>{{0, 2}, {1}, {3}}));
}

// A start-of-row report that yields the row's "flag" decides inclusion.
const std::string kFlagFilter =
    "<Reports><MainResults><Result><Code>rFlag</Code><Run>TRUE</Run><Datatype>DECIMAL</Datatype>"
    "<Calculations><ExecuteFor>FirstScenario</ExecuteFor><Calculation><Code>f</Code><Trigger>StartDatarow</Trigger>"
    "<Operator>+</Operator><Args><Arg><Var>flag</Var></Arg><Arg><Val>0</Val></Arg></Args></Calculation>"
    "</Calculations></Result></MainResults></Reports>";

// The filter yields flag + 0. Row 1 gives 0 and is left out; rows 0 and 2 give 1 and 2, which
// shows that a value other than 1 includes a row too.
TEST(AlgoManagerFiling, AnExcludedRowIsFiledOnlyUnderAllRows) {
    Chunk filtered({"B1,P1,10,1", "B2,P2,20,0", "B1,P1,30,2"}, kFlagFilter);
    const AlgoManager& m = *filtered.manager;
    EXPECT_EQ(GroupsOf(m.BorrowerGroups()), (std::vector<LoanGroup>{{0, 2}}));
    EXPECT_EQ(GroupsOf(m.DtiGroups()), (std::vector<LoanGroup>{{0, 2}}));
    EXPECT_EQ(GroupsOf(m.PropertyGroups()), (std::vector<LoanGroup>{{0, 2}}));
    EXPECT_EQ(GroupsOf(m.AllRowGroups()), (std::vector<LoanGroup>{{0, 2}, {1}}));
    EXPECT_TRUE(m.AnyRowIncluded());
}

// Set up by hand instead of with Chunk, because Chunk clears the trace after filing and that part
// of the trace is what is checked here.
TEST(AlgoManagerFiling, IncludeAndExcludeAreToldToTheAlgorithm) {
    runtest::ScopedTestCountry country{kTestCode};
    runtest::TestAssumptions assumptions;
    TraceAlgorithm algo{assumptions, nullptr};
    runtest::Xml xml;
    AlgoManager manager(&assumptions, &algo, 2, kTestCode);
    manager.AddInputField(DataTypeCode("TEXT"), "borrowerID", "", "");
    manager.AddInputField(DataTypeCode("DECIMAL"), "flag", "", "");
    algo.SetDataContainer(manager.GetDataContainer());
    manager.ReadReports(xml.Reports(kFlagFilter));
    manager.AddDataRow("B1,0\n");
    // One excluded row is not enough to set this; it turns true with the second row, whose flag is
    // 5.
    EXPECT_FALSE(manager.AnyRowIncluded());
    manager.AddDataRow("B2,5\n");
    EXPECT_TRUE(manager.AnyRowIncluded());
    EXPECT_EQ(algo.Trace(), (std::vector<std::string>{"ExcludeLoan:0", "IncludeLoan:1"}));
}

TEST(AlgoManagerFiling, RowsLoadedFromTheCacheAreFiledWithoutParsing) {
    runtest::ScopedTestCountry country{kTestCode};
    runtest::TestAssumptions assumptions;
    TraceAlgorithm algo{assumptions, nullptr};
    AlgoManager manager(&assumptions, &algo, 3, kTestCode);
    manager.AddInputField(DataTypeCode("TEXT"), "borrowerID", "", "");
    algo.SetDataContainer(manager.GetDataContainer());
    const char* lines[] = {"X", "Y", "X"};
    // ParseDataRow only stores the values of a row in the container. No group exists until
    // AddAllDataRows, which takes no row count, so the three rows of the chunk must all be parsed
    // by then.
    for (int row = 0; row < 3; ++row) manager.GetDataContainer()->ParseDataRow(lines[row], row);
    manager.AddAllDataRows();
    EXPECT_EQ(manager.CurrentRow(), 2);
    EXPECT_EQ(GroupsOf(manager.AllRowGroups()), (std::vector<LoanGroup>{{0, 2}, {1}}));
}

// A test model whose group steps run in parallel: its rows are filed all
// at once. Its DTI groups are by the column `dtiKey` names.
class KeyedAlgorithm : public TraceAlgorithm {
public:
    using TraceAlgorithm::TraceAlgorithm;
    // Takes the key from whichever column dtiKey names, so "propertyID" turns the DTI groups into
    // groups by property. It needs SetDataContainer to have been called.
    std::string GetDTIGroupKey(int row) override { return dataContainer_->GetInputField(dtiKey)->GetText(row); }
    std::string dtiKey = "borrowerID";
};

struct FiledAtOnce {
    // `lines` as "borrowerID,propertyID,balance,flag", of a chunk of `rows`
    // rows (at least as many).
    FiledAtOnce(const std::vector<std::string>& lines, const std::string& dtiKey, const std::string& reports,
                int rows = 0) {
        // Has to be set before File runs below, since the DTI keys are asked for while rows are
        // filed.
        algo.dtiKey = dtiKey;
        // With the default of 0 the chunk is just as large as the lines; a larger number, such as
        // 4 for two lines, leaves room for later calls of File.
        rows = std::max(rows, static_cast<int>(lines.size()));
        manager = std::make_unique<AlgoManager>(&assumptions, &algo, rows, kAtOnceCode);
        manager->AddInputField(DataTypeCode("TEXT"), "borrowerID", "", "");
        manager->AddInputField(DataTypeCode("TEXT"), "propertyID", "", "");
        manager->AddInputField(DataTypeCode("DECIMAL"), "balance", "", "");
        manager->AddInputField(DataTypeCode("DECIMAL"), "flag", "", "");
        algo.SetDataContainer(manager->GetDataContainer());
        if (!reports.empty()) manager->ReadReports(xml.Reports(reports));
        File(lines, 0);
    }
    // Parses the lines into rows from `first` on, then files them together. FileParsedRows is told
    // only how many rows there are, so `first` must be the row after the last one filed: 0 at the
    // start, 2 after two rows.
    void File(const std::vector<std::string>& lines, int first) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            manager->GetDataContainer()->ParseDataRow(lines[i], first + static_cast<int>(i));
        manager->FileParsedRows(static_cast<int>(lines.size()));
    }
    static constexpr int kAtOnceCode = 40;
    // The flag is switched on for this code only, so chunks under kTestCode keep filing row by
    // row.
    runtest::ScopedTestCountry country{kAtOnceCode, true, [](CountryClasses& c) { c.groupStepsRunInParallel = true; }};
    runtest::TestAssumptions assumptions;
    KeyedAlgorithm algo{assumptions, nullptr};
    runtest::Xml xml;
    std::unique_ptr<AlgoManager> manager;
};

TEST(AlgoManagerFiling, RowsFiledAtOnceGiveTheGroupsOfRowsFiledOneByOne) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string dtiKey;
        std::string reports;
        std::vector<LoanGroup> dti, borrower, property, allRows;
        std::vector<std::string> propertyKeys;
        // Whether the DTI, property and all-row maps keep no groups of their own.
        std::vector<bool> shared;
    };
    // In the third case the DTI key is the property: P2 holds rows 0 and 2 while B1 holds rows 0
    // and 1, so the DTI map needs groups of its own and the property map, with the same groups,
    // does not. In the last case row 0 is excluded, so B1 comes first among the borrowers, with
    // {1} before {2}, but B9 comes first among all rows, with {0, 2} before {1}.
    const std::vector<Case> cases = {
        {"dti and all rows as borrowers",
         {"B2,P1,10,1", "B1,P2,20,1", "B2,P3,30,1", "B3,P3,40,1"},
         "borrowerID",
         "",
         {{0, 2}, {1}, {3}},
         {{0, 2}, {1}, {3}},
         {{0}, {1}, {2, 3}},
         {{0, 2}, {1}, {3}},
         {"P1", "P2", "P3"},
         {true, false, true}},
        {"property as borrowers",
         {"B2,B2,10,1", "B1,B1,20,1", "B2,B2,30,1"},
         "borrowerID",
         "",
         {{0, 2}, {1}},
         {{0, 2}, {1}},
         {{0, 2}, {1}},
         {{0, 2}, {1}},
         {"B2", "B1"},
         {true, true, true}},
        {"dti and property by property",
         {"B1,P2,10,1", "B1,P1,20,1", "B2,P2,30,1"},
         "propertyID",
         "",
         {{0, 2}, {1}},
         {{0, 1}, {2}},
         {{0, 2}, {1}},
         {{0, 1}, {2}},
         {"P2", "P1"},
         {false, true, true}},
        // An excluded row is filed under all rows only: all rows keep groups
        // of their own, in their own order.
        {"an excluded first row",
         {"B9,P9,10,0", "B1,P1,20,1", "B9,P1,30,2"},
         "borrowerID",
         kFlagFilter,
         {{1}, {2}},
         {{1}, {2}},
         {{1, 2}},
         {{0, 2}, {1}},
         {"P1"},
         {true, false, false}},
    };
    for (const Case& c : cases) {
        FiledAtOnce chunk(c.lines, c.dtiKey, c.reports);
        const AlgoManager& m = *chunk.manager;
        EXPECT_EQ(m.CurrentRow(), static_cast<int>(c.lines.size()) - 1) << c.name;
        EXPECT_EQ(GroupsOf(m.DtiGroups()), c.dti) << c.name;
        EXPECT_EQ(GroupsOf(m.BorrowerGroups()), c.borrower) << c.name;
        EXPECT_EQ(GroupsOf(m.PropertyGroups()), c.property) << c.name;
        EXPECT_EQ(GroupsOf(m.AllRowGroups()), c.allRows) << c.name;
        EXPECT_EQ(KeysOf(m.PropertyGroups()), c.propertyKeys) << c.name;
        EXPECT_EQ((std::vector<bool>{m.DtiGroups().SharesGroups(), m.PropertyGroups().SharesGroups(),
                                     m.AllRowGroups().SharesGroups()}),
                  c.shared)
            << c.name;
        // Find gives a pointer, so the test stops here rather than dereference null on the next
        // line. Looking up the last key checks that lookup by key and position in the map agree.
        ASSERT_NE(m.PropertyGroups().Find(c.propertyKeys.back()), nullptr) << c.name;
        EXPECT_EQ(*m.PropertyGroups().Find(c.propertyKeys.back()), c.property.back()) << c.name;

        // In the first three cases the all-row map keeps no groups of its own, so emptying the
        // other maps must not take its groups away.
        chunk.manager->ClearGroups();
        EXPECT_TRUE(m.DtiGroups().empty()) << c.name;
        EXPECT_TRUE(m.BorrowerGroups().empty()) << c.name;
        EXPECT_TRUE(m.PropertyGroups().empty()) << c.name;
        EXPECT_EQ(GroupsOf(m.AllRowGroups()), c.allRows) << c.name;
    }
}

TEST(AlgoManagerFiling, RowsFiledAtOnceAfterOthersJoinTheGroupsOfEveryMap) {
    // Room for four rows: two are filed by the constructor, one by a second batch and one singly.
    FiledAtOnce chunk({"B1,P1,10,1", "B2,P2,20,1"}, "borrowerID", "", 4);
    // Both keys are known from the first batch, so no group is added: row 2 joins B2, giving {1,
    // 2}, and P1, giving {0, 2}.
    chunk.File({"B2,P1,30,1"}, 2);
    // One by one: the same rows filed singly after the first two.
    chunk.manager->GetDataContainer()->ParseDataRow("B3,P3,40,1", 3);
    // Files the row parsed just before it, with new keys that open a third group in each map.
    chunk.manager->AddParsedDataRow();
    const AlgoManager& m = *chunk.manager;
    const std::vector<LoanGroup> borrowers = {{0}, {1, 2}, {3}};
    EXPECT_EQ(GroupsOf(m.DtiGroups()), borrowers);
    EXPECT_EQ(GroupsOf(m.BorrowerGroups()), borrowers);
    EXPECT_EQ(GroupsOf(m.AllRowGroups()), borrowers);
    EXPECT_EQ(GroupsOf(m.PropertyGroups()), (std::vector<LoanGroup>{{0, 2}, {1}, {3}}));
    EXPECT_EQ(KeysOf(m.AllRowGroups()), (std::vector<std::string>{"B1", "B2", "B3"}));
}

TEST(AlgoManagerFiling, AModelCodeWithoutALoanTableFailsWithItsText) {
    runtest::TestAssumptions assumptions;
    TraceAlgorithm algo{assumptions, nullptr};
    // This test sets up no country, so none of these codes is known, and the constructor itself
    // has to throw, before a field is declared.
    for (int code : {255, 37, -1}) {
        try {
            AlgoManager manager(&assumptions, &algo, 1, code);
            FAIL() << code;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Not dataContainer country specific");
        }
    }
}

TEST(AlgoManagerPhases, PrepareLoansWalksBorrowersAndEndsTheLastDataFileWithGeoConcentration) {
    Chunk chunk(kThreeRows);
    // File 0 of two: the assumptions are checked once, then rows go borrower by borrower, 0 and 2
    // for B1 before 1 for B2, with no geo concentration at the end.
    chunk.manager->PrepareLoans(0);
    EXPECT_EQ(chunk.algo.Trace(),
              (std::vector<std::string>{"CheckRequiredAssumptions", "PrepareLoan:0", "PrepareLoan:2", "PrepareLoan:1"}));
    chunk.algo.ClearTrace();
    chunk.manager->PrepareLoans(1);  // the last of the two data files
    EXPECT_EQ(chunk.algo.Trace().back(), "CalcGeoConcentration");
}

TEST(AlgoManagerPhases, ARunCallsTheStepsPhaseByPhase) {
    // The trace is compared as an ordered list, which needs a single thread; with more, the steps
    // of different groups could interleave.
    parallel_groups::SetThreadCount(1);
    Chunk chunk(kThreeRows);
    // Started before the run so that the report read below covers its sections.
    TimeProfiler::Create();
    chunk.manager->Run(true, 0);
    // A step followed by a number such as 0 is for one row, one followed by [0,2] for a group.
    // Steps in one loop alternate per group, as in the first loop, where both loans of B1 and
    // their total precede B2. Steps in separate loops finish for all groups first:
    // CalcPropValueLatestAdj has run for rows 0, 2 and 1 before the first CalcPropertyGroupCLTV.
    const std::vector<std::string> expected = {
        "PrepareScenario:first",
        // LOAN_CALCS_PRE over borrowers B1 [0,2], B2 [1]
        "CalcLoanPre:0", "CalcLoanTerm:0", "CalcLoanPre:2", "CalcLoanTerm:2", "CalcGroupTotalBalBorr:[0,2]",
        "CalcLoanPre:1", "CalcLoanTerm:1", "CalcGroupTotalBalBorr:[1]",
        "CalcGroupSumMthlyIntPmt:[0,2]", "CalcGroupSumMthlyIntPmt:[1]", "CalcPropertyGroups:3",
        "CalcPoolConcentration:3",
        // LOAN_CALCS_POST
        "CalcGroupTotalPropValueBorr:[0,2]", "CalcGroupTotalPropValueBorr:[1]",
        // LOAN_CALCS_DTI
        "CalcGroupTotalMDIBorr:[0,2]", "CalcNetIncome:0", "CalcDTIBorr:0", "CalcDTIClass:0", "CalcNetIncome:2",
        "CalcDTIBorr:2", "CalcDTIClass:2", "CalcGroupTotalMDIBorr:[1]", "CalcNetIncome:1", "CalcDTIBorr:1",
        "CalcDTIClass:1",
        // LOAN_CALCS_FF
        "CalcPropValueLatestAdj:0", "CalcPropValueLatestAdj:2", "CalcPropValueLatestAdj:1",
        "CalcPropertyGroupCLTV:[0,2]", "CalcPropertyGroupCLTV:[1]", "CalcGroupPropValueLatestAdj:[0,2]",
        "CalcPropIndex:0", "CalcLTVBand:0", "CalcPropIndex:2", "CalcLTVBand:2", "CalcGroupAggregOLTV:[0,2]",
        "CalcBaseFoF:0", "CalcFoFHitTotal:0", "CalcFoFAdjperLoan:0", "CalcBaseFoF:2", "CalcFoFHitTotal:2",
        "CalcFoFAdjperLoan:2", "CalcGroupPropValueLatestAdj:[1]", "CalcPropIndex:1", "CalcLTVBand:1",
        "CalcGroupAggregOLTV:[1]", "CalcBaseFoF:1", "CalcFoFHitTotal:1", "CalcFoFAdjperLoan:1",
        // LOAN_CALCS_RR: market value decline per property, then recovery
        "CalcBaseMVD:0", "CalcBaseMVD:2", "CalcJumboAdj:[0,2]", "CalcMVDHits:0", "CalcMVDHits:2",
        "CalcPropValuePostMVDAdj:0", "CalcPropValuePostMVDAdj:2", "CalcBaseMVD:1", "CalcJumboAdj:[1]",
        "CalcMVDHits:1", "CalcPropValuePostMVDAdj:1", "CalcLoanRecovery:0", "CalcLoanRecovery:2",
        "CalcPerBorrowerTotals:[0,2]", "CalcBorrowerRRAndLS:[0,2]", "CalcLoanRRAndLS:0", "CalcLoanRRAndLS:2",
        "CalcLoanRecovery:1", "CalcPerBorrowerTotals:[1]", "CalcBorrowerRRAndLS:[1]", "CalcLoanRRAndLS:1",
        // LOAN_CALCS_RR_LE, LOAN_CALCS_RR_AMMO, deal results
        "CheckLoanEligibility:0", "CheckLoanEligibility:2", "CheckLoanEligibility:1", "CheckPoolEligibility:3",
        "CalcLoanAmortisation:0", "CalcLoanAmortisation:2", "CalcLoanAmortisation:1", "CalcDealResults"};
    EXPECT_EQ(chunk.algo.Trace(), expected);
    const std::string report = TimeProfiler::Report();
    // The backslash after the name makes the match exact: without it, LOAN_CALCS would also be
    // found in LOAN_CALCS_PRE.
    for (const char* module : {"LOAN_CALCS", "LOAN_CALCS_PRE", "LOAN_CALCS_POST", "LOAN_CALCS_DTI", "LOAN_CALCS_FF",
                               "LOAN_CALCS_RR", "LOAN_CALCS_RR_LE", "LOAN_CALCS_RR_AMMO"})
        EXPECT_NE(report.find(std::string("+---") + module + "\\"), std::string::npos) << module << "\n" << report;
    // Cleared so that the front of the trace belongs to the second run, which is not for the first
    // scenario.
    chunk.algo.ClearTrace();
    chunk.manager->Run(false, 0);
    EXPECT_EQ(chunk.algo.Trace().front(), "PrepareScenario:later");
    parallel_groups::SetThreadCount(0);
}

TEST(AlgoManagerPhases, AModelConfiguredFirstThatAsksForItPreparesEveryFiledRowAndAgainTheIncludedOnes) {
    parallel_groups::SetThreadCount(1);
    // Differs from the code of the chunk itself, so the every-row pass can only come from the
    // model named as configured first.
    constexpr int kEveryRowFirstCode = 39;
    runtest::ScopedTestCountry everyRowFirst(kEveryRowFirstCode, true,
                                             [](CountryClasses& c) { c.runsPreLoansOverEveryRowFirst = true; });
    // Row 1 has flag 0 and is excluded. The first pass still prepares rows 0 and 1; with
    // filterPreLoanEnable_ a second pass repeats the included row 0, giving 0, 1, 0.
    for (bool secondPass : {false, true}) {
        Chunk chunk({"B1,P1,10,1", "B2,P2,20,0"}, kFlagFilter);
        chunk.manager->SetFirstConfiguredModelCode(kEveryRowFirstCode);
        chunk.assumptions.filterPreLoanEnable_ = secondPass;
        chunk.manager->Run(true, 0);
        // Keeps only the steps whose name starts with CalcLoanPre; the rest of the run is not
        // compared here.
        std::vector<std::string> pre;
        for (const auto& step : chunk.algo.Trace())
            if (step.rfind("CalcLoanPre:", 0) == 0) pre.push_back(step);
        std::vector<std::string> expected = {"CalcLoanPre:0", "CalcLoanPre:1"};
        if (secondPass) expected.push_back("CalcLoanPre:0");
        EXPECT_EQ(pre, expected) << secondPass;
    }
    parallel_groups::SetThreadCount(0);
}

// A pool of many borrowers with several loans each.
std::vector<std::string> ManyRows() {
    // 997 rows over 131 borrowers give each 7 or 8 loans, and the factor 7 puts neighbouring rows
    // under different borrowers. The uneven balances, such as 1004.2 for row 1, make a
    // floating-point sum sensitive to the order of addition.
    std::vector<std::string> lines;
    for (int i = 0; i < 997; ++i)
        lines.push_back("B" + std::to_string((i * 7) % 131) + ",P" + std::to_string(i % 211) + "," +
                        std::to_string(1000.0 + i * 3.7 + 1.0 / (i + 1)) + ",1");
    return lines;
}

TEST(AlgoManagerPhases, OneThreadAndEightThreadsGiveTheSameStepsAndPoolSums) {
    const auto lines = ManyRows();
    double sums[2];
    std::vector<std::string> traces[2];
    const int threads[2] = {1, 8};
    for (int k = 0; k < 2; ++k) {
        parallel_groups::SetThreadCount(threads[k]);
        Chunk chunk(lines);
        chunk.manager->Run(true, 0);
        sums[k] = chunk.algo.poolSum;
        traces[k] = chunk.algo.Trace();
        // Eight threads may record the steps in a different order from run to run, so only the set
        // of steps and how often each occurs is compared.
        std::sort(traces[k].begin(), traces[k].end());
    }
    parallel_groups::SetThreadCount(0);
    // Compares the bits, with no tolerance: a sum added up in whatever order the threads finish
    // could differ in its last digits.
    EXPECT_EQ(std::memcmp(&sums[0], &sums[1], sizeof(double)), 0) << sums[0] << " " << sums[1];
    // Guards against two sums that agree only because nothing was added; the bound is about
    // 332,333.
    EXPECT_GT(sums[0], 997 * 1000.0 / 3.0);
    EXPECT_EQ(traces[0], traces[1]);
}

TEST(AlgoManagerPhases, AStepThatThrowsInAParallelLoopEndsTheRunWithItsText) {
    for (int threads : {1, 8}) {
        parallel_groups::SetThreadCount(threads);
        Chunk chunk(ManyRows());
        // Makes one row in the middle of the pool throw, so with eight threads the exception has
        // to get from the loop to the caller of Run with its text unchanged.
        chunk.algo.throwAt = "CalcBaseFoF";
        chunk.algo.throwRow = 500;
        try {
            chunk.manager->Run(true, 0);
            FAIL() << threads;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "CALC,boom,Loan: 500");
        }
        // Nothing after the failing loop ran.
        const auto trace = chunk.algo.Trace();
        // CalcBaseMVD belongs to the phase after the one with CalcBaseFoF and CalcDealResults ends
        // a run, so a count of 0 for both shows that the later phases never began.
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "CalcBaseMVD:0"), 0);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "CalcDealResults"), 0);
        TimeProfiler::Create();  // the failed run left its sections open
    }
    parallel_groups::SetThreadCount(0);
}

}  // namespace

TEST(AlgoManagerFiling, ManyRowsFiledAtOnceOnOneOrEightThreadsKeepTheOrderOfFirstOccurrence) {
    // Rows i = 0..n-1: borrower i % (n/3) (a name longer than a short string
    // holds), property i % (n/2), n a multiple of 60; every row ending in 3
    // is excluded, so every borrower j ending in 3 has no included row. The
    // larger chunk is filed map after map on all threads, the smaller one map
    // beside map.
    for (const int rows : {3000, AlgoManager::kRowsFiledOnAllThreads / 60 * 60 + 60}) {
        // As rows is a multiple of 60, both counts are multiples of 10 and a row ends in the same
        // digit as its borrower and property numbers. With 3000 rows, row 1003 has borrower 3 and
        // property 1003, and is excluded with all their other rows. The larger size is the next
        // multiple of 60 above the threshold.
        const int borrowerCount = rows / 3;
        const int propertyCount = rows / 2;
        std::vector<std::string> lines;
        for (int i = 0; i < rows; ++i)
            lines.push_back("borrower-of-a-long-name-" + std::to_string(i % borrowerCount) + ",P" +
                            std::to_string(i % propertyCount) + ",10," + (i % 10 == 3 ? "0" : "1"));
        std::vector<LoanGroup> borrowers, allRows, properties;
        std::vector<std::string> borrowerKeys;
        for (int j = 0; j < borrowerCount; ++j) {
            // Borrower 5 of 1000 has rows 5, 1005 and 2005. This is added before the check for
            // excluded borrowers, since the all-row map keeps those as well.
            allRows.push_back({j, j + borrowerCount, j + 2 * borrowerCount});
            if (j % 10 == 3) continue;
            borrowers.push_back({j, j + borrowerCount, j + 2 * borrowerCount});
            borrowerKeys.push_back("borrower-of-a-long-name-" + std::to_string(j));
        }
        for (int j = 0; j < propertyCount; ++j)
            if (j % 10 != 3) properties.push_back({j, j + propertyCount});
        // Both last numbers end in 9, so neither the last property nor the last borrower is
        // excluded and both can be looked up.
        const std::string lastProperty = "P" + std::to_string(propertyCount - 1);
        const std::string lastBorrower = "borrower-of-a-long-name-" + std::to_string(borrowerCount - 1);
        for (int threads : {1, 2, 3, 8}) {
            parallel_groups::SetThreadCount(threads);
            // The constructor files the rows, so the thread count must be set before it.
            FiledAtOnce chunk(lines, "borrowerID", kFlagFilter);
            const AlgoManager& m = *chunk.manager;
            const std::string at = std::to_string(rows) + " rows, " + std::to_string(threads) + " threads";
            EXPECT_EQ(GroupsOf(m.BorrowerGroups()), borrowers) << at;
            EXPECT_EQ(KeysOf(m.BorrowerGroups()), borrowerKeys) << at;
            EXPECT_TRUE(m.DtiGroups().SharesGroups()) << at;
            EXPECT_EQ(GroupsOf(m.DtiGroups()), borrowers) << at;
            EXPECT_FALSE(m.PropertyGroups().SharesGroups()) << at;
            EXPECT_EQ(GroupsOf(m.PropertyGroups()), properties) << at;
            EXPECT_EQ(m.PropertyGroups().KeyAt(properties.size() - 1), lastProperty) << at;
            EXPECT_FALSE(m.AllRowGroups().SharesGroups()) << at;
            EXPECT_EQ(GroupsOf(m.AllRowGroups()), allRows) << at;
            // Borrower 3 has no included row, yet keeps its place among all rows; in the borrower
            // map, position 3 is borrower 4.
            EXPECT_EQ(m.AllRowGroups().KeyAt(3), "borrower-of-a-long-name-3") << at;
            ASSERT_NE(m.AllRowGroups().Find(lastBorrower), nullptr) << at;
            EXPECT_EQ(*m.AllRowGroups().Find(lastBorrower), allRows.back()) << at;
        }
    }
    parallel_groups::SetThreadCount(0);
}
