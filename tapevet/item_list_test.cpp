// Lists and automatic lists, read as the configuration gives them.

#include <gtest/gtest.h>

#include <string>

#include "core/xml_dom.h"
#include "tapevet/auto_list.h"
#include "tapevet/configuration_texts.h"
#include "tapevet/item_list.h"
#include "tapevet/testing/test_configuration.h"

namespace {

using tapevet_test::TestConfiguration;

// Items are read whole, their parts in any order and without the white space
// around them, as lumorun reads them: the list reads alike in both programs.
TEST(TapevetItemList, ReadsItemsWholeAsLumorunDoes) {
    const TestConfiguration config(
        "<Lists><List><Code>lst</Code><Items>"
        "<Item><Aliases><AliasName>early</AliasName></Aliases><Name>A</Name><ID>10</ID><Value>va</Value></Item>"
        "<Item><Name>\n          B\n        </Name><ID> 20 </ID><Aliases><AliasName>bee</AliasName></Aliases></Item>"
        "<Item><Name>C</Name></Item>"
        "</Items></List></Lists>");
    ListRegistry registry;
    ReadItemLists(config.Section("Lists"), registry);
    const auto& list = *registry.at("lst");
    EXPECT_EQ(list.Code(), "lst");
    EXPECT_EQ(list.IndexOf("early"), 0);  // the alias of its own item, wherever it stands
    EXPECT_EQ(list.IndexOf("B"), 1);
    EXPECT_EQ(list.IndexOf("bee"), 1);
    EXPECT_FALSE(list.Contains("C"));  // without its ID among items with IDs: left out, named
    EXPECT_FALSE(list.Contains("b"));
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"", "A", "B"}));
    EXPECT_EQ(list.Ids(), (std::vector<int>{10, 20}));
    EXPECT_EQ(list.Values(), (std::vector<std::string>{"", "va"}));
    EXPECT_EQ(list.LastItemName(), "B");
    EXPECT_EQ(config.Findings(),
              std::vector<std::string>{"Lists/List lst/Items/Item C: the item has no ID: it is left out, and the text "
                                       "C reads as the first item, A"});
}

TEST(TapevetItemList, AListOfAFileIsRefusedAndALaterListOfTheSameCodeNamed) {
    const TestConfiguration external(
        "<Lists><List><Code>lst</Code><Items><Item><Name>A</Name><ID>1</ID></Item>"
        "<ExternalSource><File>lst.csv</File></ExternalSource></Items></List></Lists>");
    ListRegistry registry;
    try {
        ReadItemLists(external.Section("Lists"), registry);
        ADD_FAILURE() << "no refusal";
    } catch (const ConfigurationRefused& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Lists/List lst (line 2): its items lie in a file (ExternalSource), which Tapevet does not read: "
                  "every value "
                  "of the file would be found unknown; give the items in the list");
    }
    const TestConfiguration twice(
        "<Lists><List><Code>lst</Code><Items><Item><Name>A</Name><ID>1</ID></Item></Items></List>"
        "<List><Code>lst</Code><Items><Item><Name>B</Name><ID>1</ID></Item></Items></List></Lists>");
    registry.clear();
    ReadItemLists(twice.Section("Lists"), registry);
    EXPECT_TRUE(registry.at("lst")->Contains("B"));
    EXPECT_FALSE(registry.at("lst")->Contains("A"));
    EXPECT_EQ(twice.Findings(), std::vector<std::string>{"Lists/List lst: a list of Code lst comes before it: the later is read"});
}

// A list is checked as a whole when read: a text that names two items (an
// alias that is another item's Name or alias) is refused naming both, as
// the item it named would depend on where the text is read (a cell took the
// later item, an ItemName the one of that name). An alias that is its own
// item's Name, or given twice, names one item.
TEST(TapevetItemList, AnAliasOfTwoItemsIsRefused) {
    const auto read = [](const std::string& items) -> std::string {
        const TestConfiguration config("<Lists><List><Code>lstType</Code><Items>" + items +
                                       "</Items></List></Lists>");
        ListRegistry registry;
        try {
            ReadItemLists(config.Section("Lists"), registry);
        } catch (const ConfigurationRefused& e) {
            return e.what();
        }
        return "read";
    };
    const std::string io = "<Item><Name>IO</Name><ID>1</ID></Item>";
    const std::string two = " of the two items only; give each item texts of its own";
    const struct {
        std::string items;
        std::string outcome;
    } cases[] = {
        {io + "<Item><Name>REPAY</Name><ID>2</ID><Aliases><AliasName>IO</AliasName></Aliases></Item>",
         "Lists/List lstType (line 2): the alias IO of the item REPAY is the Name of the item IO: a value, ItemName or "
         "IsIn of that text would mean one" + two},
        {"<Item><Name>REPAY</Name><ID>2</ID><Aliases><AliasName>IO</AliasName></Aliases></Item>" + io,
         "Lists/List lstType (line 2): the alias IO of the item REPAY is the Name of the item IO: a value, ItemName or "
         "IsIn of that text would mean one" + two},
        {"<Item><Name>A</Name><ID>1</ID><Aliases><AliasName>x</AliasName></Aliases></Item>"
         "<Item><Name>B</Name><ID>2</ID><Aliases><AliasName>x</AliasName></Aliases></Item>",
         "Lists/List lstType (line 2): the alias x of the item B is an alias of the item A: a value, ItemName or IsIn "
         "of that text would mean one" + two},
        {"<Item><Name>A</Name><ID>1</ID><Aliases><AliasName>A</AliasName><AliasName>a</AliasName>"
         "<AliasName>a</AliasName></Aliases></Item>" + io,
         "read"},
        // An item the list leaves out (no ID among items with IDs) names nothing.
        {io + "<Item><Name>B</Name><Aliases><AliasName>IO</AliasName></Aliases></Item>", "read"},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.items), c.outcome) << c.items;
}

