#pragma once
// The loan table of the French model: the base table plus the French tape
// columns (fixed rate, guarantor, remaining term, borrower profile, specific
// increases and haircuts, pari passu share and prior liens) and the French
// calculated columns. The French algorithm reaches every column through the
// member of its name.
//
// Four French calculated columns carry the names of base calculated columns:
// "cOLTV", "cCLTV", "cCLTVIndexed" and "cBaseFoF". The French set creates
// them a second time, so the name (every look-up by name: the result rows,
// the reports) and the members declared here refer to the French columns,
// while the base members, reached as `DataContainer::cOLTV`, keep the earlier
// ones, which the default steps the French model keeps read and write.

#include <string>

#include "core/data_container.h"
#include "core/list_source.h"
#include "models/fra/data_container_fra_fields.h"

class DataContainerFRA : public DataContainer {
public:
    DataContainerFRA(const ListSource* assumptions, int rowCount);

    void BindCountryInputField(const std::string& name, int position) override;

    // The tape columns the steps read (core/tape_columns_read.h).

    TapeColumnsRead TapeColumnsTheModelReads() const override;
    void CreateCountryCalculatedFields(int runMode) override;

    static constexpr int kInputFieldCount = 21;
    static constexpr int kCalculatedFieldCount = 47;

#define LUMO_FRA_DECLARE_INPUT(name) DataFieldBase* name = nullptr;
    LUMO_FRA_INPUT_FIELDS(LUMO_FRA_DECLARE_INPUT)
#undef LUMO_FRA_DECLARE_INPUT

#define LUMO_FRA_DECLARE_CALC(name, type, defaultText) DataField##type* name = nullptr;
    LUMO_FRA_CALC_FIELDS(LUMO_FRA_DECLARE_CALC)
#undef LUMO_FRA_DECLARE_CALC
};
