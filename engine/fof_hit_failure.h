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
// ",loan ID <loanID>" where the row has one, then ": the hit product is
// <total>, the factors of 0 or less or no number: " and the factors, each
// "<column> <value>" with its source (", the entry of aPayFreqHit at
// loanPayFreq empty", ", from the calculated override file"), joined by
// "; ". `factors` are the shared factors of the product that broke it, as
// they were multiplied (`sharedColumns` names them all); where there are
// none, the other hit columns of the table that hold 0 or less or no
// number stand in for them as "the model's own hits ..." (a shared hit a
// model's own step set after the shared step multiplied it, last), and
// where there are none either the text says so. A hit a model's own step
// sets names the loan's tape cells behind it as the model's loan readers
// declare them: the reader of its table (the one a Through of the hit
// column names, else the table of the hit's name), and a calculated code
// by the tape cell its Through leads back to. Last, in brackets, the assumptions of
// the model's list whose absence makes a hit 0 that the configuration does
// not give. A total the calculated override file gives is said to be so.
std::string Text(const DataContainer& table, const Assumptions& assumptions, int row, double total,
                 const std::vector<Factor>& factors, const std::vector<std::string>& sharedColumns);

}  // namespace fof_hit_failure
