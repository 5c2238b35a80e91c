/*
 * Loads small configuration elements into a Belgian assumption set and checks what reaches its
 * members. The fixture's Value, Vector and Load helpers feed the set, and the tests then read the
 * members directly, through the base class, or by name with FindAssumption. They cover names and
 * data types that do not bind, the sizing of indexed tables, the error texts for cells outside a
 * table, and the derived index end date, which needs its three dates set before
 * SetDerivedAssumptions is called.
 */
#include "models/bel/assumptions_bel.h"
#include "models/common/testing/assumption_loading.h"

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>


namespace {

class AssumptionsBELTest : public modeltest::AssumptionLoading<AssumptionsBEL> {};

TEST_F(AssumptionsBELTest, BelgianNamesLandInTheirMembersAndOtherNamesAreIgnored) {
    Value("aBorrIncomeMinLimit", "DECIMAL", "10000");
    Value("aSecondChargeLoanBELHit", "DECIMAL", "1.2");
    Value("aFirstChargeStablisedIR", "DECIMAL", "abc");
    Value("aIndexInterestStartDate", "DATE", "2014-01-01");
    Value("aNonAmortBool", "BOOLEAN", "TRUE");
    Value("aApplyMVAdjFormula", "BOOLEAN", "True");
    Value("aOtherClaimsRatio", "DECIMAL", "0.2");  // Dutch only
    // A Belgian name given with another data type is not bound.
    Value("aSecondChargeLoanBELHit", "INTEGER", "7");
    // Two distinct indexes size the vector to three entries, since index 0 is kept and stays 0.
    // The vector can then be read with the configuration's own index, without subtracting one.
    Vector("aMVDHaircutNewBuild", {{1, "0.9"}, {2, "0.85"}});
    Vector("aBorrBKRHit", {{1, "1.05"}});
    Vector("aInterestTable", {{1, "0.02"}});
    Vector("aAVMAdj2", {{1, "0.5"}});
    Vector("aNHGComplianceRatio", {{1, "0.95"}});  // Dutch only: the Belgian set keeps no member of it

    EXPECT_EQ(set.aBorrIncomeMinLimit, 10000);
    // Still 1.2, because the later INTEGER element with 7 left the member alone.
    EXPECT_EQ(set.aSecondChargeLoanBELHit, 1.2);
    EXPECT_EQ(set.aFirstChargeStablisedIR, 0.0);  // no leading number
    EXPECT_EQ(set.aIndexInterestStartDate.GetDayNumber(), DayNumberFromYMD(2014, 1, 1));
    EXPECT_TRUE(set.aNonAmortBool);
    EXPECT_TRUE(set.aApplyMVAdjFormula);
    EXPECT_FALSE(set.aApplyDerivedMVAdjFormula);
    EXPECT_EQ(set.aMVDHaircutNewBuild, (std::vector<double>{0, 0.9, 0.85}));
    EXPECT_EQ(set.aBorrBKRHit, (std::vector<double>{0, 1.05}));
    EXPECT_EQ(set.aInterestTable, (std::vector<double>{0, 0.02}));
    EXPECT_EQ(set.aAVMAdj2, (std::vector<double>{0, 0.5}));
    // A name the set does not bind comes back as the empty alternative, not as a null pointer of
    // some type.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(set.FindAssumption("aNHGComplianceRatio")));
    // Read by name for the reports, the Belgian members and the base's.
    ASSERT_TRUE(std::holds_alternative<const double*>(set.FindAssumption("aSecondChargeLoanBELHit")));
    EXPECT_EQ(*std::get<const double*>(set.FindAssumption("aSecondChargeLoanBELHit")), 1.2);
    EXPECT_TRUE(std::holds_alternative<const bool*>(set.FindAssumption("aNonAmortBool")));
    EXPECT_TRUE(std::holds_alternative<const Date*>(set.FindAssumption("aIndexInterestStartDate")));
    // Comparing addresses shows that the look-up hands out the member itself, so a report sees its
    // current content.
    EXPECT_EQ(std::get<const std::vector<double>*>(set.FindAssumption("aMVDHaircutNewBuild")),
              &set.aMVDHaircutNewBuild);
    EXPECT_TRUE(std::holds_alternative<const std::vector<SpectrumClass>*>(set.FindAssumption("aAVMAdjNewBuild")));
    // aMaxDTI is in none of the Belgian lists, so this look-up has to reach the names of the base.
    EXPECT_TRUE(std::holds_alternative<const double*>(set.FindAssumption("aMaxDTI")));
}

TEST_F(AssumptionsBELTest, ThePayoutRatioAndTheSubstitutionHitFillTheBaseMembers) {
    Vector("aPayoutRatio", {{1, "0.9"}, {2, "0.8"}});
    Vector("aSustitutionHit", {{1, "1.1"}});
    // Reading through the base type matters: if the Belgian class declared members of the same
    // names, they would be filled instead and these vectors would stay empty.
    const Assumptions& base = set;
    EXPECT_EQ(base.aPayoutRatio, (std::vector<double>{0, 0.9, 0.8}));
    EXPECT_EQ(base.aSustitutionHit, (std::vector<double>{0, 1.1}));
    EXPECT_EQ(std::get<const std::vector<double>*>(set.FindAssumption("aPayoutRatio")), &base.aPayoutRatio);
    // A second element (a deal override) sizes the vector afresh.
    Vector("aPayoutRatio", {{1, "0.7"}});
    // Two entries, not three: the earlier 0.8 at index 2 is gone, so an override has to give every
    // index it wants to keep.
    EXPECT_EQ(base.aPayoutRatio, (std::vector<double>{0, 0.7}));
}

TEST_F(AssumptionsBELTest, FlagsAreTrueOnlyForTheThreeSpellingsOfTrue) {
    const std::pair<const char*, bool> cases[] = {{"TRUE", true}, {"True", true}, {"true", true},
                                                  {"Yes", false}, {"1", false},   {"FALSE", false}};
    // The cases share one set, so "Yes" follows a true value and passes only if an unrecognised
    // text writes false over it.
    for (const auto& [text, expected] : cases) {
        Value("aApplyMVDHaircutNewBuild", "BOOLEAN", text);
        EXPECT_EQ(set.aApplyMVDHaircutNewBuild, expected) << text;
    }
}

TEST_F(AssumptionsBELTest, ASpectrumTableGetsOneSpectrumPerIndexFromZero) {
    Load("<Code>aAVMAdjNewBuild</Code><Datatype>MATRIX1DSPECTRUM</Datatype><Matrix1DSpectrum>"
         "<Cell><IDX1>1</IDX1><MinInclusive>0</MinInclusive><Value>0.9</Value></Cell>"
         "<Cell><IDX1>1</IDX1><MinInclusive>100000</MinInclusive><Value>0.8</Value></Cell>"
         "<Cell><IDX1>1</IDX1><MinInclusive>500000</MinInclusive><Value>0.7</Value></Cell>"
         "<Cell><IDX1>2</IDX1><MinInclusive>0</MinInclusive><Value>0.95</Value></Cell>"
         "<Cell><IDX1>2</IDX1><MinInclusive>200000</MinInclusive><Value>0.85</Value></Cell>"
         "</Matrix1DSpectrum>");
    // Indexes 1 and 2 plus the unused index 0 give three spectra, the first of them without bands.
    ASSERT_EQ(set.aAVMAdjNewBuild.size(), 3u);
    EXPECT_EQ(set.aAVMAdjNewBuild[0].BandCount(), 0);
    EXPECT_EQ(set.aAVMAdjNewBuild[1].BandCount(), 3);
    EXPECT_EQ(set.aAVMAdjNewBuild[2].BandCount(), 2);
    // 250000 lies from 100000 up to below 500000, so the second band of index 1 answers with 0.8.
    EXPECT_DOUBLE_EQ(set.aAVMAdjNewBuild[1].GetBandID(250000), 0.8);
}

TEST_F(AssumptionsBELTest, CellsOutsideTheSizedTableEndWithTheMatrixIndexText) {
    // Indexes 1, 2, 5 size the vector to four entries: 5 lies outside.
    try {
        Vector("aMVDHaircutNewBuild", {{1, "0.9"}, {2, "0.9"}, {5, "0.8"}});
        FAIL();
    } catch (const std::out_of_range& e) {
        // Three distinct indexes give entries 0 to 3. The text names both the gap at 3 and the
        // cell at 5 that no longer fits.
        EXPECT_STREQ(e.what(), "ASSUMPTION MatrixIndex,Assumption: aMVDHaircutNewBuild: no Cell gives IDX1 3:"
                               " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it");
    }
    try {
        // Setting the cell directly skips the loading that would size the table, and no earlier
        // step of this test has sized it.
        set.SetCountrySpectrumCell("aAVMAdjNewBuild", 9, "0.9", 0, "0");
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION MatrixIndex,Assumption: aAVMAdjNewBuild [0][0]");
    }
}

TEST_F(AssumptionsBELTest, TheIndexEndDateIsDerivedAsTheDutchSetDerivesIt) {
    struct Case {
        const char* end;
        const char* expected;
    } cases[] = {
        {"2030-01-01", "2020-06-30"},  // after the limit: moved back to it
        {"2019-03-31", "2019-03-31"},  // kept
        {"2005-01-01", "2010-01-01"},  // before the start: moved to it
    };
    for (const Case& c : cases) {
        // All three dates are set again for each case because the derivation overwrites the end
        // date in place.
        set.aIndexStartDate = Date("2010-01-01");
        set.aIndexEndDate = Date(c.end);
        set.aIndexEndDateLimit = Date("2020-06-30");
        set.SetDerivedAssumptions();
        EXPECT_EQ(set.aIndexEndDate.GetDayNumber(), Date(c.expected).GetDayNumber()) << c.end;
        EXPECT_EQ(set.aIndexEndDate.GetMonth(), Date(c.expected).GetMonth()) << c.end;
        EXPECT_EQ(set.aIndexEndDate.GetYear(), Date(c.expected).GetYear()) << c.end;
    }
    EXPECT_EQ(set.GetMissingAssumptions(), "");
}

}  // namespace
