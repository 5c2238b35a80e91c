// The portfolio amortisation profile: the long-term average curve, and per
// included loan, in the first scenario of each chunk, its conditional
// cumulative frequency curve and its scheduled principal month by month,
// added to the German run state in loan order.

#include <algorithm>
#include <climits>
#include <cmath>
#include <span>
#include <stdexcept>
#include <vector>

#include "config/assumption_text.h"
#include "core/checked_read.h"
#include "core/int_text.h"
#include "core/parallel_groups.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/common/program_lock.h"
#include "models/ger/algo_ger.h"
#include "models/ger/loan_amortisation_ger.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace ger_amortisation_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsGER::List;
const SlotRead kAmmortiser{kOwn, "aAmmortiser", {ByCode("loanMortgageType")}};
}  // namespace ger_amortisation_reads

namespace {

// A number of months as an int: truncated, saturated beyond the int range,
// 0 for a value that is no number.
int WholeMonths(double months) {
    if (std::isnan(months)) return 0;
    if (months >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (months <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(months);
}

ScheduleTerms::Kind ProfileKind(const std::string& text) {
    if (text == "Annuity") return ScheduleTerms::Kind::Annuity;
    if (text == "Interest Only") return ScheduleTerms::Kind::InterestOnly;
    if (text == "Linear") return ScheduleTerms::Kind::Linear;
    return ScheduleTerms::Kind::Unknown;
}

}  // namespace

int AlgoGER::HorizonMonths() const {
    const double horizon = German().amortisationHorizon_;
    if (!(horizon > 0)) return 0;
    return std::min(WholeMonths(std::ceil(horizon)), kAmortisationHorizon);
}

int AlgoGER::CurveMonths() const {
    const std::vector<double>& months = German().aLTAvgFFCurveMths;
    if (months.size() < 2) return 0;
    return std::max(0, WholeMonths(months.back()) + 1);
}

void AlgoGER::PrepareScenario(bool isFirstScenario) {
    ProgramLock::Guard lock;
    AddPendingLoans();
    if (!isFirstScenario) return;
    German().amortisationHorizon_ = kAmortisationHorizon;
    AlgoStateGER& state = State();
    const auto horizon = static_cast<std::size_t>(HorizonMonths());
    if (state.installment_.size() < horizon) state.installment_.resize(horizon, 0.0);
    if (state.scheduledBalanceChange_.size() < horizon) state.scheduledBalanceChange_.resize(horizon, 0.0);
    BuildLongTermFFCurve();
    // A slot per row for the loans of the chunk, written by their own loans.
    const std::size_t rows = gerTable_ != nullptr ? static_cast<std::size_t>(std::max(gerTable_->RowCount(), 0)) : 0;
    if (loanSlots_.capacity() != rows) loanSlots_ = CellArray<LoanAmortisation>::Allocate(rows);
    pendingRows_.reserve(rows);
}

void AlgoGER::BuildLongTermFFCurve() {
    ProgramLock::Guard lock;
    AddPendingLoans();
    std::vector<double>& curve = State().ltAvgFFCurve_;
    if (!curve.empty()) return;
    const std::vector<double>& x = German().aLTAvgFFCurveMths;
    const std::vector<double>& y = German().aLTAvgFFCurveVal;
    // Position 0 is not used. The points must start at month 0, never go
    // back and end before the horizon: the loans' curves are read at the
    // months of the monthly profiles.
    const std::size_t n = x.size() < 2 ? 0 : x.size() - 1;
    bool usable = n >= 1 && x[1] == 0 && x[n] < HorizonMonths();
    for (std::size_t j = 2; usable && j <= n; ++j) usable = x[j] >= x[j - 1];
    if (!usable) throw std::runtime_error(LoadingErrorText("aLTAvgFFCurveMths"));
    if (y.size() <= n) throw std::runtime_error(LoadingErrorText("aLTAvgFFCurveVal"));

    for (std::size_t j = 1; j < n; ++j) {
        curve.push_back(y[j]);
        for (double m = std::trunc(x[j] + 1); m < x[j + 1]; ++m)
            curve.push_back(((x[j + 1] - m) * y[j] + (m - x[j]) * y[j + 1]) / (x[j + 1] - x[j]));
    }
    curve.push_back(y[n]);
}

void AlgoGER::CalcLoanFFCurve(int row) {
    ProgramLock::Guard lock;
    AddPendingLoans();
    const LoanCurve curve = LoanCurveOf(row);
    std::vector<double>& loanCurve = State().ffCurveLoan_;
    const auto length = static_cast<std::size_t>(curve.length);
    if (loanCurve.size() < length) loanCurve.resize(length, 0.0);
    for (int k = curve.first; k <= curve.lastMonth; ++k)
        loanCurve[static_cast<std::size_t>(k)] = curve.At(State().ltAvgFFCurve_, k);
}

LoanCurve AlgoGER::LoanCurveOf(int row) const {
    DataContainerGER& dc = Ger();
    const AssumptionsGER& a = German();
    const std::vector<double>& longTerm = State().ltAvgFFCurve_;
    const std::vector<double>& months = a.aLTAvgFFCurveMths;
    if (months.size() < 2) throw std::runtime_error(LoadingErrorText("aLTAvgFFCurveMths"));

    LoanCurve curve;
    curve.term = WholeMonths(LUMO_COLUMN(dc, cRTM, row).GetValue(row));
    const double last = months.back();
    curve.lastMonth = WholeMonths(last);
    // Seasoning in months of 365 days a year, within the curve; a loan that
    // starts after the run date counts as new.
    const double elapsedDays =
        a.aDateRun.GetDayNumber() - LUMO_COLUMN(dc, loanDateOrig, row).GetNumber(row);
    int seasoning = RoundToInt(elapsedDays / kDaysPerYear * 12.0);
    if (seasoning > last) seasoning = curve.lastMonth;
    if (seasoning < 0) seasoning = 0;
    curve.seasoning = seasoning;
    curve.reached = CheckedAt(longTerm, static_cast<std::size_t>(seasoning));
    curve.survived = 1 - curve.reached;
    curve.length = WholeMonths(last + 1);
    // The curve is read up to its last month (checked once): k + seasoning
    // is a whole month, so min(k + seasoning, M) truncated is the smaller of
    // it and M truncated.
    CheckedAt(longTerm, static_cast<std::size_t>(curve.lastMonth));
    curve.first = WholeMonths(months[1]);
    return curve;
}

void AlgoGER::CalcLoanAmortisation(int row, bool isFirstScenario) {
    if (!isFirstScenario) return;
    // What can fail is read first, before anything is kept: the loan's
    // curve, then its terms.
    LoanAmortisation loan;
    loan.curve = LoanCurveOf(row);
    loan.terms = LoanTerms(row);
    loan.horizon = HorizonMonths();
    loan.last = LastScheduledMonth(loan.terms, loan.horizon);
    if (loan.terms.IsAnnuity()) loan.payment = AnnuityPayment(loan.terms);
    else if (loan.terms.months != 0) loan.perMonth = loan.terms.balance / loan.terms.months;
    if (row < 0 || static_cast<std::size_t>(row) >= loanSlots_.capacity())
        throw std::logic_error("The German amortisation step ran on a row of no prepared chunk: " + IntToString(row));
    loanSlots_.data()[row] = loan;

    // The loan joins the pending loans in the loans' order: at once outside
    // a parallel loop, where it is then added at once too; at the end of
    // the loop inside one, where the loop's loans are added together when
    // the profiles are next read.
    thread_local bool takenAtOnce = false;
    takenAtOnce = false;
    OrderedPoolSum::Defer([this, row] {
        pendingRows_.push_back(row);
        takenAtOnce = true;
    });
    if (takenAtOnce) {
        ProgramLock::Guard lock;
        AddPendingLoans();
    }
}

void AlgoGER::AddPendingLoans() {
    ProgramLock::Guard lock;
    if (pendingRows_.empty()) return;
    const std::span<const LoanAmortisation> slots(loanSlots_.data(), loanSlots_.capacity());
    if (AddLoanAmortisations(slots, pendingRows_, State())) scheduledBalanceStale_ = true;
    pendingRows_.clear();
}

void AlgoGER::CalcDealResults() { AddPendingLoans(); }

ScheduleTerms AlgoGER::LoanTerms(int row) const {
    DataContainerGER& dc = Ger();
    ScheduleTerms terms;
    terms.months = WholeMonths(LUMO_COLUMN(dc, cRTM, row).GetValue(row));
    terms.rate = LUMO_COLUMN(dc, loanIREffective, row).GetNumber(row) / 12;
    terms.balance = LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row);
    const std::string& profile = ger_amortisation_reads::kAmmortiser(
        German().aAmmortiser, loan_read::Code(LUMO_COLUMN(dc, loanMortgageType, row), row), row);
    terms.kind = ProfileKind(profile);
    if (terms.kind == ScheduleTerms::Kind::Unknown)
        throw std::runtime_error("Invalid mortgage type for loan: " + IntToString(row) + ": " +
                                 German().UnknownProfile(LUMO_COLUMN(dc, loanMortgageType, row).GetInt(row), profile));
    return terms;
}

void AlgoGER::RefreshScheduledBalanceChange() {
    if (!scheduledBalanceStale_) return;
    AlgoStateGER& state = State();
    std::vector<double>& change = state.scheduledBalanceChange_;
    const std::vector<double>& installment = state.installment_;
    if (change.size() < installment.size()) change.resize(installment.size(), 0.0);
    for (std::size_t k = 0; k < installment.size(); ++k) change[k] = (k == 0 ? 0.0 : change[k - 1]) - installment[k];
    scheduledBalanceStale_ = false;
}
