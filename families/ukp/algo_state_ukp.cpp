/*
 * Defines the state's virtual destructor out of line, in one translation unit.
 */
#include "families/ukp/algo_state_ukp.h"

AlgoStateUKP::~AlgoStateUKP() = default;
