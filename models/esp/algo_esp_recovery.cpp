// Market value decline hits, the value after the decline, mortgage insurance
// cover, carry and foreclosure costs, recovery rate and loss.

#include <algorithm>

#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/esp/algo_esp.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace esp_recovery_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsESP::List;
// The table name appears in the error for an index outside the table, in the form
// "ASSUMPTION,aIndexTable,Loan: 0". Indexes are listed in the order the call passes them.
const SlotRead kProvinceMVDHit{kOwn, "aProvinceMVDHitESP", {ByCode("propRegion1")}};
// The first index is one setting for the whole run and the second is the scenario, so the
// insurer's percentages do not vary by loan.
const SlotRead kMIORQPercent{kOwn, "aMIORQPercent", {ByFixed(), ByScenario()}};
const SlotRead kMIIFSRPercent{kOwn, "aMIIFSRPercent", {ByFixed(), ByScenario()}};
const SlotRead kCarryTimeHorizon{kOwn, "aCarryTimeHorizon", {ByScenario()}};
const SlotRead kForeclosureCostVariable{kOwn, "aForeclosureCostVariable", {ByScenario()}};
const SlotRead kForeclosureCostFixed{kOwn, "aForeclosureCostFixed", {ByScenario()}};
// Holds the word CalcMVDHits compares with, so the two have to be changed together.
const WordRead kPurposeType{kOwn, "propPurposeType", "SECOND_HOME|"};
const WordRead kPropertyType{kOwn, "propPropertyType", "Housing|"};
}  // namespace esp_recovery_reads

// Turns loan and property features into separate multipliers, where 1.0 means no effect.
// CalcMVDHitTotal multiplies them, so this step has to run first for the row.
void AlgoESP::CalcMVDHits(int row) {
    DataContainerESP& dc = Esp();
    const AssumptionsESP& a = Spanish();
    LUMO_COLUMN(dc, cMVDSecondHomeHit, row)
        .SetNumber(row, esp_recovery_reads::kPurposeType.Is(PrintedText(LUMO_COLUMN(dc, propPurposeType, row), row),
                                                            "SECOND_HOME")
                            ? a.aMVDSecondHomeHit
                            : 1.0);
    // Kept as a field because the index needs both its number and the column itself. The number is
    // rounded to a whole province, as the column may be configured as a decimal.
    const DataFieldBase& province = LUMO_COLUMN(dc, propRegion1, row);
    LUMO_COLUMN(dc, cMVDProvinceHit, row)
        .SetNumber(row, esp_recovery_reads::kProvinceMVDHit(
                            a.aProvinceMVDHitESP, loan_read::Code(RoundToInt(province.GetNumber(row)), province), row));
    // Only a count above 1 brings the hit; a single property stays at 1.0.
    LUMO_COLUMN(dc, cMVDMultiAssetHit, row)
        .SetNumber(row, LUMO_COLUMN(dc, propNumberAsSecurity, row).GetNumber(row) > 1 ? a.aMVDMultiAssetHit : 1.0);
    // Here the named word is the neutral case: any property type other than "Housing" takes the
    // commercial adjustment.
    LUMO_COLUMN(dc, cCommercialMVDAdjustment, row)
        .SetNumber(row, esp_recovery_reads::kPropertyType.Is(PrintedText(LUMO_COLUMN(dc, propPropertyType, row), row),
                                                             "Housing")
                            ? 1.0
                            : a.aCommercialMVDAdjustment);
}

