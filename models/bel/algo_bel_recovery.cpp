// Market value decline hits, the loan's exposure with carry, prior-charge and
// foreclosure costs, the borrower sums, and on the borrower's last loan the
// guarantee (NHG) cover, the recovery rate before and after the guarantee and
// the loss severity. The guarantee enters the borrower's recovery rate only:
// the Belgian model keeps no guarantee sums and writes no guarantee files.

#include <algorithm>

#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/bel/algo_bel.h"
#include "models/common/benelux_steps.h"
#include "models/common/group_sums.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace bel_recovery_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsBEL::List;
const SlotRead kMVDHaircutNewBuild{kOwn, "aMVDHaircutNewBuild", {ByBand("cJumboAdjClass")}};
const SlotRead kCarryTimeHorizon{kOwn, "aCarryTimeHorizon", {ByScenario()}};
const SlotRead kForeclosureCostVariable{kOwn, "aForeclosureCostVariable", {ByScenario()}};
const SlotRead kForeclosureCostFixed{kOwn, "aForeclosureCostFixed", {ByScenario()}};
const SlotRead kPayoutRatio{kOwn, "aPayoutRatio", {ByScenario()}};
}  // namespace bel_recovery_reads

namespace {

bool IsInvestmentType(int type) {
    return type == benelux_steps::kTraditionalLife || type == benelux_steps::kUnitLinked ||
           type == benelux_steps::kUniversalLife || type == benelux_steps::kHybrid || type == benelux_steps::kInvestment ||
           type == benelux_steps::kLife;
}

}  // namespace

void AlgoBEL::CalcMVDHits(int row) {
    DataContainerBEL& dc = Bel();
    const AssumptionsBEL& a = Belgian();
    if (!a.aApplyMVDHaircutNewBuild) return;
    LUMO_COLUMN(dc, propNewOld, row);
    const bool isNew =
        newOrOld_.Index(row) >= 0 || LUMO_COLUMN(dc, loanConstructionDeposit, row).GetNumber(row) > 0;
    if (!isNew) return;
    LUMO_COLUMN(dc, cMVDHaircutNewBuild, row)
        .SetNumber(row, bel_recovery_reads::kMVDHaircutNewBuild(
                            a.aMVDHaircutNewBuild,
                            loan_read::Band(RoundToInt(LUMO_COLUMN(dc, cJumboAdjClass, row).GetValue(row)),
                                            &LUMO_COLUMN(dc, cJumboAdjClass, row)),
                            row));
}

void AlgoBEL::CalcMVDHitTotal(int row) {
    DataContainerBEL& dc = Bel();
    LUMO_COLUMN(dc, cMVDHitTotal, row)
        .SetNumber(row, LUMO_COLUMN(dc, cMVDHaircutNewBuild, row).GetValue(row) *
                            LUMO_COLUMN(dc, cMVDSecondHomeHit, row).GetValue(row) *
                            LUMO_COLUMN(dc, cMVDProvinceHit, row).GetValue(row));
}

