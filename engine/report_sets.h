#pragma once
// Which report sets of a "Reports" element a run mode reads, for the chunk
// catalogues and the run-level catalogue alike.

#include <string>

#include <xercesc/util/XercesDefs.hpp>
XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

class ResultCatalog;

namespace report_sets {

// True when the run mode reads the ordinary results of the set of that name
// ("FilterResults" is read in every run mode, as filter results).
bool IsSelected(int runMode, const std::string& setName);

// Hands every "Result" of the selected sets to the catalogue as an ordinary
// result, and every "Result" of "FilterResults" as a filter result, in
// document order.
void ReadInto(ResultCatalog& catalog, const xercesc::DOMElement* reports, int runMode);

}  // namespace report_sets
