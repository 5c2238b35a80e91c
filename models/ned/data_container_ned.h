#pragma once
// The loan table of the Netherlands model: the base table plus the Dutch tape
// columns (guarantee flag, construction deposit, savings, credit-bureau code,
// other claims) and the Dutch calculated columns, among them eleven series of
// one column per year 0 to 30 for the guarantee (NHG) results. The Dutch
// algorithm reaches every column through the member of its name.

#include <array>
#include <string>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "models/ned/data_container_ned_fields.h"

class DataContainerNED : public DataContainer {
public:
    // Years 0 to 30 of the year series.
    static constexpr int kYears = 31;
    using YearColumns = std::array<DataFieldDecimal*, kYears>;

    DataContainerNED(Assumptions* assumptions, int rowCount);

    void BindCountryInputField(const std::string& name, int position) override;

    // The tape columns the steps read (core/tape_columns_read.h).

    TapeColumnsRead TapeColumnsTheModelReads() const override;
    void CreateCountryCalculatedFields(int runMode) override;

    // Tape columns; empty when the configuration defines no column of the name.
#define LUMO_NED_DECLARE_INPUT(name) DataFieldBase* name = nullptr;
    LUMO_NED_INPUT_FIELDS(LUMO_NED_DECLARE_INPUT)
#undef LUMO_NED_DECLARE_INPUT

#define LUMO_NED_DECLARE_D(name, text) DataFieldDecimal* name = nullptr;
#define LUMO_NED_DECLARE_T(name, text) DataFieldText* name = nullptr;
#define LUMO_NED_DECLARE_B(name, text) DataFieldBoolean* name = nullptr;
#define LUMO_NED_DECLARE_A(name, text) DataFieldDate* name = nullptr;
    LUMO_NED_CALC_FIELDS_HEAD(LUMO_NED_DECLARE_D, LUMO_NED_DECLARE_D, LUMO_NED_DECLARE_T, LUMO_NED_DECLARE_B)
    LUMO_NED_CALC_FIELDS_TAIL(LUMO_NED_DECLARE_D, LUMO_NED_DECLARE_A, LUMO_NED_DECLARE_B)
#undef LUMO_NED_DECLARE_D
#undef LUMO_NED_DECLARE_T
#undef LUMO_NED_DECLARE_B
#undef LUMO_NED_DECLARE_A

    // Each series keeps its 31 columns by year. The "Total" series and the
    // payout, weight and vector series hold borrower figures on the
    // borrower's last loan. The series are not reset between the scenario
    // runs of a chunk (see CreateCountryCalculatedFields).
#define LUMO_NED_DECLARE_SERIES(name) YearColumns name{};
    LUMO_NED_YEAR_SERIES(LUMO_NED_DECLARE_SERIES)
#undef LUMO_NED_DECLARE_SERIES
};
