#pragma once
// The rating scenarios of the run checked before any loan is read. Two
// scenarios of one Value would run as one (the later result-file key takes
// the file of both, the deal result XML fills one scenario's cells twice and
// the other's not at all), and a Value the per-scenario reports have no
// cell for runs the model on figures the configuration never gave (a table
// entry 0 is 0): both are refused. A Code that no result-file key names is
// reported (config/name_findings.h).

#include <string>

class LookupList;
struct RunSelection;

// Throws std::runtime_error "CONFIG,<place>: ..." for the first clash among
// the scenarios of every StressScenarios element of `selection` that selects
// one: two scenarios with one Value where at least one of them runs, two
// scenarios with one Code where at least one of them runs, then a selected
// Value outside 1 to `scenarioCount`, the number of items of
// "lstStressScenarios" (-1: the configuration has no such list, and the
// Values are not bounded by it).
void CheckScenarioValues(const RunSelection& selection, int scenarioCount);

// Throws std::runtime_error "CONFIG,<place>/StressScenario <Code>: Value
// <v> has no figures in the model ..." for a selected scenario whose Value
// the model's per-scenario figures, which hold the Values 0 to
// `valuesWithFigures` - 1, do not hold: the model would stop at it only
// once the loans are through. Nothing for a `valuesWithFigures` of 0 (a
// model without such figures).
void CheckScenarioValuesOfModel(const RunSelection& selection, int valuesWithFigures);

// The deal result XML names the per-scenario figures by the items of
// "lstStressScenarios" (`list`; null: the configuration has none), whose
// Name is a scenario's Code and whose ID its Value. A scenario that runs
// where the list gives its Code another ID (other figures would stand under
// its name), or gives its Value the Code of another scenario of the element
// (its figures would stand under that scenario's name), is refused with
// std::runtime_error "CONFIG,<Country>, Lists/List lstStressScenarios: ...".
// Any other difference of a scenario of the seventeen Codes is reported
// (config/name_findings.h): its Value named otherwise or not at all, the
// list out of step with a scenario that does not run; a scenario that does
// not run and whose Code and Value the list holds neither of is not (the
// list need not hold every scenario), nor is a Code that is none of the
// seventeen (reported as such by ReportUnknownScenarioCodes).
void CheckScenarioList(const RunSelection& selection, const LookupList* list);

// Keeps a finding for every StressScenario of those elements whose Code
// names none of the result-file keys' scenarios.
void ReportUnknownScenarioCodes(const RunSelection& selection);
