#include <stdexcept>

#include "config/assumptions.h"

void Assumptions::CheckOverriddenAssumptions(const std::map<std::string, std::string>& required) const {
    if (runMode_ == 4) return;  // "RezadediStrats" sets what it needs itself
    std::string missing;
    for (const auto& [name, description] : required) {
        if (!overriddenAssumptions_.count(name)) missing += "[" + description + "] ";
    }
    if (!missing.empty()) throw std::runtime_error("UPDATE THESE ASSUMPTIONS:" + missing);
}
