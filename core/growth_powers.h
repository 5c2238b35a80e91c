#pragma once
// (1 + rate) to the powers 0 to 599, as PrincipalSchedule::Growth gives them
// for the periods 1 to 600, kept on each thread for the rates it met (up to
// a bound, then started afresh) and filled as far as a schedule has asked: a
// pool's loans share a few hundred rates at most, and each power is a pow
// call that the month and year schedules of the amortising steps would
// otherwise make for every loan and period. Nothing is allocated per loan
// once a rate has been seen.

#include "core/annuity.h"

inline constexpr int kGrowthPeriods = 600;

// The growth of the periods 1 to `periods` (at most kGrowthPeriods) of
// `schedule`, whose rate is `rate`, indexed by period (entry 0 unused).
const double* GrowthPowers(const PrincipalSchedule& schedule, double rate, int periods);
