#include "models/fra/data_container_fra.h"

#include <string_view>

#define LUMO_FRA_COUNT_INPUT(member) +1
static_assert(0 LUMO_FRA_INPUT_FIELDS(LUMO_FRA_COUNT_INPUT) == DataContainerFRA::kInputFieldCount,
              "the count of the French tape columns");
#undef LUMO_FRA_COUNT_INPUT
#define LUMO_FRA_COUNT_CALC(member, type, defaultText) +1
static_assert(0 LUMO_FRA_CALC_FIELDS(LUMO_FRA_COUNT_CALC) == DataContainerFRA::kCalculatedFieldCount,
              "the count of the French calculated columns");
#undef LUMO_FRA_COUNT_CALC

namespace {

// One adder per column type, each with the flags of the French columns:
// Decimal columns start at their default, every column is reset.
DataFieldDecimal* Create(DataContainer& table, DataFieldDecimal*, const char* name, const char* defaultText) {
    return table.AddCalculatedFieldDecimal(true, true, name, defaultText);
}
DataFieldDate* Create(DataContainer& table, DataFieldDate*, const char* name, const char* defaultText) {
    return table.AddCalculatedFieldDate(true, name, defaultText);
}
DataFieldText* Create(DataContainer& table, DataFieldText*, const char* name, const char* defaultText) {
    return table.AddCalculatedFieldText(true, name, defaultText);
}
DataFieldInteger* Create(DataContainer& table, DataFieldInteger*, const char* name, const char* defaultText) {
    return table.AddCalculatedFieldInteger(true, name, defaultText);
}
// Created without a list: it holds value codes of the assumption set's
// "lstRegionIndex" and prints them as numbers.
DataFieldList* Create(DataContainer& table, DataFieldList*, const char* name, const char* defaultText) {
    return table.AddCalculatedFieldList(true, name, defaultText);
}

}  // namespace

DataContainerFRA::DataContainerFRA(const ListSource* assumptions, int rowCount)
    : DataContainer(assumptions, rowCount) {}

void DataContainerFRA::BindCountryInputField(const std::string& name, int position) {
    DataFieldBase* column = GetInputField(position);
#define LUMO_FRA_BIND_INPUT(member) \
    if (name == #member) {          \
        member = column;            \
        return;                     \
    }
    LUMO_FRA_INPUT_FIELDS(LUMO_FRA_BIND_INPUT)
#undef LUMO_FRA_BIND_INPUT
}

void DataContainerFRA::CreateCountryCalculatedFields(int /*runMode*/) {
    // The same columns in every run mode.
#define LUMO_FRA_CREATE_CALC(member, type, defaultText) member = Create(*this, member, #member, defaultText);
    LUMO_FRA_CALC_FIELDS(LUMO_FRA_CREATE_CALC)
#undef LUMO_FRA_CREATE_CALC
}

namespace {

// The tape columns the French steps read, in the order of the example's
// field definitions; a step that reads one the definitions leave out ends
// the run at the first loan it reads it for.
constexpr std::string_view kFraColumnsRead[] = {
    "loanID", "borrowerID", "propertyID", "loanDateOrig", "loanMaturityDate", "loanTermOrig", "loanTermMaturity",
    "loanBalOrig", "loanBalCurr", "loanBalOrigAdj", "loanBalCurrAdj", "loanPriorChargeAmt", "loanAssoLoanBalOrig",
    "loanAssoLoanBalCurr", "loanPayFreq", "loanPayInstallment", "loanPurposeType", "loanIRType", "loanOriginator",
    "loanDenominationCurrency", "loanArrsMonths", "loanArrsBalance", "loanOLTV", "loanCLTV", "loanSecurityType",
    "loanProductType", "propValueOrig", "propValueLatest", "propAVMValue", "propAVMValuationDate",
    "propPurposeType", "borrPostCode", "borrDTI", "borrPrimaryGrossIncome", "borrSecondaryGrossIncome",
    "guarGrossIncome", "loanIRFixed", "loanGuarantorID", "loanRTM", "borrResident", "loanIRMargin", "loanIsCapped",
    "loanNonAmortising", "borrProfile", "specificFFIncrease", "specificRecHaircut", "loanPariPassu",
    "lienPriorAmounts"
};

}  // namespace

TapeColumnsRead DataContainerFRA::TapeColumnsTheModelReads() const {
    TapeColumnsRead columns = DataContainer::TapeColumnsTheModelReads();
    for (const std::string_view name : kFraColumnsRead) columns.push_back({name});
    return columns;
}
