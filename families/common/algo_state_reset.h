#pragma once
// The run state of a family back as it was built, for the run of a logical
// group: the figures a pool run collects are never cleared by the family
// steps, so a group's run must start from a state that holds no other loans.

class AlgoState;

// Every member of the AlgoState part of `state` takes the value of a newly
// built AlgoState (a subclass's own members are left alone).
void RestoreBuiltAlgoState(AlgoState& state);
