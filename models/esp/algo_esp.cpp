/*
 * Binds the Spanish algorithm to a chunk: it checks the table's class, then works out the postcode
 * list and index quarters once for the whole chunk. The index dates have to be in the assumption
 * set before the table is given.
 */
#include "models/esp/algo_esp.h"

#include <stdexcept>
#include <string>

#include "core/dates.h"
#include "engine/algo_step_checks.h"

AlgoESP::AlgoESP(AssumptionsESP* assumptions) : AlgoCountryBase(assumptions), spanish_(assumptions) {}

void AlgoESP::SetCountryDataContainer(DataContainer* table) {
    espTable_ = dynamic_cast<DataContainerESP*>(table);
    if (table != nullptr && espTable_ == nullptr)
        throw std::runtime_error("The Spanish model needs the Spanish loan table");

    const AssumptionsESP& a = Spanish();
    postcodes_ = a.FindLookupList("lstPostcode");
    const int startDay = a.aIndexStartDate.GetDayNumber();
    const int endDay = a.aIndexEndDate.GetDayNumber();
    indexStartYear_ = YearOfDayNumber(startDay);
    indexStartQuarter_ = (MonthOfDayNumber(startDay) - 1) / 3;
    const int endQuarter = (MonthOfDayNumber(endDay) - 1) / 3;
    // Counts both end quarters: 1995-04-01 (quarter 1) to 1996-01-01 (quarter 0) gives 4 * 1 - 1 +
    // 0 + 1 = 4.
    indexEndRow_ = 4 * (YearOfDayNumber(endDay) - indexStartYear_) - indexStartQuarter_ + endQuarter + 1;
}

void AlgoESP::ResetState() { Spanish().RestoreGeoConcentrationHit(); }

bool AlgoESP::IsRestructured(int row) const { return IsTrue(LUMO_COLUMN(Esp(), loanFlagRestructured, row), row); }
