#pragma once
// What a loan's read outside an assumption table adds to its failure text,
// so that the analyst knows what to change: which index of the table it
// was, why that index lies outside (below the first slot, past the last, a
// slot no Cell gives), what the model's list says the index is, and the
// loan's cells that the index is read from, with their values, as the
// step's loan reader declares them (engine/loan_reads.h).
//
//   ": IDX2 4 of aEmplCertifHitUK is a slot no Cell gives; IDX2 is the
//    certification type ID (lstCertificationType): borrCertificationType
//    ID 4 (NEWCERT)"
//
// Built only when a run fails: it looks the table and the loan's columns up
// by name.

#include <string>

class Assumptions;
class DataContainer;
class DataFieldBase;
class TableReadFailure;

namespace table_read_detail {

// The loan's cell of a column as a failure names it: "iOccupancy_type 4",
// "borrCertificationType ID 4 (NEWCERT)", "propRegion empty".
std::string CellText(const DataFieldBase& column, int row);

// The text to follow the failure's own (and its tape row); empty when the
// failure names no row of `table`.
std::string Text(const TableReadFailure& failure, const DataContainer& table, const Assumptions& assumptions);

// What the model's list says dimension `dimension` (0 for IDX1) of the
// table `name` is, without its tag ("occupancy type (iOccupancy_type)");
// empty where it says nothing.
std::string IndexMeaning(const Assumptions& assumptions, const std::string& name, int dimension);

}  // namespace table_read_detail
