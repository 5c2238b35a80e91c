// Recovery: exposure, right-to-buy discount, carry and foreclosure costs,
// further advances, mortgage insurance and the prior charge; then the
// recovery rate and the loss.
//
// The prior charge is tested three ways, each as the model has it: the carry
// cost counts it when above 0; the loss exposure treats a charge of 0 like a
// missing one; the loss treats only a missing or negative charge as the
// "prior default case".

#include <algorithm>
#include <cstdint>

#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/nor/algo_nor.h"

// What the recovery step reads by a loan's value (engine/loan_reads.h).
namespace nor_recovery_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsNOR::List;
// The right-to-buy discount is insured by the configuration's insurer,
// whose rating is acInsurerFinancStrengthRating.
const SlotRead kInsurerIFSRPercent{kOwn, "aMIIFSRPercent", {ByFixed(), ByScenario()}};
const SlotRead kMonthsCarry{kOwn, "aMonthsCarry", {ByScenario()}};
const SlotRead kMonthsCarryBTL{kOwn, "aMonthsCarryBTL", {ByScenario()}};
const SlotRead kForeclosureCostVariable{kOwn, "aForeclosureCostVariable", {ByScenario()}};
const SlotRead kForeclosureCostFixed{kOwn, "aForeclosureCostFixed", {ByScenario()}};
// The first of two lookups: the insurer's code gives a rating, and that rating with the scenario
// picks the entries of the two tables below.
const SlotRead kMIProviderRating{kOwn, "aMIProviderRating", {ByCode("loanMIProvider")}};
// By the rating aMIProviderRating gives the loan's insurer.
const SlotRead kMIORQPercent{kOwn, "aMIORQPercent", {ByCode("loanMIProvider"), ByScenario()}};
// The same table as kInsurerIFSRPercent, read by the rating of the loan's own insurer.
const SlotRead kMIIFSRPercent{kOwn, "aMIIFSRPercent", {ByCode("loanMIProvider"), ByScenario()}};
const WordRead kDiscountProtect{kOwn, "loanRTBDiscountProtect", "Title Insurance|"};
const WordRead kMIProvider{kOwn, "loanMIProvider", "None|"};
}  // namespace nor_recovery_reads

namespace {

// Days of a year and months of a year, for the right-to-buy seasoning.
constexpr double kDaysPerYear = 365;
constexpr double kMonthsPerYear = 12;

}  // namespace

