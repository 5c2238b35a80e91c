#include "tapevet/item_list.h"

#include <stdexcept>

#include "core/xml_dom.h"
#include "core/int_text.h"

const std::string& ItemList::GetName(int position) const {
    static const std::string kEmpty;
    if (position < 0 || static_cast<size_t>(position) >= names_.size()) return kEmpty;
    return names_[static_cast<size_t>(position)];
}

int ItemList::IndexOf(const std::string& text) const {
    const auto it = itemIndex_.find(text);
    return it == itemIndex_.end() ? -1 : it->second;
}

std::shared_ptr<ItemList> ItemList::FromElement(const xercesc::DOMElement* listElement) {
    auto list = std::make_shared<ItemList>();
    int item = -1;
    for (const auto* child : xmldom::Children(listElement)) {
        const std::string name = xmldom::Name(child);
        if (name == "Code") {
            list->code_ = xmldom::Text(child);
        } else if (name == "Items") {
            for (const auto* itemElement : xmldom::Children(child, "Item")) {
                for (const auto* part : xmldom::Children(itemElement)) {
                    const std::string partName = xmldom::Name(part);
                    if (partName == "Name") {
                        ++item;
                        const std::string text = xmldom::Text(part);
                        list->itemIndex_[text] = item;
                        list->names_.push_back(text);
                    } else if (partName == "ID") {
                        list->ids_.push_back(static_cast<int>(AtolLike(xmldom::Text(part))));
                    } else if (partName == "Value") {
                        list->hasValues_ = true;
                        list->values_.push_back(xmldom::Text(part));
                    } else if (partName == "Aliases") {
                        for (const auto* alias : xmldom::Children(part, "AliasName"))
                            list->itemIndex_[xmldom::Text(alias)] = item;
                    }
                }
            }
        }
    }
    if (list->ids_.size() + 1 > list->names_.size())
        throw std::runtime_error("List " + list->code_ + " has more IDs than item names");
    return list;
}

void ReadItemList(const xercesc::DOMElement* listElement, ListRegistry& registry) {
    auto list = ItemList::FromElement(listElement);
    registry[list->Code()] = std::move(list);
}
