#pragma once
// File names of a logical-group run.

#include <string>

// The group name as it may stand in a file name: letters and digits stay,
// everything else becomes "_", so that a group name from the tape cannot
// reach another folder.
std::string CleanGroupName(const std::string& name);
