// Rates, regions, balances, the report figures of the preparation, the
// yearly house-price index, the indexed value, loan-to-value and DTI class.

#include <algorithm>

#include "core/dates.h"
#include "core/rounding.h"
#include "core/table_slots.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/ita/algo_ita.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace ita_preparation_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsITA::List;
const SlotRead kPropertyJRegion{kOwn, "aRegionsToJRegions", {ByCode("propRegion2")}};
const SlotRead kBorrowerJRegion{kOwn, "aRegionsToJRegions", {ByCode("borrRegion2")}};
// The row is the region's (cRegionIndex, the property's region); the column
// the year of the valuation, counted from the index start (1), at most the
// year of the index end.
const SlotRead kIndexTable{kOwn, "aIndexTable", {ByCode("cRegionIndex"), ByBand("propValueDateOrig")}};
const Through kRegionIndex{kOwn, "cRegionIndex", "propRegion2"};
const SlotRead kRegCodeDTIClITA{kOwn, "aRegCodeDTIClITA", {ByCode("borrRegion2")}};
// The OLTV band (the shared step's band of cOLTV): the original balances
// and prior charge over the original value, of a loan of the first rank.
const Through kOLTVOfRank{kOwn, "cOLTVBand", "loanEconomicRank"};
const Through kOLTVOfBalance{kOwn, "cOLTVBand", "loanAssoLoanBalOrig"};
const Through kOLTVOfAdjustedBalance{kOwn, "cOLTVBand", "loanBalOrigAdj"};
const Through kOLTVOfPriorCharge{kOwn, "cOLTVBand", "loanPriorChargeAmt"};
const Through kOLTVOfValue{kOwn, "cOLTVBand", "propValueOrig"};
}  // namespace ita_preparation_reads

void AlgoITA::CalcLoanPreCountry(int row) {
    DataContainerITA& dc = Ita();
    const AssumptionsITA& a = Italian();

    // The reference rate is floored.
    LUMO_COLUMN(dc, cEURIBOR, row).SetNumber(row, a.aEURIBORFLOOR > a.aEURIBOR ? a.aEURIBORFLOOR : a.aEURIBOR);
    const DataFieldBase& effectiveRate = LUMO_COLUMN(dc, loanIREffective, row);
    LUMO_COLUMN(dc, cEffectiveLoanIR, row)
        .SetNumber(row, effectiveRate.IsNull(row) ? 0.0 : effectiveRate.GetNumber(row));

    // SetInt leaves a read-only (overridden) column alone.
    const DataFieldBase& propertyRegion = LUMO_COLUMN(dc, propRegion2, row);
    const int region = propertyRegion.GetInt(row);
    LUMO_COLUMN(dc, cRegionMVD, row).SetInt(row, region);
    LUMO_COLUMN(dc, cRegionIndex, row).SetInt(row, region);
    LUMO_COLUMN(dc, cRegionJumbo, row)
        .SetInt(row, propertyRegion.IsNull(row)
                         ? kDefaultRegion
                         : RoundToInt(ita_preparation_reads::kPropertyJRegion(
                               a.aRegionsToJRegions, loan_read::Code(propertyRegion, row), row)));

    // A borrower's region beyond the table counts as the default region: the
    // slot past the last region a Cell gives is beyond it too. Region 0
    // reads its slot as every code 0 no Cell gives does (and is said).
    const DataFieldBase& borrowerRegion = LUMO_COLUMN(dc, borrRegion2, row);
    const int borrowerCode = borrowerRegion.GetInt(row);
    const bool beyond = borrowerCode >= static_cast<int>(a.aRegionsToJRegions.size()) ||
                        (borrowerCode != 0 && table_slots::IsUngiven(&a.aRegionsToJRegions, borrowerCode));
    LUMO_COLUMN(dc, cRptRegionMacroBorr, row)
        .SetNumber(row, borrowerRegion.IsNull(row) || beyond
                            ? kDefaultRegion
                            : RoundToInt(ita_preparation_reads::kBorrowerJRegion(
                                  a.aRegionsToJRegions, loan_read::Code(borrowerRegion, row), row)));

    // Writes into the input columns, which later steps read as given.
    DataFieldBase& balOrigAdj = LUMO_COLUMN(dc, loanBalOrigAdj, row);
    if (balOrigAdj.IsNull(row) || balOrigAdj.GetNumber(row) <= 0)
        balOrigAdj.StoreNumberPresent(row, LUMO_COLUMN(dc, loanBalOrig, row).GetNumber(row));
    DataFieldBase& balCurrAdj = LUMO_COLUMN(dc, loanBalCurrAdj, row);
    if (balCurrAdj.IsNull(row) || balCurrAdj.GetNumber(row) <= 0)
        balCurrAdj.StoreNumberPresent(row, LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row));
    DataFieldBase& insurance = LUMO_COLUMN(dc, propInsuranceCost, row);
    if (insurance.IsNull(row) || insurance.GetNumber(row) <= 0) insurance.StoreNumberPresent(row, 0.0);

    // From here on every step sees the original value as the latest one. The
    // report keeps the tape's latest value, which the column no longer holds
    // from the second scenario of a chunk on.
    DataFieldBase& latest = LUMO_COLUMN(dc, propValueLatest, row);
    LUMO_COLUMN(dc, cRptPropValueLatest, row).SetNumber(row, dc.TapePropValueLatest(row, latest.GetNumber(row)));
    latest.StoreNumberPresent(row, LUMO_COLUMN(dc, propValueOrig, row).GetNumber(row));

    const double runDay = a.aDateRun.GetDayNumber();
    LUMO_COLUMN(dc, cRptOptionSwitch, row)
        .SetNumber(row, (LUMO_COLUMN(dc, loanIRSwitchDate, row).GetNumber(row) - runDay) / kDaysPerMonth);
    LUMO_COLUMN(dc, cRptPropMthValuationAndOrig, row)
        .SetNumber(row, (LUMO_COLUMN(dc, propValueDateOrig, row).GetNumber(row) -
                         LUMO_COLUMN(dc, loanDateOrig, row).GetNumber(row)) /
                            kDaysPerMonth);
}

