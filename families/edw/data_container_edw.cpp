#include "families/edw/data_container_edw.h"

#include "config/assumptions.h"

DataContainerEDW::DataContainerEDW(Assumptions* assumptions, int rowCount) : DataContainer(assumptions, rowCount) {}

void DataContainerEDW::BindInputField(const std::string& name, int position) {
    DataFieldBase* column = GetInputField(position);
    // A table-type definition made no column: nothing to bind.
    if (column == nullptr) return;
#define LUMO_EDW_BIND(member)  \
    if (name == #member) {     \
        member = column;       \
    } else
    LUMO_EDW_BIND(rowNumber)
    LUMO_EDW_INPUT_FIELDS(LUMO_EDW_BIND) {}
#undef LUMO_EDW_BIND
    BindCountryInputField(name, position);
}

void DataContainerEDW::CreateCalculatedFields(int runMode) {
#define LUMO_EDW_ADD_D(name, text) name = AddCalculatedFieldDecimal(true, true, #name, text);
#define LUMO_EDW_ADD_I(name, text) name = AddCalculatedFieldInteger(true, #name, text);
#define LUMO_EDW_ADD_A(name, text) name = AddCalculatedFieldDate(true, #name, text);
#define LUMO_EDW_ADD_B(name, text) name = AddCalculatedFieldBoolean(true, #name, text);
#define LUMO_EDW_ADD_L(name, text) name = AddCalculatedFieldList(false, #name, text);
// The inclusion mark keeps its value through the resets between scenarios.
#define LUMO_EDW_ADD_C(name, text) name = AddCalculatedFieldInteger(false, #name, text);
    LUMO_EDW_CALC_FIELDS(LUMO_EDW_ADD_D, LUMO_EDW_ADD_I, LUMO_EDW_ADD_A, LUMO_EDW_ADD_B, LUMO_EDW_ADD_L,
                         LUMO_EDW_ADD_C, LUMO_EDW_ADD_D)
#undef LUMO_EDW_ADD_D
#undef LUMO_EDW_ADD_I
#undef LUMO_EDW_ADD_A
#undef LUMO_EDW_ADD_B
#undef LUMO_EDW_ADD_L
#undef LUMO_EDW_ADD_C
    // Year outer, series inner: the seven columns of year 0, then of year 1...
    for (int year = 0; year < kYears; ++year) {
        const std::string suffix = std::to_string(year);
        const auto y = static_cast<std::size_t>(year);
#define LUMO_EDW_ADD_SERIES(name) name[y] = AddCalculatedFieldDecimal(true, true, #name + suffix, "0.0");
        LUMO_EDW_YEAR_SERIES(LUMO_EDW_ADD_SERIES)
#undef LUMO_EDW_ADD_SERIES
    }
    CreateCountryCalculatedFields(runMode);
}
