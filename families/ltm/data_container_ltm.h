#pragma once
// The loan table of the LTM family (model codes 29 to 38). It replaces the
// base table's tape binding and calculated columns altogether: only the 29
// LTM tape names are bound and only the 48 LTM calculated columns exist, all
// of them decimals or integers, none per borrower or property (the family
// groups its rows by loan). The LTM algorithm reaches every column through
// the member of its name; "rowNumber" and "cLoanCount" are the base table's
// own members, which the row texts read. "cFoFHitTotal" and
// "cForeclosureCost" are LTM members that hide the base members of those
// names (which stay empty in an LTM table).

#include "core/data_container.h"
#include "families/common/family_column_macros.h"
#include "families/ltm/data_container_ltm_fields.h"

class Assumptions;

class DataContainerLTM : public DataContainer {
public:
    static constexpr int kCalculatedColumns = 48;

    DataContainerLTM(Assumptions* assumptions, int rowCount);

    // Binds the LTM name's member (exact, case-sensitive name) to the input
    // column at the position, then calls BindCountryInputField.
    void BindInputField(const std::string& name, int position) override;
    // The tape columns the steps read (core/tape_columns_read.h).
    TapeColumnsRead TapeColumnsTheModelReads() const override;
    // Creates the 48 LTM columns in their order, then calls
    // CreateCountryCalculatedFields. The run mode changes nothing.
    void CreateCalculatedFields(int runMode) override;

    // Tape columns, of the type the configuration gives them; empty when the
    // configuration defines no column of the name.
    LUMO_LTM_INPUT_FIELDS(LUMO_FAMILY_DECLARE_INPUT)

    LUMO_LTM_CALC_FIELDS(LUMO_FAMILY_DECLARE_D, LUMO_FAMILY_DECLARE_I, LUMO_FAMILY_DECLARE_NONE)
};