void AlgoITA::CalcPropIndex(int row) {
    DataContainerITA& dc = Ita();
    const AssumptionsITA& a = Italian();
    // Column 1 of the index table is the year of the index start date, the
    // last column the year of its end date.
    const int startYear = YearOfDayNumber(a.aIndexStartDate.GetDayNumber());
    const int endYear = YearOfDayNumber(a.aIndexEndDate.GetDayNumber());
    const DataFieldBase& valuationDate = LUMO_COLUMN(dc, propValueDateOrig, row);
    const int valuationYear = YearOfDayNumber(valuationDate.GetInt(row));
    const int last = endYear - startYear + 1;
    const int column = std::min(RoundToInt(std::max(startYear, valuationYear) - startYear + 1), last);
    const loan_read::Index region = loan_read::Code(LUMO_COLUMN(dc, cRegionIndex, row), row);
    DataFieldDecimal& indexOrig = LUMO_COLUMN(dc, cIndexOrig, row);
    DataFieldDecimal& indexClose = LUMO_COLUMN(dc, cIndexClose, row);
    Guarded("aIndexTable", row, [&] {
        const auto& index = ita_preparation_reads::kIndexTable;
        indexOrig.SetNumber(row, index(a.aIndexTable, region, loan_read::Band(column, &valuationDate), row));
        indexClose.SetNumber(row, index(a.aIndexTable, region, loan_read::Band(last), row));
    });
}

void AlgoITA::CalcIndexedPropValue(int row) {
    DataContainerITA& dc = Ita();
    // The latest value holds the original one (see CalcLoanPreCountry).
    const double latest = LUMO_COLUMN(dc, propValueLatest, row).GetNumber(row);
    const double appraised = LUMO_COLUMN(dc, propValueOrigAPV, row).GetNumber(row);
    DataFieldDecimal& indexed = LUMO_COLUMN(dc, cIndexedPropValue, row);
    DataFieldDecimal& indexedForJH = LUMO_COLUMN(dc, cIndexedPropValueForJH, row);
    // Only homes follow the house-price index.
    if (IsResidential(row)) {
        indexed.SetNumber(row, latest * LUMO_COLUMN(dc, cIndexation, row).GetValue(row));
        indexedForJH.SetNumber(row, appraised * LUMO_COLUMN(dc, cIndexationForJH, row).GetValue(row));
    } else {
        indexed.SetNumber(row, latest);
        indexedForJH.SetNumber(row, appraised);
    }
}

void AlgoITA::CalcLTV(int row) {
    DataContainerITA& dc = Ita();
    // Behind a prior charge the loan counts as fully drawn against the value.
    double oltv = 1.0;
    if (LUMO_COLUMN(dc, loanEconomicRank, row).GetNumber(row) <= 1)
        oltv = (LUMO_COLUMN(dc, loanAssoLoanBalOrig, row).GetNumber(row) +
                LUMO_COLUMN(dc, loanBalOrigAdj, row).GetNumber(row) +
                LUMO_COLUMN(dc, loanPriorChargeAmt, row).GetNumber(row)) /
               LUMO_COLUMN(dc, propValueOrig, row).GetNumber(row);
    LUMO_COLUMN(dc, cOLTV, row).SetNumber(row, oltv);
}

void AlgoITA::CalcDTIClass(int row) {
    DataContainerITA& dc = Ita();
    LUMO_COLUMN(dc, cDTIClass, row)
        .SetNumber(row, ita_preparation_reads::kRegCodeDTIClITA(
                            Italian().aRegCodeDTIClITA, loan_read::Code(LUMO_COLUMN(dc, borrRegion2, row), row), row));
}
