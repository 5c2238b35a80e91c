// The UKP assumption set: binding by name and data type, the sizes of its
// tables, checked cell stores, the external-table refusal, the derived
// figures and the reading by name.

#include "families/ukp/assumptions_ukp.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "families/common/testing/family_assumption_test_support.h"
#include "families/ukp/testing/ukp_test_support.h"

namespace {

using assumptiontest::Cell;
using assumptiontest::External;
using assumptiontest::LoadFailure;
using assumptiontest::Matrix;
using ukptest::Deal;

// Loads one value of each data type and checks both the member and the lookup by name. Values are
// compared exactly, since the text and the literal should convert to the same double.
TEST(AssumptionsUKP, ValuesBoundByNameAndDataType) {
    Deal deal;
    AssumptionsUKP& a = deal.assumptions;
    deal.Value("aAverageCDR", "DECIMAL", "0.0035");
    deal.Value("aAssumedRefRate", "DECIMAL", ".02");
    deal.Value("aUnderwriterHit", "DECIMAL", "1.05");
    deal.Value("aForeclosureCostVariable", "DECIMAL", ".05");
    deal.Value("aStartRate", "DECIMAL", "0.01");
    // A decimal kept whole.
    deal.Value("aAssumedIOMaturityExtension", "DECIMAL", "30.9");
    deal.Value("aInterestPayFreq", "INTEGER", "12");
    deal.Value("aClosingDate", "DATE", "2019-01-01");
    deal.Value("aMVDIndexDate", "DATE", "2019-12-31");
    deal.Value("aIndexStartDate", "DATE", "2015-01-01");
    deal.Value("aDTICalculate", "BOOLEAN", "yes");
    deal.Value("aSurveillance", "BOOLEAN", "True");
    // The list is loaded ahead of the value that uses it: NoPrime is the item's text, and the
    // member receives its code, 2.
    deal.List("lstLoanType", {{1, "Prime"}, {2, "NoPrime"}});
    deal.Value("aLoanType", "LIST", "NoPrime", "lstLoanType");
    // The wrong data type binds nothing.
    deal.Value("aCPR", "INTEGER", "7");
    // SetValueAssumption converts this name under the decimal code alone, so the 60 is passed over
    // and the 30 from 30.9 stays.
    deal.Value("aAssumedIOMaturityExtension", "INTEGER", "60");
    EXPECT_EQ(a.aAverageCDR, 0.0035);
    EXPECT_EQ(a.aAssumedRefRate, 0.02);
    EXPECT_EQ(a.aUnderwriterHit, 1.05);
    EXPECT_EQ(a.aForeclosureCostVariable, 0.05);
    EXPECT_EQ(a.aStartRate, 0.01);
    EXPECT_EQ(a.aAssumedIOMaturityExtension, 30);
    EXPECT_EQ(a.aInterestPayFreq, 12);
    EXPECT_EQ(a.aClosingDate.GetYear(), 2019);
    EXPECT_EQ(a.aMVDIndexDate.GetMonth(), 12);
    EXPECT_EQ(a.aIndexStartDate.GetYear(), 2015);
    // The text "yes" does not set a BOOLEAN, whereas "True" on the next flag does.
    EXPECT_FALSE(a.aDTICalculate);
    EXPECT_TRUE(a.aSurveillance);
    EXPECT_EQ(a.aLoanType, 2);
    // The 7 came as an INTEGER for a decimal member, which keeps its 0.
    EXPECT_EQ(a.aCPR, 0.0);
    // Read by name: the family's members first, hiding base members of
    // another shape.
    EXPECT_EQ(std::get<const int*>(a.FindAssumption("aAssumedIOMaturityExtension")), &a.aAssumedIOMaturityExtension);
    // Comparing addresses shows that the lookup points at the member itself and not at a copy.
    // std::get also checks the type, as it throws when the variant holds another alternative.
    EXPECT_EQ(std::get<const int*>(a.FindAssumption("aMissingPostcodeRegion")), &a.aMissingPostcodeRegion);
    EXPECT_EQ(std::get<const double*>(a.FindAssumption("aUnderwriterHit")), &a.aUnderwriterHit);
    EXPECT_EQ(std::get<const Date*>(a.FindAssumption("aClosingDate")), &a.aClosingDate);
    // An unknown name gives the empty alternative and does not throw.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(a.FindAssumption("aNotAnAssumption")));
    // Neither the values refused for their data type nor the lookup of an unknown name is reported
    // as missing.
    EXPECT_EQ(a.GetMissingAssumptions(), "");
}

TEST(AssumptionsUKP, TheMaturityExtensionIsDescribedAsTheDecimalItsHookTakes) {
    // Read by SetValueAssumption, not by the binder: described here so that
    // a configuration without it is named with what the run takes.
    Deal deal;
    AssumptionsUKP& a = deal.assumptions;
    auto described = a.DescribeAssumption("aAssumedIOMaturityExtension");
    // Stops the test here when there is no description, because the lines below dereference the
    // optional.
    ASSERT_TRUE(described.has_value());
    EXPECT_EQ(described->datatype, "DECIMAL");
    EXPECT_FALSE(described->table);
    // Nothing is loaded yet, so this is the member's initial 0 written as text.
    EXPECT_EQ(described->value, "0");
    deal.Value("aAssumedIOMaturityExtension", "DECIMAL", "30.9");
    // The description follows the member: 30.9 was cut to 30 on storing, and the fraction is not
    // shown again.
    EXPECT_EQ(a.DescribeAssumption("aAssumedIOMaturityExtension")->value, "30");
    const AssumptionListEntry* listed = a.ModelAssumptionList().Find("aAssumedIOMaturityExtension");
    ASSERT_NE(listed, nullptr);
    // The list has to agree with the description: without a configured value the run goes on with
    // the 0 seen above.
    EXPECT_EQ(listed->absent, WhenAbsent::kHeld);
    // Every other name as the family's binder describes it.
    EXPECT_EQ(a.DescribeAssumption("aCCJHit")->datatype, "MATRIX1D");
    EXPECT_FALSE(a.DescribeAssumption("aNotAnAssumption").has_value());
}

// Checks how the cells given decide a table's size, and which figures are reset or derived from
// those sizes.
TEST(AssumptionsUKP, TablesAreSizedFromTheirCells) {
    Deal deal;
    AssumptionsUKP& a = deal.assumptions;
    deal.Values("aFTBHit", {1.1, 1.0});
    deal.Values("aCCJHit", {1.0, 1.3, 1.6});
    // A cell is row, column, value. Rows 1 and 2 make three rows with the unused row 0, and the
    // pair [2][1], which no cell gives, reads as 0.
    deal.Table("aCertificationTypeHit", {{1, 1, 1.1}, {2, 2, 1.4}});
    deal.Table("aIndexTable", {{1, 1, 100}, {2, 1, 101}, {3, 1, 102}});
    // Three cells of the interest exposure: still one entry per scenario value.
    deal.Vector("aIOExposureFFMatrix", {{1, 0.5}, {2, 0.4}, {7, 0.1}});
    // Values numbers its entries from 1, so two values make three entries with a 0 in front.
    EXPECT_EQ(a.aFTBHit, (std::vector<double>{0, 1.1, 1.0}));
    EXPECT_EQ(a.aCCJHit.size(), 4u);
    ASSERT_EQ(a.aCertificationTypeHit.size(), 3u);
    EXPECT_EQ(a.aCertificationTypeHit[2][1], 0.0);
    EXPECT_EQ(a.aCertificationTypeHit[1][1], 1.1);
    // This vector has a fixed 8 entries, 0 to 7. Sized by its three cells it would end at 3, and
    // the cell at 7 would fall outside.
    EXPECT_EQ(a.aIOExposureFFMatrix, (std::vector<double>{0, 0.5, 0.4, 0, 0, 0, 0, 0.1}));
    EXPECT_EQ(std::get<const std::vector<double>*>(a.FindAssumption("aFTBHit")), &a.aFTBHit);
    EXPECT_EQ(std::get<const Matrix2D*>(a.FindAssumption("aCertificationTypeHit")), &a.aCertificationTypeHit);
    // Derived after loading: the last quarter of the index.
    a.SetDerivedAssumptions();
    // The three index cells make rows 0 to 3, and 4 rows less 1 is 3.
    EXPECT_EQ(a.LastIndexQuarter_, 3);
    EXPECT_EQ(a.ScenarioMultiplierAdj_, std::vector<double>(8, 0.0));
    // Sizing any vector starts the loss floors from zero again.
    a.ScenarioLossFloor_[3] = 0.5;
    deal.Values("aRRCap", {0.9});
    // Loading aRRCap, a different vector, has cleared the 0.5 set at entry 3, so loss floors have
    // to be filled after the last vector is loaded.
    EXPECT_EQ(a.ScenarioLossFloor_, std::vector<double>(8, 0.0));
}

TEST(AssumptionsUKP, AGapInTheIndexesEndsTheLoading) {
    // Indexes 1, 2 and 5 size the table for 4 entries: cell 5 lies outside.
    Deal deal;
    try {
        // Three distinct indexes plus the unused entry 0 give entries 0 to 3. The message names 3,
        // the first index without a cell, as well as 5, the one that fell outside.
        deal.Vector("aOccupancyTypeHit", {{1, 1.1}, {2, 1.0}, {5, 1.2}});
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION MatrixIndex,Assumption: aOccupancyTypeHit: no Cell gives IDX1 3:"
                               " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it");
    }
    try {
        // The rows 1 and 2 have no gap; the columns do. Two distinct values of IDX2, 1 and 7, give
        // columns 0 to 2, so 7 is outside and 2 is the first one lacking.
        deal.Table("aHPDTable", {{1, 1, 0.45}, {2, 1, 0.5}, {2, 7, 0.15}});
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION MatrixIndex,Assumption: aHPDTable: no Cell gives IDX2 2:"
                               " the table is sized by the 2 values of IDX2 it gives, and IDX2 7 falls outside it");
    }
}

