#include <cmath>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "models/zaf/testing/zaf_test_support.h"

namespace {

using zaftest::Chunk;

void Prepare(Chunk& c) {
    c.algo.CalcLoanPre(0);
    c.algo.CalcPropIndex(0);
    c.algo.CalcIndexation(0);
    c.algo.CalcIndexedPropValue(0);
}

TEST(AlgoZAFProperty, HalfOfARiseAndTheWholeOfAFallCount) {
    const struct {
        double orig, close, indexation;
    } cases[] = {{100, 110, 1.05}, {100, 90, 0.9}, {100, 100, 1.0}, {90, 100, 1 + 0.5 * (100.0 / 90 - 1)}};
    for (const auto& k : cases) {
        Chunk c;
        zaftest::WorkedExample(c);
        c.set.aIndexTable[1][2] = k.orig;
        c.set.aIndexTable[1][22] = k.close;
        Prepare(c);
        EXPECT_DOUBLE_EQ(c.table.cIndexation->GetValue(0), k.indexation) << k.orig << " " << k.close;
        EXPECT_DOUBLE_EQ(c.table.cIndexedPropValue->GetValue(0), 1300000 * k.indexation);
    }
}

TEST(AlgoZAFProperty, TheValuationQuarterIsHeldBetweenTheIndexDates) {
    // Positions from 2015 Q1 (1); the table holds 88 + position up to 21 and
    // 100 at 22 (2020 Q2).
    const struct {
        const char* valued;
        const char* end;
        double orig, close;
    } cases[] = {
        {"2015-06-30", "2020-06-30", 90, 100},  // Q2 2015: position 2
        {"2012-01-01", "2020-06-30", 89, 100},  // before the start: position 1
        {"2019-11-15", "2020-06-30", 108, 100}, // Q4 2019: position 20
        {"2021-03-01", "2020-06-30", 100, 100}, // after the run date: the run date
        {"2016-02-01", "2018-12-31", 93, 104},  // an earlier end: both held at position 16
        {"", "2020-06-30", 89, 100},            // no valuation date (day 0): the start
    };
    for (const auto& k : cases) {
        Chunk c;
        zaftest::WorkedExample(c);
        c.Cell(c.table.propValueDateLatest, k.valued);
        c.set.aIndexEndDate = Date(k.end);
        Prepare(c);
        EXPECT_EQ(c.table.cIndexOrig->GetValue(0), k.orig) << k.valued << " " << k.end;
        EXPECT_EQ(c.table.cIndexClose->GetValue(0), k.close) << k.valued << " " << k.end;
    }
}

TEST(AlgoZAFProperty, AProvinceOrQuarterOutsideTheIndexIsNamed) {
    const struct {
        const char* province;
        const char* start;
    } cases[] = {{"2", "2015-01-01"}, {"-1", "2015-01-01"}, {"1", "2014-01-01"}};
    for (const auto& k : cases) {
        Chunk c;
        zaftest::WorkedExample(c);
        c.Cell(c.table.province, k.province);
        // An earlier start puts the run date at position 26, beyond the
        // table's last quarter (22), and the end later still.
        c.set.aIndexStartDate = Date(k.start);
        c.set.aIndexEndDate = Date("2026-06-30");
        try {
            Prepare(c);
            ADD_FAILURE() << k.province << " " << k.start;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), "ASSUMPTION,aIndexTable,Loan: 0");
        }
    }
}

TEST(AlgoZAFProperty, LoanToValueOnTheExposureAndItsClass) {
    Chunk c;
    zaftest::WorkedExample(c);
    c.algo.CalcLoanPre(0);
    c.algo.CalcLTVBand(0);
    EXPECT_DOUBLE_EQ(c.table.cOLTV->GetValue(0), 1155000.0 / 1300000);
    EXPECT_EQ(c.table.cOLTVClass->GetValue(0), 3);
    // The base band of the same spectrum, through the inherited step.
    EXPECT_EQ(c.table.cOLTVBand->GetValue(0), 3);
}

TEST(AlgoZAFProperty, TheBorrowersDTIDividesByAnUnwrittenInstalment) {
    // Without "borrDTI" the replacement value; with one, cMDI x borrDTI /
    // cMDIOrig, which no step writes: infinite unless an override fills it.
    Chunk c;
    zaftest::WorkedExample(c);
    c.algo.CalcLoanPre(0);
    c.algo.CalcLoanTerm(0);
    c.algo.CalcDTIBorr(0);
    EXPECT_EQ(c.table.cDTIBorr->GetValue(0), 0.4);
    c.Cell(c.table.borrDTI, "0.3");
    c.algo.CalcDTIBorr(0);
    EXPECT_TRUE(std::isinf(c.table.cDTIBorr->GetValue(0)));
    c.table.cMDIOrig->SetNumber(0, 18000);
    c.algo.CalcDTIBorr(0);
    EXPECT_DOUBLE_EQ(c.table.cDTIBorr->GetValue(0), 9000 * 0.3 / 18000);
    // The class is the stressed DTI's.
    c.algo.CalcDTIClass(0);
    EXPECT_EQ(c.table.cDTIClass->GetValue(0), 2);
}

}  // namespace
