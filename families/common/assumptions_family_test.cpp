// The external-table refusal the family assumption sets share, and the run
// state put back as built.

#include "families/common/assumptions_family.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/int_text.h"
#include "core/matrix.h"
#include "engine/algo_state.h"
#include "engine/testing/run_test_support.h"
#include "families/common/algo_state_reset.h"
#include "families/common/family_checks.h"

namespace {

// A family set that binds one vector, "aFamilyVector".
class TestFamilySet : public AssumptionsFamily {
public:
    std::string GetMissingAssumptions() override { return {}; }
    void SetDerivedAssumptions() override {}
    // idx1 is used as the position without subtracting one, so a table whose cells start at 1
    // leaves slot 0 at zero. at() throws std::out_of_range for a cell beyond the sized vector.
    void SetMatrixCell(const std::string& name, int, const std::string& value, int idx1, int, int) override {
        if (name == "aFamilyVector") vector.at(static_cast<std::size_t>(idx1)) = AtofLike(value);
    }
    std::vector<double> vector;
    // Counts the calls of SizeFamilyMatrix for any name, which lets a test tell a refusal before
    // sizing from one after it.
    int sized = 0;

protected:
    void SizeFamilyMatrix(const std::string& name, int, const TableRead& element) override {
        ++sized;
        if (name == "aFamilyVector") vector.assign(static_cast<std::size_t>(GetSizeDimMatrix(element, 1)), 0.0);
    }
    bool IsFamilyTable(const std::string& name) const override { return name == "aFamilyVector"; }
};

// `overridden` is placed ahead of the matrix body; left empty, the element carries no override
// mark.
std::string VectorElement(const std::string& name, const std::string& body, const std::string& overridden = "") {
    return "<Assumption><Code>" + name + "</Code><Datatype>MATRIX1D</Datatype>" + overridden + "<Matrix1D>" + body +
           "</Matrix1D></Assumption>";
}
const std::string kExternal = "<CellDatatype>DECIMAL</CellDatatype><ExternalSource><File>table.csv</File></ExternalSource>";
const std::string kCells = "<Cell><IDX1>1</IDX1><Value>2.5</Value></Cell>";

TEST(AssumptionsFamily, AnExternalFamilyTableIsRefusedWhenItsElementIsLoaded) {
    runtest::Xml xml;
    const std::string refusal = "CONFIG,aFamilyVector: an external table is not supported by this model";
    // The refusal must not depend on where an external table would be read from, so both settings
    // of the cache flag are tried.
    for (bool fromCache : {false, true}) {
        // A new set for each setting, so that `sized` starts from 0 again.
        TestFamilySet set;
        set.useBinaryLargeAssumptionsData_ = fromCache;
        try {
            set.LoadAssumption(xml(VectorElement("aFamilyVector", kExternal)), false);
            ADD_FAILURE() << "no refusal, cache " << fromCache;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), refusal);
        }
        // SizeMatrix checks the element before it calls SizeFamilyMatrix, so the count is still 0
        // after the refusal.
        EXPECT_EQ(set.sized, 0);
        // A deal override reaches the cells without sizing.
        try {
            // Here the check in LoadCells has to refuse the table, as the one in SizeMatrix is not
            // reached.
            set.LoadAssumption(xml(VectorElement("aFamilyVector", kExternal, "<IsOverridden>TRUE</IsOverridden>")), true);
            ADD_FAILURE() << "no refusal of the override, cache " << fromCache;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), refusal);
        }
    }
}

TEST(AssumptionsFamily, CellsOfFamilyTablesAndExternalTablesOfOtherNamesLoad) {
    runtest::Xml xml;
    TestFamilySet set;
    // The flag is on to show that cells written in the element itself still load with the cache in
    // use.
    set.useBinaryLargeAssumptionsData_ = true;
    set.LoadAssumption(xml(VectorElement("aFamilyVector", kCells)), false);
    // The one cell has IDX1 1 and the vector gets two entries: slot 0 keeps the zero from sizing
    // and slot 1 takes 2.5.
    EXPECT_EQ(set.vector, (std::vector<double>{0.0, 2.5}));
    // A name the family does not bind is the base's business.
    EXPECT_NO_THROW(set.LoadAssumption(xml(VectorElement("aOtherTable", kExternal)), false));
}

