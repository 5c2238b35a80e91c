/*
 * Collects the distinct values of chosen fields and writes them to the result document.
 * ReadAutoLists checks each field reference and fills a registry, which holds one list per code;
 * the lists then gather values through Collect, and WriteUniqueItems puts them out in first-seen
 * order.
 */
#include "tapevet/auto_list.h"

#include <xercesc/dom/DOMDocument.hpp>

#include <iterator>

#include "core/xml_dom.h"
#include "tapevet/configuration_texts.h"
#include "tapevet/result_text.h"

namespace {
constexpr size_t kMaxUniqueItems = 50000;
}

void AutoList::Collect(const std::string& value) {
    if (value.empty()) return;
    // The set decides whether a value is new, while the vector keeps the order that the set lacks.
    if (values_.insert(value).second) order_.push_back(value);
}

void AutoList::WriteUniqueItems(xercesc::DOMElement* element) const {
    auto* doc = element->getOwnerDocument();
    auto* unique = doc->createElement(xmldom::XStr("UniqueItems"));
    size_t written = 0;
    for (const auto& value : order_) {
        // Values past the limit stay in the list but are not written.
        if (written == kMaxUniqueItems) break;
        AppendTextElement(unique, "Item", value);
        ++written;
    }
    element->appendChild(unique);
}

void AutoList::TakeElementsOf(AutoList& replaced) {
    elements_.insert(elements_.begin(), std::make_move_iterator(replaced.elements_.begin()),
                     std::make_move_iterator(replaced.elements_.end()));
    // The moved-from elements are dropped, so the old list no longer claims them.
    replaced.elements_.clear();
}

void AutoListRegistry::Add(std::shared_ptr<AutoList> list) {
    const auto it = index_.find(list->Code());
    if (it != index_.end()) {
        // The elements must be taken before the next line overwrites the old pointer. Values
        // already collected by the old list are not carried over.
        list->TakeElementsOf(*lists_[it->second]);
        lists_[it->second] = std::move(list);
        return;
    }
    // The size before the push is the position the new list will get.
    index_.emplace(list->Code(), lists_.size());
    lists_.push_back(std::move(list));
}

std::shared_ptr<AutoList> AutoListRegistry::Find(const std::string& code) const {
    const auto it = index_.find(code);
    return it == index_.end() ? nullptr : lists_[it->second];
}

std::shared_ptr<AutoListRegistry> ReadAutoLists(const ConfigElement& section,
                                                const std::vector<std::string>& fieldCodes) {
    auto registry = std::make_shared<AutoListRegistry>();
    for (const ConfigElement& ref : section.Children("FieldRef")) {
        const ConfigElement code = ref.Child("Code");
        if (code.Text().empty()) RefuseElement(ref, "the FieldRef has no Code: its list would collect nothing");
        CheckFieldReference(code, fieldCodes, "its list would collect nothing");
        registry->Add(std::make_shared<AutoList>(code.Text(), ref));
    }
    return registry;
}
