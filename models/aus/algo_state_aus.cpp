/*
 * Turns a scenario number into an index for the seven-entry pool arrays, throwing for values
 * outside 0 to 6.
 */
#include "models/aus/algo_state_aus.h"

#include <stdexcept>

#include "core/int_text.h"

int AlgoStateAUS::ScenarioSlot(int scenario) {
    if (scenario < 0 || scenario >= kSlots)
        throw std::runtime_error("AUS model: scenario " + IntToString(scenario) +
                                 " has no slot in the Australian pool figures (slots 0 to 6)");
    return scenario;
}
