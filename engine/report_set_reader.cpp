#include "engine/report_set_reader.h"

#include <map>
#include <stdexcept>
#include <string>

#include "config/report_sets.h"
#include "results/result_catalog.h"

namespace report_sets {

void ReadInto(ResultCatalog& catalog, const ConfigElement& reports, int runMode) {
    // Where each Code that runs was first given.
    std::map<std::string, std::string> firstPlace;
    for (const ConfigElement& set : reports.Children()) {
        const std::string name = set.Tag();
        const bool filter = name == "FilterResults";
        if (!filter && !IsSelected(runMode, name)) continue;
        int position = 0;
        for (const ConfigElement& result : set.Children("Result")) {
            ++position;
            const int before = catalog.ReportCount();
            catalog.ReadResult(result, filter);
            if (catalog.ReportCount() == before) continue;
            const std::string code = result.ChildText("Code");
            const std::string place = name + "/Result " + std::to_string(position);
            const auto [first, added] = firstPlace.emplace(code, place);
            if (added) continue;
            throw std::runtime_error("CONFIG," + reports.Place() + ": " + first->second + " and " + place +
                                     " (counted from 1 in their sets) have the same Code " + code +
                                     ": the deal result XML would show one report's figures under both; give each "
                                     "Result a Code of its own");
        }
    }
}

}  // namespace report_sets
