#pragma once
// The loan table of the South African model: the base table plus the South
// African tape columns (advance and maturity dates, value and coupon at
// advance, arrears amounts, debt review, province, automated valuation,
// mortgage deed) and 49 South African calculated columns, all Decimal.
//
// "cOTM" and "cRTM" are created a second time here: the names (reports,
// visibility, override files) find these South African columns, months from
// advance and from the run date to maturity at 30.5 days a month; the base
// columns of those names stay in the table and are still written through the
// base members by the inherited term step. The members below hide the base
// ones, so a step reaching the table as DataContainerZAF writes the South
// African columns.

#include <string>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "models/zaf/data_container_zaf_fields.h"

class DataContainerZAF : public DataContainer {
public:
    DataContainerZAF(Assumptions* assumptions, int rowCount);

    void BindCountryInputField(const std::string& name, int position) override;

    // The tape columns the steps read (core/tape_columns_read.h).

    TapeColumnsRead TapeColumnsTheModelReads() const override;
    void CreateCountryCalculatedFields(int runMode) override;

#define LUMO_ZAF_DECLARE_INPUT(name) DataFieldBase* name = nullptr;
    LUMO_ZAF_INPUT_FIELDS(LUMO_ZAF_DECLARE_INPUT)
#undef LUMO_ZAF_DECLARE_INPUT
#define LUMO_ZAF_DECLARE_CALC(name, defaultText) DataFieldDecimal* name = nullptr;
    LUMO_ZAF_CALC_FIELDS(LUMO_ZAF_DECLARE_CALC)
#undef LUMO_ZAF_DECLARE_CALC
};
