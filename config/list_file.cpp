#include "config/list_file.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "config/external_table.h"
#include "config/file_line_findings.h"
#include "config/invisible_characters.h"
#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/int_text.h"
#include "core/line_reader.h"
#include "core/time_profiler.h"

namespace {

using value_reading::Shown;

// Where an item of the list was given: among the Items (no file) or on a
// line of a file.
struct Origin {
    // Index into the files read; -1 for an Item of the configuration.
    int file = -1;
    long line = 0;
};

struct FileRead {
    std::string path;
    std::unique_ptr<FileLineFindings> findings;
};

// "file ./lstEmplType.csv line 4", or "Items/Item SELFEMPLOYED".
std::string WhereGiven(const Origin& origin, const std::vector<FileRead>& files, const ListItem& item) {
    if (origin.file < 0) return "Items/Item " + Shown(item.name.value_or(""));
    return "file " + files[static_cast<std::size_t>(origin.file)].path + " line " + LongToString(origin.line);
}

// Reads one list file into `items`, each line's place into `origins`.
void ReadListFile(const std::string& path, const std::string& listPlace, int fileIndex, FileLineFindings& findings,
                  std::vector<ListItem>& items, std::vector<Origin>& origins) {
    TimeProfiler::Section section("LARGE_ASSUMPTION", "WithListFiles");
    LineReader reader;
    // An empty list would read every text as no item, and the run would end
    // at its first loan naming no file.
    if (!reader.Open(path)) throw std::runtime_error("Cannot open file " + path);
    std::string line;
    const std::size_t itemsBefore = items.size();
    for (long number = 1; reader.ReadLine(line); ++number) {
        const external_table::Cells cells = external_table::Split(line);
        if (cells.count == 0) continue;
        const std::string_view name = cells.at[0];
        const std::string_view id = cells.count >= 2 ? cells.at[1] : std::string_view();
        const auto refuse = [&](const std::string& what) {
            throw std::runtime_error("CONFIG," + listPlace + ", file " + path + ", line " + LongToString(number) +
                                     ": " + what + ": a line of a list file is an item's name and its ID" +
                                     (number == 1 ? ", and the file has no header line" : ""));
        };
        if (cells.count < 2) refuse("the line " + Shown(name) + " has no ID");
        if (id.empty()) refuse("the ID of " + Shown(name) + " is empty");
        // Read as std::stol reads it: the digits after a sign; a text
        // without them, or beyond a 32-bit number, cannot be an ID.
        const std::string slip = value_reading::WholeNumberSlip(id);
        const bool beyond = slip.rfind("is beyond", 0) == 0;
        if (beyond || slip == "is not a whole number: it is read as 0")
            refuse("the ID " + Shown(id) +
                   (beyond ? " is beyond the whole numbers the run holds" : " is not a whole number"));
        if (!slip.empty())
            findings.Add(FileLineFindings::kCells, number, [&] { return "the ID " + Shown(id) + " " + slip; });
        // Named by the empty text, or by a name that looks like another, the
        // item would take texts not meant for it and miss those that are.
        if (name.empty()) refuse("the name of the item of ID " + Shown(id) + " is empty");
        if (const char32_t invisible = invisible_characters::First(name))
            refuse("the name " + invisible_characters::Marked(name) + " holds the invisible character " +
                   invisible_characters::CodePoint(invisible) + " (shown here as [" +
                   invisible_characters::CodePoint(invisible) + "])");
        std::string_view more = cells.count >= 3 ? cells.at[2] : std::string_view();
        for (int i = 3; more.empty() && i < cells.count; ++i)
            more = i < external_table::Cells::kKept ? cells.at[static_cast<std::size_t>(i)] : cells.firstMore;
        if (!more.empty())
            findings.Add(FileLineFindings::kLines, number, [&] {
                return "the line has " + IntToString(cells.count) + " cells, and a line of a list file is name,ID: " +
                       Shown(more) + (cells.count > 3 ? " and the cells after it are ignored" : " is ignored");
            });
        ListItem item;
        item.name = std::string(name);
        item.id = std::string(id);
        item.names = 1;
        item.ids = 1;
        items.push_back(std::move(item));
        origins.push_back({fileIndex, number});
    }
    // As a missing file, an empty one leaves the list without the items the
    // ExternalSource stands for.
    if (items.size() == itemsBefore)
        throw std::runtime_error("CONFIG," + listPlace + ", file " + path +
                                 ": the file holds no item: the list would lack the items of its ExternalSource; a "
                                 "list file holds one item a line, its name and its ID");
}

}  // namespace

