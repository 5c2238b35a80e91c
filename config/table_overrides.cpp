// The deal's overrides of tables that the large-assumption cache holds. A
// run that reads a table from its cache file gets the table whole, as the
// run that wrote the file had it: the overrides this run's deal gives are
// applied again over it, as they are over a table read from its file. And
// the cache file holds a table as the model gives it, before the deal of
// the run that wrote it overrode it, so that a later run takes its own
// deal's overrides and not those.

#include "config/assumptions.h"
#include "config/large_table_codec.h"

void Assumptions::KeepTableOverride(const std::string& name, int code, const TableRead& table) {
    TableRead cells = table;
    // A file of an override is read as the override is (or collected for
    // the cache), once.
    cells.externalFile.reset();
    tableOverrides_.push_back({name, code, std::move(cells)});
    if (!serializeLargeAssumptionsData_ || tablesBeforeOverride_.count(name) != 0) return;
    // The registry is filled once the configuration is read; what it refers
    // to is there from the set's start.
    if (largeAssumptions_.empty()) RegisterLargeAssumptions();
    const auto registered = largeAssumptions_.find(name);
    if (registered != largeAssumptions_.end())
        tablesBeforeOverride_.emplace(name, EncodeLargeTable(registered->second));
}

void Assumptions::ApplyTableOverridesAgain(const std::string& name) {
    for (const TableOverride& override : tableOverrides_)
        if (override.name == name) LoadCells(override.name, override.code, override.table);
}
