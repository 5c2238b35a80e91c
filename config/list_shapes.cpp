/*
 * Walks the Lists of the selected country and records findings where items are read otherwise than
 * they are written. ReportListShapes hands a List to CheckList and a Spectrum to CheckSpectrum.
 * Both read a whole Items group before judging it, because whether an item is taken depends on
 * whether any item of that group has an ID or a bound. Nothing is returned: the findings handed to
 * name_findings are the result.
 */
#include "config/list_shapes.h"

#include <optional>
#include <string>
#include <vector>

#include "config/config_document.h"
#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/int_text.h"
#include "core/lookup_list.h"
#include "core/spectrum.h"
#include "core/xml_dom.h"

namespace {

using xercesc::DOMElement;
using value_reading::Element;

void Report(int line, std::string text) { name_findings::AddValue("ReportListShapes", line, std::move(text)); }

// "Item <Name>", or "Item <n>" (counted from 1) for an item without a name.
std::string ItemPlace(const std::optional<std::string>& name, int position) {
    // An empty name counts as no name, so a third item with an empty Name is placed as "Item 3".
    return "Item " + (name && !name->empty() ? *name : IntToString(position));
}

// "the item holds 2 IDs: the last is read" for a part given more than once.
void ReportRepeats(const std::string& place, int count, const std::string& parts) {
    if (count > 1) Report(__LINE__, place + ": the item holds " + IntToString(count) + " " + parts + ": the last is read");
}

void CheckList(const DOMElement* list, const std::string& country) {
    const std::string place = country + ", Lists/List " + xmldom::ChildText(list, "Code");
    for (const DOMElement* items : xmldom::Children(list, "Items")) {
        std::vector<ListItem> read;
        for (const DOMElement* item : xmldom::Children(items, "Item")) read.push_back(ReadListItem(item));
        // An empty group would otherwise be reported below as one in which no item has an ID.
        if (read.empty()) continue;
        bool anyId = false;
        for (const ListItem& item : read) anyId = anyId || item.id.has_value();
        // The name an unknown text reads as: the first item the list takes.
        std::string first;
        // Found ahead of the reporting loop, since a left-out item may stand before the first
        // taken one: with A lacking an ID and B having one, the finding on A names B.
        for (const ListItem& item : read) {
            if (!item.Taken(anyId)) continue;
            first = *item.name;
            break;
        }
        if (!anyId) Report(__LINE__, place + ": no item has an ID: every item reads as the value code 0");
        int position = 0;
        for (const ListItem& item : read) {
            // The position advances for left-out items too, so the number matches the item's place
            // among the written Items.
            const std::string at = place + "/Items/" + ItemPlace(item.name, ++position);
            // Tested first because the lines below dereference the name.
            if (!item.name) {
                Report(__LINE__, at + ": the item has no Name: it is left out");
                continue;
            }
            if (!item.Taken(anyId)) {
                Report(__LINE__, at + ": the item has no ID: it is left out, and the text " +
                                     value_reading::Shown(*item.name) + " reads as the first item, " +
                                     value_reading::Shown(first));
                continue;
            }
            // An item can be taken without an ID when its whole group has none.
            if (item.id) {
                const std::string slip = value_reading::WholeNumberSlip(*item.id);
                if (!slip.empty()) Report(__LINE__, at + ": " + Element("ID", *item.id) + " " + slip);
            }
            ReportRepeats(at, item.names, "Names");
            ReportRepeats(at, item.ids, "IDs");
            ReportRepeats(at, item.values, "Values");
        }
    }
}

void CheckSpectrum(const DOMElement* spectrum, const std::string& country) {
    const std::string place = country + ", Lists/Spectrum " + xmldom::ChildText(spectrum, "Code");
    struct Bound {
        std::string at;
        std::string tag;
        std::string text;
        double value;
    };
    // Declared outside the loop over the groups, so the kind and order checks run across all Items
    // of the spectrum, while hasBounds is settled for each group.
    std::vector<Bound> bounds;
    for (const DOMElement* items : xmldom::Children(spectrum, "Items")) {
        std::vector<SpectrumItem> read;
        bool hasBounds = false;
        for (const DOMElement* element : xmldom::Children(items, "Item")) {
            read.push_back(ReadSpectrumItem(element));
            hasBounds = hasBounds || read.back().bound.has_value();
        }
        if (!read.empty() && !hasBounds)
            Report(__LINE__, place + ": no item has a MinInclusive or MinExclusive: every value takes the band of "
                                     "the first item");
        int position = 0;
        for (const SpectrumItem& item : read) {
            const std::string at = place + "/Items/" + ItemPlace(item.name, ++position);
            if (!item.Taken(hasBounds)) {
                // One reason is given per item, in this order: a non-null item lacking both ID and
                // bound is reported for its ID alone.
                if (item.isNull)
                    Report(__LINE__, at + ": the null item has no ID: it is left out, so the spectrum has no null band");
                else if (!item.id)
                    Report(__LINE__, at + ": the item has no ID: it is left out, its values fall in the band before it");
                else
                    Report(__LINE__, at + ": the item has no MinInclusive or MinExclusive: it is left out, its values "
                                          "fall in the band before it");
                continue;
            }
            // Unlike in a list, a missing Name does not leave the item out, so its other parts are
            // still checked.
            if (!item.name) Report(__LINE__, at + ": the item has no Name: its band's name is empty");
            const std::string idSlip = value_reading::WholeNumberSlip(*item.id);
            if (!idSlip.empty()) Report(__LINE__, at + ": " + Element("ID", *item.id) + " " + idSlip);
            ReportRepeats(at, item.names, "Names");
            ReportRepeats(at, item.ids, "IDs");
            ReportRepeats(at, item.bounds, "bounds");
            // An item taken without a bound has nothing to compare, so it stays out of the order
            // check.
            if (!item.bound) continue;
            const std::string tag = item.exclusive ? "MinExclusive" : "MinInclusive";
            const std::string boundSlip = value_reading::NumberSlip(*item.bound);
            if (!boundSlip.empty()) Report(__LINE__, at + ": " + Element(tag, *item.bound) + " " + boundSlip);
            bounds.push_back({at, tag, *item.bound, AtofLike(*item.bound)});
        }
    }
    // The call to back() below needs at least one bound.
    if (bounds.empty()) return;
    // The kind of the last bound read is the kind of them all.
    const std::string& kind = bounds.back().tag;
    for (const Bound& bound : bounds) {
        if (bound.tag == kind) continue;
        Report(__LINE__, place + ": its bounds mix MinInclusive and MinExclusive: every bound is read as " + kind +
                             ", the kind of the last one");
        break;
    }
    // With bounds 0, 10, 20 the value 10 takes the band of 10 when they are inclusive (the first
    // bound above it is 20), but the band of 0 when exclusive (10 itself is the first at or above
    // it).
    const std::string search = kind == "MinInclusive" ? "above it" : "at or above it";
    for (std::size_t i = 1; i < bounds.size(); ++i) {
        // Each bound is compared with its direct predecessor only, and an equal one is reported
        // too: 0, 10, 5, 7 gives one finding, at 5.
        if (bounds[i].value > bounds[i - 1].value) continue;
        Report(__LINE__, bounds[i].at + ": " + Element(bounds[i].tag, bounds[i].text) + " is not above " +
                             value_reading::Shown(bounds[i - 1].text) +
                             ", the bound of the item before it: the bands are searched in the order written, a "
                             "value taking the band before the first bound " +
                             search);
    }
}

}  // namespace

void ReportListShapes(const DOMElement* root, int modelCode) {
    if (root == nullptr) return;
    ForEachSelectedCountryChild(root, modelCode, [](const std::string& tag, DOMElement* child) {
        if (tag != "Lists") return;
        // The Lists element's parent is the country, whose Code opens the place of every finding
        // below.
        const std::string country =
            name_findings::CountryPlace(xmldom::ChildText(child->getParentNode(), "Code"));
        for (const DOMElement* entry : xmldom::Children(child)) {
            const std::string entryTag = xmldom::Name(entry);
            if (entryTag == "List")
                CheckList(entry, country);
            else if (entryTag == "Spectrum")
                CheckSpectrum(entry, country);
        }
    });
}
