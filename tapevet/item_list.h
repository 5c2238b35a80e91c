#pragma once
// The code lists of the configuration's "Lists" section. A list field's cells
// must be one of its item names or aliases.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/config_element.h"
#include "core/lookup_list.h"

class ItemList {
public:
    const std::string& Code() const { return code_; }
    // The text at a position of the name table: position 0 is the empty
    // text, item i sits at i + 1. Empty for a position outside the table.
    const std::string& GetName(int position) const;
    // Item index of an item name or alias (exact, case-sensitive); -1 when unknown.
    int IndexOf(const std::string& text) const;
    bool Contains(const std::string& text) const { return itemIndex_.count(text) != 0; }
    // The name at the position equal to the number of IDs read: with one ID
    // per item the last item's name, without IDs the empty text.
    const std::string& LastItemName() const { return GetName(static_cast<int>(ids_.size())); }

    const std::vector<std::string>& Names() const { return names_; }
    // Every item name and alias, each once, in text order.
    const std::vector<std::string>& Texts() const { return texts_; }
    // The place of an item name or alias among Texts(); -1 when unknown.
    int TextSlot(const std::string& text) const;
    const std::vector<std::string>& Values() const { return values_; }
    const std::vector<int>& Ids() const { return ids_; }
    bool HasValues() const { return hasValues_; }

    // Builds a list from a "List" element as the list reader took it
    // (config/list_reading.h), as lumorun builds its lists: the items the
    // list takes, each with its name, aliases, ID and display text.
    static std::shared_ptr<ItemList> FromDefinition(const ListDefinition& definition);

private:
    std::string code_;
    std::unordered_map<std::string, int> itemIndex_;
    std::vector<std::string> texts_;
    std::unordered_map<std::string, int> textSlots_;
    std::vector<std::string> names_{std::string()};
    std::vector<std::string> values_{std::string()};
    std::vector<int> ids_;
    bool hasValues_ = false;
};

// List code -> list.
using ListRegistry = std::unordered_map<std::string, std::shared_ptr<ItemList>>;

// Reads the "List" elements of a "Lists" section into the registry. A list
// whose items lie in a file (ExternalSource) is refused: Tapevet reads no
// list file, and every value of the file would be found unknown. A later
// list with the code of an earlier one replaces it, named.
void ReadItemLists(const ConfigElement& lists, ListRegistry& registry);
