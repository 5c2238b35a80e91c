#pragma once
// The loan table of the UK model: the base table plus the UK tape columns and
// the UK calculated columns, each reachable through a member of its name.

#include <array>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "models/uk/data_container_uk_fields.h"

class DataContainerUK : public DataContainer {
public:
    // Years 0 to 30 of the recovery vectors.
    static constexpr int kVectorYears = 31;
    using VectorColumns = std::array<DataFieldDecimal*, kVectorYears>;

    DataContainerUK(Assumptions* assumptions, int rowCount) : DataContainer(assumptions, rowCount) {}

    void BindCountryInputField(const std::string& name, int position) override;

    // The tape columns the steps read (core/tape_columns_read.h).

    TapeColumnsRead TapeColumnsTheModelReads() const override;
    void CreateCountryCalculatedFields(int runMode) override;

    // Tape columns; empty when the tape has no column of the name.
#define LUMO_UK_DECLARE_INPUT(name) DataFieldBase* name = nullptr;
    LUMO_UK_INPUT_FIELDS(LUMO_UK_DECLARE_INPUT)
#undef LUMO_UK_DECLARE_INPUT

#define LUMO_UK_DECLARE_D(name, text) DataFieldDecimal* name = nullptr;
#define LUMO_UK_DECLARE_T(name, text) DataFieldDate* name = nullptr;
#define LUMO_UK_DECLARE_I(name, text) DataFieldInteger* name = nullptr;
#define LUMO_UK_DECLARE_L(name, text) DataFieldList* name = nullptr;
#define LUMO_UK_DECLARE_B(name, text) DataFieldBoolean* name = nullptr;
    LUMO_UK_CALC_FIELDS_HEAD(LUMO_UK_DECLARE_D, LUMO_UK_DECLARE_T, LUMO_UK_DECLARE_I, LUMO_UK_DECLARE_L,
                             LUMO_UK_DECLARE_B)
    LUMO_UK_CALC_FIELDS_TAIL(LUMO_UK_DECLARE_D, LUMO_UK_DECLARE_D, LUMO_UK_DECLARE_L, LUMO_UK_DECLARE_B)
#undef LUMO_UK_DECLARE_D
#undef LUMO_UK_DECLARE_T
#undef LUMO_UK_DECLARE_I
#undef LUMO_UK_DECLARE_L
#undef LUMO_UK_DECLARE_B

    // Per year i: property value, balance drawn to the maximum, balance on the
    // current-balance basis, recovery rate. The steps write years 1 to 30.
    VectorColumns cPropertyRRVectorSce{};
    VectorColumns cLoanCurrBalRRVectorSce{};
    VectorColumns cLoanCurrBalRRVectorSceWA{};
    VectorColumns cLoanRRVectorSce{};
};
