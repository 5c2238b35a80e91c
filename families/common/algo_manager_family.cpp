/*
 * Hands the reports' end-of-row work over once per run and walks the included rows for those
 * calculations.
 */
#include "families/common/algo_manager_family.h"

#include <utility>

#include "families/common/family_run_steps.h"
#include "results/result_catalog.h"

void AlgoManagerFamily::PrepareLoans(int dataFileIndex) { family_run::PrepareLoans(*this, dataFileIndex); }

AlgoManagerFamily::EndOfRowWork AlgoManagerFamily::TakeEndOfRowWork() {
    EndOfRowWork work = std::move(alongsideReports_);
    // A moved-from member may still hold something, so it is emptied explicitly to keep one run's
    // work out of the next.
    alongsideReports_ = {};
    return work;
}

void AlgoManagerFamily::NotifyEndOfRows(EndOfRowWork work) {
    if (groupStepsInParallel_) {
        RunEndOfRowReports(borrowerGroups_, std::move(work));
        return;
    }
    if (resultCatalog_ == nullptr) return;
    for (const LoanGroup& group : borrowerGroups_)
        for (int row : group) resultCatalog_->NotifyEndDatarow(row);
}
