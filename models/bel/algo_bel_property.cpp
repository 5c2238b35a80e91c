// The monthly house-price index and the indexed value of the adjusted
// property value, which a Belgian deal supplies through its calculated
// override file: no Belgian step computes "cPropValueLatestAdj".

#include <algorithm>

#include "core/checked_read.h"
#include "engine/algo_step_checks.h"
#include "models/bel/algo_bel.h"
#include "models/common/benelux_steps.h"

// The tape's latest valuation; a missing date reads 0 and so takes the first
// month (the Dutch step reads the borrower's adjusted valuation date).
void AlgoBEL::CalcPropIndex(int row) {
    DataContainerBEL& dc = Bel();
    benelux_steps::CalcPropIndex(dc, Belgian(), LUMO_COLUMN(dc, propValueDateLatest, row).GetInt(row), row);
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
