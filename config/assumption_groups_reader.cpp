// Routing the model and deal assumption sections to the assumption set.

#include "config/assumptions.h"
#include "config/config_parser.h"
#include "core/xml_dom.h"

void ConfigParser::ReadAssumptionGroups(const xercesc::DOMElement* assumptionsElement, Assumptions& assumptions,
                                        const std::string& where) {
    const std::string prefix = where.empty() ? std::string() : where + ", ";
    // The set applies each element as it arrives, so document order is the
    // order of application; an Assumption outside a group is not read.
    for (const xercesc::DOMElement* section : xmldom::Children(assumptionsElement)) {
        const std::string tag = xmldom::Name(section);
        if (tag != "ModelAssumptions" && tag != "DealAssumptions") continue;
        for (const xercesc::DOMElement* group : xmldom::Children(section)) {
            const std::string groupTag = xmldom::Name(group);
            const std::string place = prefix + "Model/Assumptions/" + tag + "/" + groupTag;
            if (groupTag == "AssumptionGroup") {
                for (const xercesc::DOMElement* assumption : xmldom::Children(group, "Assumption"))
                    assumptions.LoadAssumption(assumption, false, place);
            } else if (groupTag == "AllowedToOverrideAssumptions") {
                for (const xercesc::DOMElement* assumption : xmldom::Children(group, "Assumption"))
                    assumptions.LoadAssumption(assumption, true, place);
            }
        }
    }
}
