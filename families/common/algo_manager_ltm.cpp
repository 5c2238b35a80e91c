/*
 * Runs one scenario of an AlgoFamilyLTM algorithm as a fixed sequence of passes over the loan
 * rows, some by property group and some by borrower group. Later passes build on the figures that
 * earlier ones left in the algorithm, so their order matters: loan values, then indexed values and
 * ratios, default figures, loss figures, and last the sums for the pool. The pool results follow
 * once the end of the rows has been notified.
 */
#include "families/common/algo_manager_ltm.h"

#include <stdexcept>

#include "config/assumptions.h"
#include "families/common/family_run_steps.h"

namespace {

// The family's highest scenario value: the final steps run in its run.
constexpr int kLastScenarioValue = 17;
constexpr int kDebugLine = 65;

}  // namespace

AlgoManagerLTM::AlgoManagerLTM(Assumptions* assumptions, AlgoCountryBaseSuper* algorithm, int rowCount,
                               int modelCode)
    : AlgoManager(assumptions, algorithm, rowCount, modelCode),
      familyAlgorithm_(dynamic_cast<AlgoFamilyLTM*>(algorithm)) {
    // dynamic_cast also yields null for a null algorithm, so both cases stop here and Run can
    // dereference familyAlgorithm_ without a check.
    if (familyAlgorithm_ == nullptr)
        throw std::runtime_error("AlgoManagerLTM: the algorithm is not one of the LTM family");
}

void AlgoManagerLTM::Run(bool isFirstScenario, int dataFileIndex) {
    AlgoFamilyLTM& algo = *familyAlgorithm_;
    family_run::StartScenario(*this, "AlgoManagerLTM::Run", kDebugLine);
    algo.PrepareScenario(isFirstScenario);
    const std::vector<LoanGroup>& borrowers = borrowerGroups_.Groups();
    const std::vector<LoanGroup>& properties = propertyGroups_.Groups();

    using family_run::ForEachGroup;
    ForEachGroup(properties, [&](const LoanGroup& group) {
        for (int row : group) algo.PrepareLoanValues(row);
    });
    ForEachGroup(borrowers, [&](const LoanGroup& group) {
        // Two loops, not one: CalcPropValueIndexed has run for the whole group before the first
        // CalcLTVAndPTI, which can then rely on the values of the borrower's other rows.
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
            // Only this pass gives ForEachGroup a slice size; the others take its default.
            for (int row : group) algo.AccumulateLoanLoss(isFirstScenario, row);
        },
        family_run::kRowsPerSliceOfYearSums);
    family_run::NotifyEndOfRows(*this);
    algo.CalcPoolResults(isFirstScenario);
    // Scenarios below 17 skip this block; the run of 17 fills the scale for values 1 to 17 in
    // ascending order, all with the same isLast.
    if (assumptions_->aScenario == kLastScenarioValue) {
        const bool isLast = family_run::IsLastDataFile(*this, dataFileIndex);
        for (int value = 1; value <= kLastScenarioValue; ++value) algo.FillScenarioScale(value, isLast);
    }
    family_run::EndScenario(*this);
}

void AlgoManagerLTM::PrepareLoans(int dataFileIndex) { family_run::PrepareLoans(*this, dataFileIndex); }
