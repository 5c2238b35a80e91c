#pragma once
// The names the base set binds, by data type, as member pointers. A name is
// looked up only among the names of the data type it comes with.

#include <string_view>

#include "config/assumptions.h"

namespace assumption_names {

// Each returns null when `name` is not a base name of that kind.
double Assumptions::*Decimal(std::string_view name);
int Assumptions::*Integer(std::string_view name);
Date Assumptions::*DateMember(std::string_view name);
int Assumptions::*List(std::string_view name);
bool Assumptions::*Boolean(std::string_view name);
std::vector<double> Assumptions::*Matrix1D(std::string_view name);
// aPrimaryServicerRating, aSpecialServicerRating, aServicerRating.
std::vector<int> Assumptions::*ServicerRating(std::string_view name);
Matrix2D Assumptions::*Matrix2DMember(std::string_view name);
std::vector<SpectrumClass> Assumptions::*SpectrumTable(std::string_view name);
SpectrumClass* Assumptions::*SpectrumBinding(std::string_view name);

// The base member of any kind that holds `name`, including the members that
// only the country hooks bind and the texts the reports ask for by name.
AssumptionMember Find(const Assumptions& set, std::string_view name);

}  // namespace assumption_names
