#include "families/ltm/data_container_ltm.h"

#include "config/assumptions.h"

DataContainerLTM::DataContainerLTM(Assumptions* assumptions, int rowCount) : DataContainer(assumptions, rowCount) {}

void DataContainerLTM::BindInputField(const std::string& name, int position) {
    DataFieldBase* column = GetInputField(position);
    // A table-type definition made no column: nothing to bind.
    if (column == nullptr) return;
#define LUMO_LTM_BIND(member) \
    if (name == #member) {    \
        member = column;      \
    } else
    LUMO_LTM_BIND(rowNumber)
    LUMO_LTM_INPUT_FIELDS(LUMO_LTM_BIND) {}
#undef LUMO_LTM_BIND
    BindCountryInputField(name, position);
}

void DataContainerLTM::CreateCalculatedFields(int runMode) {
#define LUMO_LTM_ADD_D(name, text) name = AddCalculatedFieldDecimal(true, true, #name, text);
#define LUMO_LTM_ADD_I(name, text) name = AddCalculatedFieldInteger(true, #name, text);
// The inclusion mark keeps its value through the resets between scenarios.
#define LUMO_LTM_ADD_C(name, text) name = AddCalculatedFieldInteger(false, #name, text);
    LUMO_LTM_CALC_FIELDS(LUMO_LTM_ADD_D, LUMO_LTM_ADD_I, LUMO_LTM_ADD_C)
#undef LUMO_LTM_ADD_D
#undef LUMO_LTM_ADD_I
#undef LUMO_LTM_ADD_C
    CreateCountryCalculatedFields(runMode);
}
