// Quarterly house-price index and loan-to-value.

#include <algorithm>

#include "core/dates.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/por/algo_por.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace por_property_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsPOR::List;
// IDX1, the quarter of the valuation (1 the quarter of the index start); IDX2,
// the region aRegionsToJRegions gives the property's (cRegionIndex).
const SlotRead kIndexTable{kOwn, "aIndexTable", {ByBand("propValueDateLatest"), ByCode("cRegionIndex")}};
// The OLTV band (CalcLTV): the borrower's total original balance (each
// loan's adjusted original balance and associated loans' original balance,
// summed over the borrower) over the original value.
const Through kOLTVOfAdjustedBalance{kOwn, "cOLTVBand", "loanBalOrigAdj"};
const Through kOLTVOfBalance{kOwn, "cOLTVBand", "loanAssoLoanBalOrig"};
const Through kOLTVOfValue{kOwn, "cOLTVBand", "propValueOrig"};
}  // namespace por_property_reads

void AlgoPOR::CalcPropIndex(int row) {
    DataContainerPOR& dc = Por();
    const AssumptionsPOR& a = Portuguese();
    const int startDay = a.aIndexStartDate.GetDayNumber();
    const int endDay = a.aIndexEndDate.GetDayNumber();
    const int startYear = a.aIndexStartDate.GetYear();
    const int startQuarter = a.aIndexStartDate.GetQuarter();
    // Row 1 of the index table is the quarter of the index start date; no
    // row after the quarter of the index end date is read.
    auto quarterRow = [&](int year, int quarter) { return 4 * (year - startYear) - startQuarter + quarter + 1; };
    const int lastRow = quarterRow(a.aIndexEndDate.GetYear(), a.aIndexEndDate.GetQuarter());

    const DataFieldBase& valuationDate = LUMO_COLUMN(dc, propValueDateLatest, row);
    int valuationDay = valuationDate.GetInt(row);
    if (valuationDay > endDay) valuationDay = endDay;
    if (valuationDay < startDay) valuationDay = startDay;
    const int valuationRow = std::min(quarterRow(YearOfDayNumber(valuationDay), QuarterOfDayNumber(valuationDay)), lastRow);
    const int runRow = std::min(quarterRow(a.aDateRun.GetYear(), a.aDateRun.GetQuarter()), lastRow);
    // Region 0 comes from aRegionsToJRegions, whose read said it.
    const DataFieldBase& regionIndex = LUMO_COLUMN(dc, cRegionIndex, row);
    const loan_read::Index region = loan_read::Derived(regionIndex.GetInt(row), regionIndex);
    DataFieldDecimal& indexOrig = LUMO_COLUMN(dc, cIndexOrig, row);
    DataFieldDecimal& indexClose = LUMO_COLUMN(dc, cIndexClose, row);
    Guarded("aIndexTable", row, [&] {
        const auto& index = por_property_reads::kIndexTable;
        indexOrig.SetNumber(row, index(a.aIndexTable, loan_read::Band(valuationRow, &valuationDate), region, row));
        indexClose.SetNumber(row, index(a.aIndexTable, loan_read::Band(runRow), region, row));
    });
}

void AlgoPOR::CalcLTV(int row) {
    DataContainerPOR& dc = Por();
    const AssumptionsPOR& a = Portuguese();
    // Borrower totals over the property's values; a value of 0 gives an
    // infinite or undefined ratio, stored as it comes.
    LUMO_COLUMN(dc, cOLTV, row)
        .SetNumber(row, LUMO_COLUMN(dc, cTotalBalOrigBorr, row).GetValue(row) /
                                LUMO_COLUMN(dc, propValueOrig, row).GetNumber(row) +
                            a.aFAdvOfOLTMV);
    DataFieldDecimal& cltv = LUMO_COLUMN(dc, cCLTV, row);
    cltv.SetNumber(row, LUMO_COLUMN(dc, cTotalBalCurrBorr, row).GetValue(row) /
                            LUMO_COLUMN(dc, propValueLatest, row).GetNumber(row));
    LUMO_COLUMN(dc, cCLTVIndexed, row)
        .SetNumber(row, cltv.GetValue(row) / LUMO_COLUMN(dc, cIndexation, row).GetValue(row));
}
