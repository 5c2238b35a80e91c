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
#include "families/ltm/data_container_ltm_fields.h"

class Assumptions;

class DataContainerLTM : public DataContainer {
public:
    static constexpr int kCalculatedColumns = 48;

    DataContainerLTM(Assumptions* assumptions, int rowCount);

    // Binds the LTM name's member (exact, case-sensitive name) to the input
    // column at the position, then calls BindCountryInputField.
    void BindInputField(const std::string& name, int position) override;
    // Creates the 48 LTM columns in their order, then calls
    // CreateCountryCalculatedFields. The run mode changes nothing.
    void CreateCalculatedFields(int runMode) override;

    // Tape columns, of the type the configuration gives them; empty when the
    // configuration defines no column of the name.
#define LUMO_LTM_DECLARE_INPUT(name) DataFieldBase* name = nullptr;
    LUMO_LTM_INPUT_FIELDS(LUMO_LTM_DECLARE_INPUT)
#undef LUMO_LTM_DECLARE_INPUT

#define LUMO_LTM_DECLARE_D(name, text) DataFieldDecimal* name = nullptr;
#define LUMO_LTM_DECLARE_I(name, text) DataFieldInteger* name = nullptr;
#define LUMO_LTM_DECLARE_NONE(name, text)
    LUMO_LTM_CALC_FIELDS(LUMO_LTM_DECLARE_D, LUMO_LTM_DECLARE_I, LUMO_LTM_DECLARE_NONE)
#undef LUMO_LTM_DECLARE_D
#undef LUMO_LTM_DECLARE_I
#undef LUMO_LTM_DECLARE_NONE
};
