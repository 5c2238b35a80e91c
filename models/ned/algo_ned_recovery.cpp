// Market value decline hits, the loan's exposure at default with carry and
// foreclosure costs, the borrower sums, and the borrower's recovery and loss
// with and without the national mortgage guarantee (NHG): the guaranteed
// balance of a 30-year annuity, the payout by year and the year vectors that
// the guarantee results are built from.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/annuity.h"
#include "core/checked_read.h"
#include "core/parallel_groups.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/common/benelux_steps.h"
#include "models/common/group_sums.h"
#include "models/ned/algo_ned.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace ned_recovery_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsNED::List;
// Picked by the band of the loan's jumbo class; the five reads below are picked by scenario.
const SlotRead kMVDHaircutNewBuild{kOwn, "aMVDHaircutNewBuild", {ByBand("cJumboAdjClass")}};
const SlotRead kCarryTimeHorizon{kOwn, "aCarryTimeHorizon", {ByScenario()}};
const SlotRead kForeclosureCostVariable{kOwn, "aForeclosureCostVariable", {ByScenario()}};
const SlotRead kForeclosureCostFixed{kOwn, "aForeclosureCostFixed", {ByScenario()}};
const SlotRead kPayoutRatio{kOwn, "aPayoutRatio", {ByScenario()}};
const SlotRead kNHGComplianceRatio{kOwn, "aNHGComplianceRatio", {ByScenario()}};
}  // namespace ned_recovery_reads

namespace {

// The guarantee pays 90 % of the shortfall of loans originated from the
// reduction date on: 0.9 as a single-precision number, widened.
constexpr double kReducedPayoutFactor = static_cast<double>(0.9f);
// The guaranteed balance amortises as an annuity over this many years.
constexpr int kGuaranteePeriods = 30;
// An outstanding balance of a cent or less counts as repaid.
constexpr double kOutstandingThreshold = 0.01;

// Interest-only is not among these types: ComputeLoanRecovery tests for it first and files it in
// columns of its own.
bool IsInvestmentType(int type) {
    return type == benelux_steps::kTraditionalLife || type == benelux_steps::kUnitLinked ||
           type == benelux_steps::kUniversalLife || type == benelux_steps::kHybrid || type == benelux_steps::kInvestment ||
           type == benelux_steps::kLife;
}

}  // namespace

// Leaves the haircut cell as it was when the switch is off or the loan's new-or-old value is not
// recognised. Which recognised value it is makes no difference; the haircut itself is picked by
// jumbo class.
void AlgoNED::CalcMVDHits(int row) {
    DataContainerNED& dc = Ned();
    const AssumptionsNED& a = Dutch();
    if (!a.aApplyMVDHaircutNewBuild) return;
    LUMO_COLUMN(dc, propNewOld, row);
    if (newOrOld_.Index(row) < 0) return;
    LUMO_COLUMN(dc, cMVDHaircutNewBuild, row)
        .SetNumber(row, ned_recovery_reads::kMVDHaircutNewBuild(
                            a.aMVDHaircutNewBuild,
                            loan_read::Band(RoundToInt(LUMO_COLUMN(dc, cJumboAdjClass, row).GetValue(row)),
                                            &LUMO_COLUMN(dc, cJumboAdjClass, row)),
                            row));
}

// The hits are factors and multiply: 0.9, 1 and 0.95 give 0.855. A hit of 1 changes nothing, while
// a 0 in one of the columns makes the total 0.
void AlgoNED::CalcMVDHitTotal(int row) {
    DataContainerNED& dc = Ned();
    LUMO_COLUMN(dc, cMVDHitTotal, row)
        .SetNumber(row, LUMO_COLUMN(dc, cMVDHaircutNewBuild, row).GetValue(row) *
                            LUMO_COLUMN(dc, cMVDSecondHomeHit, row).GetValue(row) *
                            LUMO_COLUMN(dc, cMVDProvinceHit, row).GetValue(row));
}

// Notes for each row which group it belongs to, so that a step called with a bare row can find the
// borrower. The address is kept, not a copy, so the group must stay alive and in place until the
// recovery passes are done.
void AlgoNED::CalcJumboAdj(const LoanGroup& group) {
    AlgoCountryBase::CalcJumboAdj(group);
    // Each row belongs to one group, so the rows are marked without a lock.
    for (int row : group) {
        const auto index = static_cast<std::size_t>(row);
        if (index < groupOfRow_.size()) groupOfRow_[index] = &group;
    }
}

