#include "models/ger/data_container_ger.h"

#include <stdexcept>
#include <string_view>
#include <string>
#include <utility>

#define LUMO_GER_COUNT(member) +1
static_assert(0 LUMO_GER_CALC_FIELDS(LUMO_GER_COUNT, LUMO_GER_COUNT, LUMO_GER_COUNT) ==
                  DataContainerGER::kCalculatedFieldCount,
              "the count of the German calculated columns");
#undef LUMO_GER_COUNT

DataContainerGER::DataContainerGER(const ListSource* assumptions, int rowCount)
    : DataContainer(assumptions, rowCount) {}

void DataContainerGER::BindCountryInputField(const std::string& name, int position) {
    DataFieldBase* column = GetInputField(position);
#define LUMO_GER_BIND_INPUT(member) \
    if (name == #member) {          \
        member = column;            \
        return;                     \
    }
    LUMO_GER_INPUT_FIELDS(LUMO_GER_BIND_INPUT)
#undef LUMO_GER_BIND_INPUT
}

void DataContainerGER::CreateCountryCalculatedFields(int /*runMode*/) {
    // The same columns in every run mode. The two report columns keep the
    // value of the report's scenario through the later scenarios of a chunk.
#define LUMO_GER_CREATE_DECIMAL(member) member = AddCalculatedFieldDecimal(true, true, #member, "0.0");
#define LUMO_GER_CREATE_INTEGER(member) member = AddCalculatedFieldInteger(true, #member, "0");
#define LUMO_GER_CREATE_KEPT(member) member = AddCalculatedFieldDecimal(false, false, #member, "0.0");
    LUMO_GER_CALC_FIELDS(LUMO_GER_CREATE_DECIMAL, LUMO_GER_CREATE_INTEGER, LUMO_GER_CREATE_KEPT)
#undef LUMO_GER_CREATE_DECIMAL
#undef LUMO_GER_CREATE_INTEGER
#undef LUMO_GER_CREATE_KEPT
}

void DataContainerGER::InputFieldsBound() {
    DataContainer::InputFieldsBound();
    for (const auto& [column, name] : {std::pair{propPostCodeGer, "propPostCodeGer"},
                                       std::pair{borrPostCodeGer, "borrPostCodeGer"}}) {
        if (column != nullptr && column->TypeCode() != DataFieldType::kInteger)
            throw std::runtime_error(std::string("The German post-code column ") + name +
                                     " must be defined as INTEGER");
    }
}

namespace {

// The tape columns the German steps read, in the order of the example's
// field definitions; a step that reads one the definitions leave out ends
// the run at the first loan it reads it for.
constexpr std::string_view kGerColumnsRead[] = {
    "loanID", "borrowerID", "propertyID", "loanDateOrig", "loanMaturityDate", "loanTermOrig", "loanBalOrig",
    "loanBalCurr", "loanBalOrigAdj", "loanBalCurrAdj", "loanPriorChargeAmt", "loanAssoLoanBalOrig",
    "loanAssoLoanBalCurr", "loanPayFreq", "loanPayInstallment", "loanMortgageType", "loanPurposeType", "loanIRType",
    "loanIREffective", "loanOriginator", "loanArrsMonths", "loanCLTV", "propPropertyType", "propValueOrig",
    "propValueLatest", "propValueDateLatest", "borrPrimaryGrossIncome", "borrSecondaryGrossIncome",
    "guarGrossIncome", "borrDTI", "borrEmplType", "loanInternalPriorCharge", "loanArrsDays", "propValueOrigLender",
    "propUse", "borrPostCodeGer", "propPostCodeGer"
};

}  // namespace

TapeColumnsRead DataContainerGER::TapeColumnsTheModelReads() const {
    TapeColumnsRead columns = DataContainer::TapeColumnsTheModelReads();
    for (const std::string_view name : kGerColumnsRead) columns.push_back({name});
    return columns;
}