void AlgoBEL::CalcLoanRecovery(int row, bool /*isFirstScenario*/) {
    DataContainerBEL& dc = Bel();
    const AssumptionsBEL& a = Belgian();
    namespace r = bel_recovery_reads;
    const loan_read::Index s = loan_read::Scenario(Scenario());
    // The carry horizon is configured in months.
    DataFieldDecimal& horizon = LUMO_COLUMN(dc, cCarryTimeHorizon, row);
    horizon.SetNumber(row, r::kCarryTimeHorizon(a.aCarryTimeHorizon, s, row) / 12);
    const double years = horizon.GetValue(row);

    const double adjusted = LUMO_COLUMN(dc, loanBalCurrAdj, row).GetNumber(row);
    DataFieldDecimal& balanceForEad = LUMO_COLUMN(dc, cLoanBalCurrForEAD, row);
    balanceForEad.SetNumber(row, adjusted);
    LUMO_COLUMN(dc, cLoanBalCurrForRR, row).SetNumber(row, adjusted);

    // The carry accrues on the unadjusted current balance at the loan's rate,
    // which a Belgian deal supplies ("cEffectiveLoanIR" is set by no step).
    DataFieldDecimal& carryRate = LUMO_COLUMN(dc, cCarryCostRate, row);
    carryRate.SetNumber(row, LUMO_COLUMN(dc, cEffectiveLoanIR, row).GetValue(row));
    DataFieldDecimal& carry = LUMO_COLUMN(dc, cLoanCarryCost, row);
    carry.SetNumber(row, carryRate.GetValue(row) * LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row) * years);
    LUMO_COLUMN(dc, cLoanPriorChargeCost, row)
        .SetNumber(row, years * LUMO_COLUMN(dc, loanPriorChargeAmt, row).GetNumber(row) *
                            (1 + LUMO_COLUMN(dc, cPriorChargeIR, row).GetValue(row)));

    // This step writes "cForeclosureCost"; "cLoanForeclosureCost" is written
    // by no Belgian step.
    const double stressed = LUMO_COLUMN(dc, cIndexedPropValuePostMVDAdj, row).GetValue(row);
    LUMO_COLUMN(dc, cForeclosureCost, row)
        .SetNumber(row, stressed * r::kForeclosureCostVariable(a.aForeclosureCostVariable, s, row) +
                            r::kForeclosureCostFixed(a.aForeclosureCostFixed, s, row));
    LUMO_COLUMN(dc, cAdjPropValueforRR, row).SetNumber(row, stressed);

    LUMO_COLUMN(dc, cLoanEAD, row).SetNumber(row, balanceForEad.GetValue(row) + carry.GetValue(row));
    LUMO_COLUMN(dc, cPayoutRatio, row).SetNumber(row, r::kPayoutRatio(a.aPayoutRatio, s, row));

    LUMO_COLUMN(dc, loanMortgageType, row);
    const int type = mortgageTypes_.Index(row);
    if (type == benelux_steps::kInterestOnly) {
        LUMO_COLUMN(dc, cLoanNHGOrigIO, row).SetNumber(row, LUMO_COLUMN(dc, cTotalBalOrigLoan, row).GetValue(row));
        LUMO_COLUMN(dc, cLoanNHGCurrIO, row).SetNumber(row, LUMO_COLUMN(dc, cTotalBalCurrLoan, row).GetValue(row));
    } else if (IsInvestmentType(type)) {
        LUMO_COLUMN(dc, cLoanNHGOrigInvest, row)
            .SetNumber(row, LUMO_COLUMN(dc, cTotalBalOrigLoan, row).GetValue(row));
        LUMO_COLUMN(dc, cLoanNHGCurrInvest, row)
            .SetNumber(row, LUMO_COLUMN(dc, cTotalBalCurrLoan, row).GetValue(row));
    }

    // The uncapped original term less the remaining term; "cOTMNotCapped" is
    // set by no Belgian step, so without an override this is -"cRTM".
    LUMO_COLUMN(dc, cLoanSeasoning, row)
        .SetNumber(row, LUMO_COLUMN(dc, cOTMNotCapped, row).GetValue(row) - LUMO_COLUMN(dc, cRTM, row).GetValue(row));
}

void AlgoBEL::CalcPerBorrowerTotals(const LoanGroup& group) {
    if (group.empty()) return;
    DataContainerBEL& dc = Bel();
    const int first = group.front();
    // Each borrower sum: the loan column it adds up and the column that takes
    // the sum on every loan of the borrower.
    const auto shared = benelux_steps::GuaranteeBorrowerSums(dc, first);
    const GroupSum own[] = {
        {&LUMO_COLUMN(dc, cLoanPriorChargeCost, first), &LUMO_COLUMN(dc, cPriorChargeCostperBorrower, first)},
        {&LUMO_COLUMN(dc, loanNumericOther1, first), &LUMO_COLUMN(dc, cTotalOtherClaims, first)},
    };
    DataFieldDecimal& deposits = LUMO_COLUMN(dc, cTotalDepositsBorr, first);
    SpreadGroupSums(group, shared);
    SpreadGroupSums(group, own);
    for (int row : group) deposits.SetNumber(row, 0.0);
}

