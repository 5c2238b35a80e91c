// Giving each chunk's run manager its field definitions, overridden fields,
// report definitions and calculated-field settings.

#include "config/config_document.h"
#include "config/config_parser.h"

namespace {

void ReadReports(const ConfigElement& reports, ModelDefinitionReceiver& manager, ResultSectionReceiver& model,
                 bool collect) {
    manager.ReadReports(reports);
    if (collect) model.ReadResultSections(reports);
}

}  // namespace

void ConfigParser::ReadModelDefinition(ModelDefinitionReceiver& manager, ResultSectionReceiver& model,
                                       int modelCode, bool collect, const std::string& modelSecureFile) const {
    const ConfigElement country = SelectedCountry(ConfigElement::Root(RunDocument()), modelCode);
    if (!country) return;
    for (const bool notVisible : {false, true})
        if (const auto& fields = FieldDefinitions(modelCode, notVisible)) manager.ReadFieldDefinitions(*fields, notVisible);
    if (const auto& overridden = OverriddenFields(modelCode)) manager.ReadOverriddenFields(*overridden);
    // With a secured model file the reports come from it alone.
    if (modelSecureFile.empty())
        if (const ConfigElement reports = country.Child("Model").Child("Reports"))
            ReadReports(reports, manager, model, collect);
    // The calculated-field settings name input columns too, so they are read
    // once every field definition is.
    if (const auto& calculated = CalculatedFields(modelCode)) manager.ReadCalculatedFields(*calculated);
}

void ConfigParser::ReadSecureModelReports(ModelDefinitionReceiver& manager, ResultSectionReceiver& model,
                                          int modelCode, bool collect, const std::string& securePath) const {
    const ConfigDocument document = ConfigDocument::FromSecureModelFile(securePath, configPath_);
    const ConfigElement country =
        SelectedCountry(ConfigElement::Root(document, "secured model file " + securePath), modelCode);
    if (const ConfigElement reports = country.Child("Model").Child("Reports"))
        ReadReports(reports, manager, model, collect);
}
