#include <ostream>
#include <stdexcept>

#include "core/cell_number.h"
#include "core/csv_quotes.h"
#include "core/data_container.h"
#include "core/run_modes.h"

namespace {

// The row texts cannot be built without these two columns; a column set that
// replaces the base columns must set the members itself.
const DataFieldBase& Required(const DataFieldBase* column, const char* name) {
    if (column == nullptr)
        throw std::runtime_error(std::string("The loan table has no column ") + name +
                                 " for the result rows");
    return *column;
}

bool IsText(const DataFieldBase& column) { return column.TypeCode() == DataFieldType::kText; }

}  // namespace

std::string DataContainer::GetRowText(int row) {
    rowBuffer_.clear();
    AppendRowText(row, rowBuffer_);
    return rowBuffer_;
}

void DataContainer::AppendRowText(int row, std::string& text) const {
    if (!(Required(cLoanCount, "cLoanCount").GetNumber(row) > 0)) return;
    const DataFieldBase& number = Required(rowNumber, "rowNumber");
    number.AppendText(row, text);
    text.push_back(',');
    AppendOutputCells(row, text, RunMode() == kBaseRunLumoInvestor);
}

void DataContainer::AppendOutputCells(int row, std::string& text, bool investorColumns) const {
    bool first = true;
    // Every cell by the one CSV rule (core/csv_quotes.h), so that a reader
    // of CSV files reads back the texts written: a text column's cells
    // enclosed in quotes, but for the investor's columns, where a cell is
    // enclosed only when it must be.
    for (const DataFieldBase* column : outputFields_) {
        if (investorColumns && !column->IsRIVisible(row)) continue;
        if (!first) text.push_back(',');
        first = false;
        const std::size_t start = text.size();
        column->AppendText(row, text);
        csv::QuoteAppended(text, start, !investorColumns && IsText(*column));
    }
    text.push_back('\n');
}

std::string DataContainer::GetInvestorRowText(int row) {
    rowBuffer_.clear();
    AppendInvestorRowText(row, rowBuffer_);
    return rowBuffer_;
}

void DataContainer::AppendInvestorRowText(int row, std::string& text) const {
    if (!(Required(cLoanCount, "cLoanCount").GetNumber(row) > 0) ||
        RunMode() != kBaseRunLumoInvestor)
        return;
    const int count = visibleFieldCount_;
    for (int position = 0; position < count; ++position) {
        if (position > 0) text.push_back(',');
        const DataFieldBase* column = GetInputField(position);
        if (column == nullptr) continue;
        if (column->IsNull(row) && !column->HasValueByOmissionFlag()) continue;
        if (IsText(*column)) {
            const std::size_t start = text.size();
            column->AppendText(row, text);
            csv::QuoteAppended(text, start, false);
        } else {
            cellnumber::AppendFixed10(column->GetNumber(row), text);
        }
    }
    text.push_back('\n');
}

void DataContainer::WriteRow(int row, std::ostream& out) {
    Required(rowNumber, "rowNumber").WriteValue(row, out);
    out << ',';
    bool first = true;
    for (const DataFieldBase* column : outputFields_) {
        if (!first) out << ',';
        first = false;
        column->WriteValue(row, out);
    }
    out << '\n';
}
