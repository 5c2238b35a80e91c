/*
 * Runs one scenario over a chunk by driving the family algorithm through five passes over the
 * property and borrower groups: loan values, indexed values with ratios, default probability, loss
 * severity, and the loss sums. Each pass is a separate walk because its steps come after the
 * earlier ones. Pool results wait for the end-of-row work, and the scenario scale is filled only
 * in the run of the last scenario value.
 */
#include "families/ltm/algo_manager_ltm.h"

#include <utility>

#include "config/assumptions.h"
#include "families/common/family_run_steps.h"
#include "families/ltm/algo_country_base_ltm.h"

namespace {

constexpr int kLastScenarioValue = AlgoCountryBaseLTM::kLastScenarioValue;
constexpr int kDebugLine = 65;

}  // namespace

// The cast to the family type happens here, so an algorithm of another family throws
// std::runtime_error at construction and not in the middle of a run.
AlgoManagerLTM::AlgoManagerLTM(Assumptions* assumptions, AlgoCountryBaseSuper* algorithm, int rowCount,
                               int modelCode)
    : AlgoManagerFamily(assumptions, algorithm, rowCount, modelCode),
      familyAlgorithm_(FamilyAlgorithmOf<AlgoFamilyLTM>(algorithm, "AlgoManagerLTM", "LTM")) {}

void AlgoManagerLTM::Run(bool isFirstScenario, int dataFileIndex) {
    AlgoFamilyLTM& algo = *familyAlgorithm_;
    EndOfRowWork endOfRowWork = TakeEndOfRowWork();
    family_run::StartScenario(*this, "AlgoManagerLTM::Run", kDebugLine);
    algo.PrepareScenario(isFirstScenario);
    const std::span<const LoanGroup> borrowers = borrowerGroups_.Groups();
    const std::span<const LoanGroup> properties = propertyGroups_.Groups();

    using family_run::ForEachGroup;
    ForEachGroup(properties, [&](const LoanGroup& group) {
        for (int row : group) algo.PrepareLoanValues(row);
    });
    ForEachGroup(borrowers, [&](const LoanGroup& group) {
        // Two loops, so that each row of the group has its indexed value before the first ratio is
        // computed. With rows 0 and 2 in one group the order is value 0, value 2, ratio 0, ratio
        // 2.
        for (int row : group) algo.CalcPropValueIndexed(row);
        for (int row : group) algo.CalcLTVAndPTI(row);
    });
    ForEachGroup(borrowers, [&](const LoanGroup& group) {
        for (int row : group) {
            algo.CalcBasePd(row);
            algo.CalcOriginatorHit(row);
            algo.CalcSegmentHits(row);
            algo.CalcBasePdSSAdj(row);
            algo.CalcFinalPd(row);
        }
    });
    ForEachGroup(properties, [&](const LoanGroup& group) {
        for (int row : group) {
            algo.CalcDistressedPropValue(row);
            algo.CalcNetProceeds(row);
            algo.CalcLgd(row);
        }
    });
    ForEachGroup(
        borrowers, [&](const LoanGroup& group) {
            for (int row : group) algo.AccumulateLoanLoss(isFirstScenario, row);
        },
        family_run::kRowsPerSliceOfYearSums);
    // Moves the work taken at the start of the run, so endOfRowWork must not be used after this
    // call.
    NotifyEndOfRows(std::move(endOfRowWork));
    algo.CalcPoolResults(isFirstScenario);
    if (assumptions_->aScenario == kLastScenarioValue) {
        const bool isLast = family_run::IsLastDataFile(*this, dataFileIndex);
        for (int value = 1; value <= kLastScenarioValue; ++value) algo.FillScenarioScale(value, isLast);
    }
    family_run::EndScenario(*this);
}