// Runs the same gap through one- and two-dimensional tables, so that each reports its own name and
// the missing index in place of the library's bare out_of_range text.
TEST(AssumptionsUKP, NoTableKeepsTheStandardTextForACellOutside) {
    struct Case {
        std::string element;
        std::string failure;
    };
    // IDX1 1, 2, 5 size 4 rows (or entries): the cell of row 5 lies outside.
    const std::string gapped = Cell(1, 1, 1.0) + Cell(2, 1, 1.0) + Cell(5, 1, 1.0);
    // The one-dimensional form of the same gap: a cell here has an index and a value, with no
    // column.
    const std::string gappedVector = Cell(1, 1.0) + Cell(2, 1.0) + Cell(5, 1.0);
    const std::vector<Case> cases = {
        {Matrix("aInterestOnlyHit", "MATRIX2D", gapped),
         "ASSUMPTION MatrixIndex,Assumption: aInterestOnlyHit: no Cell gives IDX1 3:"
         " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it"},
        {Matrix("aPaymentRatio", "MATRIX2D", gapped),
         "ASSUMPTION MatrixIndex,Assumption: aPaymentRatio: no Cell gives IDX1 3:"
         " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it"},
        {Matrix("aMortgageConversionFactor", "MATRIX2D", gapped),
         "ASSUMPTION MatrixIndex,Assumption: aMortgageConversionFactor: no Cell gives IDX1 3:"
         " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it"},
        {Matrix("aScenarioMultiplier", "MATRIX1D", gappedVector),
         "ASSUMPTION MatrixIndex,Assumption: aScenarioMultiplier: no Cell gives IDX1 3:"
         " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it"},
        {Matrix("aGeoScenarioMultiplier", "MATRIX1D", gappedVector),
         "ASSUMPTION MatrixIndex,Assumption: aGeoScenarioMultiplier: no Cell gives IDX1 3:"
         " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it"},
        {Matrix("aMVDTable", "MATRIX2D", gapped), "ASSUMPTION MatrixIndex,Assumption: aMVDTable: no Cell gives IDX1 3:"
                                                  " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it"},
    };
    for (const Case& c : cases) {
        // A fresh deal for each case keeps a load that failed halfway from affecting the next one.
        Deal deal;
        EXPECT_EQ(LoadFailure(deal, c.element), c.failure) << c.element;
    }
}

