#pragma once
// What the reading of the configuration names: an element or attribute no
// reader reads, a text not read as written (config/config_findings.h). The
// run goes on without it, as it always did, but not in silence, since a
// misspelt check (MaxInclusiv) would otherwise drop its findings unseen.

#include <string>

// Writes "<time stamp>,Warning,<text>" to standard output, which a run sends
// into its log before the outcome line, and "Warning: <text>" to standard
// error.
void WarnIgnoredName(const std::string& text);