void AlgoBEL::CalcBorrowerRRAndLS(const LoanGroup& group) {
    if (group.empty()) return;
    DataContainerBEL& dc = Bel();
    const int first = group.front();
    const int last = group.back();

    const benelux_steps::GuaranteeShares toShares(dc, first);
    DataFieldDecimal& totalCurr = LUMO_COLUMN(dc, cTotalBalCurrBorr, first);

    // Borrower columns are held on the last loan only, so that sums over the
    // rows count each borrower once.
    DataFieldDecimal& balanceRR = LUMO_COLUMN(dc, cBalRRperBorrower, first);
    DataFieldDecimal& fof = LUMO_COLUMN(dc, cFoFAdjperBorrower, first);
    DataFieldDecimal& fofWithCredit = LUMO_COLUMN(dc, cFoFAdjperBorrowerWithServCredit, first);
    DataFieldDecimal& rrBefore = LUMO_COLUMN(dc, cBorrowerRRBeforeNHG, first);
    DataFieldDecimal& rr = LUMO_COLUMN(dc, cBorrowerRR, first);
    DataFieldDecimal& ls = LUMO_COLUMN(dc, cBorrowerLS, first);
    DataFieldDecimal& lsWithCredit = LUMO_COLUMN(dc, cBorrowerLSWithServCredit, first);
    DataFieldDecimal& priorChargeCost = LUMO_COLUMN(dc, cPriorChargeCostperBorrower, first);
    DataFieldDecimal& deposits = LUMO_COLUMN(dc, cTotalDepositsBorr, first);
    DataFieldDecimal* const zeroed[] = {&balanceRR,
                                        &totalCurr,
                                        &fof,
                                        &fofWithCredit,
                                        &rrBefore,
                                        &rr,
                                        &ls,
                                        &lsWithCredit,
                                        &LUMO_COLUMN(dc, cTotalPriorChargeAmtBorr, first),
                                        &priorChargeCost,
                                        &deposits,
                                        &LUMO_COLUMN(dc, cTotalOtherClaims, first)};
    for (int row : group) {
        if (row == last) continue;
        toShares.ApplyTo(row);
        for (DataFieldDecimal* column : zeroed) column->SetNumber(row, 0.0);
    }

    // The borrower's foreclosure values, and whether every loan carries the
    // guarantee.
    const DataFieldBase& foreclosureValue = LUMO_COLUMN(dc, propForeclosureValue, first);
    const DataFieldBase& guarantee = LUMO_COLUMN(dc, loanNHGguarantee, first);
    double foreclosureValues = 0;
    int withoutGuarantee = 0;
    for (int row : group) {
        foreclosureValues += foreclosureValue.GetNumber(row);
        if (guarantee.GetNumber(row) == 0) ++withoutGuarantee;
    }
    DataFieldDecimal& foreclosureTotal = LUMO_COLUMN(dc, cPropForeclosureValueTotal, first);
    DataFieldBoolean& fullyGuaranteed = LUMO_COLUMN(dc, cIsNHGTotal, first);
    for (int row : group) {
        foreclosureTotal.SetNumber(row, foreclosureValues);
        fullyGuaranteed.SetBool(row, withoutGuarantee == 0);
    }

    // The borrower on its last loan.
    LUMO_COLUMN(dc, cRatioDepositsBorr, last).SetNumber(last, deposits.GetValue(last) / totalCurr.GetValue(last));
    toShares.ApplyTo(last);

    const double net = LUMO_COLUMN(dc, cAdjPropValueforRR, last).GetValue(last) -
                       LUMO_COLUMN(dc, cForeclosureCost, last).GetValue(last);
    const double guaranteed = LUMO_COLUMN(dc, cEADOnNHGperBorrower, last).GetValue(last);
    DataFieldDecimal& cover = LUMO_COLUMN(dc, cBorrowerNHGCover, last);
    cover.SetNumber(last, LUMO_COLUMN(dc, cPayoutRatio, last).GetValue(last) * (guaranteed - std::min(net, guaranteed)));

    fof.SetNumber(last, LUMO_COLUMN(dc, cFoFAmtperBorrower, last).GetValue(last) / totalCurr.GetValue(last));
    fofWithCredit.SetNumber(
        last, LUMO_COLUMN(dc, cFoFAmtperBorrowerWithServCredit, last).GetValue(last) / totalCurr.GetValue(last));

    // The proceeds after prior charges first meet the guaranteed exposure,
    // what remains meets the rest of the exposure.
    const double priorCharges = priorChargeCost.GetValue(last);
    const double exposure = LUMO_COLUMN(dc, cEADperBorrower, last).GetValue(last);
    const double balance = balanceRR.GetValue(last);
    const double onGuaranteed = std::min(net - priorCharges, guaranteed);
    const double onRest = std::min(exposure - guaranteed, std::max(net - priorCharges - guaranteed, 0.0));
    rrBefore.SetNumber(last, std::max((onGuaranteed + onRest) / balance, 0.0));
    LUMO_COLUMN(dc, cBorrowerRRBeforeNHGPostOC, last).SetNumber(last, rrBefore.GetValue(last));
    rr.SetNumber(last, rrBefore.GetValue(last) + cover.GetValue(last) / balance);

    const double owed = LUMO_COLUMN(dc, cCarryCostperBorrower, last).GetValue(last) +
                        LUMO_COLUMN(dc, cBalEADperBorrower, last).GetValue(last);
    const double paid = cover.GetValue(last);
    ls.SetNumber(last, std::min(std::max(owed - net + priorCharges - paid, 0.0), owed - paid) / balance);
    lsWithCredit.SetNumber(last, ls.GetValue(last) * LUMO_COLUMN(dc, cServicerCreditLS, last).GetValue(last));
}

void AlgoBEL::CalcLoanRRAndLS(int /*row*/) {}
