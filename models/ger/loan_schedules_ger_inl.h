#pragma once
// The annuity schedule of loan_schedules_ger.h: the operations of
// PrincipalPayment (core/annuity.cpp) in the same order, with the powers of
// the rate read from a table.

#include <cmath>

template <class Add>
void ForEachAnnuityPrincipal(const ScheduleTerms& terms, int last, const double* powers, Add&& add) {
    const double rate = terms.rate;
    const double balance = terms.balance;
    const double power = std::pow(1.0 + rate, terms.months);
    const double payment = -rate * (power * balance + 0.0) / (power - 1.0);
    for (int k = 1; k <= last; ++k) {
        const double growth = powers[k - 1];
        const double outstanding = -((growth - 1.0) * payment / rate + growth * balance);
        const double interest = outstanding * rate;
        add(k, -(payment - interest));
    }
}
