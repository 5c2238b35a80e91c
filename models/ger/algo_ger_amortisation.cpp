// The portfolio amortisation profile: the long-term average curve, and per
// included loan, in the first scenario of each chunk, its conditional
// cumulative frequency curve and its scheduled principal month by month,
// added to the German run state in loan order.

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/checked_read.h"
#include "core/int_text.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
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
    // A new chunk: its rows are other loans.
    preparedFrom_ = preparedTo_ = 0;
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

void AlgoGER::CalcLoanAmortisation(int row, bool isFirstScenario) {
    if (!isFirstScenario) return;
    ProgramLock::Guard lock;
    CalcLoanFFCurve(row);
    AmortiseLoan(row);
}

void AlgoGER::CalcLoanFFCurve(int row) {
    ProgramLock::Guard lock;
    DataContainerGER& dc = Ger();
    const AssumptionsGER& a = German();
    AlgoStateGER& state = State();
    const std::vector<double>& curve = state.ltAvgFFCurve_;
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

    std::vector<double>& loanCurve = state.ffCurveLoan_;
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

ScheduleTerms AlgoGER::LoanTermsOrUnknown(int row) const {
    // Excluded rows are never amortised.
    const DataFieldInteger* included = Ger().cLoanCount;
    if (included != nullptr && included->GetInt(row) == 0) return {};
    try {
        return LoanTerms(row);
    } catch (const std::exception&) {
        return {};
    }
}

void AlgoGER::AmortiseLoan(int row) {
    ProgramLock::Guard lock;
    AlgoStateGER& state = State();
    // Fails for an unknown profile before anything is added.
    const ScheduleTerms terms = LoanTerms(row);
    const int horizon = HorizonMonths();
    if (horizon == 0) return;
    const double balance = terms.balance;

    std::vector<double>& installment = state.installment_;
    if (installment.size() < static_cast<std::size_t>(horizon)) installment.resize(static_cast<std::size_t>(horizon), 0.0);
    // Months without principal add nothing: adding 0 leaves every sum as it
    // is, since a sum that starts at 0 is never -0.
    const int last = LastScheduledMonth(terms, horizon);
    switch (terms.kind) {
        case ScheduleTerms::Kind::InterestOnly:
            if (terms.months > 0 && terms.months < horizon) installment[static_cast<std::size_t>(terms.months)] += balance;
            break;
        case ScheduleTerms::Kind::Annuity:
            if (terms.IsAnnuity()) {
                if (last == 0) break;
                if (row < preparedFrom_ || row >= preparedTo_) PrepareRatePowers(row);
                ForEachAnnuityPrincipal(terms, last, ratePowers_.Powers(terms.rate, last),
                                        [&installment](int k, double principal) {
                                            installment[static_cast<std::size_t>(k)] += principal;
                                        });
                break;
            }
            [[fallthrough]];  // at a rate of 0 an annuity repays like a linear loan
        case ScheduleTerms::Kind::Linear: {
            const double principal = balance / terms.months;
            for (int k = 1; k <= last; ++k) installment[static_cast<std::size_t>(k)] += principal;
            break;
        }
        case ScheduleTerms::Kind::Unknown:
            break;
    }
    scheduledBalanceStale_ = true;

    // The balance counts in every month before the loan's maturity.
    const int outstanding = std::min(terms.months, horizon);
    if (outstanding > 0) {
        std::vector<double>& cutOff = state.cutOffBalance_;
        if (cutOff.size() < installment.size()) cutOff.resize(installment.size(), 0.0);
        for (int k = 0; k < outstanding; ++k) cutOff[static_cast<std::size_t>(k)] += balance;
    }

    const std::vector<double>& loanCurve = state.ffCurveLoan_;
    const int curveMonths = std::min(static_cast<int>(loanCurve.size()), horizon);
    if (curveMonths > 0) {
        std::vector<double>& portfolio = state.portfolioFFCurve_;
        if (portfolio.size() < loanCurve.size()) portfolio.resize(loanCurve.size(), 0.0);
        for (int k = 0; k < curveMonths; ++k)
            portfolio[static_cast<std::size_t>(k)] += loanCurve[static_cast<std::size_t>(k)] * balance;
    }
}

void AlgoGER::PrepareRatePowers(int row) {
    // The pass walks the chunk's rows nearly in order: the next window of
    // rows, from this one on, has its rates' powers computed at once.
    const int horizon = HorizonMonths();
    preparedFrom_ = row;
    preparedTo_ = std::min(Table().RowCount(), row + kPreparedRows);
    rateNeeds_.clear();
    for (int r = preparedFrom_; r < preparedTo_; ++r) {
        const ScheduleTerms terms = LoanTermsOrUnknown(r);
        const int last = LastScheduledMonth(terms, horizon);
        if (terms.IsAnnuity() && last > 0) rateNeeds_.emplace_back(terms.rate, last);
    }
    ratePowers_.Prepare(rateNeeds_);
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
