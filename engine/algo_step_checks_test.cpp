#include "engine/algo_step_checks.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/data_container.h"
#include "core/table_slots.h"
#include "core/testing/loan_table_test_support.h"

namespace {

// table[i][j] as a loan reader reads it (engine/loan_reads.h): the row,
// then the entry, each checked, in the wording the reader declares.
template <table_read::Wording kWording>
const double& EntryAt(const std::vector<std::vector<double>>& table, int i, int j, std::string_view name, int row) {
    return table_read::Entry<kWording>(table_read::Entry<kWording>(table, i, name, {}, row), j, name, {}, row);
}
const double& AssumptionEntry(const std::vector<std::vector<double>>& table, int i, int j, std::string_view name,
                              int row) {
    return EntryAt<table_read::Wording::kAssumption>(table, i, j, name, row);
}
const double& SubscriptEntryAt(const std::vector<std::vector<double>>& table, int i, int j, std::string_view name,
                               int row) {
    return EntryAt<table_read::Wording::kSubscript>(table, i, j, name, row);
}

TEST(AlgoStepChecks, FailureTextsNameKindItemAndRow) {
    EXPECT_EQ(AssumptionFailureText("aUnderwriterHit", 12), "ASSUMPTION,aUnderwriterHit,Loan: 12");
    EXPECT_EQ(CalcFailureText("cFoFHitTotal<=0", 0), "CALC,cFoFHitTotal<=0,Loan: 0");
}

// A step's look-ups fail with the step's assumption text; an out-of-range
// failure keeps its kind, any other becomes a runtime error.
TEST(AlgoStepChecks, GuardedLookUpsFailWithTheStepsText) {
    int ran = 0;
    Guarded("aIndexTable", 4, [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    try {
        Guarded("aIndexTable", 4, [] { throw std::out_of_range("invalid vector<T> subscript"); });
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aIndexTable,Loan: 4");
    }
    try {
        Guarded("aDefaultTable or aDefaultScen", 0, [] { throw std::invalid_argument("invalid stoi argument"); });
        FAIL();
    } catch (const std::out_of_range&) {
        FAIL() << "kind changed to out_of_range";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aDefaultTable or aDefaultScen,Loan: 0");
    }
    // A read that says what it found missing keeps saying it after the
    // step's text, whether it named a list of its own or nothing.
    for (const auto& read : {std::pair<std::string, std::size_t>{"ASSUMPTION,lstRegion,Loan: 4: lstRegion "
                                                                   "has no item of ID 9",
                                                                   28},
                             std::pair<std::string, std::size_t>{": lstRegion has no item of ID 9", 0}}) {
        try {
            Guarded("set_rtt_adjustment", 4, [&read] { throw NamedReadFailure(read.first, read.second); });
            FAIL();
        } catch (const NamedReadFailure& e) {
            EXPECT_STREQ(e.what(), "ASSUMPTION,set_rtt_adjustment,Loan: 4: lstRegion has no item of ID 9");
            EXPECT_EQ(e.Detail(), ": lstRegion has no item of ID 9");
        }
    }
}

// Outside the table, the read names the table and the loan: in the
// assumption failure text, or after the runtime's own text where a model
// quotes it; Table() is the table's name within the text.
TEST(AlgoStepChecks, TableEntriesOutsideTheTableFailNamingTheTableAndTheLoan) {
    const std::vector<std::vector<double>> table{{1, 2}, {3, 4, 5}};
    EXPECT_EQ(AssumptionEntry(table, 1, 2, "aFXHit", 3), 5.0);
    EXPECT_EQ(SubscriptEntryAt(table, 1, 2, "aFXHit", 3), 5.0);
    using Failure = std::pair<std::string, std::string>;  // the text and the table named
    const auto failure = [](auto read) -> Failure {
        try {
            read();
        } catch (const TableReadFailure& e) {
            return {e.what(), std::string(e.Table())};
        }
        return {"no failure", ""};
    };
    for (const std::pair<int, int>& at : {std::pair{2, 0}, std::pair{-1, 0}, std::pair{0, 2}}) {
        EXPECT_EQ(failure([&] { AssumptionEntry(table, at.first, at.second, "aFXHit", 3); }),
                  Failure("ASSUMPTION,aFXHit,Loan: 3", "aFXHit"))
            << at.first << "," << at.second;
        EXPECT_EQ(failure([&] { SubscriptEntryAt(table, at.first, at.second, "aFXHit", 3); }),
                  Failure("invalid vector<T> subscript,assumption aFXHit,Loan: 3", "aFXHit"))
            << at.first << "," << at.second;
    }
    // A variant's table: its stem and suffix.
    const std::vector<std::string> types{"", "J"};
    EXPECT_EQ(failure([&] {
                  table_read::Entry<table_read::Wording::kSubscript>(types, 2, "aFCType", "_P", 12);
              }),
              Failure("invalid vector<T> subscript,assumption aFCType_P,Loan: 12", "aFCType_P"));
}

// Rows 0 to 2 given, row 3 by no Cell; columns 1 and 2 given, column 0 by
// none: while the run publishes them, row 3 is outside the table as row 4
// is; column 0, which band 0 reads, reads as ever.
TEST(AlgoStepChecks, ASlotFromOneOnThatNoCellGivesIsOutsideTheTableWhileTheRunRefusesIt) {
    std::vector<std::vector<double>> table(4, std::vector<double>(3, 0.0));
    GivenTableSlots slots;
    slots.SizedTable(&table, "aProvinceHit");
    for (int i = 0; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) {
            table[i][j] = 1.5;
            slots.Given(&table, i, j, 0);
        }
    EXPECT_EQ(AssumptionEntry(table, 3, 1, "aProvinceHit", 7), 0.0);
    EXPECT_EQ(SubscriptEntryAt(table, 3, 1, "aProvinceHit", 7), 0.0);
    const table_slots::RunTableSlots run(slots.UngivenSlots());
    EXPECT_EQ(AssumptionEntry(table, 2, 1, "aProvinceHit", 7), 1.5);
    EXPECT_EQ(AssumptionEntry(table, 2, 0, "aProvinceHit", 7), 0.0);
    for (const auto& [i, j] : {std::pair{3, 1}, std::pair{4, 1}}) {
        try {
            AssumptionEntry(table, i, j, "aProvinceHit", 7);
            ADD_FAILURE() << i << "," << j;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "ASSUMPTION,aProvinceHit,Loan: 7");
        }
        try {
            SubscriptEntryAt(table, i, j, "aProvinceHit", 7);
            ADD_FAILURE() << i << "," << j;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid vector<T> subscript,assumption aProvinceHit,Loan: 7");
        }
    }
}

TEST(AlgoStepChecks, UnboundColumnsAndSpectraFailAsRuntimeErrors) {
    int* column = nullptr;
    try {
        BoundColumn(column, "borrDTI", 4);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,borrDTI,Loan: 4");
    }
    EXPECT_THROW(BoundSpectrum(nullptr, "lstDTIClass", 1), std::runtime_error);
}

TEST(AlgoStepChecks, TruncatedIndexNeverConvertsAnUnrepresentableValue) {
    EXPECT_EQ(TruncatedIndex(2.9), 2);
    EXPECT_EQ(TruncatedIndex(-0.5), 0);
    EXPECT_EQ(TruncatedIndex(std::nan("")), -1);
    EXPECT_EQ(TruncatedIndex(1e12), -1);
    EXPECT_EQ(TruncatedIndex(-std::numeric_limits<double>::infinity()), -1);
}

// A chunk's table holds its loans in the chunk's order, not the tape's: the
// loan at row 1 here is the tape's row 57, as its result row says.
TEST(AlgoStepChecks, AFailureNamingARowOfTheTableGetsTheLoansTapeRow) {
    constexpr int kInteger = 1, kText = 3;
    loantabletest::TestAssumptions assumptions;
    DataContainer table(&assumptions, 3);
    loantabletest::Define(table, kInteger, "rowNumber");
    loantabletest::Define(table, kText, "loanID");
    table.AllocateColumnStorage();
    table.ParseDataRow("12,L12\n", 0);
    table.ParseDataRow("57,L57\n", 1);
    table.ParseDataRow("3,L3\n", 2);
    const struct {
        std::string text;
        std::string named;
    } cases[] = {
        {"ASSUMPTION,aPropertyHaircutOLTV,Loan: 1", "ASSUMPTION,aPropertyHaircutOLTV,Loan: 1,tape row 57"},
        {"CALC,cFoFHitTotal<=0,Loan: 0", "CALC,cFoFHitTotal<=0,Loan: 0,tape row 12"},
        {"ASSUMPTION,a,Loan: 2", "ASSUMPTION,a,Loan: 2,tape row 3"},
        // What a failure says of the loan after its row stays after the tape row.
        {"CALC,cFoFHitTotal<=0,Loan: 1,loan ID L57: the hit product is 0",
         "CALC,cFoFHitTotal<=0,Loan: 1,tape row 57,loan ID L57: the hit product is 0"},
        {"CALC,cFoFHitTotal<=0,Loan: 2: the hit product is 0", "CALC,cFoFHitTotal<=0,Loan: 2,tape row 3: the hit product is 0"},
        {"ASSUMPTION,a,Loan: 1 x", ""},
        // No row of this table, or no row at all: the text stays as it is.
        {"ASSUMPTION,a,Loan: 3", ""},
        {"ASSUMPTION,a,Loan: -1", ""},
        {"ASSUMPTION,a,Loan: 1x", ""},
        {"ASSUMPTION,a,Loan: ", ""},
        {"ASSUMPTION,aDIAAdj,Month: 1", ""},
        {"ASSUMPTION,a,Loan: 99999999999999999999", ""},
        {"Cannot open file tape.csv", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WithTapeRow(c.text, table), c.named) << c.text;

    // In a run of several tapes what the run knows of the row follows it.
    const auto lineOf = [](int row) { return " (line " + std::to_string(row + 1) + " of ./b.csv)"; };
    EXPECT_EQ(WithTapeRow("ASSUMPTION,a,Loan: 1", table, lineOf), "ASSUMPTION,a,Loan: 1,tape row 57 (line 2 of ./b.csv)");
    EXPECT_EQ(WithTapeRow("CALC,c,Loan: 2: x", table, lineOf), "CALC,c,Loan: 2,tape row 3 (line 3 of ./b.csv): x");
    EXPECT_EQ(WithTapeRow("ASSUMPTION,a,Loan: 3", table, lineOf), "");

    // A tape's header line read as a loan: its row number reads 0, and its
    // loanID cell the column's name, which the record says.
    DataContainer headed(&assumptions, 2);
    loantabletest::Define(headed, kInteger, "rowNumber");
    loantabletest::Define(headed, kText, "loanID");
    headed.AllocateColumnStorage();
    headed.ParseDataRow("rowNumber,loanID\n", 0);
    headed.ParseDataRow("1,loanid\n", 1);
    EXPECT_EQ(WithTapeRow("CALC,cFoFHitTotal<=0,Loan: 0,loan ID loanID: x", headed),
              "CALC,cFoFHitTotal<=0,Loan: 0,tape row 0 (a header line, not a loan: its loanID cell reads loanID),"
              "loan ID loanID: x");
    EXPECT_EQ(WithTapeRow("ASSUMPTION,a,Loan: 1", headed), "ASSUMPTION,a,Loan: 1,tape row 1");
    EXPECT_EQ(WithTapeRow("CALC,c,Loan: 0", headed, lineOf),
              "CALC,c,Loan: 0,tape row 0 (line 1 of ./b.csv) (a header line, not a loan: its loanID cell reads loanID)");

    // A table without the column has no row number to give.
    DataContainer bare(&assumptions, 1);
    loantabletest::Define(bare, kText, "loanID");
    bare.AllocateColumnStorage();
    bare.ParseDataRow("L1\n", 0);
    EXPECT_EQ(WithTapeRow("ASSUMPTION,a,Loan: 0", bare), "");
}

}  // namespace
