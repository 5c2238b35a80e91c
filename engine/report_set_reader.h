#pragma once
// Hands the computed reports of the run's reading of the Reports to a
// result catalogue.

#include "config/report_definitions.h"

class ResultCatalog;

namespace report_sets {

// Builds, in document order, every report of `reports` that the run
// computes: those of the sets its run mode reads, and the row filters of
// FilterResults that Filters switch on (config/report_definitions.h).
void ReadInto(ResultCatalog& catalog, const report_definitions::ReportDefinitions& reports);

}  // namespace report_sets
