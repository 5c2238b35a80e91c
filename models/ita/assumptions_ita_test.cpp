/*
 * Checks how the Italian assumption set takes configuration elements and how it derives the
 * maximum declines. The loading tests pass XML text through the fixture and then look at the
 * members, the lookup by name or the error text. The derivation tests skip loading: FillDeclines
 * writes the tables directly, and SetDerivedAssumptions is called on the result. Expected numbers
 * are chosen so that reading row 0, or the commercial table not in use, would change the outcome.
 */
#include "models/ita/assumptions_ita.h"

#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <algorithm>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/matrix.h"
#include "models/common/testing/assumption_loading.h"

namespace {

// Value, Vector, Load and the set under test come from the base fixture. GoogleTest builds a new
// fixture object for each test, so a test starts without the elements another one loaded.
class AssumptionsITATest : public modeltest::AssumptionLoading<AssumptionsITA> {
protected:
    // A Matrix3D element of (i, j, k, value) cells.
    void Table3D(const std::string& name, const std::vector<std::tuple<int, int, int, double>>& cells) {
        std::string body = "<Code>" + name + "</Code><Datatype>MATRIX3D</Datatype><Matrix3D>";
        // std::to_string writes six decimals, 0.4 as 0.400000, so a cell value finer than a
        // millionth would not survive the trip through the text.
        for (const auto& [i, j, k, value] : cells)
            body += "<Cell><IDX1>" + std::to_string(i) + "</IDX1><IDX2>" + std::to_string(j) + "</IDX2><IDX3>" +
                    std::to_string(k) + "</IDX3><Value>" + std::to_string(value) + "</Value></Cell>";
        Load(body + "</Matrix3D>");
    }
};

TEST_F(AssumptionsITATest, EveryScalarStartsAtZeroAndEveryFlagAtFalse) {
    // Names the decimal members one by one, so a decimal added to the header's list has to be
    // added here by hand.
    for (double value : {set.aMaxMVDAdjRatio, set.aDPOtiming, set.aLegalRate, set.aPenaltyRate, set.aOTMHitMinPeriod,
                         set.aSmallPropertyMVDThreshold, set.aSmallPropertyMVDHit, set.aAdjustmentRR})
        EXPECT_EQ(value, 0.0);
    EXPECT_EQ(set.aSeasoningTotalYears, 0);
    EXPECT_FALSE(set.aUseMaxMVDforMultiProp);
    EXPECT_FALSE(set.aUseCMBSRVDTableForMVDNew);
}

TEST_F(AssumptionsITATest, ScalarsAreTakenOnlyUnderTheirOwnDataType) {
    Value("aDPOtiming", "DECIMAL", "2.5");
    // The order matters: the accepted value is loaded first, so a wrong data type that overwrote
    // or reset it would show as 7 or 0 instead of 2.5.
    Value("aDPOtiming", "INTEGER", "7");  // ignored: keeps 2.5
    Value("aLegalRate", "DECIMAL", "abc");  // no leading number
    Value("aSeasoningTotalYears", "INTEGER", "10");
    Value("aSeasoningTotalYears", "DECIMAL", "3");  // ignored
    Value("aPenaltyRate", "BOOLEAN", "TRUE");  // ignored
    EXPECT_EQ(set.aDPOtiming, 2.5);
    EXPECT_EQ(set.aLegalRate, 0.0);
    EXPECT_EQ(set.aSeasoningTotalYears, 10);
    EXPECT_EQ(set.aPenaltyRate, 0.0);
    // The data type can still be asked for by name although the value under it was not taken.
    EXPECT_EQ(set.GetAssumptionDatatype("aPenaltyRate"), 5);
}

TEST_F(AssumptionsITATest, FlagsAreTrueOnlyForTheThreeSpellingsOfTrue) {
    const struct {
        const char* text;
        bool flag;
    } cases[] = {{"TRUE", true}, {"True", true}, {"true", true}, {"yes", false}, {"1", false}, {"tRUE", false}};
    // The cases share one flag and run in order: "yes" arrives while the flag is still true from
    // "true", so its case shows that other text sets the flag to false and does not merely leave
    // it alone.
    for (const auto& c : cases) {
        Value("aUseMaxMVDforMultiProp", "BOOLEAN", c.text);
        EXPECT_EQ(set.aUseMaxMVDforMultiProp, c.flag) << c.text;
    }
    Value("aUseCMBSRVDTableForMVDNew", "DECIMAL", "TRUE");  // not a flag under DECIMAL
    EXPECT_FALSE(set.aUseCMBSRVDTableForMVDNew);
}

TEST_F(AssumptionsITATest, TablesAreSizedByTheirDistinctIndexesAndFilled) {
    Vector("aRegCodeDTIClITA", {{1, "2"}, {2, "3"}});
    Vector("aForeclosureCostVariableTable", {{1, "0.08"}, {2, "0.1"}});
    Load("<Code>aRegionConcentrationPDHit</Code><Datatype>MATRIX2D</Datatype><Matrix2D>"
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>1.05</Value></Cell>"
         "<Cell><IDX1>1</IDX1><IDX2>2</IDX2><Value>1.1</Value></Cell></Matrix2D>");
    // Each index has the two distinct values 1 and 2, which with the unused entry 0 gives three
    // entries in every dimension. Combinations without a cell stay 0, as at [1][1][2].
    Table3D("aCMBSRVDTableNew", {{1, 1, 1, 0.4}, {1, 2, 1, 0.5}, {2, 1, 2, 0.6}});
    EXPECT_EQ(set.aRegCodeDTIClITA, (std::vector<double>{0, 2, 3}));
    EXPECT_EQ(set.aForeclosureCostVariableTable, (std::vector<double>{0, 0.08, 0.1}));
    EXPECT_EQ(set.aRegionConcentrationPDHit, (Matrix2D{{0, 0, 0}, {0, 1.05, 1.1}}));
    ASSERT_EQ(set.aCMBSRVDTableNew.size(), 3u);
    EXPECT_EQ(set.aCMBSRVDTableNew[1], (Matrix2D{{0, 0, 0}, {0, 0.4, 0}, {0, 0.5, 0}}));
    EXPECT_EQ(set.aCMBSRVDTableNew[2][1][2], 0.6);

    // Read by name for the reports.
    EXPECT_EQ(std::get<const std::vector<double>*>(set.FindAssumption("aRegCodeDTIClITA")), &set.aRegCodeDTIClITA);
    // Comparing addresses shows that the lookup hands out the set's own member and not a copy, so
    // a report sees what was loaded last.
    EXPECT_EQ(std::get<const Matrix3D*>(set.FindAssumption("aCMBSRVDTableNew")), &set.aCMBSRVDTableNew);
    EXPECT_EQ(std::get<const Matrix2D*>(set.FindAssumption("aRegionConcentrationPDHit")),
              &set.aRegionConcentrationPDHit);
    EXPECT_EQ(std::get<const int*>(set.FindAssumption("aSeasoningTotalYears")), &set.aSeasoningTotalYears);
    EXPECT_EQ(std::get<const bool*>(set.FindAssumption("aUseMaxMVDforMultiProp")), &set.aUseMaxMVDforMultiProp);
    EXPECT_EQ(std::get<const double*>(set.FindAssumption("aLegalRate")), &set.aLegalRate);
    // aMVDTable is not in the Italian lists, so finding it shows that the lookup reaches the
    // base's names as well.
    EXPECT_TRUE(std::holds_alternative<const Matrix2D*>(set.FindAssumption("aMVDTable")));  // a base member
}

TEST_F(AssumptionsITATest, AGapInTheIndexesEndsInTheMatrixIndexTextInsteadOfAWritePastTheTable) {
    const struct {
        std::string body;
        std::string text;
    } cases[] = {
        {"<Code>aCapRR</Code><Datatype>MATRIX1D</Datatype><Matrix1D><Cell><IDX1>1</IDX1><Value>1</Value></Cell>"
         "<Cell><IDX1>2</IDX1><Value>1</Value></Cell><Cell><IDX1>5</IDX1><Value>1</Value></Cell></Matrix1D>",
         "ASSUMPTION MatrixIndex,Assumption: aCapRR: no Cell gives IDX1 3:"
         " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it"},
        {"<Code>aProductTypeHit</Code><Datatype>MATRIX2D</Datatype><Matrix2D>"
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>1</Value></Cell>"
         "<Cell><IDX1>1</IDX1><IDX2>4</IDX2><Value>1</Value></Cell></Matrix2D>",
         "ASSUMPTION MatrixIndex,Assumption: aProductTypeHit: no Cell gives IDX2 2:"
         " the table is sized by the 2 values of IDX2 it gives, and IDX2 4 falls outside it"},
        {"<Code>aCMBSRVDTableOld</Code><Datatype>MATRIX3D</Datatype><Matrix3D>"
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><IDX3>1</IDX3><Value>1</Value></Cell>"
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><IDX3>3</IDX3><Value>1</Value></Cell></Matrix3D>",
         "ASSUMPTION MatrixIndex,Assumption: aCMBSRVDTableOld: no Cell gives IDX3 2:"
         " the table is sized by the 2 values of IDX3 it gives, and IDX3 3 falls outside it"},
    };
    // The size is the count of distinct indexes, not the highest one: for aCapRR the indexes 1, 2
    // and 5 make a table that ends at 3, so 5 has no place. The text names the first number left
    // out, 3 here, and the index that falls outside. The other two cases put the gap in the last
    // index of a table of two and of three dimensions.
    for (const auto& c : cases) {
        try {
            Load(c.body);
            // Reached only when Load does not throw; without it a gap that passed unnoticed would
            // leave the test green.
            ADD_FAILURE() << c.text;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
}

// Three regions by 17 scenario columns; the commercial tables by two first
// and two second indexes.
void FillDeclines(AssumptionsITA& set) {
    // Four rows are the unused row 0 and three regions; 18 columns are the unused column 0 and 17
    // scenarios.
    set.aMVDTable = MakeMatrix2D(4, 18);
    for (int s = 1; s < 18; ++s) {
        set.aMVDTable[0][s] = 0.99;  // row 0 never takes part
        // Row 1 reaches 0.17 at most, so row 3 with 0.2 wins the odd columns and row 2 with 0.5
        // the even ones. The winner is thus never the row the search starts from.
        set.aMVDTable[1][s] = 0.01 * s;
        set.aMVDTable[2][s] = s % 2 == 0 ? 0.5 : 0.001;
        set.aMVDTable[3][s] = 0.2;
    }
    set.aCMBSRVDTableOld = Matrix3D(3, MakeMatrix2D(3, 18));
    set.aCMBSRVDTableNew = Matrix3D(3, MakeMatrix2D(3, 18));
    for (int s = 1; s < 18; ++s) {
        // Larger than any other decline, so a search that took in entry 0 of the first two indexes
        // would return 0.99.
        set.aCMBSRVDTableOld[0][0][s] = 0.99;
        set.aCMBSRVDTableOld[1][1][s] = 0.3;
        // The winning cell moves along the columns: 0.3 at [1][1] leads in the low scenarios,
        // while 0.02 * s leads at 16 and 17 with 0.32 and 0.34.
        set.aCMBSRVDTableOld[2][2][s] = 0.02 * s;
        set.aCMBSRVDTableNew[1][2][s] = 0.7;
    }
}

TEST_F(AssumptionsITATest, TheMaximaTakeTheLargestDeclineOfEachScenarioColumnOverRowsOneOn) {
    FillDeclines(set);
    set.SetDerivedAssumptions();
    ASSERT_EQ(set.maxMVDByScenario_.size(), 18u);
    ASSERT_EQ(set.maxCMBSRVDByScenario_.size(), 18u);
    EXPECT_EQ(set.maxMVDByScenario_[0], 0.0);
    EXPECT_EQ(set.maxCMBSRVDByScenario_[0], 0.0);
    for (int s = 1; s < 18; ++s) {
        // Exact comparison of doubles works because the expectation repeats the expressions that
        // filled the table.
        EXPECT_EQ(set.maxMVDByScenario_[s], std::max({0.01 * s, s % 2 == 0 ? 0.5 : 0.001, 0.2})) << s;
        // "aCMBSRVDTableNew" plays no part while the flag is false.
        EXPECT_EQ(set.maxCMBSRVDByScenario_[s], std::max(0.3, 0.02 * s)) << s;
    }

    // Derived again (a later pool run) from the new table.
    set.aUseCMBSRVDTableForMVDNew = true;
    // The second call must replace the first results: 0.7 from the one filled cell per column of
    // the new table, where the old table gave 0.34 at most.
    set.SetDerivedAssumptions();
    ASSERT_EQ(set.maxCMBSRVDByScenario_.size(), 18u);
    for (int s = 1; s < 18; ++s) EXPECT_EQ(set.maxCMBSRVDByScenario_[s], 0.7) << s;
}

TEST_F(AssumptionsITATest, AnEmptyDeclineTableEndsTheDerivationWithTheSubscriptText) {
    // Pointers to members let the loop pick the table to empty by number: 0 the residential one, 1
    // the new commercial one, 2 the old one. The base's member converts to a pointer of the
    // derived class.
    Matrix2D AssumptionsITA::*residential = &AssumptionsITA::aMVDTable;
    Matrix3D AssumptionsITA::*tables3d[] = {&AssumptionsITA::aCMBSRVDTableNew, &AssumptionsITA::aCMBSRVDTableOld};
    // The commercial tables are needed even when no loan is commercial.
    for (int empty = 0; empty < 3; ++empty) {
        // A new set on each pass keeps exactly one table empty. The flag stays false, so pass 1
        // shows that an empty aCMBSRVDTableNew ends the derivation even while the old table is in
        // use.
        AssumptionsITA fresh;
        FillDeclines(fresh);
        if (empty == 0)
            (fresh.*residential).clear();
        else
            (fresh.*tables3d[empty - 1]).clear();
        try {
            fresh.SetDerivedAssumptions();
            ADD_FAILURE() << empty;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), "invalid vector<T> subscript") << empty;
        }
    }
}

TEST_F(AssumptionsITATest, ACommercialTableShorterThanTheScenarioColumnsEndsTheDerivationToo) {
    FillDeclines(set);
    // Five columns reach scenario 4, while aMVDTable still asks for 17, so the derivation gets
    // through columns 1 to 4 and throws at column 5.
    set.aCMBSRVDTableOld = Matrix3D(3, MakeMatrix2D(3, 5));
    EXPECT_THROW(set.SetDerivedAssumptions(), std::out_of_range);
}

}  // namespace
