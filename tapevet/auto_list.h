#pragma once
// Automatic lists: the distinct values that fields named under "AutoLists"
// take in the data pass, reported as "UniqueItems" in the result document.

#include <xercesc/dom/DOMElement.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "config/config_element.h"

class AutoList {
public:
    // `element` is the FieldRef the list was read from.
    explicit AutoList(std::string code, ConfigElement element = {}) : code_(std::move(code)) {
        if (element) elements_.push_back(std::move(element));
    }

    const std::string& Code() const { return code_; }
    // Field index of the list's field, set when the lists are bound to the engine.
    int Column() const { return column_; }
    void SetColumn(int column) { column_ = column; }

    // Adds a non-empty value once.
    void Collect(const std::string& value);
    const std::vector<std::string>& Values() const { return order_; }

    // Appends "UniqueItems" with one "Item" per value (50,000 at most) to `element`.
    void WriteUniqueItems(xercesc::DOMElement* element) const;
    // The FieldRef elements that named the list's field, in document order:
    // each shows its values.
    const std::vector<ConfigElement>& Elements() const { return elements_; }
    // Takes the elements of the list this one replaces, before its own.
    void TakeElementsOf(AutoList& replaced);

private:
    std::string code_;
    std::vector<ConfigElement> elements_;
    int column_ = -1;
    std::unordered_set<std::string> values_;
    std::vector<std::string> order_;  // first-seen order, the order of the written items
};

// Field code -> automatic list, in the order of the "FieldRef" elements (a
// later "FieldRef" with the same code replaces the list in its place, and
// the list shows its values under both).
class AutoListRegistry {
public:
    void Add(std::shared_ptr<AutoList> list);
    std::shared_ptr<AutoList> Find(const std::string& code) const;
    const std::vector<std::shared_ptr<AutoList>>& Lists() const { return lists_; }

private:
    std::vector<std::shared_ptr<AutoList>> lists_;
    std::unordered_map<std::string, size_t> index_;
};

// Builds the registry from the "AutoLists" element. A FieldRef without Code,
// or whose Code names none of `fieldCodes`, is refused.
std::shared_ptr<AutoListRegistry> ReadAutoLists(const ConfigElement& section,
                                                const std::vector<std::string>& fieldCodes);