// Counts on the loans of a group coming through here in group order, the last one last: the
// recovery of the whole borrower starts at that row and reads the stressed property values of the
// loans before it.
void AlgoNED::CalcPropValuePostMVDAdj(int row) {
    AlgoCountryBase::CalcPropValuePostMVDAdj(row);
    // After the borrower's last loan, its recovery is worked out on this
    // thread. A failure is left for the recovery pass to raise in its turn.
    const auto index = static_cast<std::size_t>(row);
    // A row without a group is left to the recovery passes, which find it not worked out and
    // compute it themselves.
    if (index >= groupOfRow_.size() || groupOfRow_[index] == nullptr) return;
    const LoanGroup& group = *groupOfRow_[index];
    if (group.back() != row) return;
    try {
        // The order is fixed: the borrower sums add up the loan figures, and the recovery divides
        // and compares those sums.
        for (int loan : group) ComputeLoanRecovery(loan);
        ComputeBorrowerTotals(group);
        ComputeBorrowerRRAndLS(group);
        // Stamped after all three steps have succeeded, with the number of this scenario run. A
        // stamp from an earlier run no longer matches, so nothing has to be cleared between runs.
        workedOut_[index] = scenarioRun_;
    } catch (...) {
        // Stands for not worked out, which requires that scenarioRun_ is not 0 during a run.
        workedOut_[index] = 0;
    }
}

// The stamp sits on the last loan and speaks for the whole group: for rows 4, 5 and 6, a question
// about row 4 looks at entry 6. In run 3 an entry of 3 means done and an entry of 2 means still to
// do.
bool AlgoNED::WorkedOut(int row) const {
    const auto index = static_cast<std::size_t>(row);
    if (index >= groupOfRow_.size() || groupOfRow_[index] == nullptr) return false;
    return workedOut_[static_cast<std::size_t>(groupOfRow_[index]->back())] == scenarioRun_;
}

// Computes the loan if the early pass did not get through the borrower; otherwise the columns are
// already filled.
void AlgoNED::CalcLoanRecovery(int row, bool /*isFirstScenario*/) {
    if (!WorkedOut(row)) ComputeLoanRecovery(row);
}

void AlgoNED::CalcPerBorrowerTotals(const LoanGroup& group) {
    if (group.empty() || WorkedOut(group.back())) return;
    ComputeBorrowerTotals(group);
}

// Filing into the pool sums happens here even when the recovery was worked out early, because the
// early work finishes in thread order and the sums are to be added in group order.
void AlgoNED::CalcBorrowerRRAndLS(const LoanGroup& group) {
    if (group.empty()) return;
    const int scenario = AlgoStateNED::ScenarioEntry(Scenario());
    if (!WorkedOut(group.back())) ComputeBorrowerRRAndLS(group);
    FileBorrowerRecovery(group.back(), scenario);
}

