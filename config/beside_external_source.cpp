// What a table element gives beside its ExternalSource: its KeyValues (or
// Cells) are stored first and the lines of its file after them, a line
// replacing the value of a key it gives too, and a table read from the
// cache holds them as the run that wrote it read them. Named, with what is
// read and what is ignored: the file's lines replace the entries in
// silence otherwise.

#include <set>
#include <string>
#include <vector>

#include "config/assumption_text.h"
#include "config/assumptions.h"
#include "config/external_table.h"
#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/int_text.h"
#include "core/line_reader.h"

namespace {

using Cell = ExternalTableReading::Cell;

// A key as the set reads it: a whole number whatever its text ("01067" is
// 1067), or the text.
std::string KeyRead(std::string_view text, Cell how) {
    if (how == Cell::kWholeNumber || how == Cell::kStoi) return IntToString(AtoiLike(text));
    return std::string(external_table::Trimmed(text));
}

std::string Counted(std::size_t n, const char* one, const char* many) {
    return LongToString(static_cast<long>(n)) + " " + (n == 1 ? one : many);
}

}  // namespace

void Assumptions::NameEntriesBesideFile(const std::string& name, int code, int cellCode, const TableRead& table) const {
    if (!table.externalFile || table.externalFile->empty()) return;
    const bool map = code == 10 || code == 11;
    const std::size_t entries = map ? table.keyValues.size() : table.cells.size();
    if (entries == 0) return;
    const ExternalTableReading reading = ReadsExternalTable(name, code, cellCode);
    if (!reading.kept) return;
    const std::string what = map ? Counted(entries, "KeyValue", "KeyValues") : Counted(entries, "Cell", "Cells");
    const std::string at = (table.place.empty() ? "assumption " + name : table.place) + ": it holds " + what +
                           " beside its ExternalSource";
    const std::string path = LargeAssumptionFolder() + *table.externalFile;
    // A table read from its cache file is the one its definitions made,
    // these entries with them (the cache is read only for the same): what
    // is said of them is what is said without the cache, but where the
    // file is no longer there to tell which of them its lines replace.
    if (ReadsLargeTablesFromCache() && !LineReader().Open(path)) {
        name_findings::AddValue("Assumptions::NameEntriesBesideFile", __LINE__,
                                at + ": " + (entries == 1 ? "it is" : "they are") + " read as the run that wrote "
                                "the cache file " + LargeAssumptionCacheFile(name) + " read " +
                                (entries == 1 ? "it" : "them") + " with the lines of " + path +
                                ", which cannot be opened now");
        return;
    }
    if (!map) {
        name_findings::AddValue("Assumptions::NameEntriesBesideFile", __LINE__,
                                at + ": " + (entries == 1 ? "it is" : "they are") + " stored first and the lines of " +
                                    path + " after " + (entries == 1 ? "it" : "them") +
                                    ", a line replacing the cells of its row");
        return;
    }
    // The keys the file gives, as the set reads them.
    std::set<std::pair<std::string, std::string>> fileKeys;
    LineReader reader;
    if (reader.Open(path)) {
        std::string line;
        while (reader.ReadLine(line)) {
            const external_table::Cells cells = external_table::Split(line);
            if (cells.count == 0) continue;
            fileKeys.insert({KeyRead(cells.at[0], reading.key1),
                             code == 11 && cells.count >= 2 ? KeyRead(cells.at[1], reading.key2) : std::string()});
        }
    }
    std::vector<std::string> ignored;
    std::size_t read = 0;
    for (std::size_t k = 0; k < table.keyValues.size(); ++k) {
        const TableKeyValue& entry = table.keyValues[k];
        const std::pair<std::string, std::string> key{KeyRead(entry.key1, reading.key1),
                                                      code == 11 ? KeyRead(entry.key2, reading.key2) : std::string()};
        if (fileKeys.count(key) == 0) {
            ++read;
            continue;
        }
        ignored.push_back("KeyValue " + IntToString(entry.entry) + " (" +
                          value_reading::Element("Key1", entry.key1) +
                          (code == 11 ? value_reading::Element("Key2", entry.key2) : std::string()) + ")");
    }
    std::string text = at + ": " + (entries == 1 ? "it is" : "they are") + " stored first and the lines of " + path +
                       " after " + (entries == 1 ? "it" : "them") +
                       ", a line replacing the value of a key it gives too";
    if (ignored.empty()) {
        text += entries == 1 ? ": the file does not give its key: it is read"
                             : ": the file gives none of their keys: each is read";
    } else {
        text += ": the file gives the key" + std::string(ignored.size() == 1 ? " of " : "s of ");
        for (std::size_t i = 0; i < ignored.size(); ++i)
            text += (i == 0 ? "" : i + 1 == ignored.size() ? " and " : ", ") + ignored[i];
        text += ignored.size() == 1 ? ", which is ignored" : ", which are ignored";
        if (read > 0) text += ", and the other " + Counted(read, "KeyValue is read", "KeyValues are read");
    }
    name_findings::AddValue("Assumptions::NameEntriesBesideFile", __LINE__, text);
}
