// What the good-performance steps of good_performance.cpp read.

#include "config/assumption_list.h"
#include "models/common/common_step_reads.h"

namespace common_step_reads {

// Built on the first call and shared by all later ones, so the reference stays valid. Without the
// switch the run goes on with no adjustment; without the table it ends, but only once a loan gets
// that far.
const AssumptionFragment& GoodPerformance() {
    static const AssumptionFragment fragment(
        "PerformedWell, SetGoodPerformanceAdj",
        {
            {"aGoodPerformanceAdjUse", "", WhenAbsent::kHeld, "no loan takes the good-performance adjustment"},
            {"aGoodPerformanceAdj", "IDX1 band of months since origination (lstSeasoningGoodPerf)",
             WhenAbsent::kEndsRun,
             "read only when aGoodPerformanceAdjUse is TRUE, for a loan without arrears in five years"},
        });
    return fragment;
}

}  // namespace common_step_reads
