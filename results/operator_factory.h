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

// A new operator node for the keyword (exact, case-sensitive);
// std::runtime_error "ResultFunctorbase - unknown operation: <keyword>" for
// any other text.
std::unique_ptr<ResultFunctorExpr> CreateOperator(std::string_view keyword);