// Fills, for one row, the columns CalcLoanRRAndLS reads, so it has to run first. The valuation,
// loan-to-value, stressed value and prior charge rate columns must already be there. Results are
// written to their column and mostly read back from it, so later sums use the value as the column
// holds it.
void AlgoNOR::CalcLoanRecovery(int row, bool /*isFirstScenario*/) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();
    const int s = Scenario();
    const int runDay = a.aDateRun.GetDayNumber();

    const double exclPrior = LUMO_COLUMN(dc, cLoanBalCurrExclPrior, row).GetValue(row);
    const DataFieldBase& priorChargeColumn = LUMO_COLUMN(dc, loanPriorChargeAmt, row);
    const double priorCharge = priorChargeColumn.GetNumber(row);
    const double maxDrawable = LUMO_COLUMN(dc, loanMaxDrawableAmt, row).GetNumber(row);
    // Without drawing, 1800000 + 200000 = 2000000. With drawing, the largest of three amounts, so
    // a small drawable amount cannot pull the exposure below the balance: 1900000, 2000000 and
    // 200000 + 1900000 give 2100000.
    const double exposure =
        a.aDrawnToMaxDrawAmt
            ? std::max({exclPrior, LUMO_COLUMN(dc, cLoanBalCurrPlusPrior, row).GetValue(row), priorCharge + maxDrawable})
            : exclPrior + priorCharge;
    LUMO_COLUMN(dc, cLoanBalCurrPlusPriorFAdv, row).SetNumber(row, exposure);

    // Months since the right-to-buy purchase (else since origination), rounded.
    int seasoning = 0;
    // Without a purchase price the loan is not treated as right-to-buy and the seasoning stays 0.
    if (LUMO_COLUMN(dc, loanRTBPurchPrice, row).GetNumber(row) > 0.0) {
        const DataFieldBase& purchased = LUMO_COLUMN(dc, loanRTBPurchDate, row);
        const double days = !purchased.IsNull(row) && purchased.GetNumber(row) > 0
                                ? runDay - purchased.GetNumber(row)
                                : runDay - LUMO_COLUMN(dc, loanDateOrig, row).GetNumber(row);
        // Adding 0.5 before the cut rounds to the nearest month: 50 days are 1.64 months, 2.14
        // after adding, so 2. A purchase after the run date would come out negative and is held at
        // 0.
        seasoning = std::max(TruncatedIndex(days / kDaysPerYear * kMonthsPerYear + 0.5), 0);
    }
    LUMO_COLUMN(dc, cLoanRTBDiscountSeasoning, row).SetInt(row, seasoning);

    // The discount loss comes only from an override file; title insurance
    // keeps it whole, otherwise the insurer's strength reduces it.
    const double prelim = LUMO_COLUMN(dc, cLoanRTBDiscLossPrelim, row).GetValue(row);
    // With a preliminary loss of 0.1 and an insurer strength of 0.9, title insurance gives 0.1 and
    // anything else 0.1 x (1 - 0.9) = 0.01.
    const double share =
        nor_recovery_reads::kDiscountProtect.Is(ItemText(LUMO_COLUMN(dc, loanRTBDiscountProtect, row), row),
                                                "Title Insurance")
            ? prelim
            : prelim * (1 - nor_recovery_reads::kInsurerIFSRPercent(
                                a.aMIIFSRPercent, loan_read::Fixed(a.acInsurerFinancStrengthRating),
                                loan_read::Scenario(s), row));
    DataFieldDecimal& discountLoss = LUMO_COLUMN(dc, cLoanRTBDiscountLoss, row);
    // The share applies to the exposure, not to the property value: 0.01 x 2000000 = 20000.
    discountLoss.SetNumber(row, exposure * share);

    const double stressed = LUMO_COLUMN(dc, cIndexedPropValuePostMVDAdj, row).GetValue(row);
    DataFieldDecimal& stressedAfterDiscount = LUMO_COLUMN(dc, cIndexedPropValuePostMVDAdjRTB, row);
    // There is no floor at 0: a discount loss above the stressed value leaves a negative amount,
    // which raises the loss exposure below.
    stressedAfterDiscount.SetNumber(row, stressed - discountLoss.GetValue(row));

    // A buy-to-let loan (any interest cover) carries longer.
    const DataFieldBase& icr = LUMO_COLUMN(dc, loanICR, row);
    // Only a cover of exactly 0 takes the ordinary months.
    const double carryMonths =
        icr.GetNumber(row) == 0.0
            ? nor_recovery_reads::kMonthsCarry(a.aMonthsCarry, loan_read::Scenario(s), row)
            : nor_recovery_reads::kMonthsCarryBTL(a.aMonthsCarryBTL, loan_read::Scenario(s), row);
    DataFieldDecimal& horizonColumn = LUMO_COLUMN(dc, cCarryTimeHorizon, row);
    // In years, because the rates it multiplies are yearly: 18 months give 1.5.
    horizonColumn.SetNumber(row, carryMonths / 12);
    const double horizon = horizonColumn.GetValue(row);

    // The loss starts from the exposure with the prior charge, while the recovery rate divides by
    // the balance without it. CalcLoanRRAndLS needs both.
    LUMO_COLUMN(dc, cLoanBalCurrForEAD, row).SetNumber(row, exposure);
    LUMO_COLUMN(dc, cLoanBalCurrForRR, row).SetNumber(row, exclPrior);

    DataFieldDecimal& carryRateColumn = LUMO_COLUMN(dc, cCarryCostRate, row);
    // The loan's coupon, but never more than aLIBOR.
    carryRateColumn.SetNumber(row, std::min(LUMO_COLUMN(dc, loanCurrCoupon, row).GetNumber(row), a.aLIBOR));
    const double carryRate = carryRateColumn.GetValue(row);
    const double priorChargeRate = LUMO_COLUMN(dc, cPriorChargeIR, row).GetValue(row);
    DataFieldDecimal& carryCost = LUMO_COLUMN(dc, cLoanCarryCost, row);
    // With a prior charge, the current balance carries at the carry rate and the charge at its
    // own: (1800000 x 0.02 + 200000 x 0.03) x 1.5 = 63000. Without one, the whole exposure carries
    // at the carry rate, including what drawing added to it.
    carryCost.SetNumber(row, priorCharge > 0.0 ? (LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row) * carryRate +
                                                  priorChargeRate * priorCharge) *
                                                     horizon
                                               : carryRate * exposure * horizon);

    DataFieldDecimal& foreclosureCost = LUMO_COLUMN(dc, cLoanForeclosureCost, row);
    // The variable part uses the stressed value before the discount loss, so a right-to-buy loss
    // does not lower the cost.
    foreclosureCost.SetNumber(
        row, stressed * nor_recovery_reads::kForeclosureCostVariable(a.aForeclosureCostVariable,
                                                                     loan_read::Scenario(s), row) +
                 nor_recovery_reads::kForeclosureCostFixed(a.aForeclosureCostFixed, loan_read::Scenario(s), row));

    // Room for further advances up to aFadvMaxLTV of the indexed value.
    const double balance = LUMO_COLUMN(dc, loanBalCurrAdj, row).GetNumber(row);
    double furtherAdvance = 0.0;
    if (a.aDrawnToMaxDrawAmt && a.aFadvMaxLTV > LUMO_COLUMN(dc, cCLTVIndexed, row).GetValue(row)) {
        const double indexed = LUMO_COLUMN(dc, cIndexedPropValue, row).GetValue(row);
        // The second term matters only when balance and prior charge add up to less than 0; it
        // then holds the advance to the limit itself.
        furtherAdvance = std::min(indexed * a.aFadvMaxLTV - balance - priorCharge, indexed * a.aFadvMaxLTV);
    }
    DataFieldDecimal& furtherAdvanceColumn = LUMO_COLUMN(dc, cLoanFAdvMax, row);
    furtherAdvanceColumn.SetNumber(row, furtherAdvance);

    const DataFieldBase& balanceColumn = *dc.loanBalCurrAdj;
    // Stays 0 for a missing or negative adjusted balance.
    double lossExposure = 0.0;
    if (!balanceColumn.IsNull(row) && !(balance < 0)) {
        // The value 1 works as a switch here: with it and no charge above 0, the exposure is the
        // balance alone, without costs or property value. Otherwise it is the shortfall after
        // costs, at least 0 and at most the further advance plus the larger of drawable amount and
        // balance.
        if ((priorChargeColumn.IsNull(row) || !(priorCharge > 0.0)) && a.aLoanPriorChargeAmtDef == 1)
            lossExposure = exclPrior;
        else
            lossExposure = std::min(std::max(exposure + carryCost.GetValue(row) + foreclosureCost.GetValue(row) -
                                                 stressedAfterDiscount.GetValue(row),
                                             0.0),
                                    furtherAdvanceColumn.GetValue(row) + std::max(maxDrawable, balance));
    }
    DataFieldDecimal& lossExposureColumn = LUMO_COLUMN(dc, cLoanLossExposurePostRTB, row);
    lossExposureColumn.SetNumber(row, lossExposure);

    DataFieldDecimal& miCredit = LUMO_COLUMN(dc, cLoanMICreditPR, row);
    const DataFieldBase& provider = LUMO_COLUMN(dc, loanMIProvider, row);
    // Without a named insurer nothing is written, and the cover below uses what the column already
    // holds, so it relies on that being 0.
    if (!provider.IsNull(row) && !nor_recovery_reads::kMIProvider.Is(ItemText(provider, row), "None")) {
        const loan_read::Index rating = loan_read::Derived(
            TruncatedIndex(nor_recovery_reads::kMIProviderRating(
                a.aMIProviderRating, loan_read::Code(ValueCode(provider, row), provider), row)),
            provider);
        const loan_read::Index scenario = loan_read::Scenario(s);
        // Both percentages must hold for the credit to count: 0.8 x 0.9 = 0.72.
        miCredit.SetNumber(row, nor_recovery_reads::kMIORQPercent(a.aMIORQPercent, rating, scenario, row) *
                                    nor_recovery_reads::kMIIFSRPercent(a.aMIIFSRPercent, rating, scenario, row));
    }

    const double oltv = LUMO_COLUMN(dc, cOLTV, row).GetValue(row);
    // Never above the cap: below it, the result is at most cOLTV. For the fixture loan 1800000 /
    // 2850000 = 0.6316 is under 0.7560 and is taken.
    const double attachment =
        oltv < a.aMIGAttachmentCapPercentage
            ? std::min(exclPrior / LUMO_COLUMN(dc, cPropValueLatestAdj, row).GetValue(row), oltv)
            : a.aMIGAttachmentCapPercentage;
    // Only the part above the insurer's floor is covered; a floor above the attachment gives 0,
    // not a negative cover.
    const double covered = std::max(attachment - LUMO_COLUMN(dc, loanMIAttachmentFloor, row).GetNumber(row), 0.0);
    DataFieldDecimal& miCover = LUMO_COLUMN(dc, cLoanMILoanMaxCoverAmtAdj, row);
    // The covered share applies to the tape value before haircuts. With a floor of 0.5 that is
    // 3000000 x 0.1316 = 394737, against a claim of 291988.75 x 0.72 = 210231.90, so the claim
    // decides.
    miCover.SetNumber(row, std::min(LUMO_COLUMN(dc, propValueLatest, row).GetNumber(row) * covered,
                                    lossExposureColumn.GetValue(row) * a.aMIGMaxClaimAmtCoveredPercentage *
                                        miCredit.GetValue(row)));

    // The prior charge is paid first, with simple interest over the horizon: 200000 x 1.045 =
    // 209000. The foreclosure cost is not taken off here; CalcLoanRRAndLS does that.
    LUMO_COLUMN(dc, cAdjPropValueforRR, row)
        .SetNumber(row, stressedAfterDiscount.GetValue(row) + miCover.GetValue(row) -
                            priorCharge * (1 + horizon * priorChargeRate));
}

