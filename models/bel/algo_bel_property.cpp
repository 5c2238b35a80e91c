// The monthly house-price index and the indexed value of the adjusted
// property value, which a Belgian deal supplies through its calculated
// override file: no Belgian step computes "cPropValueLatestAdj".

#include <algorithm>

#include "core/checked_read.h"
#include "engine/algo_step_checks.h"
#include "models/bel/algo_bel.h"

void AlgoBEL::CalcPropIndex(int row) {
    DataContainerBEL& dc = Bel();
    const AssumptionsBEL& a = Belgian();
    const int start = a.aIndexStartDate.GetDayNumber();
    const int end = a.aIndexEndDate.GetDayNumber();
    // A missing valuation date reads 0 and so takes the first month.
    const int valued = std::max(start, std::min(end, LUMO_COLUMN(dc, propValueDateLatest, row).GetInt(row)));
    const int lastMonth = IndexMonth(end);
    const int origMonth = std::min(IndexMonth(valued), lastMonth);
    const int closeMonth = std::min(IndexMonth(a.aDateRun.GetDayNumber()), lastMonth);
    const int region = LUMO_COLUMN(dc, cRegionIndex, row).GetInt(row);
    DataFieldDecimal& indexOrig = LUMO_COLUMN(dc, cIndexOrig, row);
    DataFieldDecimal& indexClose = LUMO_COLUMN(dc, cIndexClose, row);
    Guarded("aIndexTable", row, [&] {
        indexOrig.SetNumber(row, CheckedAt(CheckedAt(a.aIndexTable, origMonth), region));
        indexClose.SetNumber(row, CheckedAt(CheckedAt(a.aIndexTable, closeMonth), region));
    });
}

void AlgoBEL::CalcIndexedPropValue(int row) {
    DataContainerBEL& dc = Bel();
    const double value = LUMO_COLUMN(dc, cPropValueLatestAdj, row).GetValue(row);
    LUMO_COLUMN(dc, cIndexedPropValue, row).SetNumber(row, LUMO_COLUMN(dc, cIndexation, row).GetValue(row) * value);
    LUMO_COLUMN(dc, cIndexedPropValueForJH, row)
        .SetNumber(row, value * LUMO_COLUMN(dc, cIndexationForJH, row).GetValue(row));
}

// "cOLTV", "cCLTV" and "cCLTVIndexed" keep what the override file gives
// them; the band follows from the kept "cOLTV".
void AlgoBEL::CalcLTV(int /*row*/) {}
