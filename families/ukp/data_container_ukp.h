#pragma once
// The loan table of the UKP family (model codes 24 "UKP", 25 "UKB" and 27
// "UKN"). It replaces the base table's tape binding and calculated columns
// altogether: only the UKP tape columns are bound, only the UKP calculated
// columns exist (152 named ones and five series of one column per year 0 to
// 30). The UKP algorithm reaches every column through the member of its name;
// the base members "rowNumber", "cLoanCount", "cOneRecordBorr" and the hit
// columns the two sets share by name point at the UKP columns.

#include <array>
#include <string>

#include "core/data_container.h"
#include "families/common/family_column_macros.h"
#include "families/ukp/data_container_ukp_fields.h"

class Assumptions;

class DataContainerUKP : public DataContainer {
public:
    // Years 0 to 30 of the year series.
    static constexpr int kYears = 31;
    using YearColumns = std::array<DataFieldDecimal*, kYears>;

    DataContainerUKP(Assumptions* assumptions, int rowCount);

    // Binds the UKP name's member (exact, case-sensitive name) to the input
    // column at the position, then calls BindCountryInputField.
    void BindInputField(const std::string& name, int position) override;
    // The tape columns the steps read (core/tape_columns_read.h).
    TapeColumnsRead TapeColumnsTheModelReads() const override;
    // Creates the UKP calculated columns in their order, then calls
    // CreateCountryCalculatedFields. The run mode changes nothing.
    void CreateCalculatedFields(int runMode) override;

    // Tape columns, of the type the configuration gives them; empty when the
    // configuration defines no column of the name.
    LUMO_UKP_INPUT_FIELDS(LUMO_FAMILY_DECLARE_INPUT)

    LUMO_UKP_CALC_FIELDS(LUMO_FAMILY_DECLARE_D, LUMO_FAMILY_DECLARE_I, LUMO_FAMILY_DECLARE_A, LUMO_FAMILY_DECLARE_B,
                         LUMO_FAMILY_DECLARE_L, LUMO_FAMILY_DECLARE_NONE, LUMO_FAMILY_DECLARE_NONE)

    // Each series keeps its 31 columns by year.
    LUMO_UKP_YEAR_SERIES(LUMO_FAMILY_DECLARE_SERIES)
};
