// The names and members the EDW and UKP sets share, bound through one
// binder with a family's own names, and the binding all three families share.

#include "families/common/assumptions_family_country.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <variant>

#include "engine/testing/run_test_support.h"
#include "families/common/testing/family_assumption_test_support.h"

namespace {

using assumptiontest::Cell;
using assumptiontest::External;
using assumptiontest::LoadFailure;
using assumptiontest::Matrix;

// A family with one vector of its own, whose aPaymentRatio cells keep the
// standard library's text.
class TestCountrySet : public AssumptionsFamilyCountry<TestCountrySet> {
public:
    static const AssumptionBinder<TestCountrySet>& Binder() {
        static const SetBinder binder = FamilyBinder(std::array{LUMO_BIND(TestCountrySet, Vector, aOwnVector)},
                                                     {{"aPaymentRatio", {.subscriptText = true}}});
        return binder;
    }
    void SetDerivedAssumptions() override {}
    std::vector<double> aOwnVector;
};

struct Deal {
    void Load(const std::string& element, bool overrideMode = false) {
        assumptions.LoadAssumption(xml(element), overrideMode);
    }
    runtest::Xml xml;
    TestCountrySet assumptions;
};

TEST(AssumptionsFamilyCountry, TheScenarioMembersHoldEveryScenarioValueFromTheStart) {
    const TestCountrySet a;
    const std::vector<double> zeros(8, 0.0);
    EXPECT_EQ(a.aIOExposureFFMatrix, zeros);
    EXPECT_EQ(a.ConfiguredIOExposureFFMatrix(), zeros);
    EXPECT_EQ(a.ScenarioLossFloor_, zeros);
    EXPECT_EQ(a.ScenarioMultiplierAdj_, zeros);
    EXPECT_TRUE(a.RestructuringHitActive_);
}

TEST(AssumptionsFamilyCountry, SharedAndOwnNamesBindThroughOneBinder) {
    Deal deal;
    TestCountrySet& a = deal.assumptions;
    a.SetValueAssumption("aCPR", 0, "0.05", "");
    a.SetValueAssumption("aClosingDate", 2, "2019-06-30", "");
    a.SetValueAssumption("aDateRun", 2, "2020-01-31", "");
    // A base name the shared set does not list binds nothing.
    a.SetValueAssumption("aEURIBOR", 0, "0.03", "");
    deal.Load(Matrix("aOwnVector", "MATRIX1D", Cell(1, 1.5) + Cell(2, 2.5)));
    deal.Load(Matrix("aIOExposureFFMatrix", "MATRIX1D", Cell(1, 0.25)));
    EXPECT_EQ(a.aCPR, 0.05);
    EXPECT_EQ(a.aClosingDate.GetDayNumber(), DayNumberFromYMD(2019, 6, 30));
    EXPECT_EQ(a.aDateRun.GetDayNumber(), DayNumberFromYMD(2020, 1, 31));
    EXPECT_EQ(a.aEURIBOR, 0.0);
    EXPECT_EQ(a.aOwnVector, (std::vector<double>{0.0, 1.5, 2.5}));
    EXPECT_EQ(a.aIOExposureFFMatrix, (std::vector<double>{0, 0.25, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(a.ConfiguredIOExposureFFMatrix(), a.aIOExposureFFMatrix);
    // Sizing any vector starts the loss floors again; a table does not.
    a.ScenarioLossFloor_[3] = 0.5;
    deal.Load(Matrix("aHPDTable", "MATRIX2D", Cell(1, 1, 0.1)));
    EXPECT_EQ(a.ScenarioLossFloor_[3], 0.5);
    deal.Load(Matrix("aNoSuchVector", "MATRIX1D", Cell(1, 0.1)));
    EXPECT_EQ(a.ScenarioLossFloor_[3], 0.0);
    // A named hook of the family on a shared table; other tables keep the
    // index text.
    // Rows 1 and 3 size a table of 3 rows: row 3 lies outside.
    const std::string gapped = Cell(1, 1, 1.0) + Cell(3, 1, 1.0);
    EXPECT_EQ(LoadFailure(deal, Matrix("aPaymentRatio", "MATRIX2D", gapped)),
              "ASSUMPTION MatrixIndex,Assumption: aPaymentRatio: no Cell gives IDX1 2:"
              " the table is sized by the 2 values of IDX1 it gives, and IDX1 3 falls outside it");
    EXPECT_EQ(LoadFailure(deal, Matrix("aInterestOnlyHit", "MATRIX2D", gapped)),
              "ASSUMPTION MatrixIndex,Assumption: aInterestOnlyHit: no Cell gives IDX1 2:"
              " the table is sized by the 2 values of IDX1 it gives, and IDX1 3 falls outside it");
    // Read by name: own and shared members; an unbound spectrum reads as none.
    EXPECT_EQ(std::get<const std::vector<double>*>(a.FindAssumption("aOwnVector")), &a.aOwnVector);
    EXPECT_EQ(std::get<const double*>(a.FindAssumption("aCPR")), &a.aCPR);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(a.FindAssumption("lstOLTVBuckets")));
}

TEST(AssumptionsFamilyCountry, AThreeDimensionalTableIsMeasuredThoughNoMemberKeepsIt) {
    Deal deal;
    deal.assumptions.largeAssumptionFilesPath_ = "no/such/folder";
    EXPECT_EQ(LoadFailure(deal, Matrix("aSomeCube", "MATRIX3D", External("cube.csv"))),
              "Error calculating dim max large assumptions");
    const std::string cell = "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><IDX3>1</IDX3><Value>2</Value></Cell>";
    EXPECT_EQ(LoadFailure(deal, Matrix("aSomeCube", "MATRIX3D", cell)), "(none)");
}

TEST(AssumptionsFamilyCountry, AJoinedBinderRefusesANameListedTwiceAndHooksOfNoName) {
    const auto cpr = std::array{LUMO_BIND(TestCountrySet, Decimal, aCPR)};
    try {
        JoinedBinder<TestCountrySet>({}, cpr, cpr);
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "assumption bound twice: aCPR");
    }
    try {
        JoinedBinder<TestCountrySet>({{"aNoSuchName", {}}}, cpr);
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "hooks of no assumption: aNoSuchName");
    }
}

}  // namespace
