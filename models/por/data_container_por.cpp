#include "models/por/data_container_por.h"

#define LUMO_POR_COUNT_CALC(member, defaultText) +1
static_assert(0 LUMO_POR_CALC_FIELDS(LUMO_POR_COUNT_CALC) == DataContainerPOR::kCalculatedFieldCount,
              "the count of the Portuguese calculated columns");
#undef LUMO_POR_COUNT_CALC

DataContainerPOR::DataContainerPOR(const ListSource* assumptions, int rowCount)
    : DataContainer(assumptions, rowCount) {}

void DataContainerPOR::BindCountryInputField(const std::string& name, int position) {
    DataFieldBase* column = GetInputField(position);
#define LUMO_POR_BIND_INPUT(member) \
    if (name == #member) {          \
        member = column;            \
        return;                     \
    }
    LUMO_POR_INPUT_FIELDS(LUMO_POR_BIND_INPUT)
#undef LUMO_POR_BIND_INPUT
}

void DataContainerPOR::CreateCountryCalculatedFields(int /*runMode*/) {
    // The same columns in every run mode.
#define LUMO_POR_CREATE_CALC(member, defaultText) member = AddCalculatedFieldDecimal(true, true, #member, defaultText);
    LUMO_POR_CALC_FIELDS(LUMO_POR_CREATE_CALC)
#undef LUMO_POR_CREATE_CALC
}
