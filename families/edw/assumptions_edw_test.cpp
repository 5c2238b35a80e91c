/*
 * Checks how configuration elements end up in the EDW assumption set: conversion of values, sizing
 * of vectors and tables, refusal of cells that do not fit, and the values derived afterwards. Each
 * test feeds a Deal, which owns the assumption set under test, and then reads the members directly
 * or through FindAssumption. Several tests load in stages on one Deal, so the order of their steps
 * is part of what they check.
 */
#include "families/edw/assumptions_edw.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <variant>

#include "core/dates.h"
#include "families/common/testing/family_assumption_test_support.h"
#include "families/edw/testing/edw_test_support.h"

namespace {

using edwtest::Deal;

using assumptiontest::Cell;
using assumptiontest::External;
using assumptiontest::LoadFailure;
using assumptiontest::Matrix;

TEST(AssumptionsEDW, ValuesAreBoundByNameAndDataType) {
    Deal deal;
    AssumptionsEDW& a = deal.assumptions;
    // A number is read as far as it goes, so "0.05abc" gives 0.05; text that starts with no number
    // gives 0, and text that is no date gives day number 0. None of these ends the loading.
    deal.Value("aCPR", "DECIMAL", "0.05abc");
    deal.Value("aAverageCDR", "DECIMAL", "none");
    deal.Value("aInterestPayFreq", "INTEGER", "12");
    deal.Value("aClosingDate", "DATE", "2019-06-30");
    deal.Value("aDateRun", "DATE", "2020-01-01");
    deal.Value("aMVDIndexDate", "DATE", "not a date");
    // A name its data type does not list is ignored.
    deal.Value("aIOPerc", "INTEGER", "3");
    EXPECT_EQ(a.aCPR, 0.05);
    EXPECT_EQ(a.aAverageCDR, 0.0);
    EXPECT_EQ(a.aInterestPayFreq, 12);
    EXPECT_EQ(a.aClosingDate.GetDayNumber(), DayNumberFromYMD(2019, 6, 30));
    EXPECT_EQ(a.aDateRun.GetDayNumber(), DayNumberFromYMD(2020, 1, 1));
    EXPECT_EQ(a.aMVDIndexDate.GetDayNumber(), 0);
    EXPECT_EQ(a.aIOPerc, 0.0);
    EXPECT_EQ(a.GetAssumptionDatatype("aIOPerc"), 1);
}

TEST(AssumptionsEDW, OnlyTheThreeTrueTextsAreTrue) {
    // The comparison is exact: a trailing blank is enough to make "TRUE " false.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"TRUE", true}, {"True", true}, {"true", true}, {"yes", false}, {"1", false}, {"TRUE ", false}, {"", false}};
    for (const auto& [text, expected] : cases) {
        // A fresh deal for each text, so that a true value from an earlier case cannot remain.
        Deal deal;
        deal.Value("aDTICalculate", "BOOLEAN", text);
        deal.Value("aSurveillance", "BOOLEAN", text);
        EXPECT_EQ(deal.assumptions.aDTICalculate, expected) << '"' << text << '"';
        EXPECT_EQ(deal.assumptions.aSurveillance, expected) << '"' << text << '"';
    }
}

TEST(AssumptionsEDW, AListValueWithoutListCodeUsesTheListOfItsName) {
    Deal deal;
    // Has the same item names under other codes, so a lookup in the wrong list would show as 1 or
    // 2 where 5 or 6 is expected.
    deal.List("lstOther", {{1, "Prime"}, {2, "NoPrime"}});
    deal.List("lstLoanType", {{5, "Prime"}, {6, "NoPrime"}});
    deal.Value("aLoanType", "LIST", "NoPrime", "lstLoanType");
    EXPECT_EQ(deal.assumptions.aLoanType, 6);
    deal.Value("aLoanType", "LIST", "Prime", "");
    EXPECT_EQ(deal.assumptions.aLoanType, 5);
    // A name the list lacks takes the first item.
    deal.Value("aLoanType", "LIST", "Unknown", "");
    EXPECT_EQ(deal.assumptions.aLoanType, 5);
}

TEST(AssumptionsEDW, FamilyNamesHideTheBaseNamesOfAnotherShape) {
    Deal deal;
    AssumptionsEDW& a = deal.assumptions;
    deal.Value("aFTBHit", "DECIMAL", "1.2");
    deal.Value("aForeclosureCostVariable", "DECIMAL", "0.05");
    deal.Value("aUnderwriterHit", "DECIMAL", "1.1");
    deal.Table("aCertificationTypeHit", {{1, 1, 1.3}});
    deal.Vector("aPayFreqHit", {{1, 1.05}});
    // Gives -1 when the name is not bound as a number. No expected value is negative, so a wrong
    // shape shows up as a failed comparison and not as an exception from std::get.
    const auto number = [&](const char* name) {
        const AssumptionMember m = a.FindAssumption(name);
        return std::holds_alternative<const double*>(m) ? *std::get<const double*>(m) : -1.0;
    };
    EXPECT_EQ(number("aFTBHit"), 1.2);
    EXPECT_EQ(number("aForeclosureCostVariable"), 0.05);
    EXPECT_EQ(number("aUnderwriterHit"), 1.1);
    const AssumptionMember table = a.FindAssumption("aCertificationTypeHit");
    // Has to stop the test on failure, because std::get on the next line would throw for another
    // alternative.
    ASSERT_TRUE(std::holds_alternative<const Matrix2D*>(table));
    EXPECT_EQ((*std::get<const Matrix2D*>(table))[1][1], 1.3);
    const AssumptionMember vector = a.FindAssumption("aPayFreqHit");
    ASSERT_TRUE(std::holds_alternative<const std::vector<double>*>(vector));
    EXPECT_EQ((*std::get<const std::vector<double>*>(vector))[1], 1.05);
    // The base members of those names are not bound in the EDW set.
    const Assumptions& base = a;
    // Members are chosen by the static type, so reading through the base reference reaches the
    // hidden vector and not the EDW number of the same name.
    EXPECT_TRUE(base.aFTBHit.empty());
    EXPECT_TRUE(base.aCertificationTypeHit.empty());
}

TEST(AssumptionsEDW, VectorsAreSizedByTheirCellsExceptTheIoExposureMatrix) {
    Deal deal;
    AssumptionsEDW& a = deal.assumptions;
    // A marker value, there to show that loading a vector resets the floors.
    a.ScenarioLossFloor_[3] = 0.5;
    deal.Vector("aRRCap", {{1, 0.9}, {2, 0.8}});
    // Cells count from 1, so two cells make three entries and entry 0 stays 0.
    EXPECT_EQ(a.aRRCap, (std::vector<double>{0.0, 0.9, 0.8}));
    // Sizing any vector starts the loss floors again.
    EXPECT_EQ(a.ScenarioLossFloor_, std::vector<double>(8, 0.0));
    deal.Vector("aIOExposureFFMatrix", {{1, 0.2}, {2, 0.3}});
    // Two cells fill entries 1 and 2, but the vector keeps its length of eight.
    EXPECT_EQ(a.aIOExposureFFMatrix, (std::vector<double>{0, 0.2, 0.3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(a.ConfiguredIOExposureFFMatrix(), a.aIOExposureFFMatrix);
    a.ScenarioLossFloor_[2] = 0.1;
    // The floors are reset even for a name that is bound to nothing.
    deal.Vector("aNotAnEdwVector", {{1, 1.0}});
    EXPECT_EQ(a.ScenarioLossFloor_[2], 0.0);
}

// The refusal of a table with index `missing` of IDX<dimension> missing:
// sized by the `given` indexes it gives, it has no room for `last`.
std::string Gap(const std::string& name, int dimension, int missing, int given, int last) {
    // Gap(name, 1, 3, 3, 5) reads "no Cell gives IDX1 3", sized by "the 3 values of IDX1", with
    // "IDX1 5" outside. The wording is plural, so the case with a single cell spells its message
    // out.
    const std::string tag = "IDX" + std::to_string(dimension);
    return "ASSUMPTION MatrixIndex,Assumption: " + name + ": no Cell gives " + tag + " " + std::to_string(missing) +
           ": the table is sized by the " + std::to_string(given) + " values of " + tag + " it gives, and " + tag +
           " " + std::to_string(last) + " falls outside it";
}

// A table gets one row more than the number of different indexes it gives, and columns likewise. A
// gap therefore leaves the highest index without room, and the message names the first index
// missing.
TEST(AssumptionsEDW, CellStoresOutsideTheTableEndTheReading) {
    struct Case {
        std::string element;
        std::string failure;
    };
    // IDX1 1, 2, 5 size a table of 4 rows: the cell of row 5 lies outside.
    const std::string gapped = Cell(1, 1, 1.0) + Cell(2, 1, 1.0) + Cell(5, 1, 1.0);
    // Tables with the standard library's text and those without get the same message for a gap;
    // the two kinds differ only for an override cell, tested below. For aIOExposureFFMatrix the
    // valid entries are 0 to 7, so index 8 is the first one outside.
    const std::vector<Case> cases = {
        {Matrix("aScenarioMultiplier", "MATRIX2D", gapped), Gap("aScenarioMultiplier", 1, 3, 3, 5)},
        {Matrix("aInterestOnlyHit", "MATRIX2D", gapped), Gap("aInterestOnlyHit", 1, 3, 3, 5)},
        {Matrix("aPaymentRatio", "MATRIX2D", gapped), Gap("aPaymentRatio", 1, 3, 3, 5)},
        {Matrix("aGeoScenarioMultiplier", "MATRIX2D", gapped), Gap("aGeoScenarioMultiplier", 1, 3, 3, 5)},
        {Matrix("aMortgageConversionFactor", "MATRIX2D", gapped), Gap("aMortgageConversionFactor", 1, 3, 3, 5)},
        // IDX2 1, 2, 5 size 4 columns: column 5 lies outside.
        {Matrix("aInterestOnlyHit", "MATRIX2D", Cell(1, 1, 1.0) + Cell(1, 2, 1.0) + Cell(2, 5, 1.0)),
         Gap("aInterestOnlyHit", 2, 3, 3, 5)},
        {Matrix("aDefaultTable", "MATRIX2D", gapped), Gap("aDefaultTable", 1, 3, 3, 5)},
        {Matrix("aHPDTable", "MATRIX2D", gapped), Gap("aHPDTable", 1, 3, 3, 5)},
        {Matrix("aRRCap", "MATRIX1D", Cell(1, 1.0) + Cell(2, 1.0) + Cell(5, 1.0)),
         Gap("aRRCap", 1, 3, 3, 5)},
        {Matrix("aIOExposureFFMatrix", "MATRIX1D", Cell(8, 1.0)),
         "ASSUMPTION MatrixIndex,Assumption: aIOExposureFFMatrix: no Cell gives IDX1 1: the table is sized by the 1 "
         "value of IDX1 it gives, and IDX1 8 falls outside it"},
    };
    for (const Case& c : cases) {
        Deal deal;
        EXPECT_EQ(LoadFailure(deal, c.element), c.failure) << c.element;
    }
    // A deal's override cell beyond the table the model sized.
    Deal deal;
    // Indexes 1 and 2 size the table to rows 0 to 2. The override does not size it again, so its
    // cell in row 3 falls outside and raises the plain subscript text chosen for this table in the
    // binder.
    deal.Table("aScenarioMultiplier", {{1, 1, 1.0}, {2, 2, 1.5}});
    EXPECT_EQ(LoadFailure(deal, Matrix("aScenarioMultiplier", "MATRIX2D", Cell(3, 1, 2.0),
                                       "<IsOverridden>TRUE</IsOverridden>"),
                          true),
              "invalid vector<T> subscript");
    // The failed store leaves the cells loaded before it as they were.
    EXPECT_EQ(deal.assumptions.aScenarioMultiplier[2][2], 1.5);
}

TEST(AssumptionsEDW, AnExternalEdwTableIsRefused) {
    for (const char* name : {"aHPDTable", "aRRCap"}) {
        Deal deal;
        // The element says MATRIX2D for aRRCap too, although that name is a vector; the refusal is
        // the same for both.
        EXPECT_EQ(LoadFailure(deal, Matrix(name, "MATRIX2D", External("hpd.csv"))),
                  std::string("CONFIG,") + name + ": an external table is not supported by this model");
    }
}

TEST(AssumptionsEDW, DerivingAgainKeepsTheAdjustedScenarioMultipliers) {
    Deal deal;
    AssumptionsEDW& a = deal.assumptions;
    // Shorter than the eight scenario values, so the first derivation has to append five zeros.
    // The second finds the full length and must leave entry 7 alone.
    a.ScenarioMultiplierAdj_ = {1.5, 2.5, 3.5};
    a.SetDerivedAssumptions();
    EXPECT_EQ(a.ScenarioMultiplierAdj_, (std::vector<double>{1.5, 2.5, 3.5, 0, 0, 0, 0, 0}));
    a.ScenarioMultiplierAdj_[7] = 0.25;
    a.SetDerivedAssumptions();
    EXPECT_EQ(a.ScenarioMultiplierAdj_[7], 0.25);
    // A UKP name: no EDW member.
    deal.Value("aAssumedIOMaturityExtension", "DECIMAL", "30.9");
    // An unbound name is ignored on loading, and the lookup reports it with the empty alternative.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(a.FindAssumption("aAssumedIOMaturityExtension")));
}

TEST(AssumptionsEDW, DerivedValuesSpectraAndTheAreaList) {
    Deal deal;
    AssumptionsEDW& a = deal.assumptions;
    a.SetDerivedAssumptions();
    // No index table is loaded yet: 0 rows minus 1.
    EXPECT_EQ(a.UsableIndexQuarters_, -1.0);
    std::vector<std::tuple<int, int, double>> rows;
    // Quarters 1 to 40 make 41 rows, because row 0 exists without being a quarter; minus 1 that is
    // 40 usable quarters.
    for (int q = 1; q <= 40; ++q) rows.emplace_back(q, 1, 100.0 + q);
    deal.Table("aIndexTable", rows);
    a.SetDerivedAssumptions();
    EXPECT_EQ(a.UsableIndexQuarters_, 40.0);
    EXPECT_EQ(a.ScenarioMultiplierAdj_.size(), 8u);

    // Each pair is a lower bound and its band: 0.9 lies above 0.8 and so falls in band 2.
    deal.Spectrum("lstOLTVBuckets", {{0, 1}, {0.8, 2}});
    deal.Spectrum("lstCurrentArrearsClass", {{0, 1}});
    deal.Spectrum("lstOLTVClass", {{0, 1}});
    ASSERT_NE(a.lstOLTVBuckets, nullptr);
    EXPECT_EQ(a.lstOLTVBuckets->GetBandIDInt(0.9), 2);
    EXPECT_NE(a.lstCurrentArrearsClass, nullptr);
    // The base's own spectra are not bound in the EDW set.
    EXPECT_EQ(a.lstOLTVClass, nullptr);
    // A later spectrum of a name takes it over.
    deal.Spectrum("lstOLTVBuckets", {{0, 3}});
    // The new spectrum replaces the old one and does not merge with it: with the bound at 0.8
    // gone, 0.9 now falls in band 3.
    EXPECT_EQ(a.lstOLTVBuckets->GetBandIDInt(0.9), 3);

    // Loading another list must leave the area list unset; only its own name fills the pointer.
    deal.List("lstPostcode", {{1, "10"}});
    EXPECT_EQ(a.lstQuarnGeoArea, nullptr);
    deal.List("lstQuarnGeoArea", {{1, "North"}, {2, "South"}});
    ASSERT_NE(a.lstQuarnGeoArea, nullptr);
    EXPECT_EQ(a.lstQuarnGeoArea->ItemCount(), 2);
    // Nothing is reported missing, although this deal gave only a few of the bound names.
    EXPECT_EQ(a.GetMissingAssumptions(), "");
}

}  // namespace
