#pragma once
// Names in the configuration that take no effect: an element where no reader
// knows its name is passed over, as it always was, but not in silence, since
// a misspelt check (MaxInclusiv) would otherwise drop its findings unseen.

#include <string>

// Writes "<time stamp>,Warning,<text>" to standard output, which a run sends
// into its log before the outcome line, and "Warning: <text>" to standard
// error.
void WarnIgnoredName(const std::string& text);

// "unknown element <name> in <where> (line <n>) is ignored": the warning of
// an element no reader knows, with its line when the document has lines.
std::string UnknownElementText(const std::string& name, const std::string& where, int line);
