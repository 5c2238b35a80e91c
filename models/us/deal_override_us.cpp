// The deal override re-read of the US assumption set: the model section is
// read before the deal section, so the deal's product variant would come too
// late for the model's own variant names; the set therefore looks the
// override up in the run configuration itself when it binds "aRunType".

#include <cstdio>
#include <iostream>
#include <string>

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>

#include "core/xml_dom.h"
#include "models/us/assumptions_us.h"

namespace {

using xercesc::DOMElement;

// The "Value" text of the first override of `name` below one
// "AllowedToOverrideAssumptions" element; found tells whether there was one.
std::string OverrideIn(const DOMElement* allowed, const std::string& name, bool& found) {
    for (const DOMElement* assumption : xmldom::Children(allowed, "Assumption")) {
        // Each element is judged by its own children, in their order.
        bool codeMatches = false;
        bool overridden = false;
        for (const DOMElement* child : xmldom::Children(assumption)) {
            const std::string tag = xmldom::Name(child);
            if (tag == "Code") {
                codeMatches = xmldom::FirstChildText(child) == name;
            } else if (tag == "IsOverridden") {
                overridden = xmldom::FirstChildText(child) == "TRUE";
            } else if (tag == "Value" && codeMatches && overridden) {
                found = true;
                return xmldom::FirstChildText(child);
            }
        }
    }
    return std::string();
}

std::string FindOverride(const xercesc::DOMDocument* document, const std::string& name) {
    const DOMElement* root = document != nullptr ? document->getDocumentElement() : nullptr;
    if (root == nullptr) return std::string();
    bool found = false;
    // Every Country, whatever its code: the first override in the document wins.
    for (const DOMElement* country : xmldom::Children(root, "Country"))
        for (const DOMElement* model : xmldom::Children(country, "Model"))
            for (const DOMElement* assumptions : xmldom::Children(model, "Assumptions"))
                for (const DOMElement* deal : xmldom::Children(assumptions, "DealAssumptions"))
                    for (const DOMElement* allowed : xmldom::Children(deal, "AllowedToOverrideAssumptions")) {
                        std::string value = OverrideIn(allowed, name, found);
                        if (found) return value;
                    }
    return std::string();
}

}  // namespace

std::string AssumptionsUS::ReadDealOverride(const std::string& name) const {
    if (configurationPath_.empty()) return std::string();
    try {
        xmldom::EnsureInitialised();
    } catch (const xercesc::XMLException& error) {
        std::fprintf(stderr, "Error during initialization! \n  %s \n", xmldom::ToString(error.getMessage()).c_str());
        return std::string();
    }
    // Failures never leave: the value being bound stays in force.
    try {
        xmldom::SafeParser parser;
        return FindOverride(parser.Parse(configurationPath_), name);
    } catch (const xercesc::OutOfMemoryException&) {
        std::cerr << "OutOfMemoryException" << std::endl;
    } catch (const xercesc::DOMException& error) {
        std::cerr << "\nDOM Error during parsing: '" << configurationPath_ << "'\n"
                  << "DOMException code is:  " << error.code << std::endl;
    } catch (const xercesc::XMLException&) {
        // The run's own configuration reader reports document errors.
    } catch (const xercesc::SAXParseException&) {
    } catch (...) {
        std::cerr << "An error occurred during parsing\n " << std::endl;
    }
    return std::string();
}
