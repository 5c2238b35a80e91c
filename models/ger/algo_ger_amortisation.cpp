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
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "core/parallel_groups.h"
#include "engine/program_lock.h"
#include "models/ger/algo_ger.h"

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
    if (!isFirstScenario) return;
    ProgramLock::Guard lock;
    German().amortisationHorizon_ = kAmortisationHorizon;
    AlgoStateGER& state = State();
    const auto horizon = static_cast<std::size_t>(HorizonMonths());
    if (state.installment_.size() < horizon) state.installment_.resize(horizon, 0.0);
    if (state.scheduledBalanceChange_.size() < horizon) state.scheduledBalanceChange_.resize(horizon, 0.0);
    BuildLongTermFFCurve();
}

void AlgoGER::BuildLongTermFFCurve() {
    ProgramLock::Guard lock;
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
    LoanFFCurve(row, State().ffCurveLoan_);
}

void AlgoGER::LoanFFCurve(int row, std::vector<double>& loanCurve) const {
    DataContainerGER& dc = Ger();
    const AssumptionsGER& a = German();
    const std::vector<double>& curve = State().ltAvgFFCurve_;
    const std::vector<double>& months = a.aLTAvgFFCurveMths;
    if (months.size() < 2) throw std::runtime_error(LoadingErrorText("aLTAvgFFCurveMths"));

    const int term = WholeMonths(LUMO_COLUMN(dc, cRTM, row).GetValue(row));
    const double last = months.back();
    const int lastMonth = WholeMonths(last);
    // Seasoning in months of 365 days a year, within the curve; a loan that
    // starts after the run date counts as new.
    const double elapsedDays =
        a.aDateRun.GetDayNumber() - LUMO_COLUMN(dc, loanDateOrig, row).GetNumber(row);
    int seasoning = RoundToInt(elapsedDays / kDaysPerYear * 12.0);
    if (seasoning > last) seasoning = lastMonth;
    if (seasoning < 0) seasoning = 0;
    const double reached = CheckedAt(curve, static_cast<std::size_t>(seasoning));
    const double survived = 1 - reached;

    const auto length = static_cast<std::size_t>(WholeMonths(last + 1));
    if (loanCurve.size() < length) loanCurve.resize(length, 0.0);
    // The curve is read up to its last month (checked once): k + seasoning
    // is a whole month, so min(k + seasoning, M) truncated is the smaller of
    // it and M truncated.
    CheckedAt(curve, static_cast<std::size_t>(lastMonth));
    const int first = WholeMonths(months[1]);
    for (int k = first; k <= lastMonth; ++k) {
        const auto at = static_cast<std::size_t>(k);
        if (k > term && k != 0)
            loanCurve[at] = loanCurve[at - 1];  // flat after the loan's maturity
        else
            loanCurve[at] = (curve[static_cast<std::size_t>(std::min(k + seasoning, lastMonth))] - reached) * survived;
    }
}

