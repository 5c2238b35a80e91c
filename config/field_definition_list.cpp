#include "config/field_definition_list.h"

#include "config/config_document.h"
#include "core/codes.h"

std::vector<FieldDefinition> ReadFieldDefinitionList(const ConfigDocument& document, int modelCode) {
    std::vector<FieldDefinition> definitions;
    FieldDefinition current;
    current.datatypeCode = DataTypeCode("");
    ForEachSelectedCountryChild(document.Root(), modelCode, [&](const std::string& tag, xercesc::DOMElement* child) {
        if (tag != "RezaDedi") return;
        for (const xercesc::DOMElement* fields : xmldom::Children(child)) {
            const std::string section = xmldom::Name(fields);
            if (section != "FieldsAndBaseValidation" && section != "FieldsNotVisible") continue;
            for (const xercesc::DOMElement* field : xmldom::Children(fields)) {
                current.listCode.clear();
                for (const xercesc::DOMElement* part : xmldom::Children(field)) {
                    const std::string partTag = xmldom::Name(part);
                    if (partTag == "Code")
                        current.code = xmldom::Text(part);
                    else if (partTag == "Datatype")
                        current.datatypeCode = DataTypeCode(xmldom::Text(part));
                    else if (partTag == "ListCode")
                        current.listCode = xmldom::Text(part);
                }
                current.section = section;
                definitions.push_back(current);
            }
        }
    });
    return definitions;
}

bool IsListColumn(const FieldDefinition& definition) {
    static const int list = DataTypeCode("LIST");
    static const int text = DataTypeCode("TEXT");
    return definition.datatypeCode == list || (definition.datatypeCode == text && !definition.listCode.empty());
}
