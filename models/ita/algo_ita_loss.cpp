// Recovery through the court (Legal) and the out-of-court (DPO) routes:
// timelines, carry and foreclosure costs, the four recovery rates and the
// loss severity.

#include <algorithm>

#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/ita/algo_ita.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace ita_loss_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsITA::List;
// The quoted name in a slot is what a failed read reports, as in "ASSUMPTION,aCapRR,Loan: 0", so
// it has to match the table passed in at the call.
const SlotRead kTribunalTimingTable{kOwn, "aTribunalTimingTable", {ByCode("propRegion2")}};
const SlotRead kForeclosureCostVariableTable{kOwn, "aForeclosureCostVariableTable", {ByScenario()}};
const SlotRead kCapRR{kOwn, "aCapRR", {ByScenario()}};
}  // namespace ita_loss_reads

// Fills the timing and cost columns that CalcLoanRRAndLS reads for the same row, so it has to run
// first. It needs cEURIBOR and cIndexedPropValuePostMVDAdj to be set already. The scenario flag
// has no effect.
void AlgoITA::CalcLoanRecovery(int row, bool /*isFirstScenario*/) {
    DataContainerITA& dc = Ita();
    const AssumptionsITA& a = Italian();

    DataFieldDecimal& tribunalTiming = LUMO_COLUMN(dc, cTribunalTiming, row);
    tribunalTiming.SetNumber(
        row, ita_loss_reads::kTribunalTimingTable(a.aTribunalTimingTable,
                                                  loan_read::Code(LUMO_COLUMN(dc, propRegion2, row), row), row));
    DataFieldDecimal& costVariable = LUMO_COLUMN(dc, cForeclosureCostVariable, row);
    costVariable.SetNumber(row, ita_loss_reads::kForeclosureCostVariableTable(a.aForeclosureCostVariableTable,
                                                                              loan_read::Scenario(Scenario()), row));
    DataFieldDecimal& horizonLegal = LUMO_COLUMN(dc, cCarryTimeHorizonLegal, row);
    horizonLegal.SetNumber(row, tribunalTiming.GetValue(row));
    DataFieldDecimal& horizonDpo = LUMO_COLUMN(dc, cCarryTimeHorizonDPO, row);
    // The out-of-court time is one assumption for all loans, whereas the court time depends on the
    // property's region.
    horizonDpo.SetNumber(row, a.aDPOtiming);

    // Exposure, carry and foreclosure costs rest on the adjusted balance; CalcLoanRRAndLS divides
    // by loanBalCurr instead, so the two must not be swapped.
    const double balance = LUMO_COLUMN(dc, loanBalCurrAdj, row).GetNumber(row);
    DataFieldDecimal& exposure = LUMO_COLUMN(dc, cLoanBalCurrForEAD, row);
    exposure.SetNumber(row, balance);
    LUMO_COLUMN(dc, cLoanBalCurrForRR, row).SetNumber(row, balance);
    DataFieldDecimal& carryRate = LUMO_COLUMN(dc, cCarryCostRate, row);
    carryRate.SetNumber(row, a.aLegalRate);

    const double euribor = LUMO_COLUMN(dc, cEURIBOR, row).GetValue(row);
    DataFieldDecimal& standardRate = LUMO_COLUMN(dc, cCarryCostRateStandard, row);
    standardRate.SetNumber(row, std::max(euribor + LUMO_COLUMN(dc, loanIRMargin, row).GetNumber(row),
                                         LUMO_COLUMN(dc, loanCurrCoupon, row).GetNumber(row)));
    // A one-off penalty, at most the reference rate.
    const double penalty = std::min(euribor, a.aPenaltyRate);

    const double ead = exposure.GetValue(row);
    const double rate = carryRate.GetValue(row);
    const double legal = horizonLegal.GetValue(row);
    const double dpo = horizonDpo.GetValue(row);
    LUMO_COLUMN(dc, cLoanCarryCostLegal, row).SetNumber(row, ead * (legal * rate + penalty));
    // One period fewer bears the rate than in the court formula. For an exposure of 100000, a time
    // of 2, a rate of 0.04 and a penalty of 0.01 this is 100000 * (0.04 + 0.01) = 5000.
    LUMO_COLUMN(dc, cLoanCarryCostDPO, row).SetNumber(row, ead * ((dpo - 1) * rate + penalty));
    // The standard carry has no penalty and counts the full time on both routes. It serves later
    // as a ceiling on the recovery rates that include carry.
    LUMO_COLUMN(dc, cStandardCarryCostLegal, row).SetNumber(row, standardRate.GetValue(row) * ead * legal);
    LUMO_COLUMN(dc, cStandardCarryCostDPO, row).SetNumber(row, standardRate.GetValue(row) * ead * dpo);

    // The court's cost scaled from the court's time to the DPO time.
    const double variable = costVariable.GetValue(row);
    LUMO_COLUMN(dc, cLoanForeclosureCostLegal, row).SetNumber(row, balance * variable);
    // With a balance of 100000, a cost share of 0.08, a DPO time of 2 and a court time of 4 this
    // is 8000 * 2 / 5 = 3200. The added 1 keeps the divisor above zero for a court time of 0.
    LUMO_COLUMN(dc, cLoanForeclosureCostDPO, row).SetNumber(row, balance * variable * dpo / (legal + 1));
    LUMO_COLUMN(dc, cAdjPropValueforRR, row)
        .SetNumber(row, LUMO_COLUMN(dc, cIndexedPropValuePostMVDAdj, row).GetValue(row));
}

