#pragma once
// The error of an index outside a table that keeps the standard library's
// own text, as a checked vector access words it.

#include <stdexcept>

[[noreturn]] inline void ThrowInvalidSubscript() { throw std::out_of_range("invalid vector<T> subscript"); }