// Fills the loan columns that the two borrower steps build on. It reads the stressed property
// value, so the market value decline has to be applied to the loan first.
void AlgoNED::ComputeLoanRecovery(int row) {
    DataContainerNED& dc = Ned();
    const AssumptionsNED& a = Dutch();
    const int s = Scenario();
    DataFieldDecimal& horizon = LUMO_COLUMN(dc, cCarryTimeHorizon, row);
    // The division by 12 goes with the rate times 12 below. A horizon of 24 becomes 2, and with a
    // monthly rate of 0.004 a balance of 200000 carries 2 * (200000 * 0.048) = 19200.
    horizon.SetNumber(row,
                      ned_recovery_reads::kCarryTimeHorizon(a.aCarryTimeHorizon, loan_read::Scenario(s), row) / 12);

    const double current = LUMO_COLUMN(dc, loanBalCurrAdj, row).GetNumber(row);
    // The exposure starts from the loan's adjusted balance, whereas the carry cost is worked out
    // on cTotalBalCurrLoan; the two columns are not interchangeable.
    DataFieldDecimal& balanceForEad = LUMO_COLUMN(dc, cLoanBalCurrForEAD, row);
    balanceForEad.SetNumber(row, current);
    LUMO_COLUMN(dc, cLoanBalCurrForRR, row).SetNumber(row, current);

    DataFieldDecimal& carryRate = LUMO_COLUMN(dc, cCarryCostRate, row);
    carryRate.SetNumber(row, LUMO_COLUMN(dc, cIR_MDI, row).GetValue(row) * 12);
    DataFieldDecimal& carry = LUMO_COLUMN(dc, cLoanCarryCost, row);
    const double balanceCurr = LUMO_COLUMN(dc, cTotalBalCurrLoan, row).GetValue(row);
    carry.SetNumber(row, horizon.GetValue(row) * (balanceCurr * carryRate.GetValue(row)));

    // This step writes "cForeclosureCost"; the base loan recovery rate reads
    // "cLoanForeclosureCost", which no Dutch step writes.
    const double stressed = LUMO_COLUMN(dc, cIndexedPropValuePostMVDAdj, row).GetValue(row);
    // A share of the stressed value plus a fixed amount: 200000 at 0.05 plus 3000 gives 13000. The
    // fixed part is charged whatever the value, so the net recovery can fall below 0.
    LUMO_COLUMN(dc, cForeclosureCost, row)
        .SetNumber(row, stressed * ned_recovery_reads::kForeclosureCostVariable(a.aForeclosureCostVariable,
                                                                                loan_read::Scenario(s), row) +
                            ned_recovery_reads::kForeclosureCostFixed(a.aForeclosureCostFixed, loan_read::Scenario(s),
                                                                      row));
    LUMO_COLUMN(dc, cAdjPropValueforRR, row).SetNumber(row, stressed);

    DataFieldDecimal& ead = LUMO_COLUMN(dc, cLoanEAD, row);
    ead.SetNumber(row, carry.GetValue(row) + balanceForEad.GetValue(row));
    // A guaranteed loan counts with its full exposure, carry included, and another loan with 0, so
    // a sum over the borrower holds the guaranteed part alone.
    const bool guaranteed = LUMO_COLUMN(dc, loanNHGguarantee, row).GetNumber(row) != 0;
    LUMO_COLUMN(dc, cLoanEADOnNHG, row).SetNumber(row, guaranteed ? ead.GetValue(row) : 0.0);
    LUMO_COLUMN(dc, cPayoutRatio, row)
        .SetNumber(row, ned_recovery_reads::kPayoutRatio(a.aPayoutRatio, loan_read::Scenario(s), row));

    LUMO_COLUMN(dc, loanMortgageType, row);
    const int type = mortgageTypes_.Index(row);
    const double balanceOrig = LUMO_COLUMN(dc, cTotalBalOrigLoan, row).GetValue(row);
    // A loan goes into the interest-only pair or the investment pair, or into neither. Columns
    // that do not apply are not written here and keep what they held.
    if (type == benelux_steps::kInterestOnly) {
        LUMO_COLUMN(dc, cLoanNHGOrigIO, row).SetNumber(row, balanceOrig);
        LUMO_COLUMN(dc, cLoanNHGCurrIO, row).SetNumber(row, balanceCurr);
    } else if (IsInvestmentType(type)) {
        LUMO_COLUMN(dc, cLoanNHGOrigInvest, row).SetNumber(row, balanceOrig);
        LUMO_COLUMN(dc, cLoanNHGCurrInvest, row).SetNumber(row, balanceCurr);
    }

    DataFieldDecimal& seasoning = LUMO_COLUMN(dc, cLoanSeasoning, row);
    // The age in months, from the day count between origination and run date. The line after it
    // turns the age into whole years, 40 months into 3 and 44 into 4, and the guaranteed annuity
    // starts from that year.
    seasoning.SetNumber(row, (a.aDateRun.GetDayNumber() - LUMO_COLUMN(dc, loanDateOrig, row).GetNumber(row)) /
                                 kDaysPerMonth);
    LUMO_COLUMN(dc, cLoanSeasoningYear, row).SetNumber(row, RoundDecimals(0, seasoning.GetValue(row) / 12));
}

