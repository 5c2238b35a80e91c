/*
 * Checks the names and values of the configuration that refer to something else, and adds a
 * finding for each that leads nowhere; it returns nothing and changes neither input. The pass over
 * the field definitions reports list columns without a list and gathers the fields by Code. The
 * pass over the values by omission comes second because it looks each Code up in that map, then
 * tests the value by the field's datatype or, for a list column, by its list.
 */
#include "config/definition_names.h"

#include <map>
#include <set>

#include "config/assumptions.h"
#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/codes.h"
#include "core/int_text.h"
#include "core/lookup_list.h"

namespace {

// " (3 is the ID of the item Renter: a value by omission names its item)",
// for a text that is an item's ID; empty otherwise.
std::string AnIdOf(const LookupList& list, const std::string& text) {
    // Digits alone get past this test, so "-3" or "3 " gives the empty text.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return {};
    const std::vector<int>& codes = list.ValueCodes();
    // Codes and names are paired by index, and the loop stops at the shorter of the two. The match
    // is between texts: "03" passes the digit test but does not equal "3".
    for (std::size_t i = 0; i < codes.size() && i < list.Names().size(); ++i)
        if (IntToString(codes[i]) == text)
            return " (" + text + " is the ID of the item " + value_reading::Shown(list.Names()[i]) +
                   ": a value by omission names its item)";
    return {};
}

}  // namespace

void ReportDefinitionNames(const std::vector<FieldDefinition>& definitions, const Assumptions& assumptions,
                          const std::string& where) {
    const std::string prefix = where.empty() ? std::string() : where + ", ";
    // Holds pointers into `definitions`, which has to stay unchanged while the map is in use.
    std::map<std::string, const FieldDefinition*> codes;
    for (const FieldDefinition& definition : definitions) {
        // Runs before the `continue` below, so that fields without a finding are in the map too.
        // With a repeated Code, emplace keeps the first definition, and the values by omission are
        // tested against that one.
        codes.emplace(definition.code, &definition);
        if (!IsListColumn(definition) || assumptions.FindFieldList(definition.listCode) != nullptr) continue;
        const std::string field = prefix + "RezaDedi/" + definition.section + "/Field " + definition.code + ": ";
        const std::string reads = "the column reads its texts as value codes, a text that is no number as 0";
        if (definition.listCode.empty())
            name_findings::Add("ReportDefinitionNames", __LINE__, field + "the LIST field has no ListCode: " + reads);
        else
            name_findings::Add("ReportDefinitionNames", __LINE__,
                               field + "ListCode " + definition.listCode + " names no list of Lists: " + reads);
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
        const int datatype = field->second->datatypeCode;
        // Stays kText for a datatype other than the three tested below.
        value_reading::Reading reading = value_reading::Reading::kText;
        if (datatype == DataTypeCode("DECIMAL")) reading = value_reading::Reading::kNumber;
        if (datatype == DataTypeCode("INTEGER")) reading = value_reading::Reading::kWholeNumber;
        if (datatype == DataTypeCode("DATE")) reading = value_reading::Reading::kDate;
        std::string slip = value_reading::Slip(reading, value);
        // A list column takes the value's item: a text that names none reads
        // as the list's first item.
        if (const LookupList* list = IsListColumn(*field->second) ? assumptions.FindFieldList(field->second->listCode)
                                                                 : nullptr) {
            // Replaces the slip found by datatype, even with an empty one. A list column whose
            // list is not found keeps the datatype's slip.
            slip = assumptions.ListItemSlip(*list, value);
            if (!slip.empty()) slip += AnIdOf(*list, value);
        }
        if (slip.empty()) continue;
        name_findings::AddValue("ReportDefinitionNames", __LINE__,
                                prefix + "Model/ValuesByOmission, Code " + code + ": " +
                                    value_reading::Element("Value", value) + " " + slip + ", in each empty cell of the " +
                                    DataTypeName(datatype) + " column");
    }
}
