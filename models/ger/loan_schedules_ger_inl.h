#pragma once
// The annuity schedule of loan_schedules_ger.h: the operations of
// PrincipalPayment (core/annuity.cpp) in the same order, with the powers of
// the rate read from a table.

#include <cmath>

inline double AnnuityPayment(const ScheduleTerms& terms) {
    const double rate = terms.rate;
    const double power = std::pow(1.0 + rate, terms.months);
    return -rate * (power * terms.balance + 0.0) / (power - 1.0);
}

inline double AnnuityPrincipal(const ScheduleTerms& terms, double payment, double growth) {
    const double rate = terms.rate;
    const double outstanding = -((growth - 1.0) * payment / rate + growth * terms.balance);
    const double interest = outstanding * rate;
    return -(payment - interest);
}

template <class Add>
void ForEachAnnuityPrincipal(const ScheduleTerms& terms, int last, const double* powers, Add&& add) {
    const double payment = AnnuityPayment(terms);
    for (int k = 1; k <= last; ++k) add(k, AnnuityPrincipal(terms, payment, powers[k - 1]));
}
