#pragma once
// Hands the results of the report sets a run mode selects to a catalogue.

#include <xercesc/util/XercesDefs.hpp>
XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

class ResultCatalog;

namespace report_sets {

// Hands every "Result" of the selected sets to the catalogue as an ordinary
// result, and every "Result" of "FilterResults" as a filter result, in
// document order.
void ReadInto(ResultCatalog& catalog, const xercesc::DOMElement* reports, int runMode);

}  // namespace report_sets
