// What the configuration's definitions of a table made it of, for the
// large-assumption cache: a run reads a table from its cache file only
// while the definitions are those the file was written from, so that a
// redefinition in a deal group, or KeyValues beside the ExternalSource,
// taken up or taken out since, never stand in the table in silence.

#include <xxhash.h>

#include "config/assumptions.h"
#include "core/int_text.h"

namespace {

// The fields of a definition, each ended by a NUL, which no text of the
// document holds.
void Add(std::string& bytes, std::string_view field) {
    bytes.append(field);
    bytes.push_back('\0');
}

std::string Counted(std::size_t n, const char* one, const char* many) {
    return LongToString(static_cast<long>(n)) + " " + (n == 1 ? one : many);
}

// "an ExternalSource (zip_hpi.csv)", "5 KeyValues", "2 KeyValues beside an
// ExternalSource (zip_hpi.csv)", "no cell".
std::string Said(const TableRead& table) {
    std::string entries;
    if (!table.keyValues.empty()) entries = Counted(table.keyValues.size(), "KeyValue", "KeyValues");
    if (!table.cells.empty())
        entries += (entries.empty() ? "" : " and ") + Counted(table.cells.size(), "Cell", "Cells");
    if (!table.externalFile) return entries.empty() ? std::string("no cell") : entries;
    const std::string source = "an ExternalSource (" + *table.externalFile + ")";
    return entries.empty() ? source : entries + " beside " + source;
}

}  // namespace

void Assumptions::NoteTableDefinition(const std::string& name, int code, const TableRead& table) {
    // Where it stands is not what it makes: a document whose sections are
    // split or moved defines the same table.
    std::string bytes;
    Add(bytes, IntToString(code));
    Add(bytes, table.cellDatatype);
    Add(bytes, table.externalFile ? "F" + *table.externalFile : std::string("-"));
    for (const TableCell& cell : table.cells) {
        for (const int index : cell.at) Add(bytes, IntToString(index));
        Add(bytes, cell.value);
        Add(bytes, cell.bound);
    }
    Add(bytes, "K");
    for (const TableKeyValue& entry : table.keyValues) {
        Add(bytes, entry.key1);
        Add(bytes, entry.key2);
        Add(bytes, entry.value);
    }
    LargeTableDefinitions& definitions = tableDefinitions_[name];
    definitions.digest = XXH3_64bits_withSeed(bytes.data(), bytes.size(), definitions.digest);
    definitions.said += (definitions.said.empty() ? "" : ", then ") + Said(table);
}
