/*
 * Checks which tape names bind to members of the Belgian loan table, which calculated columns it
 * appends after the base's and with which defaults, and what a reset restores. Each test builds
 * its own one- or two-row table with a null assumption set. Input columns are added by name;
 * calculated ones come from CreateCalculatedFields(0), which the tests call before touching a
 * calculated member.
 */
#include "models/bel/data_container_bel.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/testing/loan_table_test_support.h"

namespace {

// One type code serves all sixteen names because the binding test compares column pointers, not
// values.
constexpr int kDecimal = 0;

TEST(DataContainerBEL, TheSixteenTapeNamesBindExactlyAndOtherNamesAreIgnored) {
    DataContainerBEL table(nullptr, 2);
    const std::vector<std::string> names = {
        "loanConstructionDeposit", "loanNHGguarantee", "loanCreditInvestmentFund", "loanSaving",
        "loanUpfrontPaymentInvFund", "borrBKRCode", "propPostCodeL", "loanFlagBKW", "loanAmortFlag",
        "loanCapBuildInsCompany", "loanCapBuildInsParentCompany", "loanCapBuildIInsAmount",
        "loanPriorChargeOrigAmt", "loanPriorChargeIR", "borrSavingDepositWithOrigAmt", "loanNumericOther1"};
    for (const std::string& name : names) loantabletest::Define(table, kDecimal, name);
    // Case matters: this one binds nothing.
    loantabletest::Define(table, kDecimal, "PropPostCodeL");
    // The array copies the pointers as they stand now, so it has to be built after the Define
    // calls. Its order must match names, because the loop pairs the two by index.
    const DataFieldBase* members[] = {
        table.loanConstructionDeposit, table.loanNHGguarantee, table.loanCreditInvestmentFund, table.loanSaving,
        table.loanUpfrontPaymentInvFund, table.borrBKRCode, table.propPostCodeL, table.loanFlagBKW,
        table.loanAmortFlag, table.loanCapBuildInsCompany, table.loanCapBuildInsParentCompany,
        table.loanCapBuildIInsAmount, table.loanPriorChargeOrigAmt, table.loanPriorChargeIR,
        table.borrSavingDepositWithOrigAmt, table.loanNumericOther1};
    ASSERT_EQ(std::size(members), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Two null pointers would compare equal on the next line, so an unbound member has to fail
        // here first.
        ASSERT_NE(members[i], nullptr) << names[i];
        EXPECT_EQ(members[i], table.GetInputField(names[i])) << names[i];
    }
    // Holds whether the lookup finds a separate column or nothing; what matters is that the later,
    // differently cased name did not take over the member.
    EXPECT_NE(table.GetInputField("PropPostCodeL"), table.propPostCodeL);
}

TEST(DataContainerBEL, FortyNineCalculatedColumnsFollowTheBaseWithTheirDefaults) {
    DataContainerBEL table(nullptr, 2);
    table.CreateCalculatedFields(0);
    const auto& columns = table.calculatedFields_;
    // Keeps the unsigned subtraction that finds the first Belgian column from wrapping around.
    ASSERT_GE(columns.size(), 49u);
    // The Belgian columns are the last 49, in this order.
    const std::vector<std::pair<std::string, double>> expected = {
        {"cTotalConstructionDepositBorr", 0}, {"cBorrowerFromMultiFamilyHit", 1}, {"cForeignBorrowerHit", 1},
        {"cLoanEAD", 1}, {"cLoanEADOnNHG", 1}, {"cPayoutRatio", 0}, {"cFoFAmtperBorrower", 0},
        {"cFoFAmtperBorrowerWithServCredit", 0}, {"cFoFAdjperBorrowerWithServCredit", 0},
        {"cBalEADperBorrower", 0}, {"cBalRRperBorrower", 0}, {"cCarryCostperBorrower", 0},
        {"cBorrowerRRBeforeNHG", 0}, {"cBorrowerRRBeforeNHGPostOC", 0}, {"cEADperBorrower", 0},
        {"cEADOnNHGperBorrower", 0}, {"cFoFAdjperBorrower", 0}, {"cBorrowerRR", 0}, {"cBorrowerLS", 0},
        {"cBorrowerLSWithServCredit", 0}, {"cBorrowerNHGCover", 0}, {"cBorrBKRHit", 1}, {"cSustitutionHit", 1},
        {"cOTMNotCapped", 0}, {"cOLTFV", 0}, {"cCLTFV", 0}, {"cCLTFVIndexed", 0}, {"cMVDHaircutNewBuild", 1},
        {"cPriorChargeIR", 0}, {"cWAIR", 0}, {"cTotalPriorChargeOrigAmtBorr", 0}, {"cLoanPriorChargeCost", 0},
        {"cPriorChargeCostperBorrower", 0}, {"cLoanNHGOrigIO", 0}, {"cLoanNHGCurrIO", 0},
        {"cNHGOrigIOPerBorrower", 0}, {"cNHGCurrIOPerBorrower", 0}, {"cLoanNHGOrigInvest", 0},
        {"cLoanNHGCurrInvest", 0}, {"cNHGOrigInvestPerBorrower", 0}, {"cNHGCurrInvestPerBorrower", 0},
        {"cLoanSeasoning", 0}, {"cOTMWithPerpetual", 0}, {"cRTMWithPerpetual", 0}, {"cAmortProfile", 0},
        {"cTotalDepositsBorr", 0}, {"cRatioDepositsBorr", 0}, {"cRptEndPeriodIRReset", 0},
        {"cTotalOtherClaims", 0}};
    ASSERT_EQ(expected.size(), 49u);
    // Counts back from the end, so the test does not depend on how many columns the base creates:
    // with 60 in total, checking would start at index 11.
    const std::size_t first = columns.size() - expected.size();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const DataFieldBase& column = *columns[first + i];
        const auto& [name, value] = expected[i];
        EXPECT_EQ(column.GetName(), name);
        // The one text column of the list. Its 0 in the expected table only fills the pair and is
        // not compared; the default is the empty text.
        if (name == "cAmortProfile") {
            ASSERT_EQ(column.TypeCode(), DataFieldType::kText);
            EXPECT_EQ(column.GetText(1), "");
            continue;
        }
        ASSERT_EQ(column.TypeCode(), DataFieldType::kDecimal) << name;
        // Both rows are read, since a default has to reach each row and not just the first.
        EXPECT_EQ(column.GetNumber(0), value) << name;
        EXPECT_EQ(column.GetNumber(1), value) << name;
    }
    EXPECT_EQ(table.cLoanEADOnNHG, table.GetCalculatedField("cLoanEADOnNHG"));
    EXPECT_EQ(table.cAmortProfile, table.GetCalculatedField("cAmortProfile"));
}

