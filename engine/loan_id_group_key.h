#pragma once
// The grouping key of the models that file every line under its loan: the
// row's "loanID" text. Such a model answers it for the DTI, borrower and
// property groups alike, so every group holds the lines of one loan id.

#include <string>

class DataContainer;

// The row's "loanID" text; "ASSUMPTION,loanID,Loan: <row>" when the tape's
// field definitions have no such column.
std::string LoanIdGroupKey(const DataContainer& table, int row);
