#pragma once
// Before the first loan of a pool run: what the steps of a scenario the run
// runs read of Lists and of the tables by scenario, so that a run that
// lacks one stops before it has computed any loan, naming what is missing,
// the scenario and what to give, instead of in the scenario that first
// reads it, after every scenario before it.
//
// Three sources say what is read. The model declares the lists, spectra and
// tables its steps read whatever the loans hold (CountryClasses::
// requiredReads): a missing one is refused. The steps' loan readers
// (engine/loan_reads.h) declare the dimensions of the tables that a
// scenario value indexes: a table the model's list needs, that the
// configuration gives, and that has no cell of a running scenario there is
// refused as well; one it leaves out is named with the others left out and
// ends the run at its first read.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "config/step_reads.h"

class Assumptions;

// std::runtime_error "CONFIG,Country <code>, Lists: no List has the Code
// ..." for a declared list or spectrum that Lists does not give;
// std::out_of_range "ASSUMPTION,<table>: it has no cell of scenario <name>
// (Value <v>), a scenario the run runs and ..." for a table without the
// cell of a scenario of `scenarios` (the values the run runs). A value of
// `scenarioValuesWithFigures` or more (when that is not 0) is one the
// model's per-scenario figures do not hold: its tables are left to the
// model's own refusal of the value.
//
// `scenarioDimensions`, where it answers for a table, gives the dimensions
// that the steps' loan readers (engine/loan_reads.h) read by the scenario's
// value; a table it does not answer for is read by no scenario's value.
using ScenarioDimensionsOf = std::function<std::optional<std::vector<int>>(std::string_view table)>;
void CheckStepReads(const Assumptions& assumptions, const StepReads& declared, const std::vector<int>& scenarios,
                    int scenarioValuesWithFigures = 0, const ScenarioDimensionsOf& scenarioDimensions = {});
