// Prints the tape columns a model declares that its steps read, for the
// document tests that hold the model pages and the UK example's Tapevet
// configuration to them:
//
//   tape_columns_dump <Country code>      (UK, ITA, EDW's ESE, ...)
//
// One line per column, tab-separated: the name, when the model reads it
// (empty for every run) and what the run does when the field definitions
// leave it out. Exit 1 for a code without a model.
//
//   tape_columns_dump --calculated <Country code>
//
// The names of the calculated columns the model's loan table creates, one a
// line, for the worked-loan test that has a run write the figures of a
// model page that are columns.
//
//   tape_columns_dump --calculated-columns <Country code>
//
// Every calculated column the model's loan table creates, in the order it
// creates them, for the model pages' list of them (scripts/model_columns.py):
// one line each, tab-separated: the name; "base" for a column of the base
// table's set, "model" for the model's own; the type; what a row reads
// before a step writes it; what it reads once the columns are reset between
// scenarios (the same for a column that is not reset); and "hidden" where a
// later column of the same name takes the name.

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "config/assumptions.h"
#include "core/codes.h"
#include "core/data_container.h"
#include "engine/country_registry.h"

namespace {

const char* TypeWord(std::int32_t code) {
    switch (code) {
        case DataFieldType::kBoolean: return "boolean";
        case DataFieldType::kDate: return "date";
        case DataFieldType::kDecimal: return "decimal";
        case DataFieldType::kInteger: return "integer";
        case DataFieldType::kList: return "list";
        case DataFieldType::kText: return "text";
    }
    return "?";
}

// The cell of the table's one row as a result file prints it.
std::string RowText(const DataFieldBase& column) {
    std::string text;
    column.AppendText(0, text);
    return text;
}

void PrintCalculatedColumns(DataContainer& table, const std::vector<std::string>& baseNames) {
    table.CreateCalculatedFields(0);
    const int count = table.CalculatedFieldCount();
    std::vector<std::string> starts;
    for (int i = 0; i < count; ++i) starts.push_back(RowText(*table.GetCalculatedField(i)));
    table.ResetCalculatedFields();
    // A model's column of a base column's name comes after the base set,
    // which a table that keeps it creates first.
    const int baseCount = static_cast<int>(baseNames.size());
    bool keepsBase = count >= baseCount;
    for (int i = 0; keepsBase && i < baseCount; ++i)
        keepsBase = table.GetCalculatedField(i)->Name() == baseNames[static_cast<std::size_t>(i)];
    for (int i = 0; i < count; ++i) {
        const DataFieldBase& column = *table.GetCalculatedField(i);
        const bool hidden = table.calculatedIndex_.at(column.Name()) != i;
        std::cout << column.Name() << '\t' << (keepsBase && i < baseCount ? "base" : "model") << '\t'
                  << TypeWord(column.TypeCode()) << '\t' << starts[static_cast<std::size_t>(i)] << '\t'
                  << RowText(column) << '\t' << (hidden ? "hidden" : "") << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string option = argc == 3 ? argv[1] : "";
    const bool calculated = option == "--calculated";
    const bool columns = option == "--calculated-columns";
    if (argc != 2 && !calculated && !columns) {
        std::cerr << "usage: tape_columns_dump [--calculated | --calculated-columns] <Country code>\n";
        return 2;
    }
    const char* country = argv[argc - 1];
    const CountryClasses* classes = country_registry::Find(CountryModelCode(country));
    if (classes == nullptr || !classes->makeAssumptions || !classes->makeDataContainer) {
        std::cerr << "no model for " << country << "\n";
        return 1;
    }
    const std::unique_ptr<Assumptions> set = classes->makeAssumptions();
    if (columns) {
        DataContainer base(set.get(), 1);
        base.CreateCalculatedFields(0);
        std::vector<std::string> baseNames;
        for (int i = 0; i < base.CalculatedFieldCount(); ++i) baseNames.push_back(base.GetCalculatedField(i)->Name());
        const std::unique_ptr<DataContainer> table = classes->makeDataContainer(set.get(), 1);
        PrintCalculatedColumns(*table, baseNames);
        return 0;
    }
    const std::unique_ptr<DataContainer> table = classes->makeDataContainer(set.get(), 0);
    if (calculated) {
        table->CreateCalculatedFields(0);
        for (const auto& entry : table->calculatedIndex_) std::cout << entry.first << '\n';
        return 0;
    }
    for (const TapeColumnRead& column : table->TapeColumnsTheModelReads())
        std::cout << column.name << '\t' << column.when << '\t' << WithoutText(column) << '\n';
    return 0;
}