void AlgoGER::CalcLoanAmortisation(int row, bool isFirstScenario) {
    if (!isFirstScenario) return;
    AlgoStateGER& state = State();
    // What can fail is read first, before anything is added: the loan's
    // curve, then its terms. The curve starts at month 0 (months[1] is 0,
    // checked when the long-term curve was built), so the loan's own curve
    // covers every month the portfolio curve adds.
    thread_local std::vector<double> loanCurve;
    loanCurve.clear();
    LoanFFCurve(row, loanCurve);
    const ScheduleTerms terms = LoanTerms(row);

    const bool trims = SizeProfiles(loanCurve.size());
    const int horizon = HorizonMonths();
    if (horizon > 0) {
        const double balance = terms.balance;
        std::vector<double>& installment = state.installment_;
        // The principal of months 1 to `last`. Months without principal
        // add nothing: adding 0 leaves every sum as it is, since a sum that
        // starts at 0 is never -0.
        thread_local std::vector<double> principal;
        const int last = LastScheduledMonth(terms, horizon);
        switch (terms.kind) {
            case ScheduleTerms::Kind::InterestOnly:
                if (terms.months > 0 && terms.months < horizon)
                    OrderedPoolSum::Add(std::span<double>(installment).subspan(static_cast<std::size_t>(terms.months), 1),
                                        std::span<const double>(&balance, 1));
                break;
            case ScheduleTerms::Kind::Annuity:
                if (terms.IsAnnuity()) {
                    if (last == 0) break;
                    // The powers of the rates met on this thread, kept for the run.
                    thread_local RatePowers powers;
                    principal.assign(static_cast<std::size_t>(last), 0.0);
                    ForEachAnnuityPrincipal(terms, last, powers.Powers(terms.rate, last), [](int k, double value) {
                        principal[static_cast<std::size_t>(k - 1)] = value;
                    });
                    OrderedPoolSum::Add(std::span<double>(installment).subspan(1, principal.size()), principal);
                    break;
                }
                [[fallthrough]];  // at a rate of 0 an annuity repays like a linear loan
            case ScheduleTerms::Kind::Linear:
                if (last >= 1) {
                    principal.assign(static_cast<std::size_t>(last), balance / terms.months);
                    OrderedPoolSum::Add(std::span<double>(installment).subspan(1, principal.size()), principal);
                }
                break;
            case ScheduleTerms::Kind::Unknown:
                break;
        }
        loanAdded_.store(true, std::memory_order_relaxed);

        // The balance counts in every month before the loan's maturity.
        const int outstanding = std::min(terms.months, horizon);
        if (outstanding > 0) {
            cutOffNeeded_.store(true, std::memory_order_relaxed);
            thread_local std::vector<double> balances;
            balances.assign(static_cast<std::size_t>(outstanding), balance);
            OrderedPoolSum::Add(std::span<double>(state.cutOffBalance_).first(balances.size()), balances);
        }

        const int curveMonths = std::min(static_cast<int>(loanCurve.size()), horizon);
        if (curveMonths > 0) {
            portfolioNeeded_.store(true, std::memory_order_relaxed);
            thread_local std::vector<double> weighted;
            weighted.resize(static_cast<std::size_t>(curveMonths));
            for (std::size_t k = 0; k < weighted.size(); ++k) weighted[k] = loanCurve[k] * balance;
            OrderedPoolSum::Add(std::span<double>(state.portfolioFFCurve_).first(weighted.size()), weighted);
        }
    }
    // The run state keeps the curve of the loan added last.
    curveNeeded_.store(true, std::memory_order_relaxed);
    const auto from = static_cast<std::size_t>(WholeMonths(German().aLTAvgFFCurveMths[1]));
    if (from < loanCurve.size())
        OrderedPoolSum::Assign(std::span<double>(state.ffCurveLoan_).subspan(from, loanCurve.size() - from),
                               std::span<const double>(loanCurve).subspan(from));
    if (trims) OrderedPoolSum::Defer([this] { TrimProfiles(); });
}

bool AlgoGER::SizeProfiles(std::size_t curveMonths) {
    // Every loan of the loop but the first finds the profiles sized without
    // the lock: the sizing happens before the flag is published.
    if (profilesSized_.load(std::memory_order_acquire)) return false;
    std::lock_guard<std::mutex> lock(profileSizes_);
    if (profilesSized_.load(std::memory_order_relaxed)) return false;
    AlgoStateGER& state = State();
    cutOffSizeBefore_ = state.cutOffBalance_.size();
    portfolioSizeBefore_ = state.portfolioFFCurve_.size();
    curveSizeBefore_ = state.ffCurveLoan_.size();
    cutOffNeeded_ = portfolioNeeded_ = curveNeeded_ = loanAdded_ = false;
    const auto horizon = static_cast<std::size_t>(HorizonMonths());
    if (state.installment_.size() < horizon) state.installment_.resize(horizon, 0.0);
    if (state.cutOffBalance_.size() < state.installment_.size()) state.cutOffBalance_.resize(state.installment_.size(), 0.0);
    if (state.ffCurveLoan_.size() < curveMonths) state.ffCurveLoan_.resize(curveMonths, 0.0);
    if (state.portfolioFFCurve_.size() < state.ffCurveLoan_.size())
        state.portfolioFFCurve_.resize(state.ffCurveLoan_.size(), 0.0);
    profilesSized_.store(true, std::memory_order_release);
    return true;
}

void AlgoGER::TrimProfiles() {
    std::lock_guard<std::mutex> lock(profileSizes_);
    AlgoStateGER& state = State();
    if (!cutOffNeeded_) state.cutOffBalance_.resize(cutOffSizeBefore_);
    if (!portfolioNeeded_) state.portfolioFFCurve_.resize(portfolioSizeBefore_);
    if (!curveNeeded_) state.ffCurveLoan_.resize(curveSizeBefore_);
    if (loanAdded_) scheduledBalanceStale_ = true;
    profilesSized_.store(false, std::memory_order_relaxed);
}

ScheduleTerms AlgoGER::LoanTerms(int row) const {
    DataContainerGER& dc = Ger();
    ScheduleTerms terms;
    terms.months = WholeMonths(LUMO_COLUMN(dc, cRTM, row).GetValue(row));
    terms.rate = LUMO_COLUMN(dc, loanIREffective, row).GetNumber(row) / 12;
    terms.balance = LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row);
    const std::string& profile =
        TableEntry(German().aAmmortiser, LUMO_COLUMN(dc, loanMortgageType, row).GetInt(row), "aAmmortiser", row);
    terms.kind = ProfileKind(profile);
    if (terms.kind == ScheduleTerms::Kind::Unknown)
        throw std::runtime_error("Invalid mortgage type for loan: " + IntToString(row));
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
