#pragma once
// File names of the configuration, relative to a folder of the configuration
// (such as "FilesPath") unless they are absolute.

#include <string>

// `name` itself when it is an absolute path, otherwise `folder` + "/" + `name`.
std::string JoinConfiguredPath(const std::string& folder, const std::string& name);