TEST(TapevetAutoList, CollectsDistinctNonEmptyValuesAndWritesAtMost50000) {
    const TestConfiguration config("<AutoLists><FieldRef><Code> A </Code></FieldRef></AutoLists>");
    const auto registry = ReadAutoLists(config.Section("AutoLists"), {"A"});
    auto list = registry->Find("A");
    ASSERT_TRUE(list);
    list->Collect("");
    for (int i = 0; i < 60000; ++i) list->Collect(std::to_string(i));
    list->Collect("7");
    EXPECT_EQ(list->Values().size(), 60000u);
    EXPECT_EQ(list->Elements().size(), 1u);
    xmldom::SafeParser parser;
    auto* doc = parser.ParseMemory("<AutoLists><FieldRef><Code> A </Code></FieldRef></AutoLists>", "auto");
    list->WriteUniqueItems(xmldom::FirstChild(doc->getDocumentElement(), "FieldRef"));
    auto* unique = xmldom::FirstChild(xmldom::FirstChild(doc->getDocumentElement(), "FieldRef"), "UniqueItems");
    ASSERT_TRUE(unique);
    const auto items = xmldom::Children(unique, "Item");
    EXPECT_EQ(items.size(), 50000u);
    EXPECT_EQ(xmldom::Text(items.front()), "0");
}

// The result document writes a list under the very FieldRefs it was read
// from: one written as its Code, and both of a field named twice.
TEST(TapevetAutoList, KeepsTheFieldRefsItWasReadFrom) {
    const TestConfiguration config(
        "<AutoLists>\n<FieldRef><Code>A</Code></FieldRef>\n<FieldRef>B</FieldRef>\n"
        "<FieldRef><Code>A</Code></FieldRef>\n</AutoLists>");
    const auto registry = ReadAutoLists(config.Section("AutoLists"), {"A", "B"});
    ASSERT_EQ(registry->Lists().size(), 2u);
    const auto lines = [](const AutoList& list) {
        std::vector<int> found;
        for (const ConfigElement& ref : list.Elements()) {
            EXPECT_EQ(ref.Tag(), "FieldRef");
            found.push_back(ref.Line());
        }
        return found;
    };
    EXPECT_EQ(registry->Lists()[0]->Code(), "A");
    EXPECT_EQ(lines(*registry->Lists()[0]), (std::vector<int>{3, 5}));
    EXPECT_EQ(registry->Lists()[1]->Code(), "B");
    EXPECT_EQ(lines(*registry->Lists()[1]), (std::vector<int>{4}));
}

TEST(TapevetAutoList, AFieldRefOfNoFieldIsRefused) {
    const struct {
        std::string refs;
        std::string error;
    } cases[] = {
        {"<FieldRef><Code>loanOriginater</Code></FieldRef>",
         "AutoLists/FieldRef (line 2): <Code>loanOriginater</Code> names no field of FieldsAndBaseValidation: its "
         "list would collect nothing"},
        {"<FieldRef><Code>LOANORIGINATOR</Code></FieldRef>",
         "AutoLists/FieldRef (line 2): <Code>LOANORIGINATOR</Code> names no field of FieldsAndBaseValidation: its "
         "list would collect nothing (loanOriginator differs only in letter case)"},
        {"<FieldRef/>", "AutoLists/FieldRef (line 2): the FieldRef has no Code: its list would collect nothing"},
    };
    for (const auto& c : cases) {
        const TestConfiguration config("<AutoLists>" + c.refs + "</AutoLists>");
        try {
            ReadAutoLists(config.Section("AutoLists"), {"loanID", "loanOriginator"});
            ADD_FAILURE() << c.refs;
        } catch (const ConfigurationRefused& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

}  // namespace
