#include "config/definition_names.h"

#include <map>
#include <set>

#include "config/assumptions.h"
#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/codes.h"

void ReportDefinitionNames(const std::vector<FieldDefinition>& definitions, const Assumptions& assumptions,
                          const std::string& where) {
    const std::string prefix = where.empty() ? std::string() : where + ", ";
    std::map<std::string, int> codes;
    for (const FieldDefinition& definition : definitions) {
        codes.emplace(definition.code, definition.datatypeCode);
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
        const auto field = codes.find(code);
        if (field == codes.end()) {
            name_findings::Add("ReportDefinitionNames", __LINE__,
                               prefix + "Model/ValuesByOmission, Code " + code +
                                   ": no field of RezaDedi has this Code: no column takes the value " + value);
            continue;
        }
        // The value fills an empty cell as the column reads a cell.
        value_reading::Reading reading = value_reading::Reading::kText;
        if (field->second == DataTypeCode("DECIMAL")) reading = value_reading::Reading::kNumber;
        if (field->second == DataTypeCode("INTEGER")) reading = value_reading::Reading::kWholeNumber;
        if (field->second == DataTypeCode("DATE")) reading = value_reading::Reading::kDate;
        const std::string slip = value_reading::Slip(reading, value);
        if (slip.empty()) continue;
        name_findings::AddValue("ReportDefinitionNames", __LINE__,
                                prefix + "Model/ValuesByOmission, Code " + code + ": " +
                                    value_reading::Element("Value", value) + " " + slip + ", in each empty cell of the " +
                                    DataTypeName(field->second) + " column");
    }
}
