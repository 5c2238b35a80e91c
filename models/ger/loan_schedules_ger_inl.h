#pragma once
// The annuity schedule of loan_schedules_ger.h: the operations of
// PrincipalPayment (core/annuity.cpp) in the same order, with the power of
// the rate given.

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
