#include "models/aus/data_container_aus.h"

#include <string>

void DataContainerAUS::BindCountryInputField(const std::string& name, int position) {
#define LUMO_AUS_BIND(member)             \
    if (name == #member) {                \
        member = GetInputField(position); \
        return;                           \
    }
    LUMO_AUS_INPUT_FIELDS(LUMO_AUS_BIND)
#undef LUMO_AUS_BIND
}

void DataContainerAUS::CreateCountryCalculatedFields(int /*runMode*/) {
#define LUMO_AUS_ADD_D(name, text) name = AddCalculatedFieldDecimal(true, true, #name, text);
#define LUMO_AUS_ADD_I(name, text) name = AddCalculatedFieldInteger(true, #name, text);
#define LUMO_AUS_ADD_B(name, text) name = AddCalculatedFieldBoolean(true, #name, text);
#define LUMO_AUS_ADD_T(name, text) name = AddCalculatedFieldText(true, #name, text);
#define LUMO_AUS_ADD_A(name, text) name = AddCalculatedFieldDate(true, #name, text);
    LUMO_AUS_CALC_FIELDS(LUMO_AUS_ADD_D, LUMO_AUS_ADD_I, LUMO_AUS_ADD_B, LUMO_AUS_ADD_T, LUMO_AUS_ADD_A)
#undef LUMO_AUS_ADD_D
#undef LUMO_AUS_ADD_I
#undef LUMO_AUS_ADD_B
#undef LUMO_AUS_ADD_T
#undef LUMO_AUS_ADD_A
}
