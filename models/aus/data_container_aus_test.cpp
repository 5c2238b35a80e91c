/*
 * Checks the Australian loan table against a written-out copy of its calculated columns, and
 * checks that tape columns reach the members of their names. Positions are counted from the number
 * of calculated columns in a plain base table, so the base can gain columns without a change here.
 * The copy repeats order, type and default, so a change to the X-macro list has to be made here
 * too, along with the count of 71.
 */
#include "models/aus/data_container_aus.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/testing/loan_table_test_support.h"

namespace {

using loantabletest::Define;
using loantabletest::TestAssumptions;

// Gives the index of the first Australian column, as the base columns come first. It creates them
// with run mode 0 while the test below uses 3, so the base must add the same number of columns in
// both modes.
int BaseCalculatedCount() {
    TestAssumptions set;
    DataContainer base(&set, 2);
    base.CreateCalculatedFields(0);
    return base.CalculatedFieldCount();
}

// One expected column. `type` is compared with TypeCode() and `value` with GetNumber(), so the
// Boolean default "FALSE" stands as 0. For a text column `value` is not read.
struct Column {
    const char* name;
    std::int32_t type;
    double value;  // the default as a number (texts: empty)
};

// The same letters as in the X-macro list, so the two lists can be compared entry by entry.
constexpr std::int32_t D = DataFieldType::kDecimal, I = DataFieldType::kInteger, B = DataFieldType::kBoolean,
                       T = DataFieldType::kText, A = DataFieldType::kDate;

// The Australian calculated columns in their order, with type and default.
const std::vector<Column> kColumns = {
    {"cCLTVBand", I, 0}, {"cFofDtiHit", D, 1}, {"cLoanRedDocMort", D, 1}, {"cPropPropertyTypeHit", D, 1},
    {"cSelfEmployedHit", D, 1}, {"cStateClass", I, 0}, {"cRegionClass", I, 0}, {"cRptSeasoningYear", D, 0},
    {"cRptRemainingLife", D, 0}, {"cCraaTimingHit", D, 1}, {"cborrCraaMonthSinceLast", D, 0},
    {"cCraaDefaultHit", D, 1}, {"cGeographicConcentrationHit", D, 1}, {"cRegionConcentrationHit", D, 1},
    {"cPostcodeConcentrationHit", D, 1}, {"cLoanBalance", D, 0}, {"cPerformingUnemployedHit", D, 1},
    {"cCapitalCityClass", I, 0}, {"cHighRiskZoneClass", I, 0}, {"cMVDAreaClass", I, 0}, {"cIlliqAreaClass", I, 0},
    {"cCriteriaRegionIndex", I, 0}, {"cMVDHighRiskPostcodeHit", D, 1}, {"cPropRatio", D, 1},
    {"cCarryTimeHorizonRR", D, 1}, {"cLoanCarryCostRR", D, 1}, {"cRemainingTermAfterIOExpired", D, -1},
    {"cTotalDefaultGlobalMultiplier", D, 1}, {"cLoanGrossLoss", D, 1}, {"cLoanLmiRecovery", D, 1},
    {"cMortgageInsurerRating", D, 1}, {"cLoanLmiRecoveryNotch1", D, 0}, {"cLoanLmiRecoveryNotch2", D, 0},
    {"cLoanLmiRecoveryNotch3", D, 0}, {"cLoanLmiRecoveryNotch4", D, 0}, {"cLoanLmiRecoveryNoLmi", D, 0},
    {"cLoanLSExclCarryCost", D, 0}, {"cLoanRRPostLMI", D, 0}, {"cTotalLoanLossBorr", D, 0},
    {"cTotalLoanLossBorr_ECC", D, 0}, {"cLoanLSWithoutCC", D, 1}, {"cLoanRRWithoutCC", D, 1},
    {"cLoanGrossLossWithoutCC", D, 1}, {"cLoanGrossLossPercent", D, 1}, {"cStaffLoanHit", D, 0},
    {"cQuarnStaff", B, 0}, {"cLoanLSNum", D, 1}, {"cLoanTextOther2", T, 0}, {"cLoanTextOther3", T, 0},
    {"cOther1HitOperator", D, 0}, {"cOther2HitOperator", D, 0}, {"cOther3HitOperator", D, 0},
    {"cValidationMessage", T, 0}, {"cValidationCount", I, 0}, {"cBorrCraaDefaultJudgement", I, 0},
    {"cOLTVIndexed", D, 1}, {"cSelfManagedSuperFund", D, 1}, {"cTotalMaxBal", D, 0}, {"cBaseMVDAdj", D, 0},
    {"cBScenarioBaseMVD", D, 0}, {"cBScenarioMaxBaseMVD", D, 0}, {"cBScenPropValLatPostMVDAdj", D, 0},
    {"cIssuerLmiQa", D, 0}, {"cLoanDateOrigBorr", A, 0}, {"cBorrSalary_B", D, 0}, {"cLoanIREffective", D, 0},
    {"cQuarnRepayment", D, 0}, {"cQuarnRepayment_B", D, 0}, {"cMthsAhead", D, 0}, {"cTotalBalCurrLoan_B", D, 0},
    {"cTotalBalOrigLoan_B", D, 0},
};

// Row 1 is overwritten with 42 before the reset and row 0 is not, so the loop sees both a restored
// cell and one that never changed.
TEST(DataContainerAUS, TheAustralianColumnsFollowTheBaseOnesWithTheirDefaults) {
    TestAssumptions set;
    DataContainerAUS table(&set, 2);
    table.CreateCalculatedFields(3);  // the run mode changes nothing
    const int base = BaseCalculatedCount();
    // These two stop the test on a mismatch, because the loops below index the list and the table
    // up to 70 and would run past the end of a shorter one.
    ASSERT_EQ(kColumns.size(), 71u);
    ASSERT_EQ(table.CalculatedFieldCount() - base, 71);
    // A column written and reset takes its default again.
    for (int k = 0; k < 71; ++k) table.GetCalculatedField(base + k)->StoreNumber(1, 42);
    table.ResetCalculatedFields();
    for (int k = 0; k < 71; ++k) {
        const DataFieldBase& column = *table.GetCalculatedField(base + k);
        const Column& expected = kColumns[static_cast<std::size_t>(k)];
        EXPECT_EQ(column.Name(), expected.name) << k;
        EXPECT_EQ(column.TypeCode(), expected.type) << expected.name;
        for (int row : {0, 1}) {
            if (expected.type == T)
                EXPECT_EQ(column.GetText(row), "") << expected.name;
            else
                EXPECT_EQ(column.GetNumber(row), expected.value) << expected.name << " row " << row;
        }
    }
    // The loop goes by position; these lines go through the members. This default is the only one
    // in the list that is neither 0, 1 nor empty, and the next line ties the last entry's member
    // to the column found by name.
    EXPECT_EQ(table.cRemainingTermAfterIOExpired->GetValue(0), -1.0);
    EXPECT_EQ(table.cTotalBalOrigLoan_B, table.GetCalculatedField("cTotalBalOrigLoan_B"));
    // The date column is created with the text "0.0" and still reports no default, though the loop
    // above reads 0 from it after the reset.
    EXPECT_FALSE(table.cLoanDateOrigBorr->HasDefault());
}

// Reads the cells straight after creation, with no reset between, so the defaults must already be
// in place then.
TEST(DataContainerAUS, TheDecimalColumnsStartAtTheirDefaults) {
    TestAssumptions set;
    DataContainerAUS table(&set, 1);
    table.CreateCalculatedFields(0);
    EXPECT_EQ(table.cRemainingTermAfterIOExpired->GetValue(0), -1.0);
    EXPECT_EQ(table.cFofDtiHit->GetValue(0), 1.0);
    EXPECT_FALSE(table.cQuarnStaff->GetBool(0));
}

TEST(DataContainerAUS, BindsTheAustralianTapeColumnsByName) {
    TestAssumptions set;
    DataContainerAUS table(&set, 1);
    // Define returns the column's position, so the member can be compared with that very column
    // and not just with null.
    const int postcode = Define(table, 1, "propPostCodeInt");
    Define(table, 3, "loanCertificationType");
    Define(table, 1, "borrSelfEmplMths");
    Define(table, 0, "someOtherColumn");
    // This name is not on the Australian input list, so its member is bound by the base table; the
    // name defined before it has no member here at all.
    Define(table, 0, "loanBalCurr");
    EXPECT_EQ(table.propPostCodeInt, table.GetInputField(postcode));
    EXPECT_NE(table.loanCertificationType, nullptr);
    EXPECT_NE(table.borrSelfEmplMths, nullptr);
    EXPECT_NE(table.loanBalCurr, nullptr);
    // Both names are on the input list but were not defined above, so their members keep the
    // initial null.
    EXPECT_EQ(table.loanMVDAdj, nullptr);
    EXPECT_EQ(table.borrSalary, nullptr);
}

}  // namespace
