/*
 * Pins the layout of the Dutch loan table: which calculated columns follow those of the base, in
 * what order, and with which type, default and reset flag. The expected lists before and after the
 * year series are walked by position together with the series names, so a column added, removed or
 * moved in the field lists needs the same change here. Further tests compare the members with
 * lookups by name, bind tape columns by name, and check which columns a reset restores and which
 * it leaves alone.
 */
#include "models/ned/data_container_ned.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/testing/loan_table_test_support.h"
#include "models/ned/assumptions_ned.h"

namespace {

// What one calculated column must look like once created; `ExpectColumn` compares it with the real
// one.
struct Expected {
    // Not owned. For the year series it points into a temporary string, which lives until the end
    // of the full expression and so outlasts the call to `ExpectColumn`; an entry kept longer
    // would dangle.
    const char* name;
    std::int32_t type;
    const char* defaultText;  // as the default reads back; "" for none
};

// The Dutch columns before the year series, in creation order, with type and
// default.
const std::vector<Expected>& Head() {
    // Defaults stand here as they read back, not as the field list writes them: "0.0" and "FALSE"
    // both become "0", and "1.0" becomes "1". The list holds 63 columns, and their order must
    // match the head list of the fields header.
    static const std::vector<Expected> head = {
        {"cTotalConstructionDepositBorr", DataFieldType::kDecimal, "0"},
        {"cLoanEAD", DataFieldType::kDecimal, "1"},
        {"cLoanEADOnNHG", DataFieldType::kDecimal, "1"},
        {"cSeasoning", DataFieldType::kDecimal, ""},
        {"cPayoutRatio", DataFieldType::kDecimal, "0"},
        {"cFoFAmtperBorrower", DataFieldType::kDecimal, "0"},
        {"cFoFAmtperBorrowerWithServCredit", DataFieldType::kDecimal, "0"},
        {"cFoFAdjperBorrowerWithServCredit", DataFieldType::kDecimal, "0"},
        {"cBalEADperBorrower", DataFieldType::kDecimal, "0"},
        {"cBalRRperBorrower", DataFieldType::kDecimal, "0"},
        {"cCarryCostperBorrower", DataFieldType::kDecimal, "0"},
        {"cBorrowerRRBeforeNHG", DataFieldType::kDecimal, "0"},
        {"cBorrowerRRBeforeNHGPostOC", DataFieldType::kDecimal, "0"},
        {"cEADperBorrower", DataFieldType::kDecimal, "0"},
        {"cEADOnNHGperBorrower", DataFieldType::kDecimal, "0"},
        {"cFoFAdjperBorrower", DataFieldType::kDecimal, "0"},
        {"cBorrowerRR", DataFieldType::kDecimal, "0"},
        {"cBorrowerLS", DataFieldType::kDecimal, "0"},
        {"cBorrowerLSWithServCredit", DataFieldType::kDecimal, "0"},
        {"cBorrowerNHGCover", DataFieldType::kDecimal, "0"},
        {"cBorrBKRHit", DataFieldType::kDecimal, "1"},
        {"cSustitutionHit", DataFieldType::kDecimal, "1"},
        {"cOTMNotCapped", DataFieldType::kDecimal, "0"},
        {"cOLTFV", DataFieldType::kDecimal, "0"},
        {"cCLTFV", DataFieldType::kDecimal, "0"},
        {"cCLTFVIndexed", DataFieldType::kDecimal, "0"},
        {"cMVDHaircutNewBuild", DataFieldType::kDecimal, "1"},
        {"cWAIR", DataFieldType::kDecimal, "0"},
        {"cIndexedPropValueFV", DataFieldType::kDecimal, "0"},
        {"cLoanNHGOrigIO", DataFieldType::kDecimal, "0"},
        {"cLoanNHGCurrIO", DataFieldType::kDecimal, "0"},
        {"cNHGOrigIOPerBorrower", DataFieldType::kDecimal, "0"},
        {"cNHGCurrIOPerBorrower", DataFieldType::kDecimal, "0"},
        {"cLoanNHGOrigInvest", DataFieldType::kDecimal, "0"},
        {"cLoanNHGCurrInvest", DataFieldType::kDecimal, "0"},
        {"cNHGOrigInvestPerBorrower", DataFieldType::kDecimal, "0"},
        {"cNHGCurrInvestPerBorrower", DataFieldType::kDecimal, "0"},
        {"cLoanSeasoning", DataFieldType::kDecimal, "0"},
        {"cLoanSeasoningYear", DataFieldType::kDecimal, "0"},
        {"cLoanRTMYear", DataFieldType::kDecimal, "0"},
        {"cOTMWithPerpetual", DataFieldType::kDecimal, "0"},
        {"cRTMWithPerpetual", DataFieldType::kDecimal, "0"},
        {"cAmortProfile", DataFieldType::kText, ""},
        {"cTotalDepositsBorr", DataFieldType::kDecimal, "0"},
        {"cRatioDepositsBorr", DataFieldType::kDecimal, "0"},
        {"cRptEndPeriodIRReset", DataFieldType::kDecimal, "0"},
        {"cRptNetPriBorrPartIncome", DataFieldType::kDecimal, "0"},
        {"cTotalOtherClaimsAmt", DataFieldType::kDecimal, "0"},
        {"cMortgageDebtRatioPostNHG", DataFieldType::kDecimal, "0"},
        {"cMortgageOCRatioPostNHG", DataFieldType::kDecimal, "0"},
        {"cRptPropMthValuationAndOrig", DataFieldType::kDecimal, "0"},
        {"cRptIndexedPropValueBorr", DataFieldType::kDecimal, "0"},
        {"cRptTotalConstructionDepositBorr", DataFieldType::kDecimal, "0"},
        {"cRptTotalBalCurrBorr", DataFieldType::kDecimal, "0"},
        {"cRptBalEADperBorrower", DataFieldType::kDecimal, "0"},
        {"cRptTotalOtherClaimsAmt", DataFieldType::kDecimal, "0"},
        {"cRptLoanIREffective", DataFieldType::kDecimal, "0"},
        {"cRptLoanTerm", DataFieldType::kDecimal, "0"},
        {"cMaxArrsMonthsBorr", DataFieldType::kDecimal, "0"},
        {"cNHGCapAccum_isNHGMarker", DataFieldType::kBoolean, "0"},
        {"cNHGCapAccum_isMortgageType", DataFieldType::kBoolean, "0"},
        {"cNHGCapAccum_isApplied", DataFieldType::kBoolean, "0"},
        {"cTenPercentReductionNeeded", DataFieldType::kBoolean, "0"},
    };
    return head;
}

// The columns created after the year series. The date column is created with the text "0.0" but is
// expected to report no default, hence its empty text.
const std::vector<Expected>& Tail() {
    static const std::vector<Expected> tail = {
        {"cIOCLTVClass", DataFieldType::kDecimal, "1"},
        {"cIORTMClass", DataFieldType::kDecimal, "1"},
        {"cIOCLTVIndexed", DataFieldType::kDecimal, "0"},
        {"cIOloanBalCurrBorr", DataFieldType::kDecimal, "0"},
        {"cPropValueDateAdjBorr", DataFieldType::kDate, ""},
        {"cIsNHGTotalWARR", DataFieldType::kBoolean, "0"},
    };
    return tail;
}

// The order within one year. The names are prefixes: with the years 0 to 30 appended, these eleven
// give 341 columns.
const char* const kSeries[] = {"cNHGCapitalAccumulation",          "cNHGCapitalAccumulationTotal",
                               "cNHGOutstandingBalance",           "cNHGOutstandingBalanceTotal",
                               "cNHGGuaranteedBalanceSce",         "cNHGGuaranteedBalanceSceTotal",
                               "cNHGAmortisationMismatchSceTotal", "cNHGPayoutSceTotal",
                               "cNHGWeightSceTotal",               "cNHGRRVectorTotal",
                               "cNHGLSVectorTotal"};

// Number of calculated columns the base creates ahead of the Dutch ones. Every expected position
// counts from here, so a column added to the base changes this number too.
constexpr int kBaseColumns = 188;

// Checks one column against its entry. `reset` is true by default because the columns before and
// after the series are all reset between runs; the year series pass false. The checks do not stop
// the test, and most print the name, so one run shows each column that differs.
void ExpectColumn(const DataFieldBase& column, const Expected& e, bool reset = true) {
    EXPECT_EQ(column.Name(), e.name);
    EXPECT_EQ(column.TypeCode(), e.type) << e.name;
    // One side has to be a `std::string`, since comparing two `const char*` would compare
    // addresses and not text.
    EXPECT_EQ(column.HasDefault(), std::string(e.defaultText) != "") << e.name;
    EXPECT_EQ(column.ResetFlag(), reset) << e.name;
    // Every row starts at the default (0 without one).
    const std::string start = column.TypeCode() == DataFieldType::kText || !column.HasDefault() ? "" : e.defaultText;
    // The start value is compared as a number, so text and date columns are left out here. Row 1
    // is read, which means the caller's table needs at least two rows.
    if (column.TypeCode() != DataFieldType::kText && column.TypeCode() != DataFieldType::kDate) {
        // `std::stod` throws on an empty string, so a column without a default, such as
        // cSeasoning, is compared with 0.0 directly.
        EXPECT_EQ(column.GetNumber(1), start.empty() ? 0.0 : std::stod(start)) << e.name;
    }
}

TEST(DataContainerNED, DutchColumnsFollowTheBaseInTheirOrderWithTypesAndDefaults) {
    loantabletest::TestAssumptions set;
    // Two rows, because `ExpectColumn` reads the second one.
    DataContainerNED table(&set, 2);
    // The Dutch hook ignores the run mode, so 0 stands for any mode as far as its columns go.
    table.CreateCalculatedFields(0);
    // 410 is 63 columns before the series, 31 years times 11 series, and 6 after them. The
    // assertion ends the test on a wrong count, before the walks below ask for positions that do
    // not exist.
    ASSERT_EQ(table.CalculatedFieldCount(), kBaseColumns + 410);

    // One counter runs through all three walks, so a single column too many or too few shifts
    // every comparison after it.
    int position = kBaseColumns;
    for (const Expected& e : Head()) ExpectColumn(*table.GetCalculatedField(position++), e);
    // Year outer, series inner; the name is the prefix and the plain year.
    // No series is reset between scenario runs: the Dutch steps keep them.
    for (int year = 0; year <= 30; ++year)
        for (const char* prefix : kSeries)
            ExpectColumn(*table.GetCalculatedField(position++),
                         {(std::string(prefix) + std::to_string(year)).c_str(), DataFieldType::kDecimal, "0"}, false);
    // Starts at position 188 + 63 + 341 = 592 and ends with 597, the last column of the table.
    for (const Expected& e : Tail()) ExpectColumn(*table.GetCalculatedField(position++), e);
    EXPECT_EQ(position, table.CalculatedFieldCount());

    // "cSeasoning" is the only Dutch column created without the fill flag.
    EXPECT_TRUE(table.cSeasoning->NoDefault());
    // The two reads use different rows, to show that the default fills the whole column and not
    // just its first row.
    EXPECT_EQ(table.cLoanEAD->GetValue(0), 1.0);
    EXPECT_EQ(table.cLoanEADOnNHG->GetValue(1), 1.0);
    // Without a default, a date cell starts at day number 0.
    EXPECT_EQ(table.cPropValueDateAdjBorr->GetDate(0), 0);
}

// The algorithm uses the members while a lookup by name searches the created columns; both ways
// must end at the same object.
TEST(DataContainerNED, YearSeriesAreReachedByMemberAndByName) {
    loantabletest::TestAssumptions set;
    DataContainerNED table(&set, 1);
    table.CreateCalculatedFields(0);
    // The array index is the year itself, so entry 10 is the column whose name ends in 10.
    EXPECT_EQ(table.GetCalculatedField("cNHGCapitalAccumulation10"), table.cNHGCapitalAccumulation[10]);
    // The year is appended without padding, and a name that matches no column gives null.
    EXPECT_EQ(table.GetCalculatedField("cNHGCapitalAccumulation010"), nullptr);
    // Year 30 is the last of the 31 entries; year 0, the first, follows on the next line.
    EXPECT_EQ(table.GetCalculatedField("cNHGLSVectorTotal30"), table.cNHGLSVectorTotal[30]);
    EXPECT_EQ(table.GetCalculatedField("cNHGWeightSceTotal0"), table.cNHGWeightSceTotal[0]);
    EXPECT_EQ(table.GetCalculatedField("cIsNHGTotalWARR"), table.cIsNHGTotalWARR);
    for (int year = 0; year <= 30; ++year) {
        EXPECT_EQ(table.cNHGPayoutSceTotal[static_cast<std::size_t>(year)]->GetValue(0), 0.0);
        // Comparing the names year by year would reveal a series whose entries were stored one
        // year off.
        EXPECT_EQ(table.cNHGOutstandingBalance[static_cast<std::size_t>(year)]->Name(),
                  "cNHGOutstandingBalance" + std::to_string(year));
    }
}

// Binding compares the whole name, case included, and sets the member of that name. A member stays
// null until its column is defined.
TEST(DataContainerNED, DutchTapeColumnsAreBoundByTheirExactName) {
    loantabletest::TestAssumptions set;
    DataContainerNED table(&set, 1);
    // Runs parallel to `members` below: the entry at each index must be the same column in both
    // arrays, so a new tape column goes into both at the same place.
    const char* const names[] = {"loanConstructionDeposit", "loanNHGguarantee", "loanSaving",
                                 "loanUpfrontPaymentInvFund", "borrBKRCode", "loanFlagBKW",
                                 "loanCapBuildInsCompany", "loanCapBuildInsParentCompany",
                                 "loanCapBuildIInsAmount", "borrSavingDepositWithOrigAmt", "loanOtherClaimsAmt",
                                 "propAVMValuationConfidLatest", "propAVMProviderLatest"};
    // A name that differs only in case binds nothing; loanNHGguarantee stays
    // empty until its own definition.
    loantabletest::Define(table, 5, "loanNHGGuarantee");
    // The differently spelled column has been defined by now, yet the member is still null.
    EXPECT_EQ(table.loanNHGguarantee, nullptr);
    for (const char* name : names) loantabletest::Define(table, 0, name);
    // Filled only after the definitions, because the array copies the pointers: taken earlier, the
    // copies would stay null even after the members were bound.
    const DataFieldBase* members[] = {table.loanConstructionDeposit, table.loanNHGguarantee, table.loanSaving,
                                      table.loanUpfrontPaymentInvFund, table.borrBKRCode, table.loanFlagBKW,
                                      table.loanCapBuildInsCompany, table.loanCapBuildInsParentCompany,
                                      table.loanCapBuildIInsAmount, table.borrSavingDepositWithOrigAmt,
                                      table.loanOtherClaimsAmt, table.propAVMValuationConfidLatest,
                                      table.propAVMProviderLatest};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        // Checked first so that the comparison below cannot be met by two null pointers.
        ASSERT_NE(members[i], nullptr) << names[i];
        EXPECT_EQ(members[i], table.GetInputField(names[i]));
    }
}

