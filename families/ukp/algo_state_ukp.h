#pragma once
// The run state of the UKP family: the pool figures its steps gather over
// every chunk and scenario of a run. The family keeps all of them in the
// members of the AlgoState base; the class only names the family's state.

#include "engine/algo_state.h"

class AlgoStateUKP : public AlgoState {
public:
    AlgoStateUKP() = default;
    ~AlgoStateUKP() override;
};
