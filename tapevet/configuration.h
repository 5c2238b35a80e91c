#pragma once
// Reading Tapevet's configuration document into the run settings and the
// engine, by the one accessor of the configurations
// (config/config_element.h) and the shape of tapevet/configuration_shape.h.

#include <string>

#include "config/config_element.h"

// Reads the sections by their names, whatever their order in the document:
// General, Lists, FieldsAndBaseValidation, then AutoLists and the business
// rules, which name fields. Returns 0 after a read, -1 when the XML library
// cannot be initialised. A document that cannot be parsed or is refused is
// reported on standard error and then throws std::runtime_error naming the
// document and the parser's report. Throws what the section readers throw
// (ConfigurationRefused for a text that would leave a check checking
// nothing: tapevet/configuration_texts.h). What the reading names (an
// element no reader reads, a text not read whole) is written before it ends,
// a refusal or not, each as a warning line of the log (WarnIgnoredName).
// The document stays in the run settings, with the elements read, for the
// result document (tapevet/read_elements.h).
int LoadConfiguration(const std::string& configPath);

// "SampleSize", "MaxDetailErrors" and "MaxDetailWarnings" into the run settings.
void ReadGeneralSection(const ConfigElement& general);

// Initialises the XML library; on failure prints the library's message on
// standard error and returns false.
bool InitialiseXml();
