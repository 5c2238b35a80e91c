#include "families/ltm/data_container_ltm.h"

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
