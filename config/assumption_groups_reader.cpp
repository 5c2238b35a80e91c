// Routing the model and deal assumption sections to the assumption set.

#include "config/assumptions.h"
#include "config/config_parser.h"

#include <utility>

void ConfigParser::ReadAssumptionGroups(const ConfigElement& assumptionsElement, Assumptions& assumptions,
                                        const std::string& where) {
    if (!assumptionsElement) return;
    // The set applies each element as it arrives: the model's assumptions
    // come first and the deal's after them, each section's definitions
    // before its overrides, wherever the document writes them.
    for (const char* section : {"ModelAssumptions", "DealAssumptions"}) {
        const ConfigElement part = assumptionsElement.Child(section);
        for (const auto& [group, overrides] : {std::pair{"AssumptionGroup", false},
                                               std::pair{"AllowedToOverrideAssumptions", true}}) {
            const std::string place = AssumptionGroupPlace(where, section, group);
            for (const ConfigElement& element : part.Children(group))
                for (const ConfigElement& assumption : element.Children("Assumption"))
                    assumptions.LoadAssumption(assumption, overrides, place);
        }
    }
}

std::string ConfigParser::AssumptionGroupPlace(const std::string& where, const std::string& section,
                                               const std::string& group) {
    return (where.empty() ? std::string() : where + ", ") + "Model/Assumptions/" + section + "/" + group;
}