// Spreads each borrower sum over all loans of the group, then writes the report columns on the
// last loan alone. The group must not be empty; the callers see to that.
void AlgoNED::ComputeBorrowerTotals(const LoanGroup& group) {
    DataContainerNED& dc = Ned();
    const int first = group.front();
    const int last = group.back();

    // Each borrower sum: the loan column it adds up and the column that takes
    // the sum on every loan of the borrower.
    const auto shared = benelux_steps::GuaranteeBorrowerSums(dc, first);
    const GroupSum own[] = {
        {&LUMO_COLUMN(dc, borrSavingDepositWithOrigAmt, first), &LUMO_COLUMN(dc, cTotalDepositsBorr, first)},
        {&LUMO_COLUMN(dc, loanOtherClaimsAmt, first), &LUMO_COLUMN(dc, cTotalOtherClaimsAmt, first)},
    };
    const DataFieldDecimal& balanceForEad = *dc.cLoanBalCurrForEAD;
    const DataFieldDecimal& rate = LUMO_COLUMN(dc, cEffectiveLoanIR, first);
    // Both spreads come before the report columns, which read the sums back from the last loan.
    SpreadGroupSums(group, shared);
    SpreadGroupSums(group, own);
    // The mean rate weighted by exposure balance: 100000 at 2 % and 300000 at 4 % give 14000 /
    // 400000 = 3.5 %.
    double weightedRate = 0, weight = 0;
    for (int row : group) {
        weightedRate += balanceForEad.GetValue(row) * rate.GetValue(row);
        weight += balanceForEad.GetValue(row);
    }

    const double netIncome = LUMO_COLUMN(dc, cNetPriBorrIncome, last).GetValue(last);
    // An income of exactly 0 is reported as a tiny positive number; other incomes, negative ones
    // included, pass unchanged.
    LUMO_COLUMN(dc, cRptNetPriBorrPartIncome, last).SetNumber(last, netIncome == 0 ? 1e-10 : netIncome);
    LUMO_COLUMN(dc, cRptTotalConstructionDepositBorr, last)
        .SetNumber(last, LUMO_COLUMN(dc, cTotalConstructionDepositBorr, last).GetValue(last));
    LUMO_COLUMN(dc, cRptTotalBalCurrBorr, last).SetNumber(last, LUMO_COLUMN(dc, cTotalBalCurrBorr, last).GetValue(last));
    LUMO_COLUMN(dc, cRptBalEADperBorrower, last).SetNumber(last, dc.cBalEADperBorrower->GetValue(last));
    LUMO_COLUMN(dc, cRptTotalOtherClaimsAmt, last).SetNumber(last, dc.cTotalOtherClaimsAmt->GetValue(last));
    LUMO_COLUMN(dc, cRptLoanIREffective, last).SetNumber(last, weightedRate / weight);
}

