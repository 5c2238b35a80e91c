#include "families/ltm/data_container_ltm.h"

#include <string_view>

#include "config/assumptions.h"

DataContainerLTM::DataContainerLTM(Assumptions* assumptions, int rowCount) : DataContainer(assumptions, rowCount) {}

void DataContainerLTM::BindInputField(const std::string& name, int position) {
    DataFieldBase* column = GetInputField(position);
    // A table-type definition made no column: nothing to bind.
    if (column == nullptr) return;
    LUMO_FAMILY_BIND(rowNumber)
    LUMO_LTM_INPUT_FIELDS(LUMO_FAMILY_BIND) {}
    BindCountryInputField(name, position);
}

void DataContainerLTM::CreateCalculatedFields(int runMode) {
    LUMO_LTM_CALC_FIELDS(LUMO_FAMILY_ADD_D, LUMO_FAMILY_ADD_I, LUMO_FAMILY_ADD_C)
    CreateCountryCalculatedFields(runMode);
}

namespace {

// The tape columns the LTM family's steps read, in the order of the example's
// field definitions; a step that reads one the definitions leave out ends
// the run at the first loan it reads it for.
constexpr std::string_view kLtmColumnsRead[] = {
    "iLoanId", "iAssetType", "iRestructure", "iUdiUvrValAtOrigination", "iUdiUvrCurrentVal", "icurLoanAmt",
    "iInitLoanAmt", "iPropAppraisalVal", "iMortgageMonthlyPmt", "iOrigTerm", "iOrigDate", "iRegion", "iOriginator",
    "iTotalMonthlyIncome", "iSubsidy", "iCollectionForm", "iDaysInArrears"
};

}  // namespace

TapeColumnsRead DataContainerLTM::TapeColumnsTheModelReads() const {
    TapeColumnsRead columns = DataContainer::TapeColumnsTheModelReads();
    for (const std::string_view name : kLtmColumnsRead) columns.push_back({name});
    return columns;
}
