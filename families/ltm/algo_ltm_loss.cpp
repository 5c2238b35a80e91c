// The loss of an LTM loan: the indexed property value after the scenario's
// home-price decline and the forced-sale haircut, the net proceeds after
// the foreclosure cost, the loss given default, and the loan's share of the
// pool sums of its scenario.

#include <algorithm>

#include "core/checked_read.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "families/common/pool_sums.h"
#include "families/ltm/algo_country_base_ltm.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace ltm_loss_reads {
const loan_read::SlotRead kHPDTable{&AssumptionsLTM::List, "aHPDTable", {loan_read::ByScenario()}};
}  // namespace ltm_loss_reads

#define IN(member) LUMO_COLUMN(t, member, row)

void AlgoCountryBaseLTM::CalcDistressedPropValue(int row) {
    DataContainerLTM& t = Table();
    const AssumptionsLTM& a = *ltmAssumptions_;
    t.cHpd->SetNumber(row, ltm_loss_reads::kHPDTable(a.aHPDTable, loan_read::Scenario(a.aScenario), row));
    t.cHpdAdjPropVal->SetNumber(row, t.cPropValueIndexed->GetValue(row) * (1 - t.cHpd->GetValue(row)));
    t.cDistressedPropValue->SetNumber(row, t.cHpdAdjPropVal->GetValue(row) * (1 - a.aFSAAdj));
}

void AlgoCountryBaseLTM::CalcNetProceeds(int row) {
    DataContainerLTM& t = Table();
    const double distressed = t.cDistressedPropValue->GetValue(row);
    t.cForeclosureCost->SetNumber(row, distressed * ltmAssumptions_->aForeclosureCostVariable);
    t.cNetProceedst->SetNumber(row, std::max(distressed - t.cForeclosureCost->GetValue(row), 0.0));
}

void AlgoCountryBaseLTM::CalcLgd(int row) {
    DataContainerLTM& t = Table();
    const double balance = IN(icurLoanAmt).GetNumber(row);
    t.cLossAmount->SetNumber(row, std::max(balance - t.cNetProceedst->GetValue(row), 0.0));
    // A loan without balance loses nothing: 0, not 0 / 0, which would make
    // the pool's WALGD undefined.
    t.cLgd->SetNumber(row, balance == 0 ? 0.0 : t.cLossAmount->GetValue(row) / balance);
}

void AlgoCountryBaseLTM::AccumulateLoanLoss(bool isFirstScenario, int row) {
    DataContainerLTM& t = Table();
    AlgoState& s = State();
    const auto p = static_cast<std::size_t>(ltmAssumptions_->CurrentScalePos_);
    const double balance = IN(icurLoanAmt).GetNumber(row);
    const double pd = t.cFinalPd->GetValue(row);
    // The pool balance once: in a chunk's first scenario only.
    if (isFirstScenario) pool_sums::Add(s.PerformingBalance_, balance);
    pool_sums::Add(CheckedAt(s.PerformingFFBalance_, p), balance * pd);
    pool_sums::Add(CheckedAt(s.FFLGDBalance_, p), balance * pd * t.cLgd->GetValue(row));
}

#undef IN
