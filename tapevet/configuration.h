#pragma once
// Reading Tapevet's configuration document into the run settings and the engine.

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <string>

#include "core/xml_dom.h"

// Reads the sections in document order. Returns 0 after a read, -1 when the
// XML library cannot be initialised. A document that cannot be parsed or is
// refused is reported on standard error and then throws std::runtime_error
// naming the document and the parser's report. Throws what the section
// readers throw.
int LoadConfiguration(const std::string& configPath);

// "SampleSize", "MaxDetailErrors" and "MaxDetailWarnings" into the run settings.
void ReadGeneralSection(const xercesc::DOMElement* general);

// Initialises the XML library; on failure prints the library's message on
// standard error and returns false.
bool InitialiseXml();
// Parses a Tapevet document; on failure prints the parser's report on
// standard error and throws std::runtime_error "Cannot read the configuration
// document <path>: <why>".
xercesc::DOMDocument* ParseDocument(xmldom::SafeParser& parser, const std::string& path);
