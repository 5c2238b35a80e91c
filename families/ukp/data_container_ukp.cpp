#include "families/ukp/data_container_ukp.h"

#include "config/assumptions.h"

DataContainerUKP::DataContainerUKP(Assumptions* assumptions, int rowCount) : DataContainer(assumptions, rowCount) {}

void DataContainerUKP::BindInputField(const std::string& name, int position) {
    DataFieldBase* column = GetInputField(position);
    // A table-type definition made no column: nothing to bind.
    if (column == nullptr) return;
    LUMO_FAMILY_BIND(rowNumber)
    LUMO_UKP_INPUT_FIELDS(LUMO_FAMILY_BIND) {}
    BindCountryInputField(name, position);
}

void DataContainerUKP::CreateCalculatedFields(int runMode) {
    LUMO_UKP_CALC_FIELDS(LUMO_FAMILY_ADD_D, LUMO_FAMILY_ADD_I, LUMO_FAMILY_ADD_A, LUMO_FAMILY_ADD_B, LUMO_FAMILY_ADD_L,
                         LUMO_FAMILY_ADD_C, LUMO_FAMILY_ADD_D)
    // Year outer, series inner: the five columns of year 0, then of year 1...
    for (int year = 0; year < kYears; ++year) {
        const std::string suffix = std::to_string(year);
        const auto y = static_cast<std::size_t>(year);
        LUMO_UKP_YEAR_SERIES(LUMO_FAMILY_ADD_SERIES)
    }
    CreateCountryCalculatedFields(runMode);
}
