#pragma once
// The large tables of the country sets (maps and vectors read from external
// CSV files) as the registry of the binary cache sees them, and the value of
// one external table line.

#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

using TextDoubleMap = std::unordered_map<std::string, double>;
using TextTextMap = std::unordered_map<std::string, std::string>;
using TextIntMap = std::unordered_map<std::string, int>;
using IntDoubleMap = std::unordered_map<int, double>;
using IntIntMap = std::unordered_map<int, int>;
using IntTextMap = std::unordered_map<int, std::string>;
using UIntULongMap = std::unordered_map<unsigned int, unsigned long>;
using DoubleVector = std::vector<double>;

// A reference to one large table member, one of eight container kinds (in this
// order); monostate when it refers to nothing. It does not own the table. A
// subclass registers `largeAssumptions_["aMapZipToHPI"] = &aMapZipToHPI;`.
using LargeAssumptionRef = std::variant<std::monostate, TextDoubleMap*, TextTextMap*, TextIntMap*, IntDoubleMap*,
                                        IntIntMap*, IntTextMap*, UIntULongMap*, DoubleVector*>;

// The value of one external table line: a double, an int or a text, by the
// table's cell data type (0.0 when the line has no usable value field).
using LargeAssumptionValue = std::variant<double, int, std::string>;
