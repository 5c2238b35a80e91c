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

#include "config/config_document.h"
#include "config/config_parser.h"
#include "core/xml_dom.h"
#include "models/us/assumptions_us.h"

namespace {

// The "Value" text of the first override of `name`, over every Country
// whatever its code: the first in the document wins. Each Assumption is
// judged by its own children, read by name.
std::string FindOverride(const ConfigElement& root, const std::string& name) {
    for (const ConfigElement& country : root.Children("Country")) {
        const ConfigElement deal = country.Child("Model").Child("Assumptions").Child("DealAssumptions");
        for (const ConfigElement& allowed : deal.Children("AllowedToOverrideAssumptions"))
            for (const ConfigElement& assumption : allowed.Children("Assumption"))
                if (assumption.ChildText("Code") == name && assumption.ChildText("IsOverridden") == "TRUE" &&
                    assumption.Has("Value"))
                    return assumption.ChildText("Value");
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
        const ConfigDocument document = ConfigDocument::FromFile(configurationPath_);
        return FindOverride(ConfigElement::Root(document), name);
    } catch (const ConfigReadError&) {
        // The run's own configuration reader reports document errors.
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
