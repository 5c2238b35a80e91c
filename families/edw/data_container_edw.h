#pragma once
// The loan table of the EDW family (model codes 5, 15 to 23, 26 and 28). It
// replaces the base table's tape binding and calculated columns altogether:
// only the EDW tape columns are bound, only the EDW calculated columns exist
// (158 named ones and seven series of one column per year 0 to 30). The EDW
// algorithm reaches every column through the member of its name; the base
// members "rowNumber", "cLoanCount", "cOneRecordBorr" and the hit columns the
// two sets share by name point at the EDW columns.

#include <array>
#include <string>

#include "core/data_container.h"
#include "families/common/family_column_macros.h"
#include "families/edw/data_container_edw_fields.h"

class Assumptions;

class DataContainerEDW : public DataContainer {
public:
    // Years 0 to 30 of the year series.
    static constexpr int kYears = 31;
    using YearColumns = std::array<DataFieldDecimal*, kYears>;

    DataContainerEDW(Assumptions* assumptions, int rowCount);

    // Binds the EDW name's member (exact, case-sensitive name) to the input
    // column at the position, then calls BindCountryInputField.
    void BindInputField(const std::string& name, int position) override;
    // The tape columns the steps read (core/tape_columns_read.h).
    TapeColumnsRead TapeColumnsTheModelReads() const override;
    // Creates the EDW calculated columns in their order, then calls
    // CreateCountryCalculatedFields. The run mode changes nothing.
    void CreateCalculatedFields(int runMode) override;

    // Tape columns, of the type the configuration gives them; empty when the
    // configuration defines no column of the name.
    LUMO_EDW_INPUT_FIELDS(LUMO_FAMILY_DECLARE_INPUT)

    LUMO_EDW_CALC_FIELDS(LUMO_FAMILY_DECLARE_D, LUMO_FAMILY_DECLARE_I, LUMO_FAMILY_DECLARE_A, LUMO_FAMILY_DECLARE_B,
                         LUMO_FAMILY_DECLARE_L, LUMO_FAMILY_DECLARE_NONE, LUMO_FAMILY_DECLARE_NONE)

    // Each series keeps its 31 columns by year.
    LUMO_EDW_YEAR_SERIES(LUMO_FAMILY_DECLARE_SERIES)
};
