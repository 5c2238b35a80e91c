/*
 * Loads small configuration fragments into a Brazilian set and checks which member each one
 * reaches, how the text of a cell becomes a number and how a gap in the indexes fails. Values and
 * tables go through the fixture's Load and Vector helpers, while spectra are parsed here and
 * handed to SetSpectrum. GoogleTest builds a new fixture object for each test, so no test relies
 * on what another has loaded.
 */
#include "config/testing/config_fragment.h"
#include "models/bra/assumptions_bra.h"
#include "models/common/testing/assumption_loading.h"

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>


namespace {

class AssumptionsBRATest : public modeltest::AssumptionLoading<AssumptionsBRA> {};

TEST_F(AssumptionsBRATest, ScalarsAndTablesLandInTheirMembers) {
    Load("<Code>aQsa</Code><Datatype>DECIMAL</Datatype><Value>0.1</Value>");
    // Text after the number is dropped: "0.3x" loads as 0.3 and does not fail.
    Load("<Code>aMortgagePayment2Income</Code><Datatype>DECIMAL</Datatype><Value>0.3x</Value>");
    Vector("aRegionFactor", {{1, "1.2"}, {2, "1.1"}});
    Load("<Code>aCprBanksSce</Code><Datatype>MATRIX2D</Datatype><Matrix2D>"
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>0.05</Value></Cell>"
         "<Cell><IDX1>1</IDX1><IDX2>2</IDX2><Value>0.06</Value></Cell></Matrix2D>");
    EXPECT_EQ(set.aQsa, 0.1);
    EXPECT_EQ(set.aMortgagePayment2Income, 0.3);
    // Position 0 is filler, as the cells count from 1: two cells give a vector of three.
    EXPECT_EQ(set.aRegionFactor, (std::vector<double>{0, 1.2, 1.1}));
    // One value of IDX1 and two of IDX2 give 2 rows by 3 columns, with row 0 and column 0 left at
    // 0.
    EXPECT_EQ(set.aCprBanksSce, (Matrix2D{{0, 0, 0}, {0, 0.05, 0.06}}));
    EXPECT_EQ(set.GetAssumptionDatatype("aQsa"), 0);
    // Brazil derives nothing.
    set.SetDerivedAssumptions();
    EXPECT_EQ(set.aQsa, 0.1);
    // Read by name for the reports.
    ASSERT_TRUE(std::holds_alternative<const double*>(set.FindAssumption("aQsa")));
    EXPECT_EQ(*std::get<const double*>(set.FindAssumption("aQsa")), 0.1);
    EXPECT_TRUE(std::holds_alternative<const std::vector<double>*>(set.FindAssumption("aRegionFactor")));
    EXPECT_TRUE(std::holds_alternative<const Matrix2D*>(set.FindAssumption("aCprBanksSce")));
    // The Brazilian lists do not hold aMaxCLTV, so this shows that the lookup by name also reaches
    // names outside them.
    EXPECT_TRUE(std::holds_alternative<const double*>(set.FindAssumption("aMaxCLTV")));
}

TEST_F(AssumptionsBRATest, StateRegionsAndTheTwoMapsKeepWholeNumbers) {
    Vector("aState2Region", {{1, "3.7"}, {2, "2"}});
    Vector("aMapLoanMIProvider", {{1, "2.9"}});
    Vector("aMapPrimaryServicerName", {{1, "-1.5"}});
    Vector("aLTVFactor", {{1, "3.7"}});
    EXPECT_EQ(set.aState2Region, (std::vector<int>{0, 3, 2}));
    EXPECT_EQ(set.aMapLoanMIProvider, (std::vector<double>{0, 2}));
    // The cut is toward zero; rounding down would have given -2.
    EXPECT_EQ(set.aMapPrimaryServicerName, (std::vector<double>{0, -1}));
    // An ordinary vector keeps its decimals, so the cut comes from the wholeNumbers option of the
    // two maps and not from the vector kind.
    EXPECT_EQ(set.aLTVFactor, (std::vector<double>{0, 3.7}));
    ASSERT_TRUE(std::holds_alternative<const std::vector<int>*>(set.FindAssumption("aState2Region")));
}

// A table gets one place for each distinct index plus the unused place 0. With indexes 1, 2 and 5
// that makes places 0 to 3, so 5 has nowhere to go, and the error names 3 as the first index
// without a cell.
TEST_F(AssumptionsBRATest, AGapInTheIndexesEndsTheLoadInsteadOfWritingPastTheTable) {
    // IDX1 1, 2 and 5: three distinct indexes size the vector to 4.
    const struct {
        std::string body;
        std::string text;
    } cases[] = {
        {"<Code>aState2Region</Code><Datatype>MATRIX1D</Datatype><Matrix1D><Cell><IDX1>1</IDX1><Value>1</Value></Cell>"
         "<Cell><IDX1>2</IDX1><Value>1</Value></Cell><Cell><IDX1>5</IDX1><Value>2</Value></Cell></Matrix1D>",
         "ASSUMPTION MatrixIndex,Assumption: aState2Region: no Cell gives IDX1 3:"
         " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it"},
        {"<Code>aLTVFactor</Code><Datatype>MATRIX1D</Datatype><Matrix1D><Cell><IDX1>1</IDX1><Value>1</Value></Cell>"
         "<Cell><IDX1>2</IDX1><Value>1</Value></Cell><Cell><IDX1>5</IDX1><Value>2</Value></Cell></Matrix1D>",
         "ASSUMPTION MatrixIndex,Assumption: aLTVFactor: no Cell gives IDX1 3:"
         " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it"},
        {"<Code>aLtvFofFactor</Code><Datatype>MATRIX2D</Datatype><Matrix2D>"
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>1</Value></Cell>"
         "<Cell><IDX1>2</IDX1><IDX2>3</IDX2><Value>1</Value></Cell></Matrix2D>",
         "ASSUMPTION MatrixIndex,Assumption: aLtvFofFactor: no Cell gives IDX2 2:"
         " the table is sized by the 2 values of IDX2 it gives, and IDX2 3 falls outside it"},
    };
    // The int vector, the decimal vector and the table are each tried. In the table IDX1 has no
    // gap, but IDX2 gives only 1 and 3: two values make places 0 to 2, so 3 falls outside and 2 is
    // the one reported.
    for (const auto& k : cases) {
        try {
            Load(k.body);
            // Reached only if the load went through; the failure is recorded and the remaining
            // cases still run.
            ADD_FAILURE() << k.text;
        } catch (const std::out_of_range& e) {
            // The whole text is compared, because it is what tells the user which table and which
            // index to correct.
            EXPECT_EQ(std::string(e.what()), k.text);
        }
    }
}

TEST_F(AssumptionsBRATest, TheSevenSpectraAreTheSetsOwnCopies) {
    const char* codes[] = {"lstCreditBureauRestClass", "lstLoanTermMonthClass", "lstDTIRangeClass",
                           "lstRemainTermGPMClass", "lstLtvFoFClass", "lstSeasoningClass", "lstLTVClass"};
    // Every code gets the same two bands, one starting at 0 and one at 10, so a single lookup
    // value serves for all seven.
    for (const char* code : codes)
        set.SetSpectrum(config_test::Fragment(parser.ParseMemory(std::string("<?xml version=\"1.0\"?><Spectrum><Code>") + code +
                                               "</Code><Items><Item><Name>a</Name><ID>1</ID><MinInclusive>0"
                                               "</MinInclusive></Item><Item><Name>b</Name><ID>2</ID>"
                                               "<MinInclusive>10</MinInclusive></Item></Items></Spectrum>",
                                           code)
                            ->getDocumentElement()));
    // Keep these in the order of codes above, as the loop pairs the two arrays by position.
    const SpectrumClass* members[] = {set.lstCreditBureauRestClass, set.lstLoanTermMonthClass, set.lstDTIRangeClass,
                                      set.lstRemainTermGPMClass,    set.lstLtvFoFClass,        set.lstSeasoningClass,
                                      set.lstLTVClass};
    for (int k = 0; k < 7; ++k) {
        ASSERT_NE(members[k], nullptr) << codes[k];
        // 12 is past the lower bound of 10, so it falls in the second band, whose ID is 2.
        EXPECT_EQ(members[k]->GetBandIDInt(12), 2) << codes[k];
        // The code finds the set's copy, registered after the base's.
        EXPECT_EQ(set.FindSpectrum(codes[k]), members[k]) << codes[k];
        ASSERT_TRUE(std::holds_alternative<const SpectrumClass*>(set.FindAssumption(codes[k])));
    }
    // Seven spectra, each registered by the base and again as the set's own copy, make 14.
    EXPECT_EQ(set.Spectra().size(), 14u);
    // A spectrum of another name is the base's alone.
    set.SetSpectrum(config_test::Fragment(parser.ParseMemory("<?xml version=\"1.0\"?><Spectrum><Code>lstOLTVClass</Code><Items>"
                                       "<Item><Name>a</Name><ID>1</ID><MinInclusive>0</MinInclusive></Item>"
                                       "</Items></Spectrum>",
                                       "o")
                        ->getDocumentElement()));
    // Only one more than before, as no second copy is made for this code.
    EXPECT_EQ(set.Spectra().size(), 15u);
}

}  // namespace
