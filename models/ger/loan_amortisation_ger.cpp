#include "models/ger/loan_amortisation_ger.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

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

// The powers (1 + r)^(k - 1) of the months k in [from, to), from month 1
// on, of the rates a task meets: each task works out only its own months'
// powers, so that a pool of as many rates as loans costs no more powers
// than months it repays.
class MonthPowers {
public:
    MonthPowers(int from, int to) : first_(std::max(from, 1)), width_(std::max(to - first_, 0)) {}

    // The first month the powers start at.
    int First() const { return first_; }
    // growth[k - First()] = (1 + rate)^(k - 1); valid until the next call.
    const double* Growth(double rate) {
        const std::uint64_t key = std::bit_cast<std::uint64_t>(rate);
        Recent& recent = recent_[(key ^ (key >> 29)) % recent_.size()];
        if (recent.known && recent.key == key) return windows_.data() + recent.offset;
        auto found = offsets_.find(key);
        if (found == offsets_.end()) {
            if (offsets_.size() >= kMostRates) Forget();
            found = offsets_.emplace(key, windows_.size()).first;
            for (int k = first_; k < first_ + width_; ++k) windows_.push_back(std::pow(1.0 + rate, k - 1));
        }
        recent = {key, found->second, true};
        return windows_.data() + found->second;
    }

private:
    static constexpr std::size_t kMostRates = 4096;
    struct Recent {
        std::uint64_t key = 0;
        std::size_t offset = 0;
        bool known = false;
    };
    void Forget() {
        offsets_.clear();
        windows_.clear();
        recent_.fill(Recent{});
    }

    const int first_;
    const int width_;
    std::unordered_map<std::uint64_t, std::size_t> offsets_;
    std::vector<double> windows_;
    // The rates met last, by a hash of their bits: most loans find theirs here.
    std::array<Recent, 251> recent_{};
};

// Grows the profiles to what the loans reach, loan after loan, as adding
// them one after the other does: the principal to the horizon; the balances
// to the principal's length, when a loan has a month before maturity; the
// weighted curves to the loan curve's length, when a loan adds some. Gives
// whether any loan adds principal and the months that any loan adds to.
struct Reach {
    bool added = false;
    int months = 0;
};
Reach SizeProfiles(std::span<const LoanAmortisation> loans, std::span<const int> order, AlgoStateGER& state) {
    Reach reach;
    for (const int at : order) {
        const LoanAmortisation& loan = loans[static_cast<std::size_t>(at)];
        const auto horizon = static_cast<std::size_t>(std::max(loan.horizon, 0));
        if (state.installment_.size() < horizon) state.installment_.resize(horizon, 0.0);
        const auto length = static_cast<std::size_t>(std::max(loan.curve.length, 0));
        if (state.ffCurveLoan_.size() < length) state.ffCurveLoan_.resize(length, 0.0);
        if (loan.horizon <= 0) continue;
        reach.added = true;
        const ScheduleTerms& terms = loan.terms;
        const int principalEnd =
            (terms.kind == ScheduleTerms::Kind::InterestOnly ? std::min(terms.months, loan.horizon - 1) : loan.last) + 1;
        reach.months = std::max({reach.months, principalEnd, std::min(terms.months, loan.horizon),
                                 std::min(loan.curve.length, loan.horizon)});
        if (std::min(loan.terms.months, loan.horizon) > 0 && state.cutOffBalance_.size() < state.installment_.size())
            state.cutOffBalance_.resize(state.installment_.size(), 0.0);
        if (std::min(loan.curve.length, loan.horizon) > 0 && state.portfolioFFCurve_.size() < state.ffCurveLoan_.size())
            state.portfolioFFCurve_.resize(state.ffCurveLoan_.size(), 0.0);
    }
    return reach;
}

// weighted[k] += curve.At(longTerm, k) * balance for k in [from, to), in
// runs: the months of the curve itself, then those after maturity, which
// all take one value.
void AddWeightedCurve(const LoanCurve& curve, const std::vector<double>& longTerm, double balance, int from, int to,
                      double* weighted) {
    int k = from;
    // Before `first`: 0.
    for (; k < std::min(curve.first, to); ++k) weighted[k] += curve.At(longTerm, k) * balance;
    // Up to maturity (month 0 always): the long-term curve from the
    // seasoning on.
    const long long maturityEnd = curve.term >= 0 ? static_cast<long long>(curve.term) + 1 : 1;
    const int ownEnd = static_cast<int>(std::min<long long>(maturityEnd, to));
    const double* const values = longTerm.data();
    for (; k < ownEnd; ++k)
        weighted[k] +=
            (values[std::min(k + curve.seasoning, curve.lastMonth)] - curve.reached) * curve.survived * balance;
    // After maturity: one value.
    if (k >= to) return;
    const double flat = curve.At(longTerm, k) * balance;
    for (; k < to; ++k) weighted[k] += flat;
}

// Adds the loans' months in [from, to) to the profiles, loan after loan.
void AddMonths(std::span<const LoanAmortisation> loans, std::span<const int> order, AlgoStateGER& state, int from,
               int to) {
    double* const installment = state.installment_.data();
    double* const cutOff = state.cutOffBalance_.data();
    double* const weighted = state.portfolioFFCurve_.data();
    const std::vector<double>& longTerm = state.ltAvgFFCurve_;
    MonthPowers powers(from, to);
    for (const int at : order) {
        const LoanAmortisation& loan = loans[static_cast<std::size_t>(at)];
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
                    const double* growth = powers.Growth(terms.rate);
                    for (int k = firstPrincipal; k < endPrincipal; ++k)
                        installment[k] += AnnuityPrincipal(terms, loan.payment, growth[k - firstPrincipal]);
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
        if (from < endCurve) AddWeightedCurve(loan.curve, longTerm, terms.balance, from, endCurve, weighted);
    }
}

}  // namespace

bool AddLoanAmortisations(std::span<const LoanAmortisation> loans, std::span<const int> order, AlgoStateGER& state) {
    if (order.empty()) return false;
    const Reach reach = SizeProfiles(loans, order, state);
    const int tasks = (reach.months + kMonthsPerTask - 1) / kMonthsPerTask;
    // Each task owns its months: no two threads write one entry, and every
    // entry takes the loans in their order.
    parallel_groups::ForEachGroupInBlocks(tasks, 1, static_cast<long long>(order.size()), [&](int task) {
        AddMonths(loans, order, state, task * kMonthsPerTask, (task + 1) * kMonthsPerTask);
    });
    // The run state keeps the curve of the loan added last.
    const LoanCurve& curve = loans[static_cast<std::size_t>(order.back())].curve;
    if (curve.first >= 0)
        for (int k = curve.first; k < curve.length; ++k)
            state.ffCurveLoan_[static_cast<std::size_t>(k)] = curve.At(state.ltAvgFFCurve_, k);
    return reach.added;
}
