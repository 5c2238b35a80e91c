#pragma once
// Tapevet configurations for the unit tests: a document held in memory, read
// by Tapevet's shape with its findings kept, and lists built as the list
// reader gives them. Only the tests include this.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config_document.h"
#include "tapevet/configuration_shape.h"
#include "tapevet/item_list.h"

namespace tapevet_test {

// A configuration document whose root holds `sections`.
class TestConfiguration {
public:
    explicit TestConfiguration(const std::string& sections)
        : document_(ConfigDocument::ParseText("<?xml version=\"1.0\"?>\n<Config>" + sections + "</Config>\n",
                                              "test configuration", TapevetConfigurationShape(), findings_)) {}
    ConfigElement Root() const { return ConfigElement::Root(document_); }
    ConfigElement Section(const std::string& tag) const { return Root().Child(tag); }
    // The texts the reading named, in the order first found.
    std::vector<std::string> Findings() const {
        std::vector<std::string> texts;
        for (const CollectedFindings::Finding& finding : findings_.Findings()) texts.push_back(finding.text);
        return texts;
    }

private:
    CollectedFindings findings_;
    ConfigDocument document_;
};

// An item as the list reader gives it.
inline ListItem Item(std::string name, std::optional<std::string> id = std::nullopt,
                     std::vector<std::string> aliases = {}) {
    ListItem item;
    item.name = std::move(name);
    item.names = 1;
    item.id = std::move(id);
    item.ids = item.id ? 1 : 0;
    item.aliases = std::move(aliases);
    return item;
}

inline std::shared_ptr<ItemList> TestList(std::string code, std::vector<ListItem> items) {
    ListDefinition definition;
    definition.code = std::move(code);
    definition.items = std::move(items);
    return ItemList::FromDefinition(definition);
}

}  // namespace tapevet_test
