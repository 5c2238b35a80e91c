// Quarterly house-price index and loan-to-value.

#include <algorithm>

#include "core/dates.h"
#include "engine/algo_step_checks.h"
#include "models/por/algo_por.h"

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

    int valuationDay = LUMO_COLUMN(dc, propValueDateLatest, row).GetInt(row);
    if (valuationDay > endDay) valuationDay = endDay;
    if (valuationDay < startDay) valuationDay = startDay;
    const int valuationRow = std::min(quarterRow(YearOfDayNumber(valuationDay), QuarterOfDayNumber(valuationDay)), lastRow);
    const int runRow = std::min(quarterRow(a.aDateRun.GetYear(), a.aDateRun.GetQuarter()), lastRow);
    const int region = LUMO_COLUMN(dc, cRegionIndex, row).GetInt(row);
    DataFieldDecimal& indexOrig = LUMO_COLUMN(dc, cIndexOrig, row);
    DataFieldDecimal& indexClose = LUMO_COLUMN(dc, cIndexClose, row);
    Guarded("aIndexTable", row, [&] {
        indexOrig.SetNumber(row, TableEntry(a.aIndexTable, valuationRow, region, "aIndexTable", row));
        indexClose.SetNumber(row, TableEntry(a.aIndexTable, runRow, region, "aIndexTable", row));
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