// Works on the group in two parts: the loans before the last are turned into shares and cleared,
// then the borrower's result is computed from the sums on the last loan. It expects
// ComputeBorrowerTotals to have refilled those sums in this run, since it clears them itself.
void AlgoNED::ComputeBorrowerRRAndLS(const LoanGroup& group) {
    DataContainerNED& dc = Ned();
    const AssumptionsNED& a = Dutch();
    const int s = AlgoStateNED::ScenarioEntry(Scenario());
    const int first = group.front();
    const int last = group.back();

    const benelux_steps::GuaranteeShares toShares(dc, first);
    DataFieldDecimal& totalCurr = LUMO_COLUMN(dc, cTotalBalCurrBorr, first);

    // Borrower columns are held on the last loan only, so that sums over the
    // rows count each borrower once.
    DataFieldDecimal* const zeroed[] = {
        &LUMO_COLUMN(dc, cBalRRperBorrower, first),   &totalCurr,
        &LUMO_COLUMN(dc, cFoFAdjperBorrower, first),  &LUMO_COLUMN(dc, cFoFAdjperBorrowerWithServCredit, first),
        &LUMO_COLUMN(dc, cBorrowerRRBeforeNHG, first), &LUMO_COLUMN(dc, cBorrowerRR, first),
        &LUMO_COLUMN(dc, cBorrowerLS, first),         &LUMO_COLUMN(dc, cBorrowerLSWithServCredit, first),
        &LUMO_COLUMN(dc, cTotalPriorChargeAmtBorr, first), &LUMO_COLUMN(dc, cTotalDepositsBorr, first),
        &LUMO_COLUMN(dc, cRatioDepositsBorr, first),  &LUMO_COLUMN(dc, cMortgageOCRatioPostNHG, first),
        &LUMO_COLUMN(dc, cRptIndexedPropValueBorr, first)};
    const DataFieldBase& foreclosureValue = LUMO_COLUMN(dc, propForeclosureValue, first);
    double otherForeclosureValues = 0;
    for (int row : group) {
        // The last loan is left out because its sums are still needed below; its shares are
        // applied further down.
        if (row == last) continue;
        // Comes before the clearing loop, so the row still holds its borrower totals at this
        // point.
        toShares.ApplyTo(row);
        for (DataFieldDecimal* column : zeroed) column->SetNumber(row, 0.0);
        otherForeclosureValues += foreclosureValue.GetNumber(row);
    }
    DataFieldDecimal& foreclosureTotal = LUMO_COLUMN(dc, cPropForeclosureValueTotal, first);
    // Every loan gets the sum over the loans before the last. For values of 100000, 200000 and
    // 300000 that is 300000, and for a borrower with one loan it is 0.
    for (int row : group) foreclosureTotal.SetNumber(row, otherForeclosureValues);

    // The borrower on its last loan.
    const double netRecovery = LUMO_COLUMN(dc, cAdjPropValueforRR, last).GetValue(last) -
                               LUMO_COLUMN(dc, cForeclosureCost, last).GetValue(last);
    const double eadOnNhg = LUMO_COLUMN(dc, cEADOnNHGperBorrower, last).GetValue(last);
    const double ead = LUMO_COLUMN(dc, cEADperBorrower, last).GetValue(last);
    const double balance = dc.cBalRRperBorrower->GetValue(last);
    const double otherClaims = LUMO_COLUMN(dc, cTotalOtherClaimsAmt, last).GetValue(last);
    const double carry = LUMO_COLUMN(dc, cCarryCostperBorrower, last).GetValue(last);

    DataFieldDecimal& deposits = *dc.cTotalDepositsBorr;
    // Taken before the shares are applied to the last loan, as both are borrower amounts at this
    // point.
    LUMO_COLUMN(dc, cRatioDepositsBorr, last).SetNumber(last, deposits.GetValue(last) / totalCurr.GetValue(last));
    toShares.ApplyTo(last);

    // The recovery goes to the guaranteed exposure first. With 150000 recovered against 180000
    // guaranteed and a payout ratio of 0.9 the cover is 0.9 * 30000 = 27000; once the recovery
    // reaches 180000 the cover is 0.
    const double coveredRecovery = std::min(netRecovery, eadOnNhg);
    DataFieldDecimal& cover = LUMO_COLUMN(dc, cBorrowerNHGCover, last);
    cover.SetNumber(last, LUMO_COLUMN(dc, cPayoutRatio, last).GetValue(last) * (eadOnNhg - coveredRecovery));

    DataFieldDecimal& fofBorrower = *dc.cFoFAdjperBorrower;
    fofBorrower.SetNumber(last, LUMO_COLUMN(dc, cFoFAmtperBorrower, last).GetValue(last) / totalCurr.GetValue(last));
    dc.cFoFAdjperBorrowerWithServCredit->SetNumber(
        last, LUMO_COLUMN(dc, cFoFAmtperBorrowerWithServCredit, last).GetValue(last) / totalCurr.GetValue(last));
    // Also turns a NaN, such as 0 / 0 for a balance of 0, into 0, because a comparison with NaN is
    // false.
    const auto positiveOrZero = [](double x) { return x > 0 ? x : 0.0; };
    // What exceeds the guaranteed exposure goes to the rest, up to the size of that rest. For a
    // recovery of 200000, an exposure of 230000 with 180000 guaranteed and a balance of 220000:
    // 180000 + min(50000, 20000) = 200000, a rate of about 0.909.
    dc.cBorrowerRRBeforeNHG->SetNumber(
        last, positiveOrZero((coveredRecovery + std::min(ead - eadOnNhg, std::max(netRecovery - eadOnNhg, 0.0))) /
                             balance));

    DataFieldDecimal& debtRatio = LUMO_COLUMN(dc, cMortgageDebtRatioPostNHG, last);
    const double remaining = balance - cover.GetValue(last);
    // Without known positive claims the assumed ratio of other claims to mortgage debt applies:
    // 0.25 gives 1 / 1.25 = 0.8. Known claims of 50000 beside 200000 of remaining debt give 0.8 as
    // well.
    if (!(otherClaims > 0) || LUMO_COLUMN(dc, loanOtherClaimsAmt, last).IsNull(last))
        debtRatio.SetNumber(last, 1 / (1 + a.aOtherClaimsRatio));
    else
        debtRatio.SetNumber(last, remaining / (otherClaims + remaining));
    // Turns the share back into other claims per unit of mortgage debt: 1 / 0.8 - 1 = 0.25.
    dc.cMortgageOCRatioPostNHG->SetNumber(last, 1 / debtRatio.GetValue(last) - 1);
    const double q = debtRatio.GetValue(last);
    // The same split as before the claims, with the mortgage's share q of the recovery. At q = 0.8
    // the figures above give min(160000, 180000) + min(50000, 16000) = 176000, a rate of 0.8.
    LUMO_COLUMN(dc, cBorrowerRRBeforeNHGPostOC, last)
        .SetNumber(last, positiveOrZero((std::min(q * netRecovery, eadOnNhg) +
                                         std::min(ead - eadOnNhg, std::max(q * (netRecovery - eadOnNhg), 0.0))) /
                                        balance));

    const double claims = otherClaims >= 0 ? otherClaims : 0.0;
    const double claimsShare = claims / (dc.cBalEADperBorrower->GetValue(last) + claims);
    // The assumed claims and the borrower's known claims each take their cut, one after the other:
    // 200000 * (1 - 0.1) * (1 - 0.2) = 144000. A negative net recovery counts as 0.
    const double recovered = positiveOrZero(netRecovery * (1 - a.aOtherClaimsRatio) * (1 - claimsShare));
    // As a ratio, 100.0 is far above any usual recovery, so with the switch off the working limit
    // is balance plus carry.
    const double cap = a.aNHGApply100CapForNonNHG ? 1.0 : 100.0;
    DataFieldDecimal& rr = *dc.cBorrowerRR;
    rr.SetNumber(last, balance == 0 ? 0.0 : std::min({recovered / balance, (balance + carry) / balance, cap}));
    DataFieldDecimal& ls = *dc.cBorrowerLS;
    // Carry is part of the loss, so recovery rate and severity need not add up to 1: with a
    // balance of 200000, carry of 10000 and 144000 recovered they are 0.72 and 0.33.
    const double loss = (carry + balance - recovered) / balance;
    ls.SetNumber(last, loss < 0 ? 0.0 : loss);
    dc.cBorrowerLSWithServCredit->SetNumber(last, ls.GetValue(last) * LUMO_COLUMN(dc, cServicerCreditLS, last).GetValue(last));

    // The yearly step compares the guaranteed totals with the outstanding balances, so the totals
    // are brought up to date first. It also reads the foreclosure frequency set above.
    CalcGuaranteedBalances(group, last);
    CalcGuaranteeYears(last, s, netRecovery);
}

