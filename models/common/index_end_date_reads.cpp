// What DeriveIndexEndDate (index_end_date.cpp) reads.

#include "config/assumption_list.h"
#include "models/common/common_step_reads.h"

namespace common_step_reads {

// Neither date ends the run when absent. The index then ends on its start day, because the outer
// maximum in DeriveIndexEndDate lifts any earlier day to the start.
const AssumptionFragment& IndexEndDate() {
    static const AssumptionFragment fragment(
        "DeriveIndexEndDate",
        {
            {"aIndexEndDate", "", WhenAbsent::kHeld,
             "held between aIndexStartDate and aIndexEndDateLimit: the index ends at aIndexStartDate"},
            {"aIndexEndDateLimit", "", WhenAbsent::kHeld,
             "aIndexEndDate is held at most at it: the index ends at aIndexStartDate"},
        });
    return fragment;
}

}  // namespace common_step_reads