TEST(AssumptionsUKP, DerivingAgainStartsTheAdjustedScenarioMultipliersFromZero) {
    Deal deal;
    AssumptionsUKP& a = deal.assumptions;
    // Starts from three entries on purpose: the call must restore the length of 8 as well as the
    // zeros.
    a.ScenarioMultiplierAdj_ = {1.5, 2.5, 3.5};
    a.SetDerivedAssumptions();
    EXPECT_EQ(a.ScenarioMultiplierAdj_, std::vector<double>(8, 0.0));
    // Entry 7 is the last of the eight, so a reset that stopped short would leave the 0.25 in
    // place.
    a.ScenarioMultiplierAdj_[7] = 0.25;
    a.SetDerivedAssumptions();
    EXPECT_EQ(a.ScenarioMultiplierAdj_[7], 0.0);
}

// Tries vectors and matrices, each with the binary data flag off and on: the refusal and its text
// must be the same in both settings.
TEST(AssumptionsUKP, AnExternalTableIsRefused) {
    const std::string external = External("table.csv");
    for (const char* name : {"aHPDTable", "aPostcodeToGeoRegion", "aIndexTable", "aMandateCredit"}) {
        for (bool fromCache : {false, true}) {
            Deal deal;
            deal.assumptions.useBinaryLargeAssumptionsData_ = fromCache;
            // One string carries two parts: the text before the quote is the data type, MATRIX2D,
            // and the text after the "<" is the element name, Matrix2D.
            const std::string type = std::string(name) == "aHPDTable" || std::string(name) == "aIndexTable"
                                         ? "MATRIX2D\"><Matrix2D"
                                         : "MATRIX1D\"><Matrix1D";
            const std::string tag = type.substr(type.find('<') + 1);
            try {
                deal.Load("<Assumption><Code>" + std::string(name) + "</Code><Datatype>" +
                          type.substr(0, type.find('"')) + "</Datatype><" + tag + ">" + external + "</" + tag +
                          "></Assumption>");
                // Reached only when the load did not throw. A std::out_of_range would not be
                // caught below either, as it is a logic_error and not a runtime_error.
                ADD_FAILURE() << name;
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()),
                          "CONFIG," + std::string(name) + ": an external table is not supported by this model");
            }
        }
    }
}

