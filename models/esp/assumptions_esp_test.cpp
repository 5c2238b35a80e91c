/*
 * Checks how configured assumptions end up in the Spanish set: scalars, vectors, tables, list
 * values and bands are loaded from small XML bodies and read back from the members. Every test
 * gets a fresh fixture, so nothing loaded in one test reaches another. Within a test the order of
 * the loads matters, because later values replace earlier ones and lists must be known before a
 * value refers to them.
 */
#include "models/esp/assumptions_esp.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "config/testing/assumptions_test_support.h"
#include "core/spectrum.h"
#include "models/common/testing/assumption_loading.h"

namespace {

class AssumptionsESPTest : public modeltest::AssumptionLoading<AssumptionsESP> {};

TEST_F(AssumptionsESPTest, ScalarsAreTakenOnlyAsDecimals) {
    Value("aGeoConcHitThreshold", "DECIMAL", "0.35");
    Value("aCarryCostRate", "DECIMAL", "0.04");
    Value("aCreditHistoryCutOff", "DECIMAL", "24");  // bound, read by no step
    Value("aMortgageTenorHit", "INTEGER", "2");      // ignored under another type
    Value("aGeoConcHit", "DECIMAL", "abc");           // not a number reads as 0
    EXPECT_EQ(set.aGeoConcHitThreshold, 0.35);
    EXPECT_EQ(set.aCarryCostRate, 0.04);
    EXPECT_EQ(set.aCreditHistoryCutOff, 24.0);
    EXPECT_EQ(set.aMortgageTenorHit, 0.0);
    EXPECT_EQ(set.aGeoConcHit, 0.0);
    EXPECT_EQ(set.GetAssumptionDatatype("aMortgageTenorHit"), 1);
    // Base names still reach the base members.
    Value("aEURIBOR", "DECIMAL", "0.005");
    EXPECT_EQ(set.aEURIBOR, 0.005);
}

TEST_F(AssumptionsESPTest, VectorsAreSizedFromTheirCellsAndFilled) {
    // The 2.7 shows that loading keeps a region number as given, without rounding. The repeated
    // value 1 does not affect the size, which counts distinct indexes and not values.
    Vector("aProvinceToJRegions", {{1, "1"}, {2, "2.7"}, {3, "1"}});
    Vector("aSustitutionHit", {{1, "1.1"}, {2, "1.2"}});
    Vector("aRestructuringLoanHit", {{1, "1"}, {2, "1.5"}, {3, "1.25"}});
    Vector("aAggressiveLendingHit", {{1, "1.0"}, {2, "1.3"}});
    // Three distinct indexes: four entries.
    EXPECT_EQ(set.aProvinceToJRegions, (std::vector<double>{0, 1, 2.7, 1}));
    EXPECT_EQ(set.aSustitutionHit, (std::vector<double>{0, 1.1, 1.2}));
    EXPECT_EQ(set.aRestructuringLoanHit, (std::vector<double>{0, 1, 1.5, 1.25}));
    // The Spanish member and the base member take the same cells.
    EXPECT_EQ(set.aAggressiveLendingHit, (std::vector<double>{0, 1.0, 1.3}));
    // The Spanish member hides the base one of the same name, so the cast is needed to reach the
    // base vector.
    EXPECT_EQ(static_cast<Assumptions&>(set).aAggressiveLendingHit, (std::vector<double>{0, 1.0, 1.3}));
}

TEST_F(AssumptionsESPTest, ACellOutsideItsSizedTableStopsLoadingWithTheMatrixIndexText) {
    const struct {
        std::string body, text;
    } cases[] = {
        // IDX1 1, 2 and 5: three distinct values size the vector to 4.
        {"<Code>aGeoConcentrationHit</Code><Datatype>MATRIX1D</Datatype><Matrix1D>"
         "<Cell><IDX1>1</IDX1><Value>1</Value></Cell><Cell><IDX1>2</IDX1><Value>1</Value></Cell>"
         "<Cell><IDX1>5</IDX1><Value>1</Value></Cell></Matrix1D>",
         "ASSUMPTION MatrixIndex,Assumption: aGeoConcentrationHit: no Cell gives IDX1 3:"
         " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it"},
        {"<Code>aIndexTableVPO</Code><Datatype>MATRIX2D</Datatype><Matrix2D>"
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>100</Value></Cell>"
         "<Cell><IDX1>2</IDX1><IDX2>3</IDX2><Value>100</Value></Cell></Matrix2D>",
         "ASSUMPTION MatrixIndex,Assumption: aIndexTableVPO: no Cell gives IDX2 2:"
         " the table is sized by the 2 values of IDX2 it gives, and IDX2 3 falls outside it"},
    };
    // Both bodies leave a gap in an index. In the second, IDX2 takes the values 1 and 3, two
    // distinct ones, so the columns run from 0 to 2 and column 3 does not exist.
    for (const auto& c : cases) {
        try {
            Load(c.body);
            // This records a failure without leaving the loop, so the other case still runs.
            ADD_FAILURE() << c.text;
        } catch (const std::out_of_range& e) {
            // The whole text is compared: it names the first index without a cell, 3 or 2, as well
            // as the one that fell outside.
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
}

TEST_F(AssumptionsESPTest, TheProtectedHousingIndexIsSizedByItsIndexes) {
    std::string cells;
    // 80 quarters by 17 regions. The value depends on the quarter alone, so quarter 43 must read
    // 100 + 43 = 143 in every region.
    for (int q = 1; q <= 80; ++q)
        for (int r = 1; r <= 17; ++r)
            cells += "<Cell><IDX1>" + std::to_string(q) + "</IDX1><IDX2>" + std::to_string(r) + "</IDX2><Value>" +
                     std::to_string(100 + q) + "</Value></Cell>";
    Load("<Code>aIndexTableVPO</Code><Datatype>MATRIX2D</Datatype><Matrix2D>" + cells + "</Matrix2D>");
    // Indexes start at 1 and entry 0 is kept, which gives 81 rows of 18. The sizes are asserted
    // first because the element reads below would be undefined on a smaller table.
    ASSERT_EQ(set.aIndexTableVPO.size(), 81u);
    for (const auto& row : set.aIndexTableVPO) ASSERT_EQ(row.size(), 18u);
    EXPECT_EQ(set.aIndexTableVPO[43][17], 143.0);
    EXPECT_EQ(set.aIndexTableVPO[0][0], 0.0);
}

TEST_F(AssumptionsESPTest, InsurerRatingsAreItemValuesOfTheirList) {
    // Being added first makes this the list that an unknown list code falls back to. Its value 7
    // occurs in no other list, so reading 7 shows where the value came from.
    set.AddLookupList(Parse(assumptions_test::ListXml("lstFirst", {{"X", 7}})));
    set.AddLookupList(Parse(assumptions_test::ListXml("lstMIRating", {{"AAA", 1}, {"AA", 2}, {"A", 3}})));
    Value("aMIORQ", "LIST", "AA", "lstMIRating");
    EXPECT_EQ(set.aMIORQ, 2);
    // Again without a list code: the list recorded for the name.
    Value("aMIORQ", "LIST", "A");
    EXPECT_EQ(set.aMIORQ, 3);
    // An item the list lacks gives the first item's value.
    Value("aMIIFSR", "LIST", "BBB", "lstMIRating");
    // BBB is not in lstMIRating, so the value is that of AAA, its first item.
    EXPECT_EQ(set.aMIIFSR, 1);
    // A list code no list carries takes the first list of the run.
    Value("aMIIFSR", "LIST", "X", "lstMissing");
    EXPECT_EQ(set.aMIIFSR, 7);
    // Another type leaves the member alone.
    Value("aMIORQ", "DECIMAL", "9");
    // The 3 is still the value loaded for item A above.
    EXPECT_EQ(set.aMIORQ, 3);
}

TEST_F(AssumptionsESPTest, TheRestructuringBandsAreTheSetsOwnCopy) {
    // The pointer is null until the bands are configured, so it needs a check before use.
    EXPECT_EQ(set.lstRestructuredLoanThresholds, nullptr);
    set.SetSpectrum(Parse(assumptions_test::SpectrumXml("lstRestructuredLoanThresholds", {{0, 1}, {12, 2}, {36, 3}})));
    set.SetSpectrum(Parse(assumptions_test::SpectrumXml("lstDTIClass", {{0, 1}, {0.3, 2}})));
    ASSERT_NE(set.lstRestructuredLoanThresholds, nullptr);
    // Each band starts at its lower bound: 12.5 months lie between 12 and 36 and so fall in band
    // 2.
    EXPECT_EQ(set.lstRestructuredLoanThresholds->GetBandID(12.5), 2.0);
    // The code names the Spanish copy; the base keeps its own.
    EXPECT_EQ(&set.GetSpectrum("lstRestructuredLoanThresholds"), set.lstRestructuredLoanThresholds);
    // For this base name the lookup by code and the member give two separate objects, the reverse
    // of the Spanish bands above.
    EXPECT_NE(&set.GetSpectrum("lstDTIClass"), set.lstDTIClass);
    EXPECT_EQ(set.lstDTIClass->GetBandID(0.4), 2.0);
}

TEST_F(AssumptionsESPTest, TheConfiguredConcentrationTableIsKeptForRestoring) {
    Vector("aGeoConcentrationHit", {{1, "1.0"}, {2, "1.05"}});
    // A deal override replaces the model's cells.
    Vector("aGeoConcentrationHit", {{1, "1.0"}, {2, "1.1"}});
    // Entry 0 has no cell and stays 0. Entry 2 is the override's 1.1, since the kept copy follows
    // the last load and not the first.
    const std::vector<double> configured = {0, 1.0, 1.1};
    EXPECT_EQ(set.ConfiguredGeoConcentrationHit(), configured);
    // Raises an entry directly in the working table, as the concentration step does during a run.
    // No hook runs here, so the kept copy must not change.
    set.aGeoConcentrationHit[1] = 1.2;
    EXPECT_EQ(set.ConfiguredGeoConcentrationHit(), configured);
    set.RestoreGeoConcentrationHit();
    EXPECT_EQ(set.aGeoConcentrationHit, configured);
}

TEST_F(AssumptionsESPTest, ReportsFindTheSpanishMembersByName) {
    Value("aGeoConcHit", "DECIMAL", "1.2");
    Vector("aNegotiableMaturityHit", {{1, "1.05"}});
    const AssumptionMember scalar = set.FindAssumption("aGeoConcHit");
    // Asserted, not merely expected, because std::get throws when the variant holds another type.
    ASSERT_TRUE(std::holds_alternative<const double*>(scalar));
    EXPECT_EQ(*std::get<const double*>(scalar), 1.2);
    const AssumptionMember vector = set.FindAssumption("aNegotiableMaturityHit");
    ASSERT_TRUE(std::holds_alternative<const std::vector<double>*>(vector));
    // Comparing addresses shows that the lookup points into the set itself and copies nothing, so
    // the pointer is valid only as long as the set.
    EXPECT_EQ(std::get<const std::vector<double>*>(vector), &set.aNegotiableMaturityHit);
    EXPECT_TRUE(std::holds_alternative<const int*>(set.FindAssumption("aMIORQ")));
    EXPECT_TRUE(std::holds_alternative<const Matrix2D*>(set.FindAssumption("aIndexTableVPO")));
    EXPECT_TRUE(std::holds_alternative<const double*>(set.FindAssumption("aEURIBOR")));
    // An unknown name gives the empty alternative instead of an exception, so a caller has to test
    // for it.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(set.FindAssumption("aNoSuchName")));
}

}  // namespace
