#pragma once
// Where a report may read a getter that gives a text (a label, a Yes or No,
// the label of each window of a maturity concentration). An operator that
// reads a number of its arguments would read such a getter as 0, and a
// report of numbers would write 0 in each of its cells: the text reaches a
// report only through the two operators that hand a text on, GETASSUMPTION
// (its first argument, whole or by the cell's index) and SCALARTOMATRIX1D
// (each argument whole, one a cell), at the root of the report's figure in
// a Result that writes texts.

#include "config/report_definitions.h"

// Throws a ReportArgumentError (results/expression_builder.h) naming the
// calculation and the getter when the report reads a text getter as a
// number: as an argument of another operator, through SCALARTOMATRIX1D when
// the getter gives a text only by index, or at the root of a figure that is
// written as a number, or whole where it gives a text by index (or the
// other way round).
void CheckTextGetterReads(const report_definitions::Report& report);
