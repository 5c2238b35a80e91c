// Routing the model and deal assumption sections to the assumption set.

#include "config/assumptions.h"
#include "config/config_parser.h"

void ConfigParser::ReadAssumptionGroups(const ConfigElement& assumptionsElement, Assumptions& assumptions,
                                        const std::string& where) {
    if (!assumptionsElement) return;
    const std::string prefix = where.empty() ? std::string() : where + ", ";
    // The set applies each element as it arrives: the model's assumptions
    // come first and the deal's after them, each section's definitions
    // before its overrides, wherever the document writes them.
    for (const char* section : {"ModelAssumptions", "DealAssumptions"}) {
        const ConfigElement part = assumptionsElement.Child(section);
        const std::string path = prefix + "Model/Assumptions/" + section + "/";
        for (const ConfigElement& group : part.Children("AssumptionGroup"))
            for (const ConfigElement& assumption : group.Children("Assumption"))
                assumptions.LoadAssumption(assumption, false, path + "AssumptionGroup");
        for (const ConfigElement& group : part.Children("AllowedToOverrideAssumptions"))
            for (const ConfigElement& assumption : group.Children("Assumption"))
                assumptions.LoadAssumption(assumption, true, path + "AllowedToOverrideAssumptions");
    }
}