ListDefinition WithListFiles(const ListDefinition& definition, const std::string& folder,
                             std::vector<std::string>& filesRead) {
    if (definition.externalAfter.empty()) return definition;
    const std::string listPlace = definition.place.empty() ? "Lists/List " + definition.code : definition.place;
    ListDefinition whole;
    whole.code = definition.code;
    whole.place = definition.place;
    std::vector<Origin> origins;
    std::vector<FileRead> files;
    std::size_t file = 0;
    // The file is always named after the list's code.
    const auto readFilesUpTo = [&](std::size_t itemsBefore) {
        for (; file < definition.externalAfter.size() && definition.externalAfter[file] <= itemsBefore; ++file) {
            const std::string path = folder + definition.code + ".csv";
            filesRead.push_back(path);
            files.push_back({path, std::make_unique<FileLineFindings>(listPlace + ", file " + path,
                                                                        "lines give the name of an item before them again")});
            ReadListFile(path, listPlace, static_cast<int>(files.size()) - 1, *files.back().findings, whole.items,
                         origins);
        }
    };
    for (std::size_t i = 0; i < definition.items.size(); ++i) {
        readFilesUpTo(i);
        whole.items.push_back(definition.items[i]);
        origins.push_back({});
    }
    readFilesUpTo(definition.items.size());

    // A name given again: the later item would take the name's look-ups,
    // and with them its place among the items, which some models read. The
    // configuration's own items are held to it where they are read; here,
    // the items of the files, among themselves and with those. A repeat of
    // a name with its ID is read once; with another ID it is refused.
    std::vector<ListItem> items;
    items.reserve(whole.items.size());
    std::vector<Origin> kept;
    kept.reserve(whole.items.size());
    std::unordered_map<std::string, std::size_t> firstOf;
    firstOf.reserve(whole.items.size());
    for (std::size_t i = 0; i < whole.items.size(); ++i) {
        ListItem& item = whole.items[i];
        if (item.name) {
            const auto [earlier, added] = firstOf.emplace(*item.name, items.size());
            const bool fromFile = origins[i].file >= 0;
            if (!added && !fromFile && kept[earlier->second].file < 0) {
                earlier->second = items.size();  // of two Items, the later takes the name
            } else if (!added) {
                const ListItem& first = items[earlier->second];
                const Origin& firstOrigin = kept[earlier->second];
                if (AtolLike(first.id.value_or("")) != AtolLike(item.id.value_or(""))) {
                    throw std::runtime_error("CONFIG," + listPlace + ": two items are named " + Shown(*item.name) +
                                             ", of ID " + Shown(first.id.value_or("")) + " (" +
                                             WhereGiven(firstOrigin, files, first) + ") and of ID " +
                                             Shown(item.id.value_or("")) + " (" + WhereGiven(origins[i], files, item) +
                                             "): a text of the list would read as the later one only; give each item "
                                             "a name of its own");
                }
                // An Item that gives more than its name and ID stays, and
                // takes the name.
                const bool more = !fromFile && (item.value || !item.aliases.empty());
                const std::string again = "the item " + Shown(*item.name) + " of " +
                                          WhereGiven(firstOrigin, files, first) + " is given again, with the same ID " +
                                          Shown(item.id.value_or("")) +
                                          (more ? ": the later is read" : ": it is read once");
                if (fromFile)
                    files[static_cast<std::size_t>(origins[i].file)].findings->Add(
                        FileLineFindings::kRepeats, origins[i].line, [&] { return again; });
                else
                    name_findings::AddValue("WithListFiles", __LINE__,
                                            listPlace + "/Items/Item " + Shown(*item.name) + ": " + again);
                if (!more) continue;
                earlier->second = items.size();
            }
        }
        items.push_back(std::move(item));
        kept.push_back(origins[i]);
    }
    whole.items = std::move(items);
    for (const FileRead& read : files) read.findings->Report();
    return whole;
}
