/*
 * Replaces byte for byte: "a-b" and "a.b" both become "a_b".
 */
#include "engine/group_names.h"

#include <cctype>

std::string CleanGroupName(const std::string& name) {
    std::string clean = name;
    for (char& ch : clean)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return clean;
}
