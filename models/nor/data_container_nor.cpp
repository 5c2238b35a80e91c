#include "models/nor/data_container_nor.h"

DataContainerNOR::DataContainerNOR(const ListSource* assumptions, int rowCount)
    : DataContainer(assumptions, rowCount) {}

void DataContainerNOR::BindCountryInputField(const std::string& name, int position) {
    DataFieldBase* column = GetInputField(position);
#define LUMO_NOR_BIND_INPUT(member) \
    if (name == #member) {          \
        member = column;            \
        return;                     \
    }
    LUMO_NOR_INPUT_FIELDS(LUMO_NOR_BIND_INPUT)
#undef LUMO_NOR_BIND_INPUT
}

void DataContainerNOR::CreateCountryCalculatedFields(int /*runMode*/) {
    // The same columns in every run mode.
#define LUMO_NOR_CREATE_CALC(member) member = AddCalculatedFieldDecimal(true, true, #member, "0.0");
    LUMO_NOR_CALC_FIELDS(LUMO_NOR_CREATE_CALC)
#undef LUMO_NOR_CREATE_CALC
}
