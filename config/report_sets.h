#pragma once
// Which report sets of a "Reports" element a run mode reads, for the chunk
// catalogues, the run-level catalogue and the deal result writer alike.

#include <string>

namespace report_sets {

// True when the run mode reads the ordinary results of the set of that name
// ("FilterResults" is read in every run mode, as filter results).
bool IsSelected(int runMode, const std::string& setName);

}  // namespace report_sets