// Derives four recovery rates, court and DPO, each with and without carry, and then the loss
// severity. A rate is the smallest of several ceilings, divided by the balance and held between 0
// and the cap. The carry costs, cost share and court time must come from CalcLoanRecovery for the
// same row and scenario.
void AlgoITA::CalcLoanRRAndLS(int row) {
    DataContainerITA& dc = Ita();
    const AssumptionsITA& a = Italian();

    const double bal = LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row);
    const double fcv = LUMO_COLUMN(dc, cForeclosureCostVariable, row).GetValue(row);
    // A prior charge ranks ahead of the loan.
    const double prior = LUMO_COLUMN(dc, loanEconomicRank, row).GetNumber(row) > 1
                             ? LUMO_COLUMN(dc, loanPriorChargeAmt, row).GetNumber(row)
                             : 0.0;
    // These factors multiply, so a neutral one has to be 1; a column left at 0 would wipe out the
    // property value.
    const double adjustment = LUMO_COLUMN(dc, cPropertyValueAdjRRCond1, row).GetValue(row) *
                              LUMO_COLUMN(dc, cPropertyValueAdjRRCond2, row).GetValue(row) *
                              LUMO_COLUMN(dc, cPropertyValueAdjRRCond3, row).GetValue(row) *
                              LUMO_COLUMN(dc, cPropertyValueAdjRRCond4, row).GetValue(row) *
                              LUMO_COLUMN(dc, cMVDPropValuerHit, row).GetValue(row);
    const double cap = ita_loss_reads::kCapRR(a.aCapRR, loan_read::Scenario(Scenario()), row);

    // Net sale value (with the loan's own jumbo adjustment), the proceeds
    // after the insurance cost, and the mortgage amount that bounds them.
    const double value = LUMO_COLUMN(dc, cIndexedPropValue, row).GetValue(row) * adjustment;
    // An indexed value of 200000 with an adjustment of 0.9, a decline of 0.25 and a jumbo factor
    // of 1 sells for 0.75 * 180000 = 135000.
    const double sale = (1 - LUMO_COLUMN(dc, cMVDAdj, row).GetValue(row)) * value *
                        LUMO_COLUMN(dc, cJumboAdj, row).GetValue(row);
    const double proceeds = sale - LUMO_COLUMN(dc, propInsuranceCost, row).GetNumber(row);
    // The bound takes the full court cost, and the DPO rates use it unchanged.
    const double bound = LUMO_COLUMN(dc, loanMortgageAmount, row).GetNumber(row) - bal * fcv - prior;

    const double carryLegal = LUMO_COLUMN(dc, cLoanCarryCostLegal, row).GetValue(row);
    const double carryDpo = LUMO_COLUMN(dc, cLoanCarryCostDPO, row).GetValue(row);
    const double standardLegal = LUMO_COLUMN(dc, cStandardCarryCostLegal, row).GetValue(row);
    const double standardDpo = LUMO_COLUMN(dc, cStandardCarryCostDPO, row).GetValue(row);
    // Worked out again from loanBalCurr; cLoanForeclosureCostDPO rests on the adjusted balance and
    // differs whenever the two balances do.
    const double dpoCost = fcv * bal * a.aDPOtiming / (LUMO_COLUMN(dc, cTribunalTiming, row).GetValue(row) + 1);

    // The nesting is the model's own; a zero balance divides by zero here.
    LUMO_COLUMN(dc, cLoanRRFullIncLC, row)
        .SetNumber(row, std::max(0.0, std::min({(bal + carryLegal - prior) / bal,
                                                std::min({proceeds - fcv * bal - prior, bound,
                                                          standardLegal + bal - prior}) /
                                                    bal,
                                                cap})));
    // Without carry the balance less the prior charge is the ceiling, so the rate cannot exceed 1.
    // The order of arguments matters for a 0/0 ratio: std::max(0.0, NaN) returns 0.0, while with
    // the arguments swapped it would return NaN.
    LUMO_COLUMN(dc, cLoanRRFullExcLC, row)
        .SetNumber(row, std::max(0.0, std::min(std::min({proceeds - fcv * bal - prior, bound, bal - prior}) / bal,
                                               cap)));
    // The same ceilings as on the court route, with the DPO carry and the time-scaled DPO cost in
    // place of the court's.
    LUMO_COLUMN(dc, cLoanRRDPOIncLC, row)
        .SetNumber(row, std::max(0.0, std::min({(bal + carryDpo - prior) / bal,
                                                std::min({proceeds - dpoCost - prior, bound,
                                                          standardDpo + bal - prior}) /
                                                    bal,
                                                cap})));
    LUMO_COLUMN(dc, cLoanRRDPOExcLC, row)
        .SetNumber(row, std::max(0.0, std::min(std::min({bal - prior, proceeds - dpoCost - prior, bound}) / bal,
                                               cap)));

    // At least the share the cap keeps back is lost.
    const double floorLoss = cap > 1 ? 0.0 : bal * (1 - cap);
    // Severity follows the court route alone. A balance of 100000 with carry of 12000, proceeds of
    // 90000 and costs of 8000 loses 112000 - 82000 = 30000. The inner floor stops negative net
    // proceeds from raising the loss above the claim.
    const double loss = std::max(0.0, bal + carryLegal - std::max(0.0, proceeds - bal * fcv - prior));
    DataFieldDecimal& lossSeverity = LUMO_COLUMN(dc, cLoanLS, row);
    // A balance of zero or less gives 0 without dividing. The result may exceed 1 because carry
    // counts as loss: 112000 lost on 100000 is 1.12.
    lossSeverity.SetNumber(row, bal > 0 ? std::max(floorLoss, loss) / bal : 0.0);
    // The credit is a plain factor, so cServicerCreditLS has to be filled beforehand: 0.95 turns a
    // severity of 0.3 into 0.285.
    LUMO_COLUMN(dc, cLoanLSWithServCredit, row)
        .SetNumber(row, LUMO_COLUMN(dc, cServicerCreditLS, row).GetValue(row) * lossSeverity.GetValue(row));
}
