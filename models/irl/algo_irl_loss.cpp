// Market value decline, foreclosure costs, carry, recovery rate and loss.

#include <algorithm>

#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/irl/algo_irl.h"

// What the recovery step reads by a loan's value (engine/loan_reads.h).
namespace irl_loss_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsIRL::List;
// This entry is the share of voluntary surrenders, from 0 to 1, that weights each legal and
// surrender pair below.
const SlotRead kVolSurrender{kOwn, "aVolSurrender", {ByScenario()}};
const SlotRead kForeclosureFixedLegal{kOwn, "aForeclosureFixedLegal", {ByScenario()}};
const SlotRead kForeclosureFixedSurrender{kOwn, "aForeclosureFixedSurrender", {ByScenario()}};
const SlotRead kForeclosureVarLegal{kOwn, "aForeclosureVarLegal", {ByScenario()}};
const SlotRead kForeclosureVarSurrender{kOwn, "aForeclosureVarSurrender", {ByScenario()}};
const SlotRead kForeclosureTimingLegal{kOwn, "aForeclosureTimingLegal", {ByScenario()}};
const SlotRead kForeclosureTimingSurrender{kOwn, "aForeclosureTimingSurrender", {ByScenario()}};
}  // namespace irl_loss_reads

void AlgoIRL::CalcPropValuePostMVDAdj(int row) {
    // The loan's own jumbo adjustment, not the property's weighted one.
    CalcPropValuePostMVDAdjOf(row, LUMO_COLUMN(Irl(), cJumboAdj, row));
}

// Works out exposure, costs, carry and the loss exposure of a loan and leaves them in columns for
// CalcLoanRRAndLS, which must run later. The property value after the decline and the indexed
// value have to be in the table already. The scenario flag has no influence.
void AlgoIRL::CalcLoanRecovery(int row, bool /*isFirstScenario*/) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    const int s = Scenario();

    const double plusPrior = LUMO_COLUMN(dc, cLoanBalCurrPlusPrior, row).GetValue(row);
    const double exclPrior = LUMO_COLUMN(dc, cLoanBalCurrExclPrior, row).GetValue(row);
    const double maxDrawable = LUMO_COLUMN(dc, loanMaxDrawableAmt, row).GetNumber(row);
    const double priorCharge = LUMO_COLUMN(dc, loanPriorChargeAmt, row).GetNumber(row);
    // If loans count as fully drawn, the largest of the three amounts is taken, so the exposure
    // never falls below the current balance. Otherwise it is the balance plus the prior charge.
    const double exposure = a.aDrawnToMaxDrawAmt ? std::max({plusPrior, exclPrior, maxDrawable + priorCharge})
                                                 : exclPrior + priorCharge;
    LUMO_COLUMN(dc, cLoanBalCurrPlusPriorFAdv, row).SetNumber(row, exposure);

    // Foreclosures end either in court or in a voluntary surrender.
    namespace r = irl_loss_reads;
    // Reads the entry of the current scenario and passes the row along with the lookup.
    auto at = [&](const loan_read::SlotRead& read, const std::vector<double>& vector) {
        return read(vector, loan_read::Scenario(s), row);
    };
    const double surrender = at(r::kVolSurrender, a.aVolSurrender);
    const double fixedCost = (1 - surrender) * at(r::kForeclosureFixedLegal, a.aForeclosureFixedLegal) +
                             surrender * at(r::kForeclosureFixedSurrender, a.aForeclosureFixedSurrender);
    const double variableCost = (1 - surrender) * at(r::kForeclosureVarLegal, a.aForeclosureVarLegal) +
                                surrender * at(r::kForeclosureVarSurrender, a.aForeclosureVarSurrender);
    // The timings are in months and the result is in years. With a surrender share of 0.25, 18
    // months in court and 6 on surrender: 0.75 x 1.5 + 0.25 x 0.5 = 1.25 years.
    const double carryYears = (1 - surrender) * at(r::kForeclosureTimingLegal, a.aForeclosureTimingLegal) / 12 +
                              surrender * at(r::kForeclosureTimingSurrender, a.aForeclosureTimingSurrender) / 12;
    LUMO_COLUMN(dc, cForeclosureCostFixed, row).SetNumber(row, fixedCost);
    LUMO_COLUMN(dc, cForeclosureCostVariable, row).SetNumber(row, variableCost);
    LUMO_COLUMN(dc, cCarryTimeHorizon, row).SetNumber(row, carryYears);

    // Two balances are kept for the next step: one with the prior charge in it, and one without it
    // as the base of the recovery rate.
    LUMO_COLUMN(dc, cLoanBalCurrForEAD, row).SetNumber(row, exposure);
    LUMO_COLUMN(dc, cLoanBalCurrForRR, row).SetNumber(row, exclPrior);

    const double coupon = LUMO_COLUMN(dc, loanCurrCoupon, row).GetNumber(row);
    const double floating = LUMO_COLUMN(dc, loanIRMargin, row).GetNumber(row) + LUMO_COLUMN(dc, cEURIBOR, row).GetValue(row);
    // The dearer of the current coupon and margin plus EURIBOR is used, so a low initial coupon
    // does not understate the carry.
    const double carryRate = std::max(coupon, floating);
    LUMO_COLUMN(dc, cCarryCostRate, row).SetNumber(row, carryRate);
    // Simple interest on the whole exposure, without compounding: 0.05 x 100000 x 1.25 = 6250.
    const double carryCost = carryRate * exposure * carryYears;
    LUMO_COLUMN(dc, cLoanCarryCost, row).SetNumber(row, carryCost);

    const double stressed = LUMO_COLUMN(dc, cIndexedPropValuePostMVDAdj, row).GetValue(row);
    // The variable cost is a share of the stressed value, not of the balance, so it falls with the
    // property value.
    const double foreclosureCost = fixedCost + stressed * variableCost;
    LUMO_COLUMN(dc, cLoanForeclosureCost, row).SetNumber(row, foreclosureCost);

    const double indexed = LUMO_COLUMN(dc, cIndexedPropValue, row).GetValue(row);
    const double balance = LUMO_COLUMN(dc, loanBalCurrAdj, row).GetNumber(row);
    double furtherAdvance = 0.0;
    // A further advance is possible only while the indexed ratio is below the limit. With a value
    // of 200000, a limit of 0.8, a balance of 100000 and a prior charge of 10000 it is 160000 -
    // 110000 = 50000.
    if (a.aDrawnToMaxDrawAmt && a.aFadvMaxLTV > LUMO_COLUMN(dc, cCLTVIndexed, row).GetValue(row))
        furtherAdvance = std::min(indexed * a.aFadvMaxLTV - balance - priorCharge, indexed * a.aFadvMaxLTV);
    LUMO_COLUMN(dc, cLoanFAdvMax, row).SetNumber(row, furtherAdvance);

    // The shortfall of the stressed value, negated; a covered loan keeps the
    // sign of the negated zero margin.
    const double margin = stressed - carryCost - foreclosureCost - exposure;
    const double shortfall = -std::min(margin, 0.0);
    // The shortfall is capped at what could be owed at most: the further advance plus the larger
    // of the drawable amount and the balance.
    LUMO_COLUMN(dc, cLoanLossExposure, row)
        .SetNumber(row, std::min(shortfall, furtherAdvance + std::max(maxDrawable, balance)));
    LUMO_COLUMN(dc, cAdjPropValueforRR, row).SetNumber(row, stressed);
}

