// Loan preparation (exposures, stress rate, instalments, income, DTIs,
// province and months), the pool's sums of the first pass and the pool
// shares and province factors.

#include <algorithm>
#include <stdexcept>

#include "core/checked_read.h"
#include "core/parallel_groups.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/zaf/algo_zaf.h"

// What the preparation reads by a loan's value (engine/loan_reads.h).
namespace zaf_preparation_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsZAF::List;
const SlotRead kEquilibriumValueForRateIndex{kOwn, "aEquilibriumValueForRateIndex", {ByCode("loanIRIndex")}};
const SlotRead kBorrowerConcMax{kOwn, "aBorrowerConcMax", {ByCode("province")}};
}  // namespace zaf_preparation_reads

void AlgoZAF::CalcLoanPreCountry(int row) {
    DataContainerZAF& dc = Zaf();
    const AssumptionsZAF& a = SouthAfrica();

    // 1. Balances, the drawable amount where it is larger.
    const double drawable = LUMO_COLUMN(dc, loanMaxDrawableAmt, row).GetNumber(row);
    DataFieldDecimal& maxBalOrig = LUMO_COLUMN(dc, cLoanMaxBalOrig, row);
    DataFieldDecimal& maxBalCurr = LUMO_COLUMN(dc, cLoanMaxBalCurr, row);
    maxBalOrig.SetNumber(row, std::max(drawable, LUMO_COLUMN(dc, loanBalOrig, row).GetNumber(row)));
    maxBalCurr.SetNumber(row, std::max(drawable, LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row)));

    // 2. The exposure the default probability is measured on.
    const double valueAtAdvance = LUMO_COLUMN(dc, propValueAtLoanAdv, row).GetNumber(row);
    DataFieldDecimal& exposure = LUMO_COLUMN(dc, cExposureForDefaultProb, row);
    exposure.SetNumber(row, std::max(maxBalOrig.GetValue(row),
                                     std::min(valueAtAdvance * a.aMaxOLTV,
                                              maxBalOrig.GetValue(row) * (1 + a.aInflationPDExposure))));

    // 3. The stressed rate: the coupon, or the index's equilibrium plus the
    // loan's margin when higher.
    const double coupon = LUMO_COLUMN(dc, loanCurrCoupon, row).GetNumber(row);
    const loan_read::Index index = loan_read::Code(LUMO_COLUMN(dc, loanIRIndex, row), row);
    DataFieldDecimal& stressRate = LUMO_COLUMN(dc, cStressRateForDTI, row);
    stressRate.SetNumber(row, std::max(coupon, LUMO_COLUMN(dc, referenceIndexMargin, row).GetNumber(row) +
                                                   zaf_preparation_reads::kEquilibriumValueForRateIndex(
                                                       a.aEquilibriumValueForRateIndex, index, row)));

    // 4. Instalments over the term from advance to maturity; rates are
    // fractions a year.
    const double advance = LUMO_COLUMN(dc, loanAdvDate, row).GetNumber(row);
    const double maturity = LUMO_COLUMN(dc, loanDateMaturity, row).GetNumber(row);
    const int term = Months(advance, maturity);
    const double e = exposure.GetValue(row);
    DataFieldDecimal& currRateInstalment = LUMO_COLUMN(dc, cCurrRateDebtInstalment, row);
    DataFieldDecimal& currInstalment = LUMO_COLUMN(dc, cCurrDebtInstalment, row);
    DataFieldDecimal& origInstalment = LUMO_COLUMN(dc, cOrigDebtInstalment, row);
    DataFieldDecimal& stressInstalment = LUMO_COLUMN(dc, cStressDebtInstalment, row);
    currRateInstalment.SetNumber(row, Instalment(coupon / 12, term, LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row)));
    currInstalment.SetNumber(row, Instalment(coupon / 12, term, e));
    origInstalment.SetNumber(row,
                             Instalment(LUMO_COLUMN(dc, loanCouponAtLoanAdv, row).GetNumber(row) / 12, term, e));
    stressInstalment.SetNumber(row,
                               std::max(origInstalment.GetValue(row), Instalment(stressRate.GetValue(row) / 12, term, e)));

    // 5. The yearly income, grown but not beyond what the original
    // instalment needs at the highest payment-to-income.
    const double income = LUMO_COLUMN(dc, borrPrimaryGrossIncome, row).GetNumber(row) +
                          LUMO_COLUMN(dc, borrSecondaryGrossIncome, row).GetNumber(row);
    DataFieldDecimal& adjusted = LUMO_COLUMN(dc, cAdjustedIncome, row);
    adjusted.SetNumber(row, std::min(income, std::max(income * (1 + a.aBorrIncomeEvolution),
                                                      origInstalment.GetValue(row) / a.aMaxPTI * 12)));

    // 6. Monthly debt-to-income ratios, capped.
    const double monthly = adjusted.GetValue(row) / 12;
    LUMO_COLUMN(dc, cCurrRateDTI, row).SetNumber(row, std::min(currRateInstalment.GetValue(row) / (income / 12), kMaxDTI));
    LUMO_COLUMN(dc, cCurrDTI, row).SetNumber(row, std::min(currInstalment.GetValue(row) / monthly, kMaxDTI));
    LUMO_COLUMN(dc, cOrigDTI, row).SetNumber(row, std::min(origInstalment.GetValue(row) / monthly, kMaxDTI));
    LUMO_COLUMN(dc, cStressDTI, row).SetNumber(row, std::min(stressInstalment.GetValue(row) / monthly, kMaxDTI));

    // 7. The exposure recoveries are measured on, credited with amortisation.
    const double credit = a.aCreditForAmortizationToDate;
    LUMO_COLUMN(dc, cExposureForRecoveryRate, row)
        .SetNumber(row, e * (1 - credit) + maxBalCurr.GetValue(row) * credit);

    // 8. The province is the row of the house-price index.
    LUMO_COLUMN(dc, cRegionIndex, row).SetInt(row, LUMO_COLUMN(dc, province, row).GetInt(row));

    // 9. The South African terms (the base "cOTM"/"cRTM" are the inherited
    // step's).
    DataFieldDecimal& otm = LUMO_COLUMN(dc, cOTM, row);
    DataFieldDecimal& rtm = LUMO_COLUMN(dc, cRTM, row);
    otm.SetNumber(row, term);
    rtm.SetNumber(row, Months(a.aDateRun.GetDayNumber(), maturity));
    LUMO_COLUMN(dc, cSeasoning, row).SetNumber(row, otm.GetValue(row) - rtm.GetValue(row));
}

