/*
 * Connects the Norwegian columns to the members through which the algorithm reaches them. Input
 * columns are bound by name as the tape's fields are defined, and calculated columns are created
 * here. Both run over the macro lists of the header, so a column added to a list is declared and
 * bound or created together. The table also reports which tape columns the model reads: the base's
 * answer with the Norwegian names added.
 */
#include "models/nor/data_container_nor.h"

#include <string_view>

DataContainerNOR::DataContainerNOR(const ListSource* assumptions, int rowCount)
    : DataContainer(assumptions, rowCount) {}

void DataContainerNOR::BindCountryInputField(const std::string& name, int position) {
    // The column is fetched before the name is compared, so this also happens for names that are
    // not Norwegian.
    DataFieldBase* column = GetInputField(position);
#define LUMO_NOR_BIND_INPUT(member) \
    if (name == #member) {          \
        member = column;            \
        return;                     \
    }
    // The comparison is exact and stops at the first match; a name outside the list changes no
    // member.
    LUMO_NOR_INPUT_FIELDS(LUMO_NOR_BIND_INPUT)
#undef LUMO_NOR_BIND_INPUT
}

void DataContainerNOR::CreateCountryCalculatedFields(int /*runMode*/) {
    // The same columns in every run mode.
#define LUMO_NOR_CREATE_CALC(member) member = AddCalculatedFieldDecimal(true, true, #member, "0.0");
    // The member's own spelling becomes the column name, so renaming a member also renames its
    // column for lookups by name.
    LUMO_NOR_CALC_FIELDS(LUMO_NOR_CREATE_CALC)
#undef LUMO_NOR_CREATE_CALC
}

namespace {

// The tape columns the Norwegian steps read, in the order of the example's
// field definitions; a step that reads one the definitions leave out ends
// the run at the first loan it reads it for.
constexpr std::string_view kNorColumnsRead[] = {
    "loanID", "borrowerID", "propertyID", "loanDateOrig", "loanMaturityDate", "loanTermOrig", "loanTermMaturity",
    "loanBalOrig", "loanBalCurr", "loanBalOrigAdj", "loanBalCurrAdj", "loanPriorChargeAmt", "loanAssoLoanBalOrig",
    "loanAssoLoanBalCurr", "loanIsFlexible", "loanMaxDrawableAmt", "loanPayFreq", "loanPayInstallment",
    "loanMortgageType", "loanPurposeType", "loanFlagBTL", "loanFlagFTB", "loanPayHoliday", "loanIRType",
    "loanIRMargin", "loanOriginator", "loanICR", "loanArrsMonths", "loanMIProvider", "loanMIAttachmentFloor",
    "loanProductType", "loanCurrCoupon", "loanFlagDebtConsolidation", "loanFlagRTB", "loanRTBPurchPrice",
    "loanRTBDiscountProtect", "loanRTBPurchDate", "loanOther1", "loanOther2", "loanOther3", "loanOther4",
    "loanOther5", "loanTeaserPeriodEndDate", "loanWorstArrearsLast5yAmt", "propValueOrig", "propValueLatest",
    "propValueDateLatest", "propValuationTypeLatest", "propAVMValue", "propAVMValuationDate",
    "propAVMValuationConfidence", "propAVMProvider", "propRegion2", "propPostCode", "propPurposeType",
    "borrPrimaryGrossIncome", "borrSecondaryGrossIncome", "guarGrossIncome", "borrEmplType",
    "borrCertificationType", "borrFlagBOIVA", "borrBOIVAYearDischarged", "borrCCJValue_satisfied",
    "borrCCJValue_unsatisfied", "borrCCJNo_satisfied", "borrCCJNo_unsatisfied", "borrCCJSatisfiedYears",
    "borrPriorMortgageArr_upto6M", "borrPriorMortgageArr_above6M", "propAVMValuationConfidLatest",
    "borrSecondaryNetIncome", "borrCCJYears", "propAVMProviderLatest", "borrPrimaryNetncome"
};

}  // namespace

TapeColumnsRead DataContainerNOR::TapeColumnsTheModelReads() const {
    TapeColumnsRead columns = DataContainer::TapeColumnsTheModelReads();
    // The names are appended without a check for duplicates, so one that the base already lists
    // would appear twice.
    for (const std::string_view name : kNorColumnsRead) columns.push_back({name});
    return columns;
}