// Moves figures of several kinds (counts, amounts, containers, a text) off their built values
// first, so that one the reset passed over would show as a difference.
TEST(AlgoStateReset, EveryFigureGoesBackToTheBuiltState) {
    AlgoState state;
    state.GeoAreaLoanCount_[1] = 3;
    state.UniquePropertyCount_ = 3;
    state.GeoConcentrationExposure_ = 0.4;
    state.OutstandingBalanceByYear_[5] = 100;
    state.WAFF_[2] = 0.3;
    state.RemainingRecoveriesByTiming_[1][5] = 7;
    state.IoTopConcentration_[0].push_back({"2030 - 2032", 5.0});
    state.IOMaturityWindows_.push_back({"2030 - 2032", 5.0});
    state.MinMaturityYear_ = 2030;
    state.TestMaturityConcentration_ = "Yes";
    state.ScheduledBalanceByMonth_[600] = 1;
    RestoreBuiltAlgoState(state);
    // Containers that are not empty when built are compared with a new AlgoState, which spares the
    // test from repeating their sizes and starting values.
    const AlgoState built;
    EXPECT_TRUE(state.GeoAreaLoanCount_.empty());
    EXPECT_EQ(state.UniquePropertyCount_, 0);
    EXPECT_EQ(state.GeoConcentrationExposure_, 0.0);
    EXPECT_EQ(state.OutstandingBalanceByYear_, built.OutstandingBalanceByYear_);
    EXPECT_EQ(state.WAFF_, built.WAFF_);
    EXPECT_EQ(state.RemainingRecoveriesByTiming_, built.RemainingRecoveriesByTiming_);
    EXPECT_EQ(state.IoTopConcentration_, built.IoTopConcentration_);
    EXPECT_TRUE(state.IOMaturityWindows_.empty());
    // The built value is 2200, not zero, so a reset that merely zeroed the numbers would fail
    // here.
    EXPECT_EQ(state.MinMaturityYear_, 2200);
    EXPECT_EQ(state.TestMaturityConcentration_, "");
    EXPECT_EQ(state.ScheduledBalanceByMonth_, built.ScheduledBalanceByMonth_);
}

TEST(FamilyChecks, ScenarioValuesAndPoolTableReads) {
    // With 8 entries the valid values are 0 to 7; both ends are accepted and returned unchanged.
    EXPECT_EQ(CheckedScenarioValue(7, 8, "EDW"), 7);
    EXPECT_EQ(CheckedScenarioValue(0, 8, "EDW"), 0);
    // The nearest values outside the range on either side: 8 equals the entry count and -1 lies
    // below zero.
    for (int value : {8, -1}) {
        try {
            CheckedScenarioValue(value, 8, "EDW");
            ADD_FAILURE() << value;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "EDW model: scenario " + std::to_string(value) +
                                                 " has no entry in the EDW per-scenario figures (scenario values 0 to 7)");
        }
    }
    const std::vector<double> table = {1.0, 2.0};
    // The index counts from zero: 1 reads the second entry, and 2, equal to the size, is the first
    // one refused.
    EXPECT_EQ(PoolTableEntry(table, 1, "aTable"), 2.0);
    try {
        PoolTableEntry(table, 2, "aTable");
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aTable,Index: 2");
    }
    const Matrix2D square = MakeMatrix2D(2, 2);
    // Row 1 exists in a 2 by 2 table but column 2 does not, so this covers the column check.
    EXPECT_THROW(PoolTableEntry(square, 1, 2, "aSquare"), std::out_of_range);
}

}  // namespace
