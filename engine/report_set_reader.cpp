/*
 * Passes the reports marked computed to the result catalogue, one by one in the order they are
 * held.
 */
#include "engine/report_set_reader.h"

#include "results/result_catalog.h"

namespace report_sets {

void ReadInto(ResultCatalog& catalog, const report_definitions::ReportDefinitions& reports) {
    for (const report_definitions::Report& report : reports.reports)
        if (report.computed) catalog.ReadResult(report);
}

}  // namespace report_sets
