#pragma once
// What a model's steps read whatever the loans hold: the lists and spectra
// of Lists and the tables by scenario that every run of a scenario reads,
// declared by each model (AlgoCountryBaseSuper::RequiredReads) so that a run
// without one stops before its first loan instead of in the scenario that
// first reads it (engine/step_reads_check.h).

#include <string_view>
#include <vector>

struct StepRead {
    enum class Kind { kList, kSpectrum, kTable };
    Kind kind = Kind::kList;
    // The Code of the list or spectrum, the name of the table.
    std::string_view code;
    // The scenario value in whose run the steps read it; 0: the run of every
    // scenario.
    int scenarioValue = 0;
    // A table's dimension indexed by the scenario value (0 for IDX1).
    int scenarioDimension = 0;
    // What the steps read it for, as the refusal says it after the scenario
    // ("the positions of the scenarios on the complete rating scale").
    std::string_view what;
};

using StepReads = std::vector<StepRead>;
