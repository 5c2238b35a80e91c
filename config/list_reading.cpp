#include "config/list_reading.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/checked_read.h"
#include "core/int_text.h"

namespace {

using value_reading::Element;

// Kept where the document of `element` keeps its findings.
void Report(const ConfigElement& element, int line, std::string text) {
    element.Note(ConfigFindings::Kind::kValue, "ReadList", line, std::move(text));
}

// "Item <Name>", or "Item <n>" (counted from 1) for an item without a name.
std::string ItemPlace(const std::optional<std::string>& name, int position) {
    return "Item " + (name && !name->empty() ? *name : IntToString(position));
}

// "the item holds 2 IDs: the last is read" for a part given more than once.
void ReportRepeats(const ConfigElement& element, const std::string& place, int count, const std::string& parts) {
    if (count > 1) Report(element, __LINE__, place + ": the item holds " + IntToString(count) + " " + parts + ": the last is read");
}

// The last of the item's children of `tag`, and their number.
std::optional<std::string> LastOf(const ConfigElement& item, std::string_view tag, int& count) {
    const std::vector<ConfigElement> parts = item.Children(tag);
    count = static_cast<int>(parts.size());
    if (parts.empty()) return std::nullopt;
    return parts.back().Text();
}

// An ID that is not read as written: empty (read as 0, as a missing one is
// not: that item is left out), or not wholly a whole number.
void ReportId(const ConfigElement& element, const std::string& at, const std::string& id) {
    if (id.empty()) {
        Report(element, __LINE__, at + ": its ID is empty: it is read as 0");
        return;
    }
    const std::string slip = value_reading::WholeNumberSlip(id);
    if (!slip.empty()) Report(element, __LINE__, at + ": " + Element("ID", id) + " " + slip);
}

bool SameId(const ListItem& a, const ListItem& b) { return AtolLike(a.id.value_or("")) == AtolLike(b.id.value_or("")); }

// The items with a repeat of an earlier item's name and ID read once, in the
// earlier one's place; a Value or aliases the repeat gives join it there, as
// the name's look-ups took them from the repeat.
void ReadRepeatsOnce(std::vector<ListItem>& items) {
    bool anyId = false;
    for (const ListItem& item : items) anyId = anyId || item.id.has_value();
    std::map<std::string, std::size_t> firstOf;
    std::vector<ListItem> once;
    once.reserve(items.size());
    for (ListItem& item : items) {
        if (item.Taken(anyId)) {
            const auto [earlier, added] = firstOf.emplace(*item.name, once.size());
            if (!added && SameId(once[earlier->second], item)) {
                ListItem& first = once[earlier->second];
                if (item.value) first.value = item.value;
                first.aliases.insert(first.aliases.end(), item.aliases.begin(), item.aliases.end());
                continue;
            }
        }
        once.push_back(std::move(item));
    }
    items = std::move(once);
}

ListItem ReadListItem(const ConfigElement& element) {
    ListItem item;
    item.name = LastOf(element, "Name", item.names);
    item.id = LastOf(element, "ID", item.ids);
    item.value = LastOf(element, "Value", item.values);
    if (const ConfigElement aliases = element.Child("Aliases"))
        for (const ConfigElement& alias : aliases.Children("AliasName")) item.aliases.push_back(alias.Text());
    return item;
}

SpectrumItem ReadSpectrumItem(const ConfigElement& element) {
    SpectrumItem item;
    item.name = LastOf(element, "Name", item.names);
    item.id = LastOf(element, "ID", item.ids);
    // The kind of a bound is the kind of the last one written.
    std::optional<std::string> bound;
    for (const ConfigElement& part : element.Children()) {
        const std::string tag = part.Tag();
        if (tag != "MinInclusive" && tag != "MinExclusive") continue;
        item.bound = part.Text();
        item.exclusive = tag == "MinExclusive";
        ++item.bounds;
    }
    item.isNull = element.Has("IsNull") && element.Switch("IsNull");
    return item;
}

void CheckList(const ListDefinition& list, const ConfigElement& element) {
    const std::string& place = element.Place();
    const std::vector<ListItem>& read = list.items;
    if (read.empty()) return;
    bool anyId = false;
    for (const ListItem& item : read) anyId = anyId || item.id.has_value();
    // The name an unknown text reads as: the first item the list takes.
    std::string first;
    for (const ListItem& item : read) {
        if (!item.Taken(anyId)) continue;
        first = *item.name;
        break;
    }
    if (!anyId) Report(element, __LINE__, place + ": no item has an ID: every item reads as the value code 0");
    int position = 0;
    // Two items of one name: the later takes the name's look-ups.
    std::map<std::string, const ListItem*> byName;
    for (const ListItem& item : read) {
        const std::string at = place + "/Items/" + ItemPlace(item.name, ++position);
        if (!item.name) {
            Report(element, __LINE__, at + ": the item has no Name: it is left out");
            continue;
        }
        // An item named by the empty text takes the look-ups of an empty
        // cell, and the texts meant for it read another item.
        if (item.name->empty())
            throw std::runtime_error("CONFIG," + at + ": its Name is empty: the texts meant for the item (a tape's "
                                     "cells, a table's keys) would read another item; give the item its name, or "
                                     "leave the item out");
        if (!item.Taken(anyId)) {
            Report(element, __LINE__, at + ": the item has no ID: it is left out, and the text " +
                                 value_reading::Shown(*item.name) + " reads as the first item, " +
                                 value_reading::Shown(first));
            continue;
        }
        if (item.id) ReportId(element, at, *item.id);
        ReportRepeats(element, at, item.names, "Names");
        ReportRepeats(element, at, item.ids, "IDs");
        ReportRepeats(element, at, item.values, "Values");
        const auto [earlier, added] = byName.emplace(*item.name, &item);
        if (added) continue;
        if (SameId(*earlier->second, item)) {
            // A list's items are counted and read by their places, too (the
            // months of a table's columns): a repeat would move every item
            // after it.
            Report(element, __LINE__, at + ": the item " + value_reading::Shown(*item.name) + " is given again" +
                                 (item.id ? ", with the same ID " + value_reading::Shown(*item.id) : std::string()) +
                                 ": it is read once, where it first stands");
            continue;
        }
        throw std::runtime_error("CONFIG," + place + ": two items are named " + value_reading::Shown(*item.name) +
                                 ", of ID " + value_reading::Shown(earlier->second->id.value_or("")) + " and of ID " +
                                 value_reading::Shown(item.id.value_or("")) +
                                 ": a text of the list would read as the later one only; give each item a name of "
                                 "its own");
    }
}

void CheckSpectrum(const SpectrumDefinition& spectrum, const ConfigElement& element) {
    const std::string& place = element.Place();
    struct Bound {
        std::string at;
        std::string tag;
        std::string text;
        double value;
    };
    std::vector<Bound> bounds;
    const std::vector<SpectrumItem>& read = spectrum.items;
    bool hasBounds = false;
    for (const SpectrumItem& item : read) hasBounds = hasBounds || item.bound.has_value();
    if (!read.empty() && !hasBounds)
        Report(element, __LINE__, place + ": no item has a MinInclusive or MinExclusive: every value takes the band of "
                                 "the first item");
    int position = 0;
    // The name of each band ID taken, to tell a band that takes another's ID.
    std::map<long, const SpectrumItem*> byId;
    for (const SpectrumItem& item : read) {
        const std::string at = place + "/Items/" + ItemPlace(item.name, ++position);
        if (!item.Taken(hasBounds)) {
            if (item.isNull)
                Report(element, __LINE__, at + ": the null item has no ID: it is left out, so the spectrum has no null band");
            else if (!item.id)
                Report(element, __LINE__, at + ": the item has no ID: it is left out, its values fall in the band before it");
            else
                Report(element, __LINE__, at + ": the item has no MinInclusive or MinExclusive: it is left out, its values "
                                      "fall in the band before it");
            continue;
        }
        if (!item.name) Report(element, __LINE__, at + ": the item has no Name: its band's name is empty");
        ReportId(element, at, *item.id);
        ReportRepeats(element, at, item.names, "Names");
        ReportRepeats(element, at, item.ids, "IDs");
        ReportRepeats(element, at, item.bounds, "bounds");
        const auto [earlier, added] = byId.emplace(AtolLike(*item.id), &item);
        if (!added && earlier->second->name.value_or("") != item.name.value_or(""))
            Report(element, __LINE__, at + ": " + Element("ID", *item.id) + " is the ID of the band " +
                                 value_reading::Shown(earlier->second->name.value_or("")) +
                                 " too: the values of both bands read as that ID");
        if (!item.bound) continue;
        const std::string tag = item.exclusive ? "MinExclusive" : "MinInclusive";
        const std::string boundSlip = value_reading::NumberSlip(*item.bound);
        if (!boundSlip.empty()) Report(element, __LINE__, at + ": " + Element(tag, *item.bound) + " " + boundSlip);
        bounds.push_back({at, tag, *item.bound, AtofLike(*item.bound)});
    }
    if (bounds.empty()) return;
    // The kind of the last bound read is the kind of them all.
    const std::string& kind = bounds.back().tag;
    for (const Bound& bound : bounds) {
        if (bound.tag == kind) continue;
        Report(element, __LINE__, place + ": its bounds mix MinInclusive and MinExclusive: every bound is read as " + kind +
                             ", the kind of the last one");
        break;
    }
    const std::string search = kind == "MinInclusive" ? "above it" : "at or above it";
    for (std::size_t i = 1; i < bounds.size(); ++i) {
        if (bounds[i].value > bounds[i - 1].value) continue;
        Report(element, __LINE__, bounds[i].at + ": " + Element(bounds[i].tag, bounds[i].text) + " is not above " +
                             value_reading::Shown(bounds[i - 1].text) +
                             ", the bound of the item before it: the bands are searched in the order written, a "
                             "value taking the band before the first bound " +
                             search);
    }
}

}  // namespace

