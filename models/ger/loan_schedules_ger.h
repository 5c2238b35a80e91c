#pragma once
// The scheduled principal of German loans month by month. An annuity's
// principal of month k takes the power (1 + r)^(k - 1) of its monthly rate
// r; the amortisation profile works the powers out once per rate and month
// (loan_amortisation_ger.cpp).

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

// An annuity's payment, and its principal of a month k given the power
// growth = (1 + rate)^(k - 1): the principal as the spreadsheet PPMT gives
// it (payments at period end, present value the balance, future value 0)
// made positive. Together bit for bit the figures of PrincipalPayment.
inline double AnnuityPayment(const ScheduleTerms& terms);
inline double AnnuityPrincipal(const ScheduleTerms& terms, double payment, double growth);

#include "models/ger/loan_schedules_ger_inl.h"
