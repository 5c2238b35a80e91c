#pragma once
// What the portfolio amortisation profile takes from one German loan, and
// the adding of many loans to the profiles. A loan is kept as the few
// figures its monthly values follow from, never as whole monthly schedules:
// copying up to three schedules of 600 months per loan, so that they could
// be added in the loans' order later, cost more than working them out. The
// loans are added month by month instead, every month on one thread taking
// the loans in their order, so that each sum is exactly that of adding the
// loans one after the other, whatever the number of threads.

#include <span>
#include <vector>

#include "models/ger/algo_state_ger.h"
#include "models/ger/loan_schedules_ger.h"

// A loan's conditional cumulative frequency curve: the long-term average
// curve read from the loan's seasoning on, over what had not been reached
// by then, flat after the loan's maturity.
struct LoanCurve {
    // Whole months to maturity.
    int term = 0;
    // Months seasoned, within the long-term curve.
    int seasoning = 0;
    // The first month the curve is worked out for (the long-term curve's
    // first point); the months before it are 0.
    int first = 0;
    // The long-term curve's last month, and the months of the loan's curve.
    int lastMonth = 0;
    int length = 0;
    // The long-term frequency reached at the seasoning, and 1 minus it.
    double reached = 0.0;
    double survived = 0.0;

    // Month k of the curve, for 0 <= k <= lastMonth: what filling the months
    // from `first` one after the other gives, a month after maturity taking
    // the month before it.
    double At(const std::vector<double>& longTerm, int k) const;
};

// One loan of the amortisation profile.
struct LoanAmortisation {
    ScheduleTerms terms;
    // The annuity's payment (terms.IsAnnuity()), and the principal of every
    // month of a linear loan (or an annuity at a rate of 0).
    double payment = 0.0;
    double perMonth = 0.0;
    // The months of the monthly profiles, and the last month with principal
    // (LastScheduledMonth).
    int horizon = 0;
    int last = 0;
    LoanCurve curve;
};

// Adds `loans`, in their order, to the profiles of `state` (installment_,
// cutOffBalance_, portfolioFFCurve_; ffCurveLoan_ takes the last loan's
// curve), growing each profile as the loans reach it, exactly as adding them
// one after the other would. Reads the long-term curve `state.ltAvgFFCurve_`
// that the loans' curves were taken from. Runs on all threads when there
// are many loans. Returns whether any loan added principal.
bool AddLoanAmortisations(std::span<const LoanAmortisation> loans, AlgoStateGER& state);