ListDefinition ReadList(const ConfigElement& list) {
    ListDefinition definition;
    definition.code = list.ChildText("Code");
    definition.place = list.Place();
    if (const ConfigElement items = list.Child("Items")) {
        for (const ConfigElement& entry : items.Children()) {
            if (entry.Tag() == "Item") {
                definition.items.push_back(ReadListItem(entry));
            } else {
                // A file is read for each File, named after the list's code
                // whatever the File says: without one, the items the
                // ExternalSource stands for would be missing.
                if (!entry.Has("File"))
                    throw std::runtime_error("CONFIG," + entry.Place() + ": it has no File: no list file is read for "
                                             "it, and the list would lack the items of " +
                                             value_reading::Shown(definition.code) +
                                             ".csv; give it a File (the file of a list is named after its Code, "
                                             "whatever the File says)");
                definition.externalAfter.push_back(definition.items.size());
            }
        }
    }
    CheckList(definition, list);
    ReadRepeatsOnce(definition.items);
    return definition;
}

SpectrumDefinition ReadSpectrum(const ConfigElement& spectrum) {
    SpectrumDefinition definition;
    definition.code = spectrum.ChildText("Code");
    if (const ConfigElement items = spectrum.Child("Items"))
        for (const ConfigElement& item : items.Children("Item")) definition.items.push_back(ReadSpectrumItem(item));
    CheckSpectrum(definition, spectrum);
    return definition;
}
