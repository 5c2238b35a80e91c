// The Belgian region codes, the monthly house-price index and the indexed
// value of the supplied adjusted property value.

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "models/bel/testing/bel_test_support.h"

namespace {

using beltest::Chunk;

TEST(AlgoBELProperty, RegionsComeFromThePostcodeCodeAndTheJumboRegionIsRoundedHalfAwayFromZero) {
    struct Case {
        const char* code;
        int jumbo;
    } cases[] = {{"1", 1}, {"2", 3}, {"3", -3}, {"4", 2}};
    for (const Case& k : cases) {
        Chunk c;
        c.set.aRegionsToJRegions = {0, 1, 2.5, -2.5, 1.5};
        c.Cell(c.table.propPostCodeL, k.code);
        c.algo.CalcLoanPreCountry(0);
        EXPECT_EQ(c.table.cRegionMVD->GetInt(0), std::stoi(k.code));
        EXPECT_EQ(c.table.cRegionIndex->GetInt(0), std::stoi(k.code));
        EXPECT_EQ(c.table.cRegionJumbo->GetInt(0), k.jumbo) << k.code;
    }

    // A code outside the region table ends the run with the table's name...
    Chunk outside;
    outside.set.aRegionsToJRegions = {0, 1};
    outside.Cell(outside.table.propPostCodeL, "5");
    try {
        outside.algo.CalcLoanPreCountry(0);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aRegionsToJRegions,Loan: 0");
    }
    // ...unless the jumbo region is supplied: read-only columns are left alone.
    Chunk supplied;
    supplied.set.aRegionsToJRegions = {0, 1};
    supplied.Cell(supplied.table.propPostCodeL, "5");
    supplied.table.cRegionJumbo->SetInt(0, 7);
    supplied.table.cRegionMVD->SetInt(0, 8);
    supplied.table.cRegionJumbo->SetReadOnly();
    supplied.table.cRegionMVD->SetReadOnly();
    supplied.algo.CalcLoanPreCountry(0);
    EXPECT_EQ(supplied.table.cRegionJumbo->GetInt(0), 7);
    EXPECT_EQ(supplied.table.cRegionMVD->GetInt(0), 8);
    EXPECT_EQ(supplied.table.cRegionIndex->GetInt(0), 5);
}

// The index of 2018 and region 1, month m (row m) reading 100 + m; the run
// is on 2020-01-01, after the index ends.
void SetUpIndex(Chunk& c, const char* start = "2018-01-01") {
    c.set.aDateRun = Date("2020-01-01");
    c.set.aIndexStartDate = Date(start);
    c.set.aIndexEndDate = Date("2018-12-31");
    c.set.aIndexTable.assign(14, std::vector<double>(2, 0.0));
    for (int m = 1; m <= 13; ++m) c.set.aIndexTable[static_cast<std::size_t>(m)][1] = 100 + m;
    c.table.cRegionIndex->SetInt(0, 1);
}

TEST(AlgoBELProperty, TheIndexIsReadByMonthBetweenTheStartAndTheEndDate) {
    struct Case {
        const char* name;
        const char* valued;
        const char* run;
        double orig, close;
    } cases[] = {
        {"the fixture: valued in June, run after the end", "2018-06-15", "2020-01-01", 106, 112},
        {"valued in the start month", "2018-01-31", "2020-01-01", 101, 112},
        {"valued before the start", "2017-05-01", "2020-01-01", 101, 112},
        {"valued after the end", "2019-03-01", "2020-01-01", 112, 112},
        {"no valuation date", "", "2020-01-01", 101, 112},
        {"run within the index", "2018-02-01", "2018-03-31", 102, 103},
    };
    for (const Case& k : cases) {
        Chunk c;
        SetUpIndex(c);
        c.set.aDateRun = Date(k.run);
        c.Cell(c.table.propValueDateLatest, k.valued);
        c.algo.CalcPropIndex(0);
        EXPECT_EQ(c.table.cIndexOrig->GetValue(0), k.orig) << k.name;
        EXPECT_EQ(c.table.cIndexClose->GetValue(0), k.close) << k.name;
    }
    // An index from July 2017: February 2018 is month 12 x 1 - 7 + 2 + 1 = 8,
    // and December 2018, the last month, 18 (beyond the table here).
    Chunk july;
    SetUpIndex(july, "2017-07-01");
    july.set.aIndexTable.resize(19, std::vector<double>(2, 200.0));
    july.Cell(july.table.propValueDateLatest, "2018-02-10");
    july.algo.CalcPropIndex(0);
    EXPECT_EQ(july.table.cIndexOrig->GetValue(0), 108);
    EXPECT_EQ(july.table.cIndexClose->GetValue(0), 200);
}

TEST(AlgoBELProperty, AMonthOrRegionOutsideTheIndexTableEndsTheRunWithTheTableName) {
    const auto failure = [](auto change) -> std::string {
        Chunk c;
        SetUpIndex(c);
        c.Cell(c.table.propValueDateLatest, "2018-06-15");
        change(c);
        try {
            c.algo.CalcPropIndex(0);
        } catch (const std::out_of_range& e) {
            return e.what();
        }
        return "no failure";
    };
    EXPECT_EQ(failure([](Chunk& c) { c.table.cRegionIndex->SetInt(0, 2); }), "ASSUMPTION,aIndexTable,Loan: 0");
    EXPECT_EQ(failure([](Chunk& c) { c.set.aIndexTable.resize(12); }), "ASSUMPTION,aIndexTable,Loan: 0");
    // A run date before the index start gives a month below 1.
    EXPECT_EQ(failure([](Chunk& c) { c.set.aDateRun = Date("2017-11-30"); }), "ASSUMPTION,aIndexTable,Loan: 0");
}

TEST(AlgoBELProperty, TheIndexedValueIsTheSuppliedAdjustedValueTimesTheIndexation) {
    Chunk c;
    c.Cell(c.table.propValueLatest, "500000");  // not read
    c.table.cPropValueLatestAdj->SetNumber(0, 240000);
    c.table.cIndexation->SetNumber(0, 0.9);
    c.table.cIndexationForJH->SetNumber(0, 0.95);
    c.algo.CalcIndexedPropValue(0);
    EXPECT_DOUBLE_EQ(c.table.cIndexedPropValue->GetValue(0), 216000);
    EXPECT_DOUBLE_EQ(c.table.cIndexedPropValueForJH->GetValue(0), 228000);

    // Without a supplied value the indexed value is 0.
    Chunk none;
    none.table.cIndexation->SetNumber(0, 0.9);
    none.algo.CalcIndexedPropValue(0);
    EXPECT_EQ(none.table.cIndexedPropValue->GetValue(0), 0.0);
}

}  // namespace