// Multiplies the hits, so they compound: 1.1 for the province and 1.2 for a second home, with the
// others at 1, give 1.32. A single factor of 0 would wipe out the total.
void AlgoESP::CalcMVDHitTotal(int row) {
    DataContainerESP& dc = Esp();
    // Without a cap; the property-type hit is the base column, which no
    // Spanish step writes.
    LUMO_COLUMN(dc, cMVDHitTotal, row)
        .SetNumber(row, LUMO_COLUMN(dc, cMVDPropTypeHit, row).GetValue(row) *
                            LUMO_COLUMN(dc, cMVDSecondHomeHit, row).GetValue(row) *
                            LUMO_COLUMN(dc, cMVDProvinceHit, row).GetValue(row) *
                            LUMO_COLUMN(dc, cMVDMultiAssetHit, row).GetValue(row) *
                            LUMO_COLUMN(dc, cCommercialMVDAdjustment, row).GetValue(row));
}

// Only selects the jumbo column; the calculation itself is in the shared helper.
void AlgoESP::CalcPropValuePostMVDAdj(int row) {
    // The loan's own jumbo adjustment, not the property's weighted one.
    CalcPropValuePostMVDAdjOf(row, LUMO_COLUMN(Esp(), cJumboAdj, row));
}

// Works out, for the current scenario, the exposure, costs and adjusted property value that
// CalcLoanRRAndLS then reads, so it must run before that step whenever the scenario changes. The
// first-scenario flag is ignored: every figure is computed again on each call.
void AlgoESP::CalcLoanRecovery(int row, bool /*isFirstScenario*/) {
    DataContainerESP& dc = Esp();
    const AssumptionsESP& a = Spanish();
    namespace r = esp_recovery_reads;
    const loan_read::Index s = loan_read::Scenario(Scenario());

    // The insurer's cover, weighted by its two rating factors.
    const double orq = r::kMIORQPercent(a.aMIORQPercent, loan_read::Fixed(a.aMIORQ), s, row);
    const double ifsr = r::kMIIFSRPercent(a.aMIIFSRPercent, loan_read::Fixed(a.aMIIFSR), s, row);
    DataFieldDecimal& cover = LUMO_COLUMN(dc, cLoanMILoanMaxCoverAmtAdj, row);
    // The two percentages multiply, so a cover of 100000 at 0.8 and 0.5 counts as 40000.
    cover.SetNumber(row, LUMO_COLUMN(dc, loanMILoanMaxCoverAmt, row).GetNumber(row) * (orq * ifsr));

    // The horizon is in years as configured.
    DataFieldDecimal& horizon = LUMO_COLUMN(dc, cCarryTimeHorizon, row);
    horizon.SetNumber(row, r::kCarryTimeHorizon(a.aCarryTimeHorizon, s, row));

    DataFieldDecimal& exposure = LUMO_COLUMN(dc, cLoanBalCurrForEAD, row);
    // Uses the adjusted current balance and adds the associated loan, so costs and losses are
    // measured on both together.
    exposure.SetNumber(row, LUMO_COLUMN(dc, loanAssoLoanBalCurr, row).GetNumber(row) +
                                LUMO_COLUMN(dc, loanBalCurrAdj, row).GetNumber(row));
    // A separate column for the divisor of the recovery rate; this step gives it the same amount
    // as the exposure.
    LUMO_COLUMN(dc, cLoanBalCurrForRR, row).SetNumber(row, exposure.GetValue(row));

    DataFieldDecimal& carryRate = LUMO_COLUMN(dc, cCarryCostRate, row);
    // The configured rate is a minimum: with 0.03 configured, a loan at 0.02 is carried at 0.03
    // and one at 0.05 at its own rate.
    carryRate.SetNumber(row, std::max(a.aCarryCostRate, LUMO_COLUMN(dc, loanIREffective, row).GetNumber(row)));
    // Simple interest without compounding: 120000 over 2 years at 0.03 costs 7200.
    LUMO_COLUMN(dc, cLoanCarryCost, row)
        .SetNumber(row, exposure.GetValue(row) * horizon.GetValue(row) * carryRate.GetValue(row));

    // The variable part is taken from the original value, not the declined one, so it does not
    // shrink with the market. For example, 200000 x 0.05 + 3000 = 13000.
    LUMO_COLUMN(dc, cLoanForeclosureCost, row)
        .SetNumber(row, LUMO_COLUMN(dc, cPropValueOrig, row).GetValue(row) *
                                r::kForeclosureCostVariable(a.aForeclosureCostVariable, s, row) +
                            r::kForeclosureCostFixed(a.aForeclosureCostFixed, s, row));
    // The insurance cover is added to the property value here, so the next step scales it by the
    // drawn share along with the sale value.
    LUMO_COLUMN(dc, cAdjPropValueforRR, row)
        .SetNumber(row, LUMO_COLUMN(dc, cIndexedPropValuePostMVDAdj, row).GetValue(row) + cover.GetValue(row));
}

