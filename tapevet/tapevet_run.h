#pragma once
// Tapevet's run from the command line to the log: configuration document,
// data pass, result document, one outcome line.

#include <string>

// Returns the process exit code: 1 when fewer than four arguments follow the
// program name; 2 when the run is refused before it starts (a data file that
// is not a CSV file, an output over an input or another output, a log that
// cannot be written) or its log cannot be stored; 0 after every other run,
// whatever the validation found.
int RunTapevet(int argc, char* argv[]);

// "<data path up to its last '.'>Norm.csv".
std::string NormalisedTapePath(const std::string& dataPath);
// Whether the data path's extension (after its last '.', the whole path
// without one) is "CSV" in any letter case.
bool HasCsvExtension(const std::string& dataPath);
