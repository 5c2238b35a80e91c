#pragma once
// Hands the results of the report sets a run mode selects to a catalogue.

#include "config/config_element.h"

class ResultCatalog;

namespace report_sets {

// Hands every "Result" of the selected sets to the catalogue as an ordinary
// result, and every "Result" of "FilterResults" as a filter result, in
// document order. Two Results of one Code that both run are refused
// (std::runtime_error "CONFIG,..."): the deal result XML would show one
// report's figures under both.
void ReadInto(ResultCatalog& catalog, const ConfigElement& reports, int runMode);

}  // namespace report_sets
