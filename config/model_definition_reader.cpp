// Giving each chunk's run manager its field definitions, overridden fields
// and calculated-field settings.

#include "config/config_document.h"
#include "config/config_parser.h"

void ConfigParser::ReadModelDefinition(ModelDefinitionReceiver& manager, int modelCode) const {
    const ConfigElement country = SelectedCountry(ConfigElement::Root(RunDocument()), modelCode);
    if (!country) return;
    if (const ConfigElement rezaDedi = country.Child("RezaDedi")) {
        if (const ConfigElement fields = rezaDedi.Child("FieldsAndBaseValidation"))
            manager.ReadFieldDefinitions(fields, false);
        if (const ConfigElement fields = rezaDedi.Child("FieldsNotVisible")) manager.ReadFieldDefinitions(fields, true);
    }
    const ConfigElement definitions = country.Child("Model");
    if (const ConfigElement overridden = definitions.Child("OverriddenFields")) manager.ReadOverriddenFields(overridden);
    // The calculated-field settings name input columns too, so they are read
    // once every field definition is.
    if (const ConfigElement calculated = country.Child("RunOptions").Child("CalculatedFields"))
        manager.ReadCalculatedFields(calculated);
}
