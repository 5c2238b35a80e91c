#include "models/zaf/data_container_zaf.h"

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
