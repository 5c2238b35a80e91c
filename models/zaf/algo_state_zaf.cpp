/*
 * Starts the run state with zero pool sums and kProvinces zero entries per province vector, and
 * restores that on reset.
 */
#include "models/zaf/algo_state_zaf.h"

AlgoStateZAF::AlgoStateZAF() { Clear(); }

void AlgoStateZAF::Clear() {
    poolExposure_ = selfEmployedExposure_ = nonOwnerOccupiedExposure_ = remortgageExposure_ = poolLoans_ = 0.0;
    provinceLoans_.assign(kProvinces, 0.0);
    provinceLoanShare_.assign(kProvinces, 0.0);
    provinceConcFactor_.assign(kProvinces, 0.0);
}
