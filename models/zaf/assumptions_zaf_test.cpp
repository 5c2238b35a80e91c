/*
 * Checks how configuration elements end up in the South African assumption set and what the
 * derivation then makes of them. The tests feed small XML elements through the loading fixture
 * into its member "set" and compare the members, the lookups by name and the error texts. Hidden
 * base members are read through the qualified base name, to show that a value reached only the
 * set's own member. The derivation test also builds sets by hand, because it needs only a few
 * dates.
 */
#include "models/zaf/assumptions_zaf.h"

#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "config/testing/assumptions_test_support.h"
#include "models/common/testing/assumption_loading.h"

namespace {

// The fixture supplies the set under test and the Value, Vector and Load helpers, with
// AssumptionsZAF as the type being loaded.
class AssumptionsZAFTest : public modeltest::AssumptionLoading<AssumptionsZAF> {};

// Covers names whose shape differs between the base and this set, next to names that only one of
// them has.
TEST_F(AssumptionsZAFTest, SouthAfricanNamesLandInTheirMembers) {
    Value("aInflationPDExposure", "DECIMAL", "0.1");
    Value("aUnderwriterHit", "DECIMAL", "1.1");
    Value("aMaxOLTV", "DECIMAL", "0.95");
    Vector("aMVDTable", {{1, "0.25"}, {2, "0.3"}});
    Vector("aLoanPurposeHit", {{1, "1.0"}, {2, "1.1"}});
    Load("<Code>aRecoveryRateCap</Code><Datatype>MATRIX2D</Datatype><Matrix2D>"
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>0.9</Value></Cell></Matrix2D>");
    EXPECT_EQ(set.aInflationPDExposure, 0.1);
    // The South African decimal and vectors, not the base tables of their names.
    EXPECT_EQ(set.aUnderwriterHit, 1.1);
    // The qualified name reaches the base table that the set's decimal hides; it has to stay
    // empty, or the element would have been bound twice.
    EXPECT_TRUE(set.Assumptions::aUnderwriterHit.empty());
    // IDX1 serves directly as the subscript, so two cells give three elements and the unused
    // element 0 stays 0.
    EXPECT_EQ(set.aMVDTable, (std::vector<double>{0, 0.25, 0.3}));
    EXPECT_TRUE(set.Assumptions::aMVDTable.empty());
    EXPECT_EQ(set.aLoanPurposeHit, (std::vector<double>{0, 1.0, 1.1}));
    EXPECT_EQ(set.aMaxOLTV, 0.95);  // the base's
    // Both dimensions keep an unused index 0, so a single cell at 1,1 makes a table of two rows
    // and two columns.
    EXPECT_EQ(set.aRecoveryRateCap, (Matrix2D{{0, 0}, {0, 0.9}}));
    // Read by name for the reports.
    ASSERT_TRUE(std::holds_alternative<const double*>(set.FindAssumption("aUnderwriterHit")));
    // std::get throws on the wrong alternative, which is why the kind is asserted first.
    EXPECT_EQ(*std::get<const double*>(set.FindAssumption("aUnderwriterHit")), 1.1);
    ASSERT_TRUE(std::holds_alternative<const std::vector<double>*>(set.FindAssumption("aMVDTable")));
    // Comparing addresses shows that the lookup points into the set itself and not at a copy or at
    // the hidden base table.
    EXPECT_EQ(std::get<const std::vector<double>*>(set.FindAssumption("aMVDTable")), &set.aMVDTable);
    // A base table that this set does not redeclare is still found through the same lookup.
    EXPECT_TRUE(std::holds_alternative<const Matrix2D*>(set.FindAssumption("aDefaultTable")));
    // A three-dimensional element changes no South African member.
    Load("<Code>aLoanPurposeHit</Code><Datatype>MATRIX3D</Datatype><Matrix3D><Cell><IDX1>1</IDX1><IDX2>1</IDX2>"
         "<IDX3>1</IDX3><Value>9</Value></Cell></Matrix3D>");
    EXPECT_EQ(set.aLoanPurposeHit, (std::vector<double>{0, 1.0, 1.1}));
}

// A list value is stored as the code of the item its text names, so both lists are added before
// the values that refer to them.
TEST_F(AssumptionsZAFTest, ListValuesAreItemCodesAndOnlyTrueTextsSetTheFlag) {
    set.AddLookupList(Parse(assumptions_test::ListXml("lstAllocation", {{"InterestFirst", 1}, {"PrincipalFirst", 2}})));
    set.AddLookupList(Parse(assumptions_test::ListXml("lstYesNo", {{"Yes", 1}, {"No", 2}})));
    Value("aRecoveryAllocation", "LIST", "PrincipalFirst", "lstAllocation");
    Value("aVintageAdj", "LIST", "No", "lstYesNo");
    Value("aDisapplyVintageAdj", "LIST", "Maybe", "lstYesNo");  // not an item: the first item's code
    EXPECT_EQ(set.aRecoveryAllocation, 2);
    EXPECT_EQ(set.aVintageAdj, 2);
    EXPECT_EQ(set.aDisapplyVintageAdj, 1);
    ASSERT_TRUE(std::holds_alternative<const int*>(set.FindAssumption("aRecoveryAllocation")));
    // Without a list code, the list recorded for the name.
    Value("aVintageAdj", "LIST", "Yes");
    // The member held 2 from "No" above, so 1 can only come from this second load finding "Yes" in
    // lstYesNo.
    EXPECT_EQ(set.aVintageAdj, 1);

    // The order matters: "yes" follows a text that set the flag, so its false result shows that an
    // unrecognised text clears the flag instead of leaving it alone.
    const std::pair<const char*, bool> flags[] = {{"TRUE", true},  {"True", true},  {"true", true},
                                                  {"yes", false},  {"1", false},    {"tRUE", false}};
    for (const auto& [text, expected] : flags) {
        Value("aTestAVM", "BOOLEAN", text);
        EXPECT_EQ(set.aTestAVM, expected) << text;
    }
}

// A table gets one row more than the number of distinct IDX1 values, so a gap in the numbering
// pushes the highest index out of range.
TEST_F(AssumptionsZAFTest, ACellOutsideItsTableEndsTheLoad) {
    // IDX1 1, 2, 3 and 5: four distinct rows size the table to 5 (0 to 4).
    try {
        Load("<Code>aRecoveryRateCap</Code><Datatype>MATRIX2D</Datatype><Matrix2D>"
             "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>1</Value></Cell>"
             "<Cell><IDX1>2</IDX1><IDX2>1</IDX2><Value>1</Value></Cell>"
             "<Cell><IDX1>3</IDX1><IDX2>1</IDX2><Value>1</Value></Cell>"
             "<Cell><IDX1>5</IDX1><IDX2>1</IDX2><Value>1</Value></Cell></Matrix2D>");
        // Reached only if the load does not throw. The try block is used instead of EXPECT_THROW
        // because the message is compared too.
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        // The message names the lowest index without a cell, here 4, as well as the index that
        // does not fit.
        EXPECT_EQ(std::string(e.what()), "ASSUMPTION MatrixIndex,Assumption: aRecoveryRateCap: no Cell gives IDX1 4:"
                                         " the table is sized by the 4 values of IDX1 it gives, and IDX1 5 falls outside it");
    }
    // The table was sized before the bad cell was met, so its five rows remain after the
    // exception.
    EXPECT_EQ(set.aRecoveryRateCap.size(), 5u);
    // The same rule for a vector: the three values 1, 2 and 5 give four elements, 0 to 3, so 5
    // does not fit and 3 is the first gap.
    try {
        Vector("aBorrowerConcMax", {{1, "0.5"}, {2, "0.5"}, {5, "0.5"}});
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "ASSUMPTION MatrixIndex,Assumption: aBorrowerConcMax: no Cell gives IDX1 3:"
                                         " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it");
    }
}

// Only the value is truncated, 3.9 to 3; the key keeps its fraction, so 2.5 stays a separate key.
TEST_F(AssumptionsZAFTest, TheScenarioMapKeepsWholeNumbers) {
    Load("<Code>aMapFOFScenario</Code><Datatype>MAP1D</Datatype><Map1D><CellDatatype>DECIMAL</CellDatatype>"
         "<KeyValue><Key1>1</Key1><Value>3.9</Value></KeyValue>"
         "<KeyValue><Key1>2.5</Key1><Value>7</Value></KeyValue></Map1D>");
    EXPECT_EQ(set.aMapFOFScenario, (std::map<double, int>{{1.0, 3}, {2.5, 7}}));
}

TEST_F(AssumptionsZAFTest, TheSouthAfricanSpectraAreTheSetsOwnCopies) {
    const char* codes[] = {"lstVintageClass", "lstBDefaultProbClass", "lstAVMReliabilityClass",
                           "lstIndexedCLTVClass", "lstCCJTotalNumClass", "lstRptDTIClass",
                           "lstRptBucketsOLTV", "lstVintage", "lstRRCap"};
    for (const char* code : codes)
        set.SetSpectrum(Parse(assumptions_test::SpectrumXml(code, {{0, 1}, {10, 2}})));
    // In the same order as the codes above, since the loop pairs the two arrays by position.
    const SpectrumClass* members[] = {set.lstVintageClass, set.lstBDefaultProbClass, set.lstAVMReliabilityClass,
                                      set.lstIndexedCLTVClass, set.lstCCJTotalNumClass, set.lstRptDTIClass,
                                      set.lstRptBucketsOLTV, set.lstVintage, set.lstRRCap};
    for (std::size_t k = 0; k < std::size(codes); ++k) {
        ASSERT_NE(members[k], nullptr) << codes[k];
        // The second band starts at 10, so 12 falls into it and gives 2.
        EXPECT_EQ(members[k]->GetBandIDInt(12), 2) << codes[k];
        // A lookup by code has to return the set's own copy, not the one the base registered first
        // under that code.
        EXPECT_EQ(set.FindSpectrum(codes[k]), members[k]) << codes[k];
    }
    // Each of the nine codes is registered twice, by the base and as the set's copy, which makes
    // 18. The count is taken before the arrears bands are added below.
    EXPECT_EQ(set.Spectra().size(), 2 * std::size(codes));
    // The arrears bands are the base's.
    set.SetSpectrum(Parse(assumptions_test::SpectrumXml("lstCurrentArrearsClass", {{0, 1}, {1, 2}})));
    ASSERT_NE(set.lstCurrentArrearsClass, nullptr);
    // A value equal to a band's start belongs to that band: 1 gives 2, not 1.
    EXPECT_EQ(set.lstCurrentArrearsClass->GetBandIDInt(1), 2);
}

TEST_F(AssumptionsZAFTest, TheDerivationHoldsTheIndexEndAndCopiesTheHitValues) {
    const struct {
        const char* end;
        const char* limit;
        const char* expected;
    } cases[] = {
        {"2020-06-30", "2025-12-31", "2020-06-30"},
        {"2026-03-31", "2025-12-31", "2025-12-31"},  // cut back to the limit
        {"2014-12-31", "2025-12-31", "2015-01-01"},  // moved up to the start
        {"2020-06-30", "2010-01-01", "2015-01-01"},  // a limit before the start: the start
    };
    // Each case uses a fresh set, because the derivation overwrites the index end date it reads.
    for (const auto& k : cases) {
        AssumptionsZAF s;
        s.aIndexStartDate = Date("2015-01-01");
        s.aIndexEndDate = Date(k.end);
        s.aIndexEndDateLimit = Date(k.limit);
        s.SetDerivedAssumptions();
        EXPECT_EQ(s.aIndexEndDate.GetDayNumber(), Date(k.expected).GetDayNumber()) << k.end << " " << k.limit;
        // The year is checked besides the day number, so a date whose parts disagree after the
        // move would show up.
        EXPECT_EQ(s.aIndexEndDate.GetYear(), Date(k.expected).GetYear());
    }

    // The fill replaces the elements but keeps the length, so the base vectors are sized by hand
    // here; the differing lengths 4 and 3 show that each keeps its own.
    set.aOther1Hit.assign(4, 0.0);
    set.aFTBHit.assign(4, 0.0);
    set.aArrsMonthsforDefault.assign(3, 0.0);
    Value("aOther1HitZAF", "DECIMAL", "1.1");
    Value("aFTBHitZAF", "DECIMAL", "1.2");
    Value("aArrsMonthsforDefaultZAF", "DECIMAL", "3");
    // 41 rows are numbered 0 to 40, hence the expected last index of 40.
    set.aIndexTable.assign(41, std::vector<double>(12, 0.0));
    set.aDateRun = Date("2020-06-30");
    set.SetDerivedAssumptions();
    EXPECT_EQ(set.aOther1Hit, std::vector<double>(4, 1.1));
    EXPECT_EQ(set.aFTBHit, std::vector<double>(4, 1.2));
    EXPECT_EQ(set.aArrsMonthsforDefault, std::vector<double>(3, 3.0));
    EXPECT_EQ(set.indexTableLast_, 40);
    EXPECT_EQ(set.aToday.GetDayNumber(), set.aDateRun.GetDayNumber());
}

}  // namespace