void AlgoNED::CalcGuaranteedBalances(const LoanGroup& group, int last) {
    DataContainerNED& dc = Ned();
    const int first = group.front();
    const DataFieldBoolean& guaranteed = LUMO_COLUMN(dc, cIsNHGTotalWARR, first);
    const DataFieldBase& balanceOrig = LUMO_COLUMN(dc, loanBalOrig, first);
    const DataFieldDecimal& rtmYear = LUMO_COLUMN(dc, cLoanRTMYear, first);
    const DataFieldDecimal& seasoningYear = LUMO_COLUMN(dc, cLoanSeasoningYear, first);
    const DataFieldDecimal& monthlyRate = LUMO_COLUMN(dc, cIR_MDI, first);
    const auto inputsOf = [&](int row) {
        GuaranteeSeriesInputs in;
        in.guaranteed = guaranteed.GetBool(row);
        in.original = balanceOrig.GetNumber(row);
        in.years = rtmYear.GetValue(row);
        in.seasoned = seasoningYear.GetValue(row);
        in.monthlyRate = monthlyRate.GetValue(row);
        // The last loan belongs to the inputs because the totals are stored on its row; a
        // different last loan means they have to be built again.
        in.last = last;
        return in;
    };
    // No scenario changes the guaranteed balances: they are kept from the
    // borrower's last scenario run unless an input changed.
    bool unchanged = true;
    // Goes on after a difference has been found, so KeepSeriesInputs is called for every loan of
    // the group and not just up to the first change.
    for (int row : group)
        if (!KeepSeriesInputs(guaranteeSeriesInputs_, row, inputsOf(row))) unchanged = false;
    if (unchanged) return;
    const DataContainerNED::YearColumns& balances = dc.cNHGGuaranteedBalanceSce;
    const DataContainerNED::YearColumns& totals = dc.cNHGGuaranteedBalanceSceTotal;
    // The totals below are built by adding to what the cell holds, so they must start afresh;
    // otherwise a rebuild would count the borrower's loans twice.
    RestoreSeries(group, {&balances, &totals});
    for (int row : group) {
        const GuaranteeSeriesInputs in = inputsOf(row);
        if (!in.guaranteed) continue;
        const double original = in.original;
        const double years = in.years;
        const double seasoned = in.seasoned;
        // The balance of a 30-year annuity after (seasoning + k) years: the
        // original balance plus the cumulative (negative) principal of
        // periods 1 to trunc(seasoning + k). The principal of each period is
        // added once, in period order, so every sum has the bits a sum from
        // period 1 would have.
        const PrincipalSchedule schedule(0, kGuaranteePeriods, 12 * in.monthlyRate, 0.0);
        const double payment = schedule.Payment(original);
        double cumulative = 0.0;
        int summedTo = 0;
        for (int k = 0; k < kYears; ++k) {
            // Stops at the loan's remaining term or at the end of the 30 years, whichever comes
            // first. With a seasoning of 4 and 25.5 years to run, 25 is the last k to pass; the
            // cells after it stay as restored.
            if (k > years || seasoned + k > kGuaranteePeriods) break;
            // With a seasoning of 4, k = 0 sums periods 1 to 4 and k = 1 adds period 5 alone.
            const int lastPeriod = TruncatedIndex(seasoned + k);
            for (; summedTo < lastPeriod; ++summedTo)
                cumulative += schedule.Principal(original, payment, schedule.Growth(summedTo + 1), summedTo + 1);
            const auto y = static_cast<std::size_t>(k);
            balances[y]->SetNumber(row, original + cumulative);
            totals[y]->SetNumber(last, totals[y]->GetValue(last) + balances[y]->GetValue(row));
        }
    }
    // Marked once every loan has been filled, so a failure midway does not pass off half-built
    // series as known.
    MarkSeriesKnown(guaranteeSeriesInputs_, group);
}

