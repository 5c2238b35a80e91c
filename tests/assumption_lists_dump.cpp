// Prints what a model reads of its configuration's assumptions, from the
// model's own list, for the document tests that hold the model pages to it:
//
//   assumption_lists_dump <Country code>      (UK, ITA, EDW's ESE, ...)
//
// One line per assumption, tab-separated: the name, its Datatype, how its
// cells are indexed (empty for a value), and what a run takes when the
// configuration leaves it out, with the value a set holds before any
// configuration is read. Exit 1 for a code without a model.

#include <iostream>
#include <memory>
#include <string>

#include "config/assumption_list.h"
#include "config/assumptions.h"
#include "core/codes.h"
#include "engine/country_registry.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: assumption_lists_dump <Country code>\n";
        return 2;
    }
    const CountryClasses* classes = country_registry::Find(CountryModelCode(argv[1]));
    if (classes == nullptr || !classes->makeAssumptions) {
        std::cerr << "no model for " << argv[1] << "\n";
        return 1;
    }
    const std::unique_ptr<Assumptions> set = classes->makeAssumptions();
    for (const AssumptionListEntry& entry : set->ModelAssumptionList().Entries()) {
        const auto bound = set->DescribeAssumption(std::string(entry.name));
        const std::string datatype = !entry.datatype.empty() ? std::string(entry.datatype)
                                     : bound                ? bound->datatype
                                                            : std::string();
        std::cout << (bound ? bound->name : std::string(entry.name)) << '\t' << datatype << '\t' << entry.indexes
                  << '\t' << AssumptionList::AbsentText(entry, bound ? bound->value : std::string()) << '\n';
    }
    return 0;
}
