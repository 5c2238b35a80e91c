#pragma once
// A tape cell that a model step reads as a whole number by the conversion of
// the C++ library (std::stoi, std::stol: white space, a sign, the leading
// digits; the rest of the text is not read). A cell that holds none, or one
// beyond the 32-bit range, ends the run naming the loan, the column and the
// cell, as a failure of the loan's calculation:
//
//   CALC,rw_Tier is no whole number,Loan: <row>: its cell reads "N/A" (invalid stoi argument)
//   CALC,rw_Tier is beyond the 32-bit whole numbers,Loan: <row>: its cell reads "4294967296" (stoi
//   argument out of range)
//
// (std::invalid_argument and std::out_of_range, as the library throws them);
// the run adds the loan's tape row after the row (engine/algo_step_checks.h).

#include <string_view>

// The cell of `column` on `row` as std::stoi reads it.
int TapeCellStoi(std::string_view cell, std::string_view column, int row);
// The same as std::stol reads it (the long of 32 bits the models were
// written for).
long TapeCellStol(std::string_view cell, std::string_view column, int row);