// A repeated name leaves two columns in the list, and a lookup by name has to return the later,
// Belgian one.
TEST(DataContainerBEL, TheTwoBaseNamedHitsAreCreatedAgainAndTheNameReachesTheBelgianColumn) {
    DataContainerBEL table(nullptr, 1);
    table.CreateCalculatedFields(0);
    for (const char* name : {"cBorrowerFromMultiFamilyHit", "cForeignBorrowerHit"}) {
        int count = 0;
        // Searches the whole list, base columns included, because the second column of the same
        // name lies outside the last 49.
        for (const auto& column : table.calculatedFields_)
            if (column && column->GetName() == name) ++count;
        EXPECT_EQ(count, 2) << name;
    }
    EXPECT_EQ(table.GetCalculatedField("cForeignBorrowerHit"), table.DataContainerBEL::cForeignBorrowerHit);
    // The Belgian member hides the base member of the same name, so the static type decides which
    // column is reached: code holding a DataContainer reference reads the base's, code holding a
    // DataContainerBEL reference the Belgian one. The qualified names reach both from one object.
    EXPECT_NE(table.DataContainer::cForeignBorrowerHit, table.DataContainerBEL::cForeignBorrowerHit);
    EXPECT_EQ(table.GetCalculatedField("cBorrowerFromMultiFamilyHit"),
              table.DataContainerBEL::cBorrowerFromMultiFamilyHit);
    EXPECT_NE(table.DataContainer::cBorrowerFromMultiFamilyHit, table.DataContainerBEL::cBorrowerFromMultiFamilyHit);
}

TEST(DataContainerBEL, EveryScenarioButTheFirstStartsFromTheDefaults) {
    DataContainerBEL table(nullptr, 2);
    table.CreateCalculatedFields(0);
    // The four values differ from their columns' defaults and are spread over both rows, so a
    // column the reset skipped would show. cLoanEADOnNHG is set to 0 because its default is 1: a
    // reset that merely zeroed the columns would fail.
    table.cLoanEAD->SetNumber(0, 188100);
    table.cLoanEADOnNHG->SetNumber(1, 0);
    table.cBorrowerRR->SetNumber(1, 0.9);
    table.cAmortProfile->SetString(0, "Rep");
    table.ResetCalculatedFields();
    EXPECT_EQ(table.cLoanEAD->GetValue(0), 1.0);
    EXPECT_EQ(table.cLoanEADOnNHG->GetValue(1), 1.0);
    EXPECT_EQ(table.cBorrowerRR->GetValue(1), 0.0);
    EXPECT_EQ(table.cAmortProfile->GetText(0), "");
}

}  // namespace
