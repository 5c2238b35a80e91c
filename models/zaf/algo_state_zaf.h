#pragma once
// The run state of the South African model: each province's share of the
// chunk's loans and the concentration factor that raises its market value
// decline, by province value code 0 to 10.

#include <vector>

#include "engine/algo_state.h"

class AlgoStateZAF : public AlgoState {
public:
    static constexpr int kProvinces = 11;

    AlgoStateZAF();

    std::vector<double> provinceLoanShare_;
    std::vector<double> provinceConcFactor_;
};
