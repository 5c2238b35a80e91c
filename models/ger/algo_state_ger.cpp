/*
 * Empties the state's containers in place, through lists of member addresses. A profile or result
 * set added to the class must be added here too, or its figures carry over into the next run.
 */
#include "models/ger/algo_state_ger.h"

void AlgoStateGER::Clear() {
    resultKey_ = 0;
    for (Profile* profile : {&scheduledBalanceChange_, &installment_, &cutOffBalance_, &eadProfile_, &ltAvgFFCurve_,
                             &ffCurveLoan_, &portfolioFFCurve_, &marginalDefaultsDIA_, &marginalDefaultTiming_,
                             &cumulativeDefaultTiming_, &amortisationProfile_})
        profile->clear();
    for (ResultSets* sets : {&rrExclCarryCost_, &rrInclCarryCost_, &cumWAFF_, &eadWeightedFF_, &lossExclCarryCost_,
                             &lossInclCarryCost_, &cumLossExclCarryCost_, &cumLossInclCarryCost_})
        sets->clear();
}