// Compares the net sale proceeds with the claim of balance plus carry cost. With a balance of
// 120000, carry cost 7200, proceeds 100000, no prior charge and a factor of 1, the recovery rate
// is 100000 / 120000 = 0.833 and the loss 127200 - 100000 = 27200.
void AlgoESP::CalcLoanRRAndLS(int row) {
    DataContainerESP& dc = Esp();
    const double exposure = LUMO_COLUMN(dc, cLoanBalCurrForEAD, row).GetValue(row);
    const double balanceForRR = LUMO_COLUMN(dc, cLoanBalCurrForRR, row).GetValue(row);
    const double carryCost = LUMO_COLUMN(dc, cLoanCarryCost, row).GetValue(row);
    const double carryRate = LUMO_COLUMN(dc, cCarryCostRate, row).GetValue(row);
    const double horizon = LUMO_COLUMN(dc, cCarryTimeHorizon, row).GetValue(row);
    const double priorCharge = LUMO_COLUMN(dc, loanPriorChargeAmtCurr, row).GetNumber(row);
    const double fof = LUMO_COLUMN(dc, cFoFAdjperLoan, row).GetValue(row);

    // Only the drawn share of a credit line counts of the sale proceeds.
    const double drawn =
        std::min(LUMO_COLUMN(dc, cTotalBalCurrLoan, row).GetValue(row) /
                     LUMO_COLUMN(dc, loanMaxDrawableAmt, row).GetNumber(row),
                 1.0);
    // Foreclosure costs come off before the drawn share is applied, so they are scaled too. The
    // result is negative when the costs exceed the value.
    const double proceeds = (LUMO_COLUMN(dc, cAdjPropValueforRR, row).GetValue(row) -
                             LUMO_COLUMN(dc, cLoanForeclosureCost, row).GetValue(row)) *
                            drawn;
    // The prior charge grows by its carry cost over the horizon.
    const double net = proceeds - priorCharge * (horizon * carryRate + 1);
    const double claim = carryCost + exposure;

    // The numerator may include recovered carry cost while the divisor is the balance alone, so a
    // full recovery gives 127200 / 120000 = 1.06 and needs the cap on the next line.
    double recovery = std::min(std::max(net, 0.0), claim) / balanceForRR;
    if (recovery >= 1) recovery = 1;
    if (recovery < 0) recovery = 0;
    LUMO_COLUMN(dc, cLoanRR, row).SetNumber(row, recovery);
    // Negative proceeds count as zero here, so before the factor the loss is at most the claim.
    LUMO_COLUMN(dc, cLoanLoss, row).SetNumber(row, fof * std::max(0.0, claim - std::max(net, 0.0)));

    // This figure grows the prior charge by the carry rate alone, without
    // the horizon, and takes negative proceeds as they are.
    const double netForCredit = proceeds - priorCharge * (carryRate + 1);
    // Because proceeds are not floored, this loss can exceed the claim: proceeds of -5000 against
    // a claim of 127200 give 132200 before the two factors. Only a surplus is cut off, at zero.
    LUMO_COLUMN(dc, cLoanLossWithServCredit, row)
        .SetNumber(row, fof * LUMO_COLUMN(dc, cServicerCreditLS, row).GetValue(row) *
                            std::max(0.0, claim - netForCredit));
}
