#pragma once
// One parsed document of the configuration readers: the shared safe parser,
// the failure texts of a document that cannot be read, and the walking rules
// that every reader shares.

#include <functional>
#include <memory>
#include <string>

#include "config/config_element.h"
#include "config/config_reading.h"
#include "core/xml_dom.h"

class ConfigDocument {
public:
    // The run configuration at `path`.
    static ConfigDocument FromFile(const std::string& path);
    // The secured model file at `securePath`, unscrambled; its length up to the
    // first zero byte goes to standard output. `messagePath` is the path that
    // a DOM failure names.
    static ConfigDocument FromSecureModelFile(const std::string& securePath, const std::string& messagePath);

    // Any XML document at `path`, through the one safe parser, its elements
    // read by `shape` (a config_schema table of the program that reads it),
    // its findings kept in `findings`; both outlive the document. Its
    // elements keep their lines (ConfigElement::Line). Every failure passes
    // to the caller as the parser throws it, to be told in the caller's own
    // words: xmldom::ParseError for a document that cannot be opened, is not
    // well-formed or is refused, and Xerces-C's XMLException, DOMException
    // and OutOfMemoryException.
    static ConfigDocument Parse(const std::string& path, const config_schema::Section& shape,
                                ConfigFindings& findings);
    // The same for a document held in memory; `id` names it in the parser's
    // report.
    static ConfigDocument ParseText(const std::string& text, const std::string& id,
                                    const config_schema::Section& shape, ConfigFindings& findings);

private:
    // The DOM stays behind the accessor, which reads the document from its
    // root element (ConfigElement::Root).
    friend class ConfigElement;
    xercesc::DOMElement* Root() const { return document_ ? document_->getDocumentElement() : nullptr; }
    // What the readers of this document share.
    const ConfigReading& Reading() const { return *reading_; }

    ConfigDocument(std::unique_ptr<xmldom::SafeParser> parser, xercesc::DOMDocument* document,
                   const config_schema::Section& shape, ConfigFindings& findings);

    // Initialises the library and parses with `parse`. Every failure writes
    // its text on standard error (an XML exception writes none) and throws
    // ConfigReadError naming `describedPath` and, where there is one, the
    // parser's report or the reason for a refusal.
    ConfigDocument(const std::function<xercesc::DOMDocument*(xmldom::SafeParser&)>& parse,
                   const std::string& messagePath, const std::string& describedPath);

    std::unique_ptr<xmldom::SafeParser> parser_;
    xercesc::DOMDocument* document_ = nullptr;
    // Behind a pointer, so that the document's elements keep it when the
    // document moves.
    std::unique_ptr<ConfigReading> reading_;
};

// The Country of the model `modelCode`: the first whose Code names it, a
// Country without a Code taking the Code of the one before it (a second
// Country of the model is refused before anything is read:
// config/model_countries.h). No element when none names it.
ConfigElement SelectedCountry(const ConfigElement& root, int modelCode);

// Boolean settings are on only for the exact text "TRUE".
inline bool IsTrueSetting(const std::string& text) { return text == "TRUE"; }
