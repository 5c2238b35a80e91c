#include <stdexcept>

#include "config/assumptions.h"

void Assumptions::CheckOverriddenAssumptions(const std::map<std::string, std::string>& required) const {
    if (runMode_ == 4) return;  // "RezadediStrats" sets what it needs itself
    std::string missing;
    std::vector<std::string> codes;
    for (const auto& [name, description] : required) {
        if (overriddenAssumptions_.count(name)) continue;
        missing += "[" + description + "] ";
        codes.push_back(name);
    }
    if (codes.empty()) return;
    // The descriptions alone name no element the deal could write: the
    // codes, and where their overrides go, follow them.
    std::string named;
    for (std::size_t k = 0; k < codes.size(); ++k)
        named += (k == 0 ? "" : k + 1 == codes.size() ? " and " : ", ") + codes[k];
    const bool one = codes.size() == 1;
    throw std::runtime_error("UPDATE THESE ASSUMPTIONS:" + missing + (one ? "is " : "are ") + named +
                             ", which the deal does not override: the run stops before its first loan; override " +
                             (one ? "it" : "each") +
                             " in Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions, an Assumption with "
                             "its Code, <IsOverridden>TRUE</IsOverridden> and its value");
}
