#include "families/ukp/data_container_ukp.h"

#include "config/assumptions.h"

DataContainerUKP::DataContainerUKP(Assumptions* assumptions, int rowCount) : DataContainer(assumptions, rowCount) {}

void DataContainerUKP::BindInputField(const std::string& name, int position) {
    DataFieldBase* column = GetInputField(position);
    // A table-type definition made no column: nothing to bind.
    if (column == nullptr) return;
#define LUMO_UKP_BIND(member) \
    if (name == #member) {    \
        member = column;      \
    } else
    LUMO_UKP_BIND(rowNumber)
    LUMO_UKP_INPUT_FIELDS(LUMO_UKP_BIND) {}
#undef LUMO_UKP_BIND
    BindCountryInputField(name, position);
}

void DataContainerUKP::CreateCalculatedFields(int runMode) {
#define LUMO_UKP_ADD_D(name, text) name = AddCalculatedFieldDecimal(true, true, #name, text);
#define LUMO_UKP_ADD_I(name, text) name = AddCalculatedFieldInteger(true, #name, text);
#define LUMO_UKP_ADD_A(name, text) name = AddCalculatedFieldDate(true, #name, text);
#define LUMO_UKP_ADD_B(name, text) name = AddCalculatedFieldBoolean(true, #name, text);
#define LUMO_UKP_ADD_L(name, text) name = AddCalculatedFieldList(false, #name, text);
// The inclusion mark keeps its value through the resets between scenarios.
#define LUMO_UKP_ADD_C(name, text) name = AddCalculatedFieldInteger(false, #name, text);
    LUMO_UKP_CALC_FIELDS(LUMO_UKP_ADD_D, LUMO_UKP_ADD_I, LUMO_UKP_ADD_A, LUMO_UKP_ADD_B, LUMO_UKP_ADD_L,
                         LUMO_UKP_ADD_C, LUMO_UKP_ADD_D)
#undef LUMO_UKP_ADD_D
#undef LUMO_UKP_ADD_I
#undef LUMO_UKP_ADD_A
#undef LUMO_UKP_ADD_B
#undef LUMO_UKP_ADD_L
#undef LUMO_UKP_ADD_C
    // Year outer, series inner: the five columns of year 0, then of year 1...
    for (int year = 0; year < kYears; ++year) {
        const std::string suffix = std::to_string(year);
        const auto y = static_cast<std::size_t>(year);
#define LUMO_UKP_ADD_SERIES(name) name[y] = AddCalculatedFieldDecimal(true, true, #name + suffix, "0.0");
        LUMO_UKP_YEAR_SERIES(LUMO_UKP_ADD_SERIES)
#undef LUMO_UKP_ADD_SERIES
    }
    CreateCountryCalculatedFields(runMode);
}
