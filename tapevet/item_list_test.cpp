// Lists and automatic lists.

#include <gtest/gtest.h>

#include <string>

#include "core/xml_dom.h"
#include "tapevet/auto_list.h"
#include "tapevet/item_list.h"

namespace {

TEST(TapevetItemList, NamesAliasesIdsAndValues) {
    xmldom::SafeParser parser;
    auto* doc = parser.ParseMemory(
        "<List><Code>lst</Code><Items>"
        "<Item><Aliases><AliasName>early</AliasName></Aliases><Name>A</Name><ID>10</ID><Value>va</Value></Item>"
        "<Item><Name>B</Name><ID>x</ID><Aliases><AliasName>bee</AliasName></Aliases></Item>"
        "<Item><Name>A</Name></Item>"
        "</Items><Other/></List>",
        "list");
    const auto list = ItemList::FromElement(doc->getDocumentElement());
    EXPECT_EQ(list->Code(), "lst");
    EXPECT_EQ(list->IndexOf("A"), 2);      // a repeated name maps to the later item
    EXPECT_EQ(list->IndexOf("bee"), 1);
    EXPECT_EQ(list->IndexOf("early"), -1);  // an alias before any name belongs to no item
    EXPECT_TRUE(list->Contains("early"));
    EXPECT_FALSE(list->Contains("a"));
    EXPECT_EQ(list->Names(), (std::vector<std::string>{"", "A", "B", "A"}));
    EXPECT_EQ(list->Ids(), (std::vector<int>{10, 0}));
    EXPECT_EQ(list->Values(), (std::vector<std::string>{"", "va"}));
    EXPECT_TRUE(list->HasValues());
    EXPECT_EQ(list->GetName(0), "");
    EXPECT_EQ(list->LastItemName(), "B");  // the name at the position of the ID count
}

TEST(TapevetAutoList, CollectsDistinctNonEmptyValuesAndWritesAtMost50000) {
    xmldom::SafeParser parser;
    auto* doc = parser.ParseMemory("<AutoLists><FieldRef><Code>A</Code></FieldRef></AutoLists>", "auto");
    const auto registry = ReadAutoLists(doc->getDocumentElement());
    auto list = registry->Find("A");
    ASSERT_TRUE(list);
    list->Collect("");
    for (int i = 0; i < 60000; ++i) list->Collect(std::to_string(i));
    list->Collect("7");
    EXPECT_EQ(list->Values().size(), 60000u);
    WriteAutoListResults(doc->getDocumentElement(), *registry);
    auto* unique = xmldom::FirstChild(xmldom::FirstChild(doc->getDocumentElement(), "FieldRef"), "UniqueItems");
    ASSERT_TRUE(unique);
    const auto items = xmldom::Children(unique, "Item");
    EXPECT_EQ(items.size(), 50000u);
    EXPECT_EQ(xmldom::Text(items.front()), "0");
}

}  // namespace
