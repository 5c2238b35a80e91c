/*
 * Connects the Belgian columns of the loan table to the members that the steps use. The header's
 * two column lists drive both the binding of tape columns by name and the creation of calculated
 * columns, so member, name and default stay together. The list of tape columns read is separate
 * and kept by hand.
 */
#include "models/bel/data_container_bel.h"

#include <string_view>

// Each listed column expands to +1, so the sum counts the list: 16 tape columns and 49 calculated
// ones. Adding a column without raising its constant stops the build.
#define LUMO_BEL_COUNT(...) +1
static_assert(0 LUMO_BEL_INPUT_FIELDS(LUMO_BEL_COUNT) == DataContainerBEL::kInputFieldCount,
              "the count of the Belgian tape columns");
static_assert(0 LUMO_BEL_CALC_FIELDS(LUMO_BEL_COUNT, LUMO_BEL_COUNT) == DataContainerBEL::kCalculatedFieldCount,
              "the count of the Belgian calculated columns");
#undef LUMO_BEL_COUNT

DataContainerBEL::DataContainerBEL(const ListSource* assumptions, int rowCount)
    : DataContainer(assumptions, rowCount) {}

// Returns at the first equal name. A name that matches nothing changes no member, so the member of
// an undefined column stays null.
void DataContainerBEL::BindCountryInputField(const std::string& name, int position) {
#define LUMO_BEL_BIND(member)             \
    if (name == #member) {                \
        member = GetInputField(position); \
        return;                           \
    }
    LUMO_BEL_INPUT_FIELDS(LUMO_BEL_BIND)
#undef LUMO_BEL_BIND
}

// The calculated members are null until this has run.
void DataContainerBEL::CreateCountryCalculatedFields(int /*runMode*/) {
    // The same columns in every run mode.
#define LUMO_BEL_ADD_D(name, text) name = AddCalculatedFieldDecimal(true, true, #name, text);
#define LUMO_BEL_ADD_T(name, text) name = AddCalculatedFieldText(true, #name, text);
    LUMO_BEL_CALC_FIELDS(LUMO_BEL_ADD_D, LUMO_BEL_ADD_T)
#undef LUMO_BEL_ADD_D
#undef LUMO_BEL_ADD_T
}

namespace {

// The tape columns the Belgian steps read, in the order of the example's
// field definitions; a step that reads one the definitions leave out ends
// the run at the first loan it reads it for.
constexpr std::string_view kBelColumnsRead[] = {
    "loanID", "borrowerID", "propertyID", "loanDateOrig", "loanMaturityDate", "loanTermOrig", "loanTermMaturity",
    "loanBalOrig", "loanBalCurr", "loanBalOrigAdj", "loanBalCurrAdj", "loanPriorChargeAmt", "loanAssoLoanBalOrig",
    "loanAssoLoanBalCurr", "loanPayFreq", "loanPayInstallment", "loanMortgageType", "loanPurposeType",
    "loanFlagFTB", "loanPayHoliday", "loanIRType", "loanInterestResetDate", "loanOriginator", "loanArrsMonths",
    "loanIsFlexible", "loanWorstArrearsLast5yAmt", "loanOther1", "loanOther2", "loanPrimaryServicer",
    "loanSpecialServicer", "borrEmplType", "borrCertificationType", "borrPrimaryGrossIncome",
    "borrSecondaryGrossIncome", "guarGrossIncome", "propPurposeType", "propValueOrig", "propValueLatest",
    "propValueDateLatest", "propForeclosureValue", "propNewOld", "propPostCodeL", "loanAmortFlag",
    "loanConstructionDeposit", "loanNHGguarantee", "loanNumericOther1"
};

}  // namespace

TapeColumnsRead DataContainerBEL::TapeColumnsTheModelReads() const {
    // The base's columns come first, and the Belgian names are appended without a check for
    // duplicates.
    TapeColumnsRead columns = DataContainer::TapeColumnsTheModelReads();
    for (const std::string_view name : kBelColumnsRead) columns.push_back({name});
    return columns;
}
