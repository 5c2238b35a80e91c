#include "models/zaf/data_container_zaf.h"

#include <string_view>

DataContainerZAF::DataContainerZAF(Assumptions* assumptions, int rowCount) : DataContainer(assumptions, rowCount) {}

void DataContainerZAF::BindCountryInputField(const std::string& name, int position) {
    DataFieldBase* column = GetInputField(position);
#define LUMO_ZAF_BIND_INPUT(member) \
    if (name == #member) {          \
        member = column;            \
        return;                     \
    }
    LUMO_ZAF_INPUT_FIELDS(LUMO_ZAF_BIND_INPUT)
#undef LUMO_ZAF_BIND_INPUT
}

// Every South African column holds its default at creation and again after
// every reset between scenarios.
void DataContainerZAF::CreateCountryCalculatedFields(int /*runMode*/) {
#define LUMO_ZAF_CREATE(member, defaultText) member = AddCalculatedFieldDecimal(true, true, #member, defaultText);
    LUMO_ZAF_CALC_FIELDS(LUMO_ZAF_CREATE)
#undef LUMO_ZAF_CREATE
}

namespace {

// The tape columns the South African steps read, in the order of the example's
// field definitions; a step that reads one the definitions leave out ends
// the run at the first loan it reads it for.
constexpr std::string_view kZafColumnsRead[] = {
    "loanID", "borrowerID", "propertyID", "loanDateOrig", "loanMaturityDate", "loanTermOrig", "loanBalOrig",
    "loanBalCurr", "loanBalOrigAdj", "loanBalCurrAdj", "loanPriorChargeAmt", "loanAssoLoanBalOrig",
    "loanAssoLoanBalCurr", "loanMaxDrawableAmt", "loanPayFreq", "loanPayInstallment", "loanCurrCoupon",
    "loanIRIndex", "loanPurposeType", "loanFlagFTB", "loanPayHoliday", "propValueOrig", "propValueLatest",
    "propValueDateLatest", "borrPrimaryGrossIncome", "borrSecondaryGrossIncome", "guarGrossIncome", "borrEmplType",
    "borrDTI", "propValueAtLoanAdv", "referenceIndexMargin", "loanAdvDate", "loanDateMaturity",
    "loanCouponAtLoanAdv", "propertyOwnerOccupied", "loanArrsAmt", "scheduledAmt",
    "largestArrsAmtInLastThreeMonths", "largestArrsAmtInLastTwelveMonths", "largestArrsAmtInLastTwentyFourMonths",
    "loanFlagDebtReview", "province", "propAVMProviderLatest", "mortgageDeedValue", "propAVMValuationConfidLatest"
};

}  // namespace

TapeColumnsRead DataContainerZAF::TapeColumnsTheModelReads() const {
    TapeColumnsRead columns = DataContainer::TapeColumnsTheModelReads();
    for (const std::string_view name : kZafColumnsRead) columns.push_back({name});
    return columns;
}