// First sets mismatch and payout for each year, then derives weight, recovery rate and severity
// from them. Everything is read from and written to the borrower's last loan, whose guarantee flag
// and origination date decide for the whole borrower.
void AlgoNED::CalcGuaranteeYears(int last, int s, double netRecovery) {
    DataContainerNED& dc = Ned();
    const AssumptionsNED& a = Dutch();
    const DataContainerNED::YearColumns& outstanding = dc.cNHGOutstandingBalanceTotal;
    const DataContainerNED::YearColumns& payout = dc.cNHGPayoutSceTotal;

    // These series are not reset between scenario runs: every cell of them
    // that a run may write is written in every run.
    if (!LUMO_COLUMN(dc, cIsNHGTotalWARR, last).GetBool(last)) {
        for (std::size_t y = 0; y < static_cast<std::size_t>(kYears); ++y) {
            DataFieldDecimal& mismatch = *dc.cNHGAmortisationMismatchSceTotal[y];
            mismatch.SetNumber(last, mismatch.default_);
            // The second loop reads the payout for borrowers without the guarantee too, so it is
            // set here and not left from an earlier run.
            payout[y]->SetNumber(last, payout[y]->default_);
        }
    } else {
        const double compliance =
            ned_recovery_reads::kNHGComplianceRatio(a.aNHGComplianceRatio, loan_read::Scenario(s), last);
        // A loan originated on the reduction date itself already gets the reduced factor.
        const double factor = LUMO_COLUMN(dc, loanDateOrig, last).GetNumber(last) < a.aNHGPayoutReductionDate.GetDayNumber()
                                  ? 1.0
                                  : kReducedPayoutFactor;
        for (std::size_t y = 0; y < static_cast<std::size_t>(kYears); ++y) {
            const double owed = outstanding[y]->GetValue(last);
            DataFieldDecimal& mismatch = *dc.cNHGAmortisationMismatchSceTotal[y];
            // At most 0: it counts when the borrower owes more than the guaranteed annuity has
            // left. 150000 guaranteed against 160000 owed gives -10000.
            mismatch.SetNumber(last, std::min(dc.cNHGGuaranteedBalanceSceTotal[y]->GetValue(last) - owed, 0.0));
            // Uses the mismatch just stored. With 160000 owed, compliance of 0.95 and a net
            // recovery of 120000: 152000 - 120000 - 10000 = 22000, paid at 0.9 as about 19800.
            payout[y]->SetNumber(last, std::max((owed * compliance - netRecovery + mismatch.GetValue(last)) * factor, 0.0));
        }
    }

    const double fof = dc.cFoFAdjperBorrower->GetValue(last);
    const double otherClaims = dc.cTotalOtherClaimsAmt->GetValue(last);
    const double claimsShare = otherClaims / (dc.cBalEADperBorrower->GetValue(last) + otherClaims);
    const double carry = dc.cCarryCostperBorrower->GetValue(last);
    const double totalCurr = dc.cTotalBalCurrBorr->GetValue(last);
    const double cap = a.aNHGApply100CapForNHG ? 1.0 : 100.0;
    for (std::size_t y = 0; y < static_cast<std::size_t>(kYears); ++y) {
        const double owed = outstanding[y]->GetValue(last);
        // The capital repaid takes the associated balances, the balance it
        // is taken from does not: towards maturity a borrower with associated
        // balances owes less than nothing. Such a borrower has nothing
        // outstanding and weighs nothing, as its rates of 0 below say; a
        // weight below 0 would take the year's mean beyond every borrower's
        // rate. Within a cent of 0 a balance is a repaid one, whose rounding
        // leaves it a trace above or below 0: its weight stays as it is.
        DataFieldDecimal& weight = *dc.cNHGWeightSceTotal[y];
        weight.SetNumber(last, owed + kOutstandingThreshold < 0 ? 0.0 : owed * fof);
        // These zeros are written for a year with nothing owed, replacing the rates an earlier run
        // may have left.
        double rr = 0, ls = 0;
        if (owed - kOutstandingThreshold > 0) {
            // Not floored at 0 by itself: a negative recovery first eats into the payout, and the
            // floor is applied to their sum.
            const double recovered = netRecovery * (1 - a.aOtherClaimsRatio) * (1 - claimsShare);
            const double paid = std::max(payout[y]->GetValue(last) + recovered, 0.0);
            // Carry is scaled to what is still owed that year: 10000 on a current balance of
            // 200000 becomes 8000 on 160000.
            const double carried = owed * carry / totalCurr;
            // Continuing those figures, 19800 paid out and 86400 recovered make 106200, a rate of
            // about 0.664; the severity is (168000 - 106200) / 160000, about 0.386.
            rr = std::min({paid / owed, (owed + carried) / owed, cap});
            ls = (owed + carried - paid) / owed;
            if (ls < 0) ls = 0;
        }
        DataFieldDecimal& rrColumn = *dc.cNHGRRVectorTotal[y];
        DataFieldDecimal& lsColumn = *dc.cNHGLSVectorTotal[y];
        rrColumn.SetNumber(last, rr);
        lsColumn.SetNumber(last, ls);
    }
}

