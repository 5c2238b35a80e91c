/*
 * Tests the two halves of the good-performance step: the condition on the arrears column and the
 * lookup of the adjustment by seasoning band. Each loan table holds just the columns its test
 * defines, which lets a test reach the failure of a missing column. The lookup is also run against
 * a table that is too short for its band.
 */
#include "models/common/good_performance.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/spectrum.h"
#include "core/testing/loan_table_test_support.h"

namespace {

TEST(GoodPerformance, OnlyALoanWithoutArrearsInFiveYearsMayTakeTheAdjustment) {
    struct Case {
        const char* name;
        bool use;
        const char* worstArrears;
        bool performed;
    } cases[] = {
        {"no arrears", true, "0", true},          {"negative amount", true, "-5", true},
        {"arrears", true, "100", false},          {"arrears unknown", true, "", false},
        {"switched off", false, "0", false},
    };
    for (const Case& k : cases) {
        loantabletest::TestAssumptions set;
        set.aGoodPerformanceAdjUse = k.use;
        DataContainer table(&set, 1);
        table.GetInputField(loantabletest::Define(table, 1, "loanWorstArrearsLast5yAmt"))->SetText(k.worstArrears, 0);
        EXPECT_EQ(PerformedWell(table, set, 0), k.performed) << k.name;
    }
    // Switched on, the arrears column must be there.
    loantabletest::TestAssumptions set;
    set.aGoodPerformanceAdjUse = true;
    DataContainer table(&set, 1);
    // With the switch off, PerformedWell returns before it looks for the column, so the same table
    // would give false and no exception.
    EXPECT_THROW(PerformedWell(table, set, 0), std::runtime_error);
}

TEST(GoodPerformance, TheAdjustmentIsTheEntryOfTheSeasoningBand) {
    loantabletest::TestAssumptions set;
    SpectrumClass bands(2);
    // The band's number is the index into the adjustment table, whose entry 0 is not used here. 60
    // months fall in the band from 36, number 2, and take 0.9; 12 months fall in the band from 0,
    // number 1, and take 1.0.
    bands.AddBand("0", "1");
    bands.AddBand("36", "2");
    set.lstSeasoningGoodPerf = &bands;
    set.aGoodPerformanceAdj = {0, 1.0, 0.9};
    DataContainer table(&set, 2);
    table.cRptSeasoning = table.AddCalculatedFieldDecimal(true, true, "cRptSeasoning", "0.0");
    table.cGoodPerformanceAdj = table.AddCalculatedFieldDecimal(true, true, "cGoodPerformanceAdj", "1.0");
    table.cRptSeasoning->SetNumber(0, 60);
    table.cRptSeasoning->SetNumber(1, 12);
    SetGoodPerformanceAdj(table, set, 0);
    SetGoodPerformanceAdj(table, set, 1);
    EXPECT_EQ(table.cGoodPerformanceAdj->GetValue(0), 0.9);
    EXPECT_EQ(table.cGoodPerformanceAdj->GetValue(1), 1.0);
    // With two entries left, index 2 of the 60-month loan points just past the end. The text gives
    // the assumption and the row.
    set.aGoodPerformanceAdj = {0, 1.0};
    try {
        SetGoodPerformanceAdj(table, set, 0);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aGoodPerformanceAdj,Loan: 0");
    }
}

}  // namespace
