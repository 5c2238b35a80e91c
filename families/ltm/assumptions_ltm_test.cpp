/*
 * Loads small configurations into an LTM assumption set and checks what reaches its members. The
 * Deal helper feeds values, vectors, tables, lists and spectra, or raw XML elements, to the set it
 * holds, and LoadFailure returns the message with which a reading ended. The tests cover binding
 * by name and data type, table sizing and its range check, overrides by a deal, refused external
 * tables, and the lookup by name that the reports use. Tests and looped cases build their own
 * Deal, so nothing carries over between them.
 */
#include "families/ltm/assumptions_ltm.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <variant>

#include "core/dates.h"
#include "families/common/testing/family_assumption_test_support.h"
#include "families/ltm/testing/ltm_test_support.h"

namespace {

using ltmtest::Deal;

using assumptiontest::Cell;
using assumptiontest::External;
using assumptiontest::LoadFailure;
using assumptiontest::Matrix;

TEST(AssumptionsLTM, ValuesAreBoundByNameAndDataType) {
    Deal deal;
    AssumptionsLTM& a = deal.assumptions;
    // A number is read as far as it goes, so "1.05x" gives 1.05, while "none" below gives 0. The
    // text that is no date leaves day number 0.
    deal.Value("aPerformanceAdjFactor", "DECIMAL", "1.05x");
    deal.Value("aGeoConcThresholdFactor", "DECIMAL", "none");
    deal.Value("aForeclosureCostVariable", "DECIMAL", "0.1");
    deal.Value("aFSAAdj", "DECIMAL", "0.2");
    deal.Value("aPTI_Class", "INTEGER", "3");
    deal.Value("aClosingDate", "DATE", "2019-06-30");
    deal.Value("aIndexStartDate", "DATE", "2015-01-01");
    deal.Value("aMVDIndexDate", "DATE", "not a date");
    // A name its data type does not list binds nothing, nor does a base name.
    deal.Value("aPTI_Class", "DECIMAL", "7");
    // aToday and aEURIBOR are members of the base set, which the LTM binder does not list, so both
    // keep their defaults.
    deal.Value("aToday", "DATE", "2020-01-01");
    deal.Value("aEURIBOR", "DECIMAL", "0.03");
    EXPECT_EQ(a.aPerformanceAdjFactor, 1.05);
    EXPECT_EQ(a.aGeoConcThresholdFactor, 0.0);
    EXPECT_EQ(a.aForeclosureCostVariable, 0.1);
    EXPECT_EQ(a.aFSAAdj, 0.2);
    EXPECT_EQ(a.aPTI_Class, 3);
    EXPECT_EQ(a.aClosingDate.GetDayNumber(), DayNumberFromYMD(2019, 6, 30));
    EXPECT_EQ(a.aIndexStartDate.GetDayNumber(), DayNumberFromYMD(2015, 1, 1));
    EXPECT_EQ(a.aMVDIndexDate.GetDayNumber(), 0);
    EXPECT_EQ(a.aToday.GetDayNumber(), 0);
    EXPECT_EQ(a.aEURIBOR, 0.0);
    // Every name is registered with the data type it was last set with.
    EXPECT_EQ(a.GetAssumptionDatatype("aPTI_Class"), 0);
    // The codes here are 0 for DECIMAL and 2 for DATE. aPTI_Class reports DECIMAL because that
    // value came last, although its member still holds the 3 of the INTEGER value.
    EXPECT_EQ(a.GetAssumptionDatatype("aToday"), 2);
}

TEST(AssumptionsLTM, AListValueOnlyEntersTheListRegister) {
    Deal deal;
    deal.List("lstFirst", {{1, "A"}});
    deal.List("lstSecond", {{5, "B"}});
    // The code picks the second registered list, so this result can't come from falling back to
    // the first.
    deal.Value("aSomeList", "LIST", "B", "lstSecond");
    EXPECT_EQ(deal.assumptions.LookupListOfAssumption("aSomeList")->GetCode(), "lstSecond");
    // Without a list code a name keeps its list, or takes the first.
    deal.Value("aSomeList", "LIST", "A", "");
    EXPECT_EQ(deal.assumptions.LookupListOfAssumption("aSomeList")->GetCode(), "lstSecond");
    deal.Value("aOther", "LIST", "A", "");
    EXPECT_EQ(deal.assumptions.LookupListOfAssumption("aOther")->GetCode(), "lstFirst");
}

TEST(AssumptionsLTM, TablesAreSizedByTheirCellsAndTheTwoSizedOnlyOnesStayZero) {
    Deal deal;
    AssumptionsLTM& a = deal.assumptions;
    deal.Vector("aHPDTable", {{1, 0.02}, {2, 0.04}});
    // Cells count from 1 and position 0 stays 0, so two cells make three entries. In the table
    // below, one IDX1 value and two IDX2 values make 2 by 3.
    EXPECT_EQ(a.aHPDTable, (std::vector<double>{0.0, 0.02, 0.04}));
    deal.Table("aSubsidyAdj", {{1, 1, 0.8}, {1, 2, 0.85}});
    EXPECT_EQ(a.aSubsidyAdj, (Matrix2D{{0, 0, 0}, {0, 0.8, 0.85}}));
    // aAssetType and aCPR take their size, never their cells.
    deal.Vector("aAssetType", {{1, 7.0}, {2, 8.0}});
    // IDX1 1 and 2 with IDX2 1 size the table 3 by 2. The zeros expected below show that 0.05 and
    // 0.06 were read and dropped.
    deal.Table("aCPR", {{1, 1, 0.05}, {2, 1, 0.06}});
    EXPECT_EQ(a.aAssetType, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(a.aCPR, (Matrix2D{{0, 0}, {0, 0}, {0, 0}}));
    // Sizing a table again starts it from zeros.
    deal.Vector("aHPDTable", {{1, 0.1}});
    // One cell now sizes the vector to two entries, and neither 0.02 nor 0.04 of the first loading
    // is left.
    EXPECT_EQ(a.aHPDTable, (std::vector<double>{0.0, 0.1}));
    // LTM names of the base's other shapes are the LTM members; the base
    // members stay unbound.
    deal.Vector("aIndexTable", {{1, 100}, {2, 102}});
    deal.Table("aDefaultTableArrears", {{1, 1, 0.017}});
    EXPECT_EQ(a.aIndexTable, (std::vector<double>{0, 100, 102}));
    EXPECT_EQ(a.aDefaultTableArrears[1][1], 0.017);
    // The LTM members hide base members of the same name, so the base ones are reached through a
    // reference of the base type.
    const Assumptions& base = a;
    EXPECT_TRUE(base.aIndexTable.empty());
    EXPECT_TRUE(base.aDefaultTableArrears.empty());
}

TEST(AssumptionsLTM, TheHighestIndexPositionIsTheEntriesLessOne) {
    Deal deal;
    AssumptionsLTM& a = deal.assumptions;
    // Nothing is loaded yet, so the derived position is that of an empty table.
    a.SetDerivedAssumptions();
    EXPECT_EQ(a.indexTableLast_, -1);
    std::vector<std::pair<int, double>> quarters;
    for (int q = 1; q <= 40; ++q) quarters.emplace_back(q, 100.0 + q);
    deal.Vector("aIndexTable", quarters);
    // The 40 quarters start at 1, and the unused position 0 makes the 41st entry.
    ASSERT_EQ(a.aIndexTable.size(), 41u);
    a.SetDerivedAssumptions();
    EXPECT_EQ(a.indexTableLast_, 40);
}

TEST(AssumptionsLTM, CellStoresOutsideTheTableEndTheReading) {
    struct Case {
        std::string element;
        std::string failure;
    };
    // IDX1 1, 2, 5 size a table of 4 rows: the cell of row 5 lies outside.
    const std::vector<Case> cases = {
        {Matrix("aSubsidyAdj", "MATRIX2D", Cell(1, 1, 1.0) + Cell(2, 1, 1.0) + Cell(5, 1, 1.0)),
         "ASSUMPTION MatrixIndex,Assumption: aSubsidyAdj: no Cell gives IDX1 3:"
         " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it"},
        {Matrix("aIndexTable", "MATRIX1D", Cell(1, 100) + Cell(2, 101) + Cell(5, 102)),
         "ASSUMPTION MatrixIndex,Assumption: aIndexTable: no Cell gives IDX1 3:"
         " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it"},
        {Matrix("aHPDTable", "MATRIX1D", Cell(-1, 0.1)), "ASSUMPTION MatrixIndex,Assumption: aHPDTable [-1][0]"},
    };
    // A failed reading may leave a table partly filled, so each case starts from a fresh Deal.
    for (const Case& c : cases) {
        Deal deal;
        EXPECT_EQ(LoadFailure(deal, c.element), c.failure) << c.element;
    }
    // The sized-only tables ignore their cells, in range or not.
    Deal deal;
    // LoadFailure answers "(none)" when the reading completes. Two IDX1 values size the table to
    // positions 0 to 2, so the cell at 5 lies outside, but a dropped cell is never stored and so
    // never meets the range check.
    EXPECT_EQ(LoadFailure(deal, Matrix("aCPR", "MATRIX2D", Cell(1, 1, 1.0) + Cell(5, 1, 1.0))), "(none)");
}

TEST(AssumptionsLTM, ADealOverridesThroughTheSameHandlers) {
    Deal deal;
    AssumptionsLTM& a = deal.assumptions;
    deal.Value("aFSAAdj", "DECIMAL", "0.1");
    deal.Vector("aHPDTable", {{1, 0.02}, {2, 0.04}});
    deal.Load("<Assumption><Code>aFSAAdj</Code><Datatype>DECIMAL</Datatype><IsOverridden>TRUE</IsOverridden>"
              "<Value>0.15</Value></Assumption>",
              true);
    // An overriding matrix changes only the cells it gives: position 2 becomes 0.05 and position 1
    // keeps 0.02. Without the override flag a single cell would size the table afresh, as in the
    // sizing test above.
    deal.Load(Matrix("aHPDTable", "MATRIX1D", Cell(2, 0.05), "<IsOverridden>True</IsOverridden>"), true);
    EXPECT_EQ(a.aFSAAdj, 0.15);
    EXPECT_EQ(a.aHPDTable, (std::vector<double>{0.0, 0.02, 0.05}));
    EXPECT_TRUE(a.IsOverridden("aFSAAdj"));
    EXPECT_TRUE(a.IsOverridden("aHPDTable"));
}

TEST(AssumptionsLTM, AnExternalLtmTableIsRefused) {
    const std::string external = External("table.csv");
    // aAssetType is in the list because a table whose cells are dropped refuses an external source
    // just like one that is read; aCPR does the same for the two-dimensional tables.
    for (const char* name : {"aHPDTable", "aIndexTable", "aAssetType"}) {
        Deal deal;
        EXPECT_EQ(LoadFailure(deal, Matrix(name, "MATRIX1D", external)),
                  std::string("CONFIG,") + name + ": an external table is not supported by this model");
    }
    for (const char* name : {"aDefaultTableAsset1", "aScenarioMultiplierWithRegConc", "aCPR"}) {
        Deal deal;
        EXPECT_EQ(LoadFailure(deal, Matrix(name, "MATRIX2D", external)),
                  std::string("CONFIG,") + name + ": an external table is not supported by this model");
    }
}

TEST(AssumptionsLTM, SpectraAndListsAreKeptByTheirCodes) {
    Deal deal;
    AssumptionsLTM& a = deal.assumptions;
    for (const char* code : {"lstOLTVBuckets", "lstPTIBuckets", "lstPropertySegmentBuckets",
                             "lstOriginalTermBuckets", "lstOriginationYearBuckets", "lstMinWageBuckets"})
        deal.Spectrum(code, {{0, 1}, {10, 2}});
    for (SpectrumClass* spectrum : {a.lstOLTVBuckets, a.lstPTIBuckets, a.lstPropertySegmentBuckets,
                                    a.lstOriginalTermBuckets, a.lstOriginationYearBuckets, a.lstMinWageBuckets}) {
        ASSERT_NE(spectrum, nullptr);
        // The bands start at 0 with ID 1 and at 10 with ID 2, so 11 falls into the second one.
        EXPECT_EQ(spectrum->GetBandIDInt(11), 2);
    }
    // The base's own spectra are not bound in the LTM set.
    deal.Spectrum("lstOLTVClass", {{0, 1}});
    // The base declares this spectrum member, but the LTM binder has no entry for it, so the
    // pointer stays null.
    EXPECT_EQ(a.lstOLTVClass, nullptr);
    // A spectrum given twice is registered twice; the member keeps the later.
    const std::size_t registered = a.Spectra().size();
    deal.Spectrum("lstOLTVBuckets", {{0, 3}});
    // The register grows by one, so the earlier spectrum is still in it and only the member's
    // pointer has moved on.
    EXPECT_EQ(a.Spectra().size(), registered + 1);
    // The later spectrum has a single band from 0 with ID 3; the earlier one would answer 2 for
    // the same value.
    EXPECT_EQ(a.lstOLTVBuckets->GetBandIDInt(11), 3);

    deal.List("lstOther", {{1, "X"}});
    // A list whose code is neither of the two kept ones leaves the pointers null.
    EXPECT_EQ(a.lstPropRegion, nullptr);
    deal.List("lstPropRegion", {{1, "North"}, {2, "South"}});
    deal.List("lstOriginator", {{1, "Bank"}});
    // ASSERT stops the test here on null, before the next line dereferences the pointer.
    ASSERT_NE(a.lstPropRegion, nullptr);
    EXPECT_EQ(a.lstPropRegion->ItemCount(), 2);
    ASSERT_NE(a.lstOriginator, nullptr);
    EXPECT_EQ(a.GetMissingAssumptions(), "");
}

TEST(AssumptionsLTM, TheReportsFindTheLtmMembersByName) {
    Deal deal;
    AssumptionsLTM& a = deal.assumptions;
    deal.Value("aPerformanceAdjFactor", "DECIMAL", "1.05");
    deal.Value("aPTI_Class", "INTEGER", "2");
    deal.Value("aClosingDate", "DATE", "2019-06-30");
    deal.Vector("aPopulationDistrib", {{1, 0.6}, {2, 0.4}});
    deal.Value("aForeclosureCostVariable", "DECIMAL", "0.1");
    // FindAssumption returns a variant of pointers, and std::get throws when the variant holds
    // another type. These lines therefore check the kind of each member as well as its value.
    EXPECT_EQ(*std::get<const double*>(a.FindAssumption("aPerformanceAdjFactor")), 1.05);
    EXPECT_EQ(*std::get<const int*>(a.FindAssumption("aPTI_Class")), 2);
    EXPECT_EQ(std::get<const Date*>(a.FindAssumption("aClosingDate"))->GetDayNumber(), DayNumberFromYMD(2019, 6, 30));
    EXPECT_EQ((*std::get<const std::vector<double>*>(a.FindAssumption("aPopulationDistrib")))[2], 0.4);
    // The LTM shape, not the base's vector of that name.
    EXPECT_EQ(*std::get<const double*>(a.FindAssumption("aForeclosureCostVariable")), 0.1);
    // Compares addresses and not contents, so only the LTM vector itself passes, not a copy with
    // equal entries.
    EXPECT_EQ(std::get<const std::vector<double>*>(a.FindAssumption("aIndexTable")), &a.aIndexTable);
    // Spectra are bound by the set but not offered to the reports, so the lookup gives the empty
    // alternative of the variant, even though the member exists.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(a.FindAssumption("lstOLTVBuckets")));
}

}  // namespace
