#include "models/common/good_performance.h"

#include "config/assumptions.h"
#include "core/data_container.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/common/cell_reads.h"
#include "models/common/common_step_reads.h"

// What the step of this file reads by a loan's value (engine/loan_reads.h).
namespace good_performance_reads {
const loan_read::SlotRead kGoodPerformanceAdj{
    common_step_reads::GoodPerformance, "aGoodPerformanceAdj", {loan_read::ByBand("cRptSeasoning")}};
// The months since origination every model of this step takes from the
// origination date to the run date (the shared loan preparation).
const loan_read::Through kSeasoningOfOrigination{common_step_reads::GoodPerformance, "cRptSeasoning", "loanDateOrig"};
}  // namespace good_performance_reads

bool PerformedWell(DataContainer& dc, const Assumptions& a, int row) {
    if (!a.aGoodPerformanceAdjUse) return false;
    const DataFieldBase& worstArrears = LUMO_COLUMN(dc, loanWorstArrearsLast5yAmt, row);
    return !worstArrears.IsNull(row) && !(worstArrears.GetNumber(row) > 0);
}

void SetGoodPerformanceAdj(DataContainer& dc, const Assumptions& a, int row) {
    const DataFieldDecimal& seasoning = LUMO_COLUMN(dc, cRptSeasoning, row);
    const int band = Band(a.lstSeasoningGoodPerf, "lstSeasoningGoodPerf", seasoning.GetValue(row), row);
    LUMO_COLUMN(dc, cGoodPerformanceAdj, row)
        .SetNumber(row, good_performance_reads::kGoodPerformanceAdj(a.aGoodPerformanceAdj,
                                                                    loan_read::Band(band, &seasoning), row));
}
