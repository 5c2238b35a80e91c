#pragma once
// The loan table of the Spanish model: the base table plus the Spanish tape
// columns (prior charges, second draws, protected housing, restructuring,
// grace periods) and the Spanish calculated columns. The Spanish algorithm
// reaches every column through the member of its name.

#include <string>

#include "core/data_container.h"
#include "models/esp/data_container_esp_fields.h"

class DataContainerESP : public DataContainer {
public:
    DataContainerESP(const ListSource* assumptions, int rowCount);

    void BindCountryInputField(const std::string& name, int position) override;

    // The tape columns the steps read (core/tape_columns_read.h).

    TapeColumnsRead TapeColumnsTheModelReads() const override;
    void CreateCountryCalculatedFields(int runMode) override;

#define LUMO_ESP_DECLARE_INPUT(name) DataFieldBase* name = nullptr;
    LUMO_ESP_INPUT_FIELDS(LUMO_ESP_DECLARE_INPUT)
#undef LUMO_ESP_DECLARE_INPUT

#define LUMO_ESP_DECLARE_DECIMAL(name, defaultText) DataFieldDecimal* name = nullptr;
    LUMO_ESP_CALC_DECIMAL(LUMO_ESP_DECLARE_DECIMAL)
#undef LUMO_ESP_DECLARE_DECIMAL
    // Created last.
    DataFieldInteger* cRestructuredLoanClass = nullptr;
};
