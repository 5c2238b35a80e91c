#pragma once
// The scheduled principal of German loans month by month. An annuity's
// principal of month k takes the power (1 + r)^(k - 1) of its monthly rate r,
// which made the amortisation pass, whose additions must follow the loans'
// order, the slow part of a German run. The powers depend on the rate alone,
// so they are computed once per rate for every loan at that rate, ahead of
// the loans that need them and on all threads when many rates are new.

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

// What a loan's schedule depends on.
struct ScheduleTerms {
    enum class Kind : unsigned char { Unknown, Annuity, InterestOnly, Linear };
    Kind kind = Kind::Unknown;
    // Whole months to maturity.
    int months = 0;
    // Monthly rate.
    double rate = 0.0;
    double balance = 0.0;

    // Whether the schedule takes powers of the rate: an annuity at a rate
    // other than 0 (at 0 it repays like a linear loan).
    bool IsAnnuity() const { return kind == Kind::Annuity && rate != 0.0; }
};

// The last month, below `horizonMonths`, in which a loan repays principal:
// its term, cut to the horizon; 0 when it repays nothing.
int LastScheduledMonth(const ScheduleTerms& terms, int horizonMonths);

// The powers (1 + r)^j, j = 0, 1, ..., of monthly rates, kept per rate.
class RatePowers {
public:
    // Rates kept at most; beyond them the powers are computed afresh.
    static constexpr std::size_t kMaxRates = 4096;
    // New rates from which Prepare computes on all threads.
    static constexpr std::size_t kParallelFrom = 64;

    // (1 + rate)^j for j = 0 to count - 1, computing what is missing.
    const double* Powers(double rate, int count);
    // Computes the missing powers of every (rate, count) on all threads when
    // many are missing, so that Powers then only reads them.
    void Prepare(std::vector<std::pair<double, int>>& needs);
    void Clear() { powers_.clear(); }
    std::size_t RateCount() const { return powers_.size(); }

private:
    static std::uint64_t Key(double rate);
    std::unordered_map<std::uint64_t, std::vector<double>> powers_;
};

// An annuity's payment, and its principal of a month k given the power
// growth = (1 + rate)^(k - 1); together bit for bit the figures of
// PrincipalPayment.
inline double AnnuityPayment(const ScheduleTerms& terms);
inline double AnnuityPrincipal(const ScheduleTerms& terms, double payment, double growth);

// The principal of months 1 to `last` of an annuity, as the spreadsheet PPMT
// gives it (payments at period end, present value the balance, future value
// 0) made positive, each handed to add(k, principal). `powers` holds
// (1 + rate)^j for j = 0 to last - 1. Bit for bit the figures of
// PrincipalPayment.
template <class Add>
void ForEachAnnuityPrincipal(const ScheduleTerms& terms, int last, const double* powers, Add&& add);

#include "models/ger/loan_schedules_ger_inl.h"
