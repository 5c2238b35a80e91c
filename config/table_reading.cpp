#include "config/table_reading.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "config/assumption_text.h"
#include "core/codes.h"
#include "core/int_text.h"
#include "core/spectrum.h"

namespace {

using value_reading::Element;
using value_reading::Reading;
using Indexes = std::array<int, 3>;

constexpr int kSpectrumCode = 9;

// The dimensions of the cells of a data type code: 1 to 3, the first only
// for a table of spectra, 0 for a code that stores no cells.
int Dimensions(int code) {
    switch (code) {
        case 6:
        case kSpectrumCode:
            return 1;
        case 7:
            return 2;
        case 8:
            return 3;
        default:
            return 0;
    }
}

// "[1][2]": the indexes a cell of `dimensions` is stored at.
std::string Label(const Indexes& at, int dimensions) {
    std::string label;
    for (int d = 0; d < dimensions; ++d) label += "[" + IntToString(at[static_cast<std::size_t>(d)]) + "]";
    return label;
}

// One Value of a Cell, as LoadCells stores it.
struct Stored {
    Indexes at{};
    std::string text;
    // The Cell it stands in, counted from 1.
    int cell = 0;
    // A band of a table of spectra: its lower bound text and its place
    // among the bands of its spectrum, from 1.
    std::string bound;
    int band = 0;
};

const char* const kIndexTags[3] = {"IDX1", "IDX2", "IDX3"};

// The indexes of a dimension the cells do not have are not part of where
// they are stored.
Indexes Within(Indexes at, int dimensions) {
    for (int d = dimensions; d < 3; ++d) at[static_cast<std::size_t>(d)] = 0;
    return at;
}

}  // namespace

TableRead ReadTable(const ConfigElement& table, const std::string& place, int code) {
    TableRead read;
    read.place = place;
    read.tag = table.Tag();
    read.cellDatatype = table.ChildText("CellDatatype");
    const int dimensions = std::max(1, Dimensions(code));
    const std::string cellPlace = place + ", Cell ";
    // Indexes carry over from one Cell to the next when a Cell leaves one
    // out; a band's bound does not.
    Indexes at{};
    for (const ConfigElement& cell : table.Children("Cell")) {
        const int number = ++read.cellElements;
        std::vector<std::string> indexSlips;
        // A part written twice is read once, the last, and named.
        const auto lastOf = [&](const char* tag) -> std::optional<std::string> {
            const std::vector<ConfigElement> parts = cell.Children(tag);
            if (parts.empty()) return std::nullopt;
            const std::string text = parts.back().Text();
            if (parts.size() > 1)
                indexSlips.push_back("it holds " + IntToString(static_cast<int>(parts.size())) + " " + tag +
                                     "s: the last, " + Element(tag, text) + ", is read");
            return text;
        };
        for (std::size_t d = 0; d < 3; ++d) {
            const std::optional<std::string> text = lastOf(kIndexTags[d]);
            if (!text) continue;
            at[d] = AtoiLike(*text);
            read.givenIndexes[d].insert(at[d]);
            const std::string slip = value_reading::WholeNumberSlip(*text);
            if (!slip.empty()) indexSlips.push_back(Element(kIndexTags[d], *text) + " " + slip);
        }
        const std::string bound = lastOf("MinInclusive").value_or(std::string());
        // The Cell is named by the indexes it is stored at.
        const std::string label = cellPlace + Label(at, dimensions);
        if (!bound.empty() && code != kSpectrumCode && Dimensions(code) > 0)
            indexSlips.push_back(Element("MinInclusive", bound) + " is not read: a " + DataTypeName(code) +
                                 " has no bands, it is ignored");
        for (const std::string& slip : indexSlips) read.slips.push_back(label + ": " + slip);
        const std::vector<ConfigElement> values = cell.Children("Value");
        if (values.empty()) {
            read.slips.push_back(label + ": the Cell has no Value: it is left out");
            read.cellsWithoutValue.push_back(at);
            continue;
        }
        const std::string value = values.back().Text();
        if (values.size() > 1)
            read.slips.push_back(label + ": it holds " + IntToString(static_cast<int>(values.size())) +
                                 " Values: the last, " + Element("Value", value) + ", is read");
        read.cells.push_back({at, value, bound, number});
    }
    std::string key1, key2;
    int entry = 0;
    for (const ConfigElement& keyValue : table.Children("KeyValue")) {
        ++entry;
        if (keyValue.Has("Key1")) key1 = keyValue.ChildText("Key1");
        if (keyValue.Has("Key2")) key2 = keyValue.ChildText("Key2");
        if (!keyValue.Has("Value")) {
            read.slips.push_back(place + ", KeyValue " + IntToString(entry) + ": it has no Value: it is left out");
            continue;
        }
        read.keyValues.push_back({key1, key2, keyValue.ChildText("Value"), entry});
    }
    // One without a File names no file: the set refuses it, where it keeps
    // the table, rather than leave the table empty.
    if (const ConfigElement source = table.Child("ExternalSource")) read.externalFile = source.ChildText("File");
    if (const ConfigElement indexes = table.Child("Indexes")) {
        read.dimListCodes[0] = indexes.Child("Dim1").ChildText("ListCode");
        read.dimListCodes[1] = indexes.Child("Dim2").ChildText("ListCode");
    }
    return read;
}

