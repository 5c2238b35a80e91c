/*
 * Turns the Lists section into lookup tables from item names and aliases to items. ReadItemLists
 * reads each List element, checks it for texts shared by two items, refuses external files, and
 * only then builds the list and stores it under its code. FromDefinition relies on that check,
 * because its map keeps the last item written for a text.
 */
#include "tapevet/item_list.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "config/list_reading.h"
#include "config/value_reading.h"
#include "core/int_text.h"
#include "tapevet/configuration_texts.h"

const std::string& ItemList::GetName(int position) const {
    // Static because a reference to it leaves the call.
    static const std::string kEmpty;
    if (position < 0 || static_cast<size_t>(position) >= names_.size()) return kEmpty;
    return names_[static_cast<size_t>(position)];
}

int ItemList::IndexOf(const std::string& text) const {
    const auto it = itemIndex_.find(text);
    return it == itemIndex_.end() ? -1 : it->second;
}

int ItemList::TextSlot(const std::string& text) const {
    const auto it = textSlots_.find(text);
    return it == textSlots_.end() ? -1 : it->second;
}

std::shared_ptr<ItemList> ItemList::FromDefinition(const ListDefinition& definition) {
    auto list = std::make_shared<ItemList>();
    list->code_ = definition.code;
    bool anyId = false;
    for (const ListItem& item : definition.items) anyId = anyId || item.id.has_value();
    int index = -1;
    for (const ListItem& item : definition.items) {
        // A skipped item must not advance index, or names_ would lose its offset of one: A, B and
        // a left-out C give indices 0 and 1, at positions 1 and 2.
        if (!item.Taken(anyId)) continue;
        ++index;
        list->names_.push_back(*item.name);
        list->itemIndex_[*item.name] = index;
        for (const std::string& alias : item.aliases) list->itemIndex_[alias] = index;
        if (item.id) list->ids_.push_back(static_cast<int>(AtolLike(*item.id)));
        // An item without a display text adds nothing: with va for A and none for B, names_ holds
        // the empty text, A, B and values_ the empty text, va.
        if (item.value) {
            list->hasValues_ = true;
            list->values_.push_back(*item.value);
        }
    }
    // The map has no fixed order, so slots are given after sorting. Names A and B with aliases
    // early and bee sort to A, B, bee, early: early has slot 3 but item index 0.
    for (const auto& [text, unused] : list->itemIndex_) list->texts_.push_back(text);
    std::sort(list->texts_.begin(), list->texts_.end());
    for (std::size_t slot = 0; slot < list->texts_.size(); ++slot)
        list->textSlots_.emplace(list->texts_[slot], static_cast<int>(slot));
    return list;
}

namespace {

// The list as the list reader takes it; what it refuses, it refuses in
// lumorun's words, which begin with the category of lumorun's log ("CONFIG,"):
// refused here as every other text of the configuration, with its line.
ListDefinition ReadListRefused(const ConfigElement& element) {
    try {
        return ReadList(element);
    } catch (const std::runtime_error& e) {
        std::string_view text = e.what();
        if (!text.starts_with("CONFIG,")) throw;
        text.remove_prefix(std::string_view("CONFIG,").size());
        const std::string place = element.Place() + ": ";
        // RefuseElement writes the place itself, with its line, so it is cut off here to stand
        // only once.
        if (text.starts_with(place)) RefuseElement(element, std::string(text.substr(place.size())));
        throw ConfigurationRefused(std::string(text));
    }
}

// Refuses a list whose text names two items: an alias that is another
// item's Name or alias. A cell, an ItemName and an IsIn of that text would
// each mean one of them only, and not the same one.
void CheckItemTexts(const ConfigElement& element, const ListDefinition& definition) {
    bool anyId = false;
    for (const ListItem& item : definition.items) anyId = anyId || item.id.has_value();
    struct Owner {
        std::string item;
        bool isName;
    };
    std::map<std::string, Owner> owners;
    // Names go in before any alias, so an alias equal to a later item's Name is still caught, and
    // reported as a Name.
    for (const ListItem& item : definition.items)
        if (item.Taken(anyId)) owners.emplace(*item.name, Owner{*item.name, true});
    for (const ListItem& item : definition.items) {
        if (!item.Taken(anyId)) continue;
        for (const std::string& alias : item.aliases) {
            const auto [owner, added] = owners.emplace(alias, Owner{*item.name, false});
            // An alias equal to its own item's Name, or repeated within the item, has the same
            // owner and passes.
            if (added || owner->second.item == *item.name) continue;
            RefuseElement(element, "the alias " + value_reading::Shown(alias) + " of the item " +
                                       value_reading::Shown(*item.name) + " is " +
                                       (owner->second.isName ? "the Name" : "an alias") + " of the item " +
                                       value_reading::Shown(owner->second.item) +
                                       ": a value, ItemName or IsIn of that text would mean one of the two items "
                                       "only; give each item texts of its own");
        }
    }
}

}  // namespace

void ReadItemLists(const ConfigElement& lists, ListRegistry& registry) {
    for (const ConfigElement& element : lists.Children("List")) {
        const ListDefinition definition = ReadListRefused(element);
        CheckItemTexts(element, definition);
        if (!definition.externalAfter.empty())
            RefuseElement(element, "its items lie in a file (ExternalSource), which Tapevet does not read: every value "
                                   "of the file would be found unknown; give the items in the list");
        auto& slot = registry[definition.code];
        // A new code gets a null pointer from operator[], so a set slot means an earlier list,
        // from this call or a previous one on the registry.
        if (slot)
            element.Note(ConfigFindings::Kind::kValue, "ReadItemLists", __LINE__,
                         element.Place() + ": a list of Code " + definition.code +
                             " comes before it: the later is read");
        slot = ItemList::FromDefinition(definition);
    }
}
