#pragma once
// What a loan's frequency-of-foreclosure hit total of 0 or less ("CALC,
// cFoFHitTotal<=0") is made of, for its Error record: the loan, the factors
// of the product that are 0, negative or no number, and where each came
// from (the assumption table and the tape cell that picked its entry, an
// override file), so that a user can tell an empty tape cell from a missing
// assumption or a header line.

#include <string>
#include <vector>

class Assumptions;
class DataContainer;

namespace fof_hit_failure {

// One factor of the product: its column and the value it had in the product.
struct Factor {
    std::string column;
    double value = 0;
};

// The Error record's text: "CALC,cFoFHitTotal<=0,Loan: <row>", then
// ",loan ID <loanID>" where the table has the column, then ": the hit
// product is <total>: " and the factors, each "<column> <value>" and its
// source, joined by "; ". `factors` are the shared factors of the product
// that are 0, negative or no number, as they were multiplied; where there
// are none, the table's other hit columns (those of the model's own steps)
// that are stand in for them. Without any, the text says so.
std::string Text(const DataContainer& table, const Assumptions& assumptions, int row, double total,
                 const std::vector<Factor>& factors, const std::vector<std::string>& sharedColumns);

}  // namespace fof_hit_failure