TableShape LookAtTable(const TableRead& table, const TableLook& look) {
    TableShape shape;
    shape.slips = table.slips;
    const int dimensions = Dimensions(look.code);
    if (dimensions == 0) return shape;
    const bool spectra = look.code == kSpectrumCode;
    const std::string cellPlace = look.place + ", Cell ";
    const auto add = [&](std::string text) { shape.slips.push_back(std::move(text)); };

    // The cells as LoadCells stores them.
    std::vector<Stored> stored;
    std::map<int, int> bands;
    for (const TableCell& cell : table.cells) {
        Stored entry{Within(cell.at, dimensions), cell.value, cell.cell, {}, 0};
        if (spectra) {
            entry.bound = cell.bound;
            entry.band = ++bands[cell.at[0]];
        }
        stored.push_back(std::move(entry));
    }
    if (stored.empty()) return shape;

    // The texts of the Values and of the bounds.
    for (const Stored& entry : stored) {
        // Made only for a slip: a table has thousands of cells and nearly
        // all read cleanly.
        const auto label = [&] {
            return cellPlace + Label(entry.at, dimensions) + (spectra ? " band " + IntToString(entry.band) : "");
        };
        if (!look.ownCells) {
            if (look.reading == Reading::kListItem) {
                const std::string slip = look.listSlip ? look.listSlip(entry.text) : std::string();
                if (!slip.empty()) add(label() + ": " + Element("Value", entry.text) + " " + slip);
            } else if (entry.text.empty()) {
                if (look.reading != Reading::kText)
                    add(label() + ": its Value is empty: it is read as " + value_reading::EmptyReadsAs(look.reading));
            } else {
                const std::string slip = value_reading::Slip(look.reading, entry.text);
                if (!slip.empty()) add(label() + ": " + Element("Value", entry.text) + " " + slip);
            }
        }
        if (spectra && !entry.bound.empty()) {
            const std::string slip = value_reading::NumberSlip(entry.bound);
            if (!slip.empty()) add(label() + ": " + Element("MinInclusive", entry.bound) + " " + slip);
        }
    }

    // The bands of each spectrum ascend from an open first one.
    if (spectra) {
        std::map<int, const Stored*> previous;
        for (const Stored& entry : stored) {
            const Stored*& before = previous[entry.at[0]];
            if (before != nullptr) {
                const std::string label = cellPlace + Label(entry.at, 1) + " band " + IntToString(entry.band);
                const double below = before->bound.empty() ? SpectrumClass::kOpenLowerBound : AtofLike(before->bound);
                if (entry.bound.empty()) {
                    add(label + ": the band has no MinInclusive: it is read as open to the left (" +
                        NumberText(SpectrumClass::kOpenLowerBound) + "), below the band before it");
                } else if (!(AtofLike(entry.bound) > below)) {
                    add(label + ": " + Element("MinInclusive", entry.bound) + " is not above " +
                        (before->bound.empty() ? NumberText(below) : value_reading::Shown(before->bound)) +
                        ", the bound of the band before it: the bands are searched in the order written, a value "
                        "taking the band before the first bound above it");
                }
            }
            before = &entry;
        }
    }

    // A cell given by two Cells: the later one is read.
    if (!spectra) {
        std::map<Indexes, std::vector<const Stored*>> byPlace;
        for (const Stored& entry : stored) byPlace[entry.at].push_back(&entry);
        for (const auto& [place, entries] : byPlace) {
            std::set<int> cells;
            for (const Stored* entry : entries) cells.insert(entry->cell);
            if (cells.size() < 2) continue;
            add(cellPlace + Label(place, dimensions) + " is given " + IntToString(static_cast<int>(cells.size())) +
                " times: the last, " + Element("Value", entries.back()->text) + ", is read");
        }
    }

    // The indexes each dimension gives.
    const int sizedDimensions = spectra ? 1 : dimensions;
    std::array<std::set<int>, 3> given;
    for (const Stored& entry : stored)
        for (int d = 0; d < sizedDimensions; ++d)
            given[static_cast<std::size_t>(d)].insert(entry.at[static_cast<std::size_t>(d)]);
    for (int d = 0; d < sizedDimensions; ++d) shape.lowest.push_back(*given[static_cast<std::size_t>(d)].begin());
    if (!look.sized || look.ownCells) return shape;
    shape.missingByDimension.assign(static_cast<std::size_t>(sizedDimensions), {});

    // An index missing between the first (1, or 0 where the table starts
    // there) and the last: the table, sized by the number of indexes given
    // plus one, has no room for the last one once one is missing.
    for (int d = 0; d < sizedDimensions; ++d) {
        const std::set<int>& values = given[static_cast<std::size_t>(d)];
        const int first = std::min(1, *values.begin());
        const int last = *values.rbegin();
        if (first < 0) continue;
        const std::string tag = "IDX" + IntToString(d + 1);
        for (int index = first; index <= last; ++index) {
            if (values.count(index) != 0) continue;
            const std::string error = "ASSUMPTION MatrixIndex,Assumption: " + look.name + ": no Cell gives " + tag +
                                      " " + IntToString(index) + ": the table is sized by the " +
                                      IntToString(static_cast<int>(values.size())) +
                                      (values.size() == 1 ? " value of " : " values of ") + tag + " it gives, and " +
                                      tag + " " + IntToString(last) + " falls outside it";
            if (shape.missingIndexError.empty()) shape.missingIndexError = error;
            std::pair<std::string, int>& byDimension = shape.missingByDimension[static_cast<std::size_t>(d)];
            if (byDimension.first.empty()) byDimension = {error, static_cast<int>(values.size()) + 1};
            add(look.place + ": no Cell gives " + tag + " " + IntToString(index) + ": its entries read 0");
        }
    }
    // A cell missing from a row (or a layer) whose other cells are given.
    if (dimensions >= 2 && !spectra) {
        std::set<Indexes> places;
        for (const Stored& entry : stored) places.insert(entry.at);
        const std::set<int> third = dimensions == 3 ? given[2] : std::set<int>{0};
        for (const int i : given[0])
            for (const int j : given[1])
                for (const int k : third) {
                    const Indexes place{i, j, k};
                    if (places.count(place) != 0) continue;
                    add(cellPlace + Label(place, dimensions) + " is missing: it reads 0");
                }
    }
    return shape;
}

std::string TableShape::MissingIndexErrorFor(const std::vector<int>& storedAt) const {
    for (std::size_t d = 0; d < missingByDimension.size() && d < storedAt.size(); ++d) {
        const auto& [error, size] = missingByDimension[d];
        if (!error.empty() && (storedAt[d] < 0 || storedAt[d] >= size)) return error;
    }
    return missingIndexError;
}
