/*
 * Stateless helpers that turn configuration texts into numbers and switches, and build the number
 * and error texts of the loaders.
 */
#include "config/assumption_text.h"

#include <charconv>
#include <climits>
#include <iterator>

int AtoiLike(std::string_view text) {
    const long value = AtolLike(text);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool IsTrueText(std::string_view text) { return text == "TRUE" || text == "True" || text == "true"; }

std::string NumberText(double value) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back exactly. A double
    // needs at most 24 characters, so 32 suffice; no terminator is written, hence the end pointer.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string MatrixIndexErrorText(const std::string& name, int idx1, int idx2) {
    return "ASSUMPTION MatrixIndex,Assumption: " + name + " [" + IntToString(idx1) + "][" + IntToString(idx2) + "]";
}

std::string MatrixIndexErrorText(const std::string& name, int idx1, int idx2, int idx3) {
    return MatrixIndexErrorText(name, idx1, idx2) + "[" + IntToString(idx3) + "]";
}

std::string LoadingErrorText(const std::string& name) { return "ASSUMPTION Loading,Assumption:: " + name; }
