// Prints what a model reads of its configuration's assumptions, from the
// model's own list, for the document tests that hold the model pages to it:
//
//   assumption_lists_dump <Country code>      (UK, ITA, EDW's ESE, ...)
//
// One line per assumption, tab-separated: the name, its Datatype, how its
// cells are indexed (empty for a value), and what a run takes when the
// configuration leaves it out, with the value a set holds before any
// configuration is read.
//
//   assumption_lists_dump --bound <Country code>
//
// Every name the model's set takes from a configuration (the model's own
// names and the base names it binds), for the tests that give them in turn:
// the name, its Datatype, the value the set holds before any configuration
// is read, and how the list holds it: "read", "modelsets" (the model works
// it out), "notread" or "unlisted". Exit 1 for a code without a model.
//
//   assumption_lists_dump --reads <Country code>
//
// All the test that holds the list to what the model's code reads needs, in
// one start: the lines of --bound, each after "bound"; where each entry of
// the model's list comes from, each after "origin": the name as the list
// writes it (a variant stem as the stem), how the list holds it (as above),
// and "own", "otherwise" (the model's own entry of a name a shared step
// reads too) or "step" and the shared step whose fragment it is; and the
// shared step of every fragment some model's list splices, each after
// "fragment".
//
//   assumption_lists_dump --leads <Country code>
//
// What each tape column leads to as the model's loan readers declare it
// (engine/loan_reads_declared.h), one line each: the column, the kind
// ("table", "list", "word" or "map"), what it leads to, and how.

#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "config/assumption_list.h"
#include "config/assumption_names.h"
#include "config/assumptions.h"
#include "core/codes.h"
#include "engine/country_registry.h"
#include "engine/loan_reads_declared.h"

namespace {

std::string HeldAs(WhenAbsent absent) {
    switch (absent) {
        case WhenAbsent::kModelSets:
            return "modelsets";
        case WhenAbsent::kNotRead:
            return "notread";
        default:
            return "read";
    }
}

std::string ListedAs(const AssumptionList& list, const std::string& name) {
    const AssumptionListEntry* entry = list.Find(name);
    return entry == nullptr ? "unlisted" : HeldAs(entry->absent);
}

void PrintBound(const Assumptions& set, const char* before = "") {
    const AssumptionList& list = set.ModelAssumptionList();
    std::set<std::string> printed;
    const auto print = [&](const std::string& name) {
        const auto bound = set.DescribeAssumption(name);
        if (!bound || bound->variantStem || bound->datatype.empty() || !printed.insert(bound->name).second) return;
        // A name the set binds under its name, but whose element it leaves
        // alone (a base name of a family), is not the set's.
        const int code = DataTypeCode(bound->datatype);
        const AssumptionTaking taking = set.TakesAssumption(bound->name, code, bound->table, "TRUE");
        if (taking.kind != AssumptionTaking::kTaken) return;
        std::cout << before << bound->name << '\t' << bound->datatype << '\t' << bound->value << '\t'
                  << ListedAs(list, bound->name) << '\n';
    };
    set.ForEachUnsetAssumption([](const std::string&) { return false; },
                               [&](const std::string& name, const std::string&) { print(name); });
    for (const auto& entry : assumption_names::Binder().Entries()) print(std::string(entry.name));
}

void PrintOrigins(const AssumptionList& list) {
    for (std::size_t i = 0; i < list.Entries().size(); ++i) {
        const AssumptionListEntry& entry = list.Entries()[i];
        const AssumptionList::Origin& origin = list.OriginOf(i);
        std::cout << "origin\t" << entry.name << '\t' << HeldAs(entry.absent) << '\t';
        if (origin.shared != nullptr)
            std::cout << "step\t" << origin.shared->Step();
        else
            std::cout << (origin.readOtherwise ? "otherwise" : "own");
        std::cout << '\n';
    }
}

// The steps of the fragments of every model's list, each once.
void PrintFragments() {
    std::set<std::string> steps;
    for (int code = 0; code < 255; ++code) {
        const CountryClasses* classes = country_registry::Find(code);
        if (classes == nullptr || !classes->makeAssumptions) continue;
        const std::unique_ptr<Assumptions> set = classes->makeAssumptions();
        for (const AssumptionFragment* fragment : set->ModelAssumptionList().Fragments())
            steps.insert(std::string(fragment->Step()));
    }
    for (const std::string& step : steps) std::cout << "fragment\t" << step << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    const bool bound = argc == 3 && std::string(argv[1]) == "--bound";
    const bool reads = argc == 3 && std::string(argv[1]) == "--reads";
    const bool leads = argc == 3 && std::string(argv[1]) == "--leads";
    if (argc != 2 && !bound && !reads && !leads) {
        std::cerr << "usage: assumption_lists_dump [--bound | --reads | --leads] <Country code>\n";
        return 2;
    }
    const char* country = argv[argc - 1];
    const CountryClasses* classes = country_registry::Find(CountryModelCode(country));
    if (classes == nullptr || !classes->makeAssumptions) {
        std::cerr << "no model for " << country << "\n";
        return 1;
    }
    const std::unique_ptr<Assumptions> set = classes->makeAssumptions();
    if (reads) {
        PrintBound(*set, "bound\t");
        PrintOrigins(set->ModelAssumptionList());
        PrintFragments();
        return 0;
    }
    if (bound) {
        PrintBound(*set);
        return 0;
    }
    if (leads) {
        for (const std::string& line : loan_read::LeadsTo(set->ModelAssumptionList())) std::cout << line << '\n';
        return 0;
    }
    for (const AssumptionListEntry& entry : set->ModelAssumptionList().Entries()) {
        const auto described = set->DescribeAssumption(std::string(entry.name));
        const std::string datatype = !entry.datatype.empty() ? std::string(entry.datatype)
                                     : described            ? described->datatype
                                                            : std::string();
        std::cout << (described ? described->name : std::string(entry.name)) << '\t' << datatype << '\t'
                  << entry.indexes << '\t'
                  << AssumptionList::AbsentText(entry, described ? described->value : std::string()) << '\n';
    }
    return 0;
}
