// Prints the tape columns a model declares that its steps read, for the
// document tests that hold the model pages and the UK example's Tapevet
// configuration to them:
//
//   tape_columns_dump <Country code>      (UK, ITA, EDW's ESE, ...)
//
// One line per column, tab-separated: the name, when the model reads it
// (empty for every run) and what the run does when the field definitions
// leave it out. Exit 1 for a code without a model.

#include <iostream>
#include <memory>

#include "config/assumptions.h"
#include "core/codes.h"
#include "core/data_container.h"
#include "engine/country_registry.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tape_columns_dump <Country code>\n";
        return 2;
    }
    const CountryClasses* classes = country_registry::Find(CountryModelCode(argv[1]));
    if (classes == nullptr || !classes->makeAssumptions || !classes->makeDataContainer) {
        std::cerr << "no model for " << argv[1] << "\n";
        return 1;
    }
    const std::unique_ptr<Assumptions> set = classes->makeAssumptions();
    const std::unique_ptr<DataContainer> table = classes->makeDataContainer(set.get(), 0);
    for (const TapeColumnRead& column : table->TapeColumnsTheModelReads())
        std::cout << column.name << '\t' << column.when << '\t' << WithoutText(column) << '\n';
    return 0;
}
