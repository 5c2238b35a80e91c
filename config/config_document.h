#pragma once
// One parsed document of the configuration readers: the shared safe parser,
// the failure texts of a document that cannot be read, and the walking rules
// that every reader shares.

#include <functional>
#include <memory>
#include <string>

#include "config/config_element.h"
#include "core/xml_dom.h"

class ConfigDocument {
public:
    // The run configuration at `path`.
    static ConfigDocument FromFile(const std::string& path);
    // The secured model file at `securePath`, unscrambled; its length up to the
    // first zero byte goes to standard output. `messagePath` is the path that
    // a DOM failure names.
    static ConfigDocument FromSecureModelFile(const std::string& securePath, const std::string& messagePath);

    xercesc::DOMDocument* Document() const { return document_; }
    // The root element; the readers start from its children.
    xercesc::DOMElement* Root() const { return document_ ? document_->getDocumentElement() : nullptr; }

private:
    // Initialises the library and parses with `parse`. Every failure writes
    // its text on standard error (an XML exception writes none) and throws
    // ConfigReadError naming `describedPath` and, where there is one, the
    // parser's report or the reason for a refusal.
    ConfigDocument(const std::function<xercesc::DOMDocument*(xmldom::SafeParser&)>& parse,
                   const std::string& messagePath, const std::string& describedPath);

    std::unique_ptr<xmldom::SafeParser> parser_;
    xercesc::DOMDocument* document_ = nullptr;
};

// The Country of the model `modelCode`: the first whose Code names it, a
// Country without a Code taking the Code of the one before it (a second
// Country of the model is refused before anything is read:
// config/model_countries.h). No element when none names it.
ConfigElement SelectedCountry(const ConfigElement& root, int modelCode);

// Boolean settings are on only for the exact text "TRUE".
inline bool IsTrueSetting(const std::string& text) { return text == "TRUE"; }
