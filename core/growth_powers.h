#pragma once
// (1 + rate) to the powers 0 to 599, as PrincipalSchedule::Growth gives them
// for the periods 1 to 600, kept for the rates met so far and filled as far
// as a schedule has asked: a pool's loans share a few hundred rates at most,
// and each power is a pow call that the month and year schedules of the
// amortising steps would otherwise make for every loan and period. The
// table is shared by every thread: a rate's powers are worked out once for
// the whole run, and finding them takes no lock. Past a bound on the number
// of rates, the powers of a new rate are worked out for the call alone (in
// a buffer of the calling thread's). Nothing is allocated per loan once a
// rate has been seen.

#include "core/annuity.h"

inline constexpr int kGrowthPeriods = 600;

// The growth of the periods 1 to `periods` (at most kGrowthPeriods) of
// `schedule`, whose rate is `rate`, indexed by period (entry 0 unused). The
// figures stay valid, and unchanged, for the rest of the run (those of a
// rate past the bound until the calling thread's next call).
const double* GrowthPowers(const PrincipalSchedule& schedule, double rate, int periods);
