// Giving each chunk's run manager its field definitions, overridden fields
// and calculated-field settings.

#include "config/config_document.h"
#include "config/config_parser.h"

void ConfigParser::ReadModelDefinition(ModelDefinitionReceiver& manager, int modelCode) const {
    const ConfigElement country = SelectedCountry(ConfigElement::Root(RunDocument()), modelCode);
    if (!country) return;
    for (const bool notVisible : {false, true})
        if (const auto& fields = FieldDefinitions(modelCode, notVisible)) manager.ReadFieldDefinitions(*fields, notVisible);
    if (const auto& overridden = OverriddenFields(modelCode)) manager.ReadOverriddenFields(*overridden);
    // The calculated-field settings name input columns too, so they are read
    // once every field definition is.
    if (const auto& calculated = CalculatedFields(modelCode)) manager.ReadCalculatedFields(*calculated);
}
