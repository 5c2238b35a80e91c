#pragma once
// The run state of the South African model: the pool's sums that the first
// pass gathers over every loan of the run (recovery exposure in all and of
// the self-employed, non-owner-occupied and remortgage loans, loans in all
// and by province), each province's share of the pool's loans and the
// concentration factor that raises its market value decline, by province
// value code 0 to 10.

#include <vector>

#include "engine/algo_state.h"

class AlgoStateZAF : public AlgoState {
public:
    static constexpr int kProvinces = 11;

    AlgoStateZAF();

    // Back to the start values, in place.
    void Clear();

    double poolExposure_ = 0.0;
    double selfEmployedExposure_ = 0.0;
    double nonOwnerOccupiedExposure_ = 0.0;
    double remortgageExposure_ = 0.0;
    double poolLoans_ = 0.0;
    std::vector<double> provinceLoans_;

    std::vector<double> provinceLoanShare_;
    std::vector<double> provinceConcFactor_;
};
