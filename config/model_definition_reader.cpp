// Giving each chunk's run manager its field definitions, overridden fields,
// report definitions and calculated-field settings.

#include <memory>
#include <vector>

#include "config/config_document.h"
#include "config/config_parser.h"

namespace {

using xercesc::DOMElement;

void ReadReports(const DOMElement* reports, ModelDefinitionReceiver& manager, ResultSectionReceiver& model,
                 bool collect) {
    manager.ReadReports(reports);
    if (collect) model.ReadResultSections(reports);
}

}  // namespace

void ConfigParser::ReadModelDefinition(ModelDefinitionReceiver& manager, ResultSectionReceiver& model,
                                       int modelCode, bool collect, const std::string& modelSecureFile) const {
    const ConfigDocument& document = RunDocument();
    // The calculated-field settings name input columns too, so they are read
    // once every field definition is, wherever "RunOptions" stands.
    std::vector<const DOMElement*> calculatedFields;
    ForEachSelectedCountryChild(document.Root(), modelCode, [&](const std::string& tag, DOMElement* child) {
        if (tag == "RezaDedi") {
            for (const DOMElement* fields : xmldom::Children(child)) {
                const std::string fieldsTag = xmldom::Name(fields);
                if (fieldsTag == "FieldsAndBaseValidation") {
                    manager.ReadFieldDefinitions(fields, false);
                } else if (fieldsTag == "FieldsNotVisible") {
                    manager.ReadFieldDefinitions(fields, true);
                }
            }
        } else if (tag == "Model") {
            for (const DOMElement* part : xmldom::Children(child)) {
                const std::string partTag = xmldom::Name(part);
                if (partTag == "OverriddenFields") {
                    manager.ReadOverriddenFields(part);
                } else if (partTag == "Reports" && modelSecureFile.empty()) {
                    // With a secured model file the reports come from it alone.
                    ReadReports(part, manager, model, collect);
                }
            }
        } else if (tag == "RunOptions") {
            for (const DOMElement* calculated : xmldom::Children(child, "CalculatedFields"))
                calculatedFields.push_back(calculated);
        }
    });
    for (const DOMElement* calculated : calculatedFields) manager.ReadCalculatedFields(calculated);
}

void ConfigParser::ReadSecureModelReports(ModelDefinitionReceiver& manager, ResultSectionReceiver& model,
                                          int modelCode, bool collect, const std::string& securePath) const {
    const ConfigDocument document = ConfigDocument::FromSecureModelFile(securePath, configPath_);
    ForEachSelectedCountryChild(document.Root(), modelCode, [&](const std::string& tag, DOMElement* child) {
        if (tag != "Model") return;
        for (const DOMElement* reports : xmldom::Children(child, "Reports")) ReadReports(reports, manager, model, collect);
    });
}
