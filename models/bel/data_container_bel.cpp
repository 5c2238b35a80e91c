#include "models/bel/data_container_bel.h"

#define LUMO_BEL_COUNT(...) +1
static_assert(0 LUMO_BEL_INPUT_FIELDS(LUMO_BEL_COUNT) == DataContainerBEL::kInputFieldCount,
              "the count of the Belgian tape columns");
static_assert(0 LUMO_BEL_CALC_FIELDS(LUMO_BEL_COUNT, LUMO_BEL_COUNT) == DataContainerBEL::kCalculatedFieldCount,
              "the count of the Belgian calculated columns");
#undef LUMO_BEL_COUNT

DataContainerBEL::DataContainerBEL(const ListSource* assumptions, int rowCount)
    : DataContainer(assumptions, rowCount) {}

void DataContainerBEL::BindCountryInputField(const std::string& name, int position) {
#define LUMO_BEL_BIND(member)             \
    if (name == #member) {                \
        member = GetInputField(position); \
        return;                           \
    }
    LUMO_BEL_INPUT_FIELDS(LUMO_BEL_BIND)
#undef LUMO_BEL_BIND
}

void DataContainerBEL::CreateCountryCalculatedFields(int /*runMode*/) {
    // The same columns in every run mode.
#define LUMO_BEL_ADD_D(name, text) name = AddCalculatedFieldDecimal(true, true, #name, text);
#define LUMO_BEL_ADD_T(name, text) name = AddCalculatedFieldText(true, #name, text);
    LUMO_BEL_CALC_FIELDS(LUMO_BEL_ADD_D, LUMO_BEL_ADD_T)
#undef LUMO_BEL_ADD_D
#undef LUMO_BEL_ADD_T
}
