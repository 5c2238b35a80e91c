#pragma once
// Conversions and error texts shared by the assumption loaders.

#include <string>
#include <string_view>

#include "core/int_text.h"

// Like the C function atoi in the "C" locale; values beyond int saturate.
int AtoiLike(std::string_view text);
// The BOOLEAN rule of the base: "TRUE", "True" or "true".
bool IsTrueText(std::string_view text);
// The shortest text that reads back as `value` ("0", "0.5", "1e+20").
std::string NumberText(double value);

// "ASSUMPTION MatrixIndex,Assumption: <name> [i][j]" (and "[k]" for three
// indexes): a store outside the sized table.
std::string MatrixIndexErrorText(const std::string& name, int idx1, int idx2);
std::string MatrixIndexErrorText(const std::string& name, int idx1, int idx2, int idx3);
// "ASSUMPTION Loading,Assumption:: <name>": any other failure to store.
std::string LoadingErrorText(const std::string& name);
