#pragma once
// The code lists of the configuration's "Lists" section. A list field's cells
// must be one of its item names or aliases.

#include <xercesc/dom/DOMElement.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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
    const std::vector<std::string>& Values() const { return values_; }
    const std::vector<int>& Ids() const { return ids_; }
    bool HasValues() const { return hasValues_; }

    // Builds a list from a "List" element. A list with more "ID"s than item
    // names is refused: the last-item look-up would read past its names.
    static std::shared_ptr<ItemList> FromElement(const xercesc::DOMElement* listElement);

private:
    std::string code_;
    std::unordered_map<std::string, int> itemIndex_;
    std::vector<std::string> names_{std::string()};
    std::vector<std::string> values_{std::string()};
    std::vector<int> ids_;
    bool hasValues_ = false;
};

// List code -> list; a later list with the same code replaces the earlier one.
using ListRegistry = std::unordered_map<std::string, std::shared_ptr<ItemList>>;

// Reads one "List" element into the registry.
void ReadItemList(const xercesc::DOMElement* listElement, ListRegistry& registry);
