#pragma once
// The operator keywords of report definitions and the nodes they create.

#include "results/result_functor_base.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The 45 keywords in the order they are tested.
const std::vector<std::string_view>& OperatorKeywords();

// Whether the keyword adds up the loans it is evaluated for (SUM, MAX,
// FIRSTIF, TOP ...): its figure needs the calculation evaluated for each
// loan.
bool AccumulatesOverLoans(std::string_view keyword);

// How many arguments an operator takes, stated once beside the keyword that
// creates it: at least `least`, at most `most` (kAnyNumber: no limit). An
// operator of kByFirstArgument takes `least` when its first argument is a
// "Var" and `most` otherwise ("LISTSUM": key column and value, or list, key
// and value). An operator given fewer arguments than it binds would be
// evaluated without its operands; more would be ignored.
inline constexpr int kAnyNumber = -1;
inline constexpr bool kByFirstArgument = true;
struct ArgumentCounts {
    int least = 0;
    int most = kAnyNumber;
    bool byFirstArgument = false;
};

// The counts of a keyword of the table; std::runtime_error "ResultFunctorbase
// - unknown operation: <keyword>" for any other text.
ArgumentCounts ArgumentCountsOf(std::string_view keyword);

// What is wrong with giving the operator `count` arguments (`firstIsVar`:
// the first is a "Var"), as the failure text says it: "the operator / takes 2
// arguments, and its Args give 1"; empty when the operator takes them.
std::string ArgumentCountSlip(std::string_view keyword, int count, bool firstIsVar);

// A new operator node for the keyword (exact, case-sensitive);
// std::runtime_error "ResultFunctorbase - unknown operation: <keyword>" for
// any other text.
std::unique_ptr<ResultFunctorExpr> CreateOperator(std::string_view keyword);