// Changes one column of each type and one of the year series, resets the table, and checks that
// only the series cell keeps what was written.
TEST(DataContainerNED, AResetBringsTheDutchColumnsBackToTheirDefaults) {
    loantabletest::TestAssumptions set;
    DataContainerNED table(&set, 1);
    table.CreateCalculatedFields(0);
    // A value other than the default 1, so that the reset has something to undo.
    table.cLoanEAD->SetNumber(0, 5);
    // Year 7 stands for the series, which are created with the reset flag off.
    table.cNHGOutstandingBalanceTotal[7]->SetNumber(0, 0.5);
    table.cAmortProfile->SetString(0, "Rep");
    table.cIsNHGTotalWARR->SetBool(0, true);
    table.cPropValueDateAdjBorr->SetDate(0, 2450000);
    table.ResetCalculatedFields();
    // Back to the column's own default of 1, not simply to zero.
    EXPECT_EQ(table.cLoanEAD->GetValue(0), 1.0);
    // Kept: the Dutch steps write or bring back a borrower's cells
    // themselves.
    EXPECT_EQ(table.cNHGOutstandingBalanceTotal[7]->GetValue(0), 0.5);
    // The default text of this column is empty, so the reset has to clear "Rep".
    EXPECT_EQ(table.cAmortProfile->GetTextRef(0), "");
    EXPECT_FALSE(table.cIsNHGTotalWARR->GetBool(0));
    // A date column without a default is reset as well, to day number 0, the value it had when
    // created.
    EXPECT_EQ(table.cPropValueDateAdjBorr->GetDate(0), 0);
}

}  // namespace
