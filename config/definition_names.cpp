#include "config/definition_names.h"

#include <set>

#include "config/assumptions.h"
#include "config/name_findings.h"

void ReportDefinitionNames(const std::vector<FieldDefinition>& definitions, const Assumptions& assumptions,
                          const std::string& where) {
    const std::string prefix = where.empty() ? std::string() : where + ", ";
    std::set<std::string> codes;
    for (const FieldDefinition& definition : definitions) {
        codes.insert(definition.code);
        if (!IsListColumn(definition) || definition.listCode.empty() ||
            assumptions.FindLookupList(definition.listCode) != nullptr)
            continue;
        name_findings::Add("ReportDefinitionNames", __LINE__,
                           prefix + "RezaDedi/" + definition.section + "/Field " + definition.code + ": ListCode " +
                               definition.listCode +
                               " names no list of Lists: the column reads its texts as value codes, a text that "
                               "is no number as 0");
    }
    for (const auto& [code, value] : assumptions.ValuesByOmission()) {
        if (codes.count(code) != 0) continue;
        name_findings::Add("ReportDefinitionNames", __LINE__,
                           prefix + "Model/ValuesByOmission, Code " + code +
                               ": no field of RezaDedi has this Code: no column takes the value " + value);
    }
}
