#pragma once
// The rule elements of "ValidationWarning" and "ValidationError" and the
// finding kind each one reports under.

#include <string>

#include "tapevet/field_types.h"

// The kind of a rule element name; -1 for a name that is no rule element.
FindingKind ValidationElementKind(const std::string& elementName);
