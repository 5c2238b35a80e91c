#include "models/ita/data_container_ita.h"

DataContainerITA::DataContainerITA(const ListSource* assumptions, int rowCount)
    : DataContainer(assumptions, rowCount),
      tapePropValueLatest_(static_cast<std::size_t>(rowCount > 0 ? rowCount : 0), 0.0),
      tapePropValueLatestKept_(static_cast<std::size_t>(rowCount > 0 ? rowCount : 0), 0) {}

void DataContainerITA::BindCountryInputField(const std::string& name, int position) {
    DataFieldBase* column = GetInputField(position);
#define LUMO_ITA_BIND_INPUT(member) \
    if (name == #member) {          \
        member = column;            \
        return;                     \
    }
    LUMO_ITA_INPUT_FIELDS(LUMO_ITA_BIND_INPUT)
#undef LUMO_ITA_BIND_INPUT
}

void DataContainerITA::CreateCountryCalculatedFields(int /*runMode*/) {
#define LUMO_ITA_CREATE_CALC(member, defaultText) \
    member = AddCalculatedFieldDecimal(true, true, #member, defaultText);
    LUMO_ITA_CALC_FIELDS(LUMO_ITA_CREATE_CALC)
#undef LUMO_ITA_CREATE_CALC
}
