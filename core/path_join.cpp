/*
 * Puts relative names under a folder as plain text, normalising nothing.
 */
#include "core/path_join.h"

#include <filesystem>

std::string JoinConfiguredPath(const std::string& folder, const std::string& name) {
    if (std::filesystem::path(name).is_absolute()) return name;
    return folder + "/" + name;
}