// Needs CalcLoanRecovery to have run for the same row, and cFoFAdjperLoan and cServicerCreditLS to
// be filled. It writes the recovery rate and the two losses and changes none of its inputs.
void AlgoNOR::CalcLoanRRAndLS(int row) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();

    const double horizon = LUMO_COLUMN(dc, cCarryTimeHorizon, row).GetValue(row);
    const double carryRate = LUMO_COLUMN(dc, cCarryCostRate, row).GetValue(row);
    const double priorChargeRate = LUMO_COLUMN(dc, cPriorChargeIR, row).GetValue(row);
    // Can be negative; the recovery rate is then held at 0 and the loss runs up to its cap.
    const double net = LUMO_COLUMN(dc, cAdjPropValueforRR, row).GetValue(row) -
                       LUMO_COLUMN(dc, cLoanForeclosureCost, row).GetValue(row);
    const double balance = LUMO_COLUMN(dc, loanBalCurrAdj, row).GetNumber(row);
    // The same ceiling as for the loss exposure. Taking the larger of drawable amount and balance
    // leaves room for a loss when the balance is 0.
    const double cap = LUMO_COLUMN(dc, cLoanFAdvMax, row).GetValue(row) +
                       std::max(LUMO_COLUMN(dc, loanMaxDrawableAmt, row).GetNumber(row), balance);
    const DataFieldBase& priorChargeColumn = LUMO_COLUMN(dc, loanPriorChargeAmt, row);
    const double priorCharge = priorChargeColumn.GetNumber(row);
    // A charge of exactly 0 is not the default case here, although the loss exposure treats it as
    // one.
    const bool priorDefault = (priorChargeColumn.IsNull(row) || priorCharge < 0) && a.aLoanPriorChargeAmtDef == 1;
    const double forRR = LUMO_COLUMN(dc, cLoanBalCurrForRR, row).GetValue(row);
    const double forEAD = LUMO_COLUMN(dc, cLoanBalCurrForEAD, row).GetValue(row);
    const double carryCost = LUMO_COLUMN(dc, cLoanCarryCost, row).GetValue(row);

    double recovery = 0.0;
    // A zero forRR would divide by zero. The proceeds count up to the claim with its carry,
    // 1800000 x 1.03 = 1854000, so the rate can pass 1, here up to 1.03.
    if (balance != 0 && forRR != 0)
        recovery = std::max(std::min((forEAD - priorCharge) * (horizon * carryRate + 1), net) / forRR, 0.0);
    LUMO_COLUMN(dc, cLoanRR, row).SetNumber(row, recovery);

    // The loss grows the prior charge at its own rate, the loss with servicer
    // credit at the carry rate.
    const double fof = LUMO_COLUMN(dc, cFoFAdjperLoan, row).GetValue(row);
    // net already has the prior charge taken off and forEAD still contains it, so it is subtracted
    // here to cancel out: 2063000 - 209000 - 1562011.25 = 291988.75, the fixture's loss exposure.
    // The default case takes the whole balance, without the cFoFAdjperLoan factor or the cap.
    LUMO_COLUMN(dc, cLoanLoss, row)
        .SetNumber(row, priorDefault ? forRR
                                     : fof * std::min(std::max(forEAD + carryCost -
                                                                   priorCharge * (horizon * priorChargeRate + 1) - net,
                                                               0.0),
                                                      cap));
    // At 0.02 instead of 0.03 the charge grows to 206000, not 209000, so the shortfall is 3000
    // larger before the servicer factor. The default case leaves that factor out as well.
    LUMO_COLUMN(dc, cLoanLossWithServCredit, row)
        .SetNumber(row, priorDefault ? forRR
                                     : LUMO_COLUMN(dc, cServicerCreditLS, row).GetValue(row) * fof *
                                           std::min(std::max(forEAD + carryCost -
                                                                 priorCharge * (horizon * carryRate + 1) - net,
                                                             0.0),
                                                    cap));
}
