#include "engine/report_set_reader.h"

#include <string>

#include "config/report_sets.h"
#include "core/xml_dom.h"
#include "results/result_catalog.h"

namespace report_sets {

void ReadInto(ResultCatalog& catalog, const xercesc::DOMElement* reports, int runMode) {
    for (const xercesc::DOMElement* set : xmldom::Children(reports)) {
        const std::string name = xmldom::Name(set);
        const bool filter = name == "FilterResults";
        if (!filter && !IsSelected(runMode, name)) continue;
        for (const xercesc::DOMElement* result : xmldom::Children(set, "Result")) catalog.ReadResult(result, filter);
    }
}

}  // namespace report_sets