void AlgoZAF::PrepareLoan(int row) {
    // The first pass: the loan's recovery exposure, as the pre-loan step of
    // the scenario runs will have it, added to the pool's sums in loan order.
    CalcLoanPreCountry(row);
    DataContainerZAF& dc = Zaf();
    const AssumptionsZAF& a = SouthAfrica();
    AlgoStateZAF& state = State();
    const double e = LUMO_COLUMN(dc, cExposureForRecoveryRate, row).GetValue(row);
    const DataFieldBase& provinceCell = LUMO_COLUMN(dc, province, row);
    const int code = provinceCell.GetInt(row);
    if (code < 0 || code >= AlgoStateZAF::kProvinces) throw std::out_of_range(AssumptionFailureText("province", row));
    // The pool's concentration reads the limit of every province with loans.
    zaf_preparation_reads::kBorrowerConcMax(a.aBorrowerConcMax, loan_read::Code(code, provinceCell), row);
    OrderedPoolSum::Add(state.poolExposure_, e);
    if (LUMO_COLUMN(dc, borrEmplType, row).GetInt(row) == kSelfEmployed) OrderedPoolSum::Add(state.selfEmployedExposure_, e);
    if (LUMO_COLUMN(dc, propertyOwnerOccupied, row).GetInt(row) == kNonOwnerOccupied)
        OrderedPoolSum::Add(state.nonOwnerOccupiedExposure_, e);
    if (LUMO_COLUMN(dc, loanPurposeType, row).GetInt(row) == kRemortgage) OrderedPoolSum::Add(state.remortgageExposure_, e);
    OrderedPoolSum::Add(state.provinceLoans_[static_cast<std::size_t>(code)], 1);
    OrderedPoolSum::Add(state.poolLoans_, 1);
}

void AlgoZAF::CalcPoolConcentration(int /*rowCount*/, bool /*isFirstScenario*/) {
    // The shares are the pool's, of every loan the first pass has summed,
    // whatever chunk the scenario runs on and however the tape is cut.
    if (SouthAfrica().isFirstScenario_ == 0) return;
    const AssumptionsZAF& a = SouthAfrica();
    AlgoStateZAF& state = State();
    selfEmployedShare_ = state.selfEmployedExposure_ / state.poolExposure_;
    nonOwnerOccupiedShare_ = state.nonOwnerOccupiedExposure_ / state.poolExposure_;
    remortgageShare_ = state.remortgageExposure_ / state.poolExposure_;
    for (std::size_t j = 0; j < state.provinceLoanShare_.size(); ++j) {
        const double s = state.provinceLoanShare_[j] = state.provinceLoans_[j] / state.poolLoans_;
        // A province without loans has no limit to exceed (and may have no
        // entry in the limits).
        const double c = j < a.aBorrowerConcMax.size() ? CheckedAt(a.aBorrowerConcMax, j) : s;
        state.provinceConcFactor_[j] = c < s ? (1 + a.aAdjustmentForRegionalConc) * (s - c) / s + c / s : 1.0;
    }
}