// Checks that spectra and lists reach their members by name, and that a member points at the
// registered object.
TEST(AssumptionsUKP, SpectraAndTheAreaListByName) {
    Deal deal;
    AssumptionsUKP& a = deal.assumptions;
    deal.Spectrum("lstSLTVBuckets", {{0, 1}, {0.8, 2}});
    deal.Spectrum("lstCurrentArrearsClass", {{0, 1}});
    // Two spectra of one name: both registered, the member takes the later.
    deal.Spectrum("lstCCJBuckets", {{0, 1}});
    // The two versions differ in their bands, so the test can tell which one the member took.
    deal.Spectrum("lstCCJBuckets", {{0, 1}, {1, 2}});
    deal.List("lstQuarnGeoArea", {{1, "A"}, {2, "B"}});
    deal.List("lstOther", {{1, "X"}});
    ASSERT_NE(a.lstSLTVBuckets, nullptr);
    // A band starts at its first number: 0.9 lies above 0.8 and so falls in band 2.
    EXPECT_EQ(a.lstSLTVBuckets->GetBandIDInt(0.9), 2);
    EXPECT_EQ(a.lstCurrentArrearsClass, &a.GetSpectrum("lstCurrentArrearsClass"));
    // One SLTV, one arrears and two CCJ spectra make four: the repeated name does not replace the
    // earlier registration.
    EXPECT_EQ(a.Spectra().size(), 4u);
    // Only the later spectrum has a band 2, starting at 1, so the answer for 500 proves which one
    // is in use.
    EXPECT_EQ(a.lstCCJBuckets->GetBandIDInt(500), 2);
    ASSERT_NE(a.lstQuarnGeoArea, nullptr);
    // Two items identify lstQuarnGeoArea; lstOther, loaded after it, has one.
    EXPECT_EQ(a.lstQuarnGeoArea->ItemCount(), 2);
    EXPECT_EQ(std::get<const SpectrumClass*>(a.FindAssumption("lstCCJBuckets")), a.lstCCJBuckets);
    // No spectrum of this name was loaded, so the lookup gives the empty alternative and not a
    // null pointer.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(a.FindAssumption("lstICRBuckets")));
}

}  // namespace