// Adds one borrower to the scenario's pool sums. CalcBorrowerRRAndLS calls it once for each
// borrower and scenario run; another call from the compute steps would count the borrower twice.
void AlgoNED::FileBorrowerRecovery(int last, int s) {
    DataContainerNED& dc = Ned();
    AlgoStateNED& state = *state_;
    const auto scenario = static_cast<std::size_t>(s);
    const double balance = LUMO_COLUMN(dc, cBalRRperBorrower, last).GetValue(last);
    // The frequency is added multiplied by the balance and the balance on its own, so that their
    // quotient is the balance-weighted mean.
    OrderedPoolSum::Add(state.FoFWeightedBalRR_[scenario],
                        balance * LUMO_COLUMN(dc, cFoFAdjperBorrower, last).GetValue(last));
    OrderedPoolSum::Add(state.BalRRTotal_[scenario], balance);
    // The borrowers add in group order, whatever the thread of the recovery.
    AlgoStateNED::YearRow weights{}, recoveries{}, losses{};
    for (std::size_t y = 0; y < static_cast<std::size_t>(kYears); ++y) {
        weights[y] = dc.cNHGWeightSceTotal[y]->GetValue(last);
        // Rates go in multiplied by the year's weight, for the same kind of mean by year. A year
        // of weight 0 adds nothing to either part of the quotient.
        recoveries[y] = weights[y] * dc.cNHGRRVectorTotal[y]->GetValue(last);
        losses[y] = weights[y] * dc.cNHGLSVectorTotal[y]->GetValue(last);
    }
    OrderedPoolSum::Add(state.NHGWeightByYear_[scenario], weights);
    OrderedPoolSum::Add(state.NHGRRWeightByYear_[scenario], recoveries);
    OrderedPoolSum::Add(state.NHGLSWeightByYear_[scenario], losses);
}
