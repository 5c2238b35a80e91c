#pragma once
// The loan table of the Australian model: the base table plus the Australian
// tape columns and calculated columns, each reachable through a member of
// its name.

#include "config/assumptions.h"
#include "core/data_container.h"
#include "models/aus/data_container_aus_fields.h"

class DataContainerAUS : public DataContainer {
public:
    DataContainerAUS(Assumptions* assumptions, int rowCount) : DataContainer(assumptions, rowCount) {}

    void BindCountryInputField(const std::string& name, int position) override;

    // The tape columns the steps read (core/tape_columns_read.h).

    TapeColumnsRead TapeColumnsTheModelReads() const override;
    // The run mode has no effect on the Australian columns.
    void CreateCountryCalculatedFields(int runMode) override;

    // Tape columns; empty when the tape has no column of the name.
#define LUMO_AUS_DECLARE_INPUT(name) DataFieldBase* name = nullptr;
    LUMO_AUS_INPUT_FIELDS(LUMO_AUS_DECLARE_INPUT)
#undef LUMO_AUS_DECLARE_INPUT

#define LUMO_AUS_DECLARE_D(name, text) DataFieldDecimal* name = nullptr;
#define LUMO_AUS_DECLARE_I(name, text) DataFieldInteger* name = nullptr;
#define LUMO_AUS_DECLARE_B(name, text) DataFieldBoolean* name = nullptr;
#define LUMO_AUS_DECLARE_T(name, text) DataFieldText* name = nullptr;
#define LUMO_AUS_DECLARE_A(name, text) DataFieldDate* name = nullptr;
    LUMO_AUS_CALC_FIELDS(LUMO_AUS_DECLARE_D, LUMO_AUS_DECLARE_I, LUMO_AUS_DECLARE_B, LUMO_AUS_DECLARE_T,
                         LUMO_AUS_DECLARE_A)
#undef LUMO_AUS_DECLARE_D
#undef LUMO_AUS_DECLARE_I
#undef LUMO_AUS_DECLARE_B
#undef LUMO_AUS_DECLARE_T
#undef LUMO_AUS_DECLARE_A
};
