#include "models/ger/loan_amortisation_ger.h"

#include <algorithm>
#include <cstddef>

#include "core/parallel_groups.h"

double LoanCurve::At(const std::vector<double>& longTerm, int k) const {
    if (k < first) return 0.0;
    int month = k;
    if (k != 0 && k > term) {
        // Flat after maturity: the value of the maturity month, or of month
        // 0 for a loan already due; 0 when that month is before `first`.
        if (term >= first)
            month = term;
        else if (first == 0)
            month = 0;
        else
            return 0.0;
    }
    return (longTerm[static_cast<std::size_t>(std::min(month + seasoning, lastMonth))] - reached) * survived;
}

namespace {

// Months a task of the parallel adding takes: few enough that the months
// of the first years, which every loan reaches, are shared by many threads.
constexpr int kMonthsPerTask = 32;

// Grows the profiles to what the loans reach, loan after loan, as adding
// them one after the other does: the principal to the horizon; the balances
// to the principal's length, when a loan has a month before maturity; the
// weighted curves to the loan curve's length, when a loan adds some.
bool SizeProfiles(std::span<const LoanAmortisation> loans, AlgoStateGER& state) {
    bool added = false;
    for (const LoanAmortisation& loan : loans) {
        const auto horizon = static_cast<std::size_t>(std::max(loan.horizon, 0));
        if (state.installment_.size() < horizon) state.installment_.resize(horizon, 0.0);
        const auto length = static_cast<std::size_t>(std::max(loan.curve.length, 0));
        if (state.ffCurveLoan_.size() < length) state.ffCurveLoan_.resize(length, 0.0);
        if (loan.horizon <= 0) continue;
        added = true;
        if (std::min(loan.terms.months, loan.horizon) > 0 && state.cutOffBalance_.size() < state.installment_.size())
            state.cutOffBalance_.resize(state.installment_.size(), 0.0);
        if (std::min(loan.curve.length, loan.horizon) > 0 && state.portfolioFFCurve_.size() < state.ffCurveLoan_.size())
            state.portfolioFFCurve_.resize(state.ffCurveLoan_.size(), 0.0);
    }
    return added;
}

// Adds the loans' months in [from, to) to the profiles, loan after loan.
void AddMonths(std::span<const LoanAmortisation> loans, AlgoStateGER& state, int from, int to) {
    double* const installment = state.installment_.data();
    double* const cutOff = state.cutOffBalance_.data();
    double* const weighted = state.portfolioFFCurve_.data();
    const std::vector<double>& longTerm = state.ltAvgFFCurve_;
    // The powers of the rates met by this task.
    RatePowers powers;
    for (const LoanAmortisation& loan : loans) {
        if (loan.horizon <= 0) continue;
        const ScheduleTerms& terms = loan.terms;
        // Principal of months 1 to `last` (one month for an interest-only
        // loan).
        const int firstPrincipal = std::max(from, 1);
        const int endPrincipal = std::min(loan.last + 1, to);
        switch (terms.kind) {
            case ScheduleTerms::Kind::InterestOnly:
                if (terms.months > 0 && terms.months < loan.horizon && terms.months >= from && terms.months < to)
                    installment[terms.months] += terms.balance;
                break;
            case ScheduleTerms::Kind::Annuity:
                if (terms.IsAnnuity()) {
                    if (firstPrincipal >= endPrincipal) break;
                    const double* growth = powers.Powers(terms.rate, endPrincipal - 1);
                    for (int k = firstPrincipal; k < endPrincipal; ++k)
                        installment[k] += AnnuityPrincipal(terms, loan.payment, growth[k - 1]);
                    break;
                }
                [[fallthrough]];  // at a rate of 0 an annuity repays like a linear loan
            case ScheduleTerms::Kind::Linear:
                for (int k = firstPrincipal; k < endPrincipal; ++k) installment[k] += loan.perMonth;
                break;
            case ScheduleTerms::Kind::Unknown:
                break;
        }
        // The balance in every month before maturity.
        const int endBalance = std::min({terms.months, loan.horizon, to});
        for (int k = from; k < endBalance; ++k) cutOff[k] += terms.balance;
        // The loan's curve weighted by its balance.
        const int endCurve = std::min({loan.curve.length, loan.horizon, to});
        for (int k = from; k < endCurve; ++k) weighted[k] += loan.curve.At(longTerm, k) * terms.balance;
    }
}

}  // namespace

bool AddLoanAmortisations(std::span<const LoanAmortisation> loans, AlgoStateGER& state) {
    if (loans.empty()) return false;
    const bool added = SizeProfiles(loans, state);
    const std::size_t months =
        std::max({state.installment_.size(), state.cutOffBalance_.size(), state.portfolioFFCurve_.size()});
    const int tasks = static_cast<int>((months + kMonthsPerTask - 1) / kMonthsPerTask);
    // Each task owns its months: no two threads write one entry, and every
    // entry takes the loans in their order.
    parallel_groups::ForEachGroupInBlocks(tasks, 1, static_cast<long long>(loans.size()), [&](int task) {
        AddMonths(loans, state, task * kMonthsPerTask, (task + 1) * kMonthsPerTask);
    });
    // The run state keeps the curve of the loan added last.
    const LoanCurve& curve = loans.back().curve;
    if (curve.first >= 0)
        for (int k = curve.first; k < curve.length; ++k)
            state.ffCurveLoan_[static_cast<std::size_t>(k)] = curve.At(state.ltAvgFFCurve_, k);
    return added;
}
