#include "models/esp/data_container_esp.h"

DataContainerESP::DataContainerESP(const ListSource* assumptions, int rowCount)
    : DataContainer(assumptions, rowCount) {}

void DataContainerESP::BindCountryInputField(const std::string& name, int position) {
#define LUMO_ESP_BIND_INPUT(member)             \
    if (name == #member) {                      \
        member = GetInputField(position);       \
        return;                                 \
    }
    LUMO_ESP_INPUT_FIELDS(LUMO_ESP_BIND_INPUT)
#undef LUMO_ESP_BIND_INPUT
}

void DataContainerESP::CreateCountryCalculatedFields(int /*runMode*/) {
#define LUMO_ESP_CREATE_DECIMAL(member, defaultText) \
    member = AddCalculatedFieldDecimal(true, true, #member, defaultText);
    LUMO_ESP_CALC_DECIMAL(LUMO_ESP_CREATE_DECIMAL)
#undef LUMO_ESP_CREATE_DECIMAL
    cRestructuredLoanClass = AddCalculatedFieldInteger(true, "cRestructuredLoanClass", "0");
}
