#include "engine/table_read_detail.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "config/assumption_list.h"
#include "config/assumptions.h"
#include "core/data_container.h"
#include "core/data_field_columns.h"
#include "core/int_text.h"
#include "core/lookup_list.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads_declared.h"

namespace table_read_detail {

std::string CellText(const DataFieldBase& column, int row) {
    std::string text = column.Name() + " ";
    const auto* list = dynamic_cast<const DataFieldList*>(&column);
    if (column.IsNull(row)) {
        text += "empty";
        if (list != nullptr) text += " (ID " + IntToString(list->GetInt(row)) + ")";
    } else if (list != nullptr && list->GetLookupList() != nullptr) {
        const std::string item = list->GetItemName(row);
        text += "ID " + IntToString(list->GetInt(row));
        if (!item.empty()) text += " (" + item + ")";
    } else {
        column.AppendText(row, text);
    }
    if (column.IsReadOnly()) text += ", from an override file";
    return text;
}

namespace {

// The loan's cells a read through `cell` names: a calculated column's tape
// cells, as the model's Throughs of it name them (a band of a value derived
// from several: each), else the cell itself.
std::vector<const DataFieldBase*> CellsNamed(const DataFieldBase& cell, const DataContainer& table,
                                             const Assumptions& assumptions) {
    if (table.GetInputField(cell.Name()) == &cell) return {&cell};
    std::vector<const DataFieldBase*> cells;
    for (const loan_read::Declared* through : loan_read::DeclaredFor(assumptions.ModelAssumptionList())) {
        if (through->kind() != loan_read::Kind::kThrough || through->what() != cell.Name()) continue;
        const DataFieldBase* tape = table.GetInputField(std::string(through->columns().front()));
        if (tape != nullptr && std::find(cells.begin(), cells.end(), tape) == cells.end()) cells.push_back(tape);
    }
    if (cells.empty()) cells.push_back(&cell);
    return cells;
}

// What a loan reader's failed read says of its index: what the model's
// list calls it, and the loan's cell it was read from (or the list item
// whose ID it is), or the scenario being run.
std::string DeclaredIndex(const TableReadFailure::Read& read, const DataContainer& table, const Assumptions& assumptions,
                          const std::string& name) {
    const std::string idx = "IDX" + std::to_string(read.dimension + 1);
    std::string what = IndexMeaning(assumptions, name, read.dimension);
    if (what.empty()) {
        // A variant's table is listed under its stem.
        const std::size_t cut = name.rfind('_');
        if (cut != std::string::npos) what = IndexMeaning(assumptions, name.substr(0, cut), read.dimension);
    }
    std::string text;
    if (read.scenario) {
        text += "; " + idx + " is the " + (what.empty() ? std::string("scenario value") : what) +
                " of the scenario being run";
        const LookupList* scenarios = assumptions.FindFieldList("lstStressScenarios");
        if ((what.empty() || what.starts_with("scenario value")) && scenarios != nullptr &&
            scenarios->CarriesValue(read.index))
            text += ", " + scenarios->GetNameOfValue(read.index);
        return text;
    }
    if (!what.empty()) text += "; the loan's " + idx + " is its " + what;
    const auto* cell = static_cast<const DataFieldBase*>(read.cell);
    const bool named = cell != nullptr && read.row < cell->RowCount();
    if (named) {
        text += what.empty() ? "; the loan's " + idx + " is read from " : std::string(": ");
        const std::vector<const DataFieldBase*> cells = CellsNamed(*cell, table, assumptions);
        for (std::size_t k = 0; k < cells.size(); ++k)
            text += (k == 0 ? "" : ", ") + (read.row < cells[k]->RowCount() ? CellText(*cells[k], read.row)
                                                                             : cells[k]->Name());
    }
    // The item whose ID the index is, where the cell is not of its list.
    const auto* listColumn = dynamic_cast<const DataFieldList*>(cell);
    const bool cellOfList = listColumn != nullptr && listColumn->GetLookupList() != nullptr &&
                            listColumn->GetLookupList()->GetCode() == read.list;
    if (!read.list.empty() && !cellOfList) {
        const LookupList* list = assumptions.FindFieldList(std::string(read.list));
        text += (named          ? std::string(", ")
                 : what.empty() ? "; the loan's " + idx + " is "
                                : std::string(": ")) +
                std::string(read.list) + " ID " + IntToString(read.index);
        if (list != nullptr && list->CarriesValue(read.index)) text += " (" + list->GetNameOfValue(read.index) + ")";
    }
    return text;
}

}  // namespace

std::string Text(const TableReadFailure& failure, const DataContainer& table, const Assumptions& assumptions) {
    const TableReadFailure::Read& read = failure.Which();
    if (read.row < 0 || read.row >= table.RowCount()) return {};
    const std::string name(failure.Table());
    // A loan reader says which dimension it read; a read no reader declares
    // (the pool's, of no loan's value) says only where it fell.
    const bool declared = read.dimension >= 0;
    std::string text = ": ";
    text += declared ? "IDX" + std::to_string(read.dimension + 1) + " " : std::string("index ");
    text += IntToString(read.index) + " of " + name;
    if (read.index < 0)
        text += " is below its first slot";
    else if (read.size == 0)
        text += " is a slot of an empty table";
    else if (static_cast<std::size_t>(read.index) >= read.size)
        text += " is past its last slot, " + std::to_string(read.size - 1);
    else
        text += " is a slot no Cell gives";
    return declared ? text + DeclaredIndex(read, table, assumptions, name) : text;
}

std::string IndexMeaning(const Assumptions& assumptions, const std::string& name, int dimension) {
    const AssumptionListEntry* entry = assumptions.ModelAssumptionList().Find(name);
    return entry != nullptr ? std::string(AssumptionList::DimensionText(entry->indexes, dimension)) : std::string();
}

}  // namespace table_read_detail
