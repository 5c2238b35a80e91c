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

#include <iostream>
#include <memory>
#include <string>

#include "config/assumptions.h"
#include "core/codes.h"
#include "core/data_container.h"
#include "engine/country_registry.h"

int main(int argc, char** argv) {
    const bool calculated = argc == 3 && std::string(argv[1]) == "--calculated";
    if (argc != 2 && !calculated) {
        std::cerr << "usage: tape_columns_dump [--calculated] <Country code>\n";
        return 2;
    }
    const char* country = argv[argc - 1];
    const CountryClasses* classes = country_registry::Find(CountryModelCode(country));
    if (classes == nullptr || !classes->makeAssumptions || !classes->makeDataContainer) {
        std::cerr << "no model for " << country << "\n";
        return 1;
    }
    const std::unique_ptr<Assumptions> set = classes->makeAssumptions();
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
