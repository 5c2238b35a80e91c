#include "engine/table_read_detail.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "config/assumption_list.h"
#include "config/assumptions.h"
#include "core/data_container.h"
#include "core/data_field_columns.h"
#include "core/int_text.h"
#include "core/lookup_list.h"
#include "core/table_slots.h"
#include "engine/algo_step_checks.h"

namespace table_read_detail {

namespace {

// The dimension of the table `member` that the vector at `vector` is (0:
// the table itself, 1: one of its rows, 2: a row of a row); -1 when the
// table holds no such vector.
int DimensionOf(const AssumptionMember& member, const void* vector) {
    return std::visit(
        [vector](const auto& member) -> int {
            if constexpr (!std::is_pointer_v<std::decay_t<decltype(member)>>) {
                return -1;
            } else {
            const auto* held = member;
            using Held = std::decay_t<decltype(*held)>;
            if constexpr (std::is_same_v<Held, Matrix3D>) {
                if (static_cast<const void*>(held) == vector) return 0;
                for (const Matrix2D& layer : *held) {
                    if (static_cast<const void*>(&layer) == vector) return 1;
                    for (const auto& row : layer)
                        if (static_cast<const void*>(&row) == vector) return 2;
                }
                return -1;
            } else if constexpr (std::is_same_v<Held, Matrix2D>) {
                if (static_cast<const void*>(held) == vector) return 0;
                for (const auto& row : *held)
                    if (static_cast<const void*>(&row) == vector) return 1;
                return -1;
            } else {
                return static_cast<const void*>(held) == vector ? 0 : -1;
            }
            }
        },
        member);
}

// The words of a text that may name a column or a list.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// The columns of the loan table that a dimension's text names: by their
// own names, or as the list columns of a list it names.
std::vector<const DataFieldBase*> ColumnsNamed(const DataContainer& table, std::string_view text) {
    std::vector<const DataFieldBase*> columns;
    const auto add = [&columns](const DataFieldBase* column) {
        if (column != nullptr && std::find(columns.begin(), columns.end(), column) == columns.end())
            columns.push_back(column);
    };
    for (const std::string& word : Words(text)) {
        if (const DataFieldBase* input = table.GetInputField(word)) {
            add(input);
        } else if (const DataFieldBase* calculated = table.GetCalculatedField(word)) {
            add(calculated);
        } else if (word.rfind("lst", 0) == 0) {
            for (int k = 0; k < table.InputFieldCount(); ++k) {
                const auto* list = dynamic_cast<const DataFieldList*>(table.GetInputField(k));
                if (list != nullptr && list->GetLookupList() != nullptr && list->GetLookupList()->GetCode() == word)
                    add(list);
            }
        }
    }
    return columns;
}

}  // namespace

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

// What a loan reader's failed read says of its index: what the model's
// list calls it, and the loan's cell it was read from (or the list item
// whose ID it is), or the scenario being run.
std::string DeclaredIndex(const TableReadFailure::Read& read, const Assumptions& assumptions, const std::string& name) {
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
    if (named)
        text +=
            (what.empty() ? "; the loan's " + idx + " is read from " : std::string(": ")) + CellText(*cell, read.row);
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
    // A loan reader says which dimension it read; otherwise the vector tells.
    const bool declared = read.dimension >= 0;
    const int dimension = declared ? read.dimension : DimensionOf(assumptions.FindAssumption(name), read.vector);
    std::string text = ": ";
    text += dimension >= 0 ? "IDX" + std::to_string(dimension + 1) + " " : std::string("index ");
    text += IntToString(read.index) + " of " + name;
    if (read.index < 0)
        text += " is below its first slot";
    else if (read.size == 0)
        text += " is a slot of an empty table";
    else if (static_cast<std::size_t>(read.index) >= read.size)
        text += " is past its last slot, " + std::to_string(read.size - 1);
    else
        text += " is a slot no Cell gives";
    if (declared) return text + DeclaredIndex(read, assumptions, name);
    const AssumptionListEntry* entry = assumptions.ModelAssumptionList().Find(name);
    if (entry == nullptr || dimension < 0) return text;
    const std::string_view what = AssumptionList::DimensionText(entry->indexes, dimension);
    if (what.empty()) return text;
    // A scenario's index is the run's, not the loan's: the scenario is named.
    if (AssumptionList::ReadByScenario(what)) {
        text += "; IDX" + std::to_string(dimension + 1) + " is the " + std::string(what) + " of the scenario being run";
        const LookupList* scenarios = assumptions.FindFieldList("lstStressScenarios");
        if (what.starts_with("scenario value") && scenarios != nullptr && scenarios->CarriesValue(read.index))
            text += ", " + scenarios->GetNameOfValue(read.index);
        return text;
    }
    text += "; the loan's IDX" + std::to_string(dimension + 1) + " is its " + std::string(what);
    const std::vector<const DataFieldBase*> columns = ColumnsNamed(table, what);
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (read.row >= columns[k]->RowCount()) continue;
        text += k == 0 ? ": " : ", ";
        text += CellText(*columns[k], read.row);
    }
    if (!columns.empty()) return text;
    // An ID a step derived (a rating the servicer's code gives): the item of
    // the list the index names that carries it.
    for (const std::string& word : Words(what)) {
        const LookupList* list = word.rfind("lst", 0) == 0 ? assumptions.FindFieldList(word) : nullptr;
        if (list == nullptr || !list->CarriesValue(read.index)) continue;
        text += ": " + word + " ID " + IntToString(read.index) + " (" + list->GetNameOfValue(read.index) + ")";
        break;
    }
    return text;
}

std::string IndexMeaning(const Assumptions& assumptions, const std::string& name, int dimension) {
    const AssumptionListEntry* entry = assumptions.ModelAssumptionList().Find(name);
    return entry != nullptr ? std::string(AssumptionList::DimensionText(entry->indexes, dimension)) : std::string();
}

std::vector<const DataFieldBase*> ColumnsBehind(const DataContainer& table, const Assumptions& assumptions,
                                                const std::string& name, int dimension) {
    return ColumnsNamed(table, IndexMeaning(assumptions, name, dimension));
}

}  // namespace table_read_detail