// Turns the columns of CalcLoanRecovery into a recovery rate and two losses. It also needs the
// frequency from CalcFoFAdjperLoan and the servicer credit, so those steps must come first.
void AlgoIRL::CalcLoanRRAndLS(int row) {
    DataContainerIRL& dc = Irl();
    const double propertyValue = LUMO_COLUMN(dc, cAdjPropValueforRR, row).GetValue(row);
    const double foreclosureCost = LUMO_COLUMN(dc, cLoanForeclosureCost, row).GetValue(row);
    const double carryCost = LUMO_COLUMN(dc, cLoanCarryCost, row).GetValue(row);
    const double balanceForRR = LUMO_COLUMN(dc, cLoanBalCurrForRR, row).GetValue(row);
    const double balanceForEAD = LUMO_COLUMN(dc, cLoanBalCurrForEAD, row).GetValue(row);
    const double fof = LUMO_COLUMN(dc, cFoFAdjperLoan, row).GetValue(row);
    // Net proceeds after the prior charge.
    const double proceeds = propertyValue - LUMO_COLUMN(dc, loanPriorChargeAmt, row).GetNumber(row) - foreclosureCost;

    double recovery = 0.0;
    // A zero balance would be a division by zero, so the rate stays 0. The carry cost counts as
    // recoverable too, which lets the rate exceed 1: with a balance of 100, carry of 10 and
    // proceeds of 150 it is 110 / 100 = 1.1. Negative proceeds give 0.
    if (LUMO_COLUMN(dc, loanBalCurrAdj, row).GetNumber(row) != 0 && balanceForRR != 0)
        recovery = std::max(std::min(carryCost + balanceForRR, proceeds) / balanceForRR, 0.0);
    LUMO_COLUMN(dc, cLoanRR, row).SetNumber(row, recovery);
    // Negative proceeds count as 0, so the loss before the frequency is at most balance plus
    // carry. With a balance of 100, carry of 10, proceeds of 80 and a frequency of 0.3 it is 0.3 x
    // 30 = 9.
    LUMO_COLUMN(dc, cLoanLoss, row)
        .SetNumber(row, fof * std::max(carryCost + balanceForRR - std::max(proceeds, 0.0), 0.0));
    // Here the prior charge is not taken off the property value because cLoanBalCurrForEAD already
    // contains it; deducting it again would count it twice. The loss is capped at that balance
    // before frequency and credit are applied.
    LUMO_COLUMN(dc, cLoanLossWithServCredit, row)
        .SetNumber(row, fof *
                            std::min(std::max(carryCost + balanceForEAD - (propertyValue - foreclosureCost), 0.0),
                                     balanceForEAD) *
                            LUMO_COLUMN(dc, cServicerCredit, row).GetValue(row));
}
