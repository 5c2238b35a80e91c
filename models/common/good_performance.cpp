#include "models/common/good_performance.h"

#include "config/assumptions.h"
#include "core/data_container.h"
#include "engine/algo_step_checks.h"
#include "models/common/cell_reads.h"

bool PerformedWell(DataContainer& dc, const Assumptions& a, int row) {
    if (!a.aGoodPerformanceAdjUse) return false;
    const DataFieldBase& worstArrears = LUMO_COLUMN(dc, loanWorstArrearsLast5yAmt, row);
    return !worstArrears.IsNull(row) && !(worstArrears.GetNumber(row) > 0);
}

void SetGoodPerformanceAdj(DataContainer& dc, const Assumptions& a, int row) {
    const int band =
        Band(a.lstSeasoningGoodPerf, "lstSeasoningGoodPerf", LUMO_COLUMN(dc, cRptSeasoning, row).GetValue(row), row);
    LUMO_COLUMN(dc, cGoodPerformanceAdj, row)
        .SetNumber(row, TableEntry(a.aGoodPerformanceAdj, band, "aGoodPerformanceAdj", row));
}
