// Recovery of a French loan: a mortgage recovers its value after costs and
// prior liens, capped at the balance plus accrued interest; a loan backed by
// a mutual guarantee (security type 3) recovers the guarantor's credit, an
// unsecured share at the unsecured rate and the rest from the property after
// the guarantee's foreclosure period.

#include <algorithm>

#include "config/assumptions.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/fra/algo_fra.h"

// What the recovery step reads by a loan's value (engine/loan_reads.h).
namespace fra_recovery_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsFRA::List;
const SlotRead kDelayForAccruedInterest{kOwn, "aDelayForAccruedInterest", {ByScenario()}};
const SlotRead kCreditGivenToCL{kOwn, "aCreditGivenToCL", {ByScenario()}};
const SlotRead kUnsecuredPortion{kOwn, "aUnsecuredPortion", {ByScenario()}};
const SlotRead kCautionsForeclosurePeriod{kOwn, "aCautionsForeclosurePeriod", {ByScenario()}};
const SlotRead kCautionsForeclosurePeriodPercent{kOwn, "aCautionsForeclosurePeriodPercent", {ByScenario()}};
const SlotRead kUnsecuredRecovery{kOwn, "aUnsecuredRecovery", {ByScenario()}};
const WordRead kGuarantor{kOwn, "loanGuarantorID", "CL|"};
static_assert(AlgoFRA::kCreditedGuarantor == "CL", "the word the guarantor's cell is compared with");
}  // namespace fra_recovery_reads

namespace {

// The row's cell as written. Valid until the thread's next call.
std::string_view AsWritten(const DataFieldBase& column, int row) {
    thread_local std::string cell;
    cell.clear();
    column.AppendText(row, cell);
    return cell;
}

}  // namespace

void AlgoFRA::CalcLoanRRAndLS(int row) {
    DataContainerFRA& dc = Fra();
    const AssumptionsFRA& a = French();
    const int s = Scenario();

    const double value = dc.cPropPropValueAfterIndexationMVD->GetValue(row);
    const double balance = LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row);
    const double priorLiens = LUMO_COLUMN(dc, lienPriorAmounts, row).GetNumber(row);
    const double pariPassu = LUMO_COLUMN(dc, loanPariPassu, row).GetNumber(row);
    const loan_read::Index scenario = loan_read::Scenario(s);
    const double months = fra_recovery_reads::kDelayForAccruedInterest(a.aDelayForAccruedInterest, scenario, row);

    // A loan without a fixed rate pays the reference rate plus its margin.
    const DataFieldBase& fixedRate = LUMO_COLUMN(dc, loanIRFixed, row);
    const double rate = fixedRate.IsNull(row)
                            ? LUMO_COLUMN(dc, loanIRMargin, row).GetNumber(row) + a.aEURIBOR
                            : fixedRate.GetNumber(row);

    double recovery = 0.0;
    if (LUMO_COLUMN(dc, loanSecurityType, row).GetInt(row) != kGuaranteed) {
        const double cap = 1 + rate * months / 12;
        recovery = std::min(std::max(value - a.aForeclCost1 - value * a.aForeclCost2 - priorLiens, 0.0) *
                                (1 - pariPassu) / balance,
                            cap);
    } else {
        const double credit =
            fra_recovery_reads::kGuarantor.Is(AsWritten(LUMO_COLUMN(dc, loanGuarantorID, row), row), kCreditedGuarantor)
                ? fra_recovery_reads::kCreditGivenToCL(a.aCreditGivenToCL, scenario, row)
                : 0.0;
        // A self-employed borrower's guaranteed loan is unsecured as a whole.
        const double unsecured = LUMO_COLUMN(dc, borrProfile, row).GetInt(row) == kSelfEmployed
                                     ? 1.0
                                     : fra_recovery_reads::kUnsecuredPortion(a.aUnsecuredPortion, scenario, row);
        const double cap =
            1 + rate *
                    (fra_recovery_reads::kCautionsForeclosurePeriod(a.aCautionsForeclosurePeriod, scenario, row) +
                     months) /
                    12;
        const double periodCost =
            balance * fra_recovery_reads::kCautionsForeclosurePeriodPercent(a.aCautionsForeclosurePeriodPercent,
                                                                            scenario, row);
        const double secured = std::min(
            (1 - pariPassu) * std::max(value - a.aForeclCost1 - value * a.aForeclCost2 - periodCost - priorLiens, 0.0) /
                balance,
            cap);
        recovery = credit + (1 - credit) * (unsecured * fra_recovery_reads::kUnsecuredRecovery(
                                                            a.aUnsecuredRecovery, scenario, row) +
                                            (1 - unsecured) * secured);
    }

    DataFieldDecimal& perBorrower = *dc.cBorrRecoveriesPerBorrower;
    perBorrower.SetNumber(row,
                          (1 - LUMO_COLUMN(dc, specificRecHaircut, row).GetNumber(row)) * std::max(recovery, 0.0));
    const double currentBalance = dc.cLoanCurrentBalance->GetValue(row);
    const double frequency = dc.cLoanAdjustedFoF->GetValue(row);
    dc.cBorrRecoveriesPerBorrowerWeighted->SetNumber(row, currentBalance * perBorrower.GetValue(row) * frequency);
    dc.cBorrTotalForRecDenominator->SetNumber(row, currentBalance * frequency);
}
