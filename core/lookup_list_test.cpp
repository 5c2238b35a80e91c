#include "core/lookup_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <atomic>
#include <fstream>
#include <memory>
#include <thread>

#include "core/testing/definition_xml.h"

namespace {

namespace fs = std::filesystem;
using rmbs::global::InputSerialisedStream;
using rmbs::global::OutputSerialisedStream;

const char* kTwoItems =
    "<List><Code>lstTest</Code><Items>"
    "<Item><Name>A</Name><ID>1</ID></Item>"
    "<Item><Name>B</Name><ID>2</ID><Aliases><AliasName>Bee</AliasName></Aliases></Item>"
    "</Items></List>";

class LookupLists : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lookup_list_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    LookupList FromXml(const std::string& xml) {
        return LookupList(definition_xml::List(xml));
    }
    std::string Serialised(const LookupList& list, int chunk) {
        OutputSerialisedStream out(50, (dir_ / "bin").string());
        const std::string name = out.getFileName(0, chunk);
        list.serialise(out);
        out.close();
        std::ifstream in(name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void ReadBack(LookupList& list, int chunk) {
        InputSerialisedStream in((dir_ / "bin").string());
        in.getFileName(0, chunk);
        ASSERT_TRUE(in.open());
        list.deserialise(in);
        EXPECT_EQ(in.position(), in.size());
        in.close();
    }

    xmldom::SafeParser parser_;
    fs::path dir_;
};

TEST_F(LookupLists, NamesAliasesAndCodes) {
    const LookupList list = FromXml(kTwoItems);
    EXPECT_EQ(list.GetCode(), "lstTest");
    EXPECT_EQ(list.ItemCount(), 2);
    EXPECT_EQ(list.GetIndex("Bee", -1), 1);
    EXPECT_EQ(list.GetIndex("A", -1), 0);
    EXPECT_EQ(list.GetValueOrDefault("B", 99), 2);
    EXPECT_EQ(list.GetNameOfValue(2), "B");
    EXPECT_EQ(list.ValueTable(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(list.GetNameOfValue(0), "A");  // a code no item has maps to item 0
    EXPECT_FALSE(list.CarriesValue(0));
    EXPECT_FALSE(list.CarriesValue(3));
    EXPECT_FALSE(list.CarriesValue(-1));
    EXPECT_TRUE(list.CarriesValue(1));
    EXPECT_TRUE(list.CarriesValue(2));
    EXPECT_EQ(list.GetDisplayNameOfValue(2), "B");
    EXPECT_EQ(list.GetFirstValue(), 1);
    EXPECT_FALSE(list.HasDisplayTexts());
    EXPECT_EQ(list.GetValueOrDefault("a", 99), 99);  // case matters
}

// A name the list was built with (an item's or an alias, the first item's
// too) is told from one entered as the first item, before and after it is
// entered, in a copy as well.
TEST_F(LookupLists, BuiltNamesAreToldFromNamesEnteredAsTheFirstItem) {
    LookupList list = FromXml(
        "<List><Code>lstTest</Code><Items>"
        "<Item><Name>A</Name><ID>1</ID><Aliases><AliasName>Ay</AliasName></Aliases></Item>"
        "<Item><Name>B</Name><ID>2</ID><Aliases><AliasName>Bee</AliasName></Aliases></Item>"
        "</Items></List>");
    const struct {
        const char* name;
        int value;
        bool named;
    } cases[] = {{"A", 1, true}, {"Ay", 1, true}, {"B", 2, true}, {"Bee", 2, true},
                 {"a", 1, false}, {"Z", 1, false}, {"Z", 1, false}, {"", 1, false}};
    for (const auto& c : cases) {
        bool named = !c.named;
        EXPECT_EQ(list.GetValue(c.name, named), c.value) << c.name;
        EXPECT_EQ(named, c.named) << c.name;
        EXPECT_EQ(list.Names(c.name), c.named) << c.name;
    }
    // "Z" is entered now, as item 0, and still names nothing.
    EXPECT_EQ(list.GetIndex("Z", -1), 0);
    const LookupList copy(list);
    EXPECT_FALSE(copy.Names("Z"));
    EXPECT_TRUE(copy.Names("Ay"));
}

TEST_F(LookupLists, InsertingLookUpsEnterAnUnknownNameAsTheFirstItem) {
    LookupList list = FromXml(kTwoItems);
    EXPECT_EQ(list.GetName("Bee"), "B");
    EXPECT_EQ(list.GetValue("B"), 2);
    EXPECT_EQ(list.GetIndex("C", -1), -1);
    EXPECT_EQ(list.GetValueOrDefault("C", 99), 99);
    EXPECT_EQ(list.GetIndex("C", -1), -1);  // the non-inserting look-ups left it out
    EXPECT_EQ(list.GetValue("C"), 1);
    EXPECT_EQ(list.GetIndex("C", -1), 0);
    EXPECT_EQ(list.GetName("D"), "A");
    EXPECT_EQ(list.GetDisplayName("E"), "A");
    EXPECT_EQ(list.NameTableCopy().size(), 6u);
}

TEST_F(LookupLists, EachItemIsReadWholeAndOneWithoutItsNameOrIdIsLeftOut) {
    // Without its ID, B would shift C's code onto itself; left out, every
    // other item keeps its own. An item without a name is left out too,
    // and an item without a display text prints its name, also when an
    // item after it has one (D's text stays D's).
    LookupList list = FromXml("<List><Code>lstShape</Code><Items>"
                              "<Item><Name>A</Name><ID>1</ID><Value>a</Value></Item>"
                              "<Item><Name>B</Name></Item>"
                              "<Item><ID>7</ID><Value>x</Value></Item>"
                              "<Item><Name> C\n</Name><Aliases><AliasName><!-- c -->See</AliasName></Aliases><ID>3</ID></Item>"
                              "<Item><ID>4</ID><Name>D</Name><Value>d</Value></Item>"
                              "<Item><ID>5</ID><Name>E</Name></Item>"
                              "</Items></List>");
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"A", "C", "D", "E"}));
    EXPECT_EQ(list.ValueCodes(), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(list.DisplayTexts(), (std::vector<std::string>{"a", "C", "d"}));
    EXPECT_EQ(list.GetDisplayNameOfValue(3), "C");
    EXPECT_EQ(list.GetDisplayNameOfValue(4), "d");
    EXPECT_EQ(list.GetDisplayNameOfValue(5), "E");
    EXPECT_EQ(list.GetIndex("See", -1), 1);
    EXPECT_EQ(list.GetIndex("B", -1), -1);
    EXPECT_EQ(list.GetValueOrDefault("D", 0), 4);
    // A list whose items have no IDs at all reads every item as code 0, as it did.
    LookupList noIds = FromXml("<List><Code>lstNoIds</Code><Items><Item><Name>A</Name></Item>"
                               "<Item><Name>B</Name></Item></Items></List>");
    EXPECT_EQ(noIds.Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(noIds.ValueCodes().empty());
}

TEST_F(LookupLists, DisplayTexts) {
    LookupList list = FromXml(
        "<List><Code>lstV</Code><Items>"
        "<Item><Name>N0</Name><ID>0</ID><Value>Zero</Value></Item>"
        "<Item><Name>N1</Name><ID>1</ID><Value>One</Value></Item>"
        "</Items></List>");
    EXPECT_TRUE(list.HasDisplayTexts());
    EXPECT_EQ(list.GetDisplayNameOfValue(1), "One");
    EXPECT_EQ(list.GetNameOfValue(1), "N1");
    EXPECT_EQ(list.GetDisplayName("N0"), "Zero");
    EXPECT_EQ(list.GetDisplayName("unknown"), "Zero");
}

TEST_F(LookupLists, ValueCodesOutsideTheItemRangeNeverLeaveTheTable) {
    LookupList list = FromXml(
        "<List><Code>lstOdd</Code><Items>"
        "<Item><Name>X</Name><ID>5</ID></Item>"
        "<Item><Name>Y</Name><ID>-1</ID></Item>"
        "<Item><Name>Z</Name><ID>2</ID></Item>"
        "<Item><Name>W</Name><ID>abc</ID></Item>"
        "</Items></List>");
    EXPECT_EQ(list.ValueCodes(), (std::vector<int>{5, -1, 2, 0}));
    EXPECT_EQ(list.ValueTable(), (std::vector<int>{3, 0, 2, 0, 0, 0}));
    const std::pair<int, const char*> cases[] = {{5, "X"}, {2, "Z"}, {0, "W"}, {-1, "X"}, {3, "X"}, {6, "X"},
                                                 {1000000, "X"}};
    for (const auto& [code, name] : cases) EXPECT_EQ(list.GetNameOfValue(code), name) << code;
    EXPECT_EQ(list.GetValue("Y"), -1);

    const LookupList huge = FromXml(
        "<List><Code>lstHuge</Code><Items><Item><Name>P</Name><ID>1</ID></Item>"
        "<Item><Name>Q</Name><ID>2000000000</ID></Item></Items></List>");
    EXPECT_EQ(huge.ValueTable().size(), 3u);  // no table of two billion entries
    EXPECT_EQ(huge.GetNameOfValue(2000000000), "P");
    EXPECT_EQ(huge.GetValueOrDefault("Q", 0), 2000000000);

    const LookupList empty;
    EXPECT_EQ(empty.GetNameOfValue(0), "");
    EXPECT_EQ(empty.GetDisplayNameOfValue(3), "");
    EXPECT_EQ(empty.GetFirstValue(), 0);
    LookupList emptyToo;
    EXPECT_EQ(emptyToo.GetValue("any"), 0);
    EXPECT_EQ(emptyToo.GetName("any"), "");
}

TEST_F(LookupLists, BinaryFormByteForByte) {
    LookupList list = FromXml(kTwoItems);
    const std::string bytes = Serialised(list, 0);
    const std::string expected(
        "\x07\x00" "lstTest"
        "\x03\x00\x00\x00"
        "\x01\x00" "A" "\x00\x00\x00\x00"
        "\x01\x00" "B" "\x01\x00\x00\x00"
        "\x03\x00" "Bee" "\x01\x00\x00\x00"
        "\x02\x00\x00\x00" "\x01\x00" "A" "\x01\x00" "B"
        "\x00\x00\x00\x00"
        "\x02\x00\x00\x00" "\x01\x00\x00\x00" "\x02\x00\x00\x00"
        "\x03\x00\x00\x00" "\x00\x00\x00\x00" "\x00\x00\x00\x00" "\x01\x00\x00\x00"
        "\x00",
        9 + 4 + 7 + 7 + 9 + 10 + 4 + 12 + 16 + 1);
    EXPECT_EQ(bytes, expected);

    LookupList back;
    ReadBack(back, 0);
    EXPECT_EQ(back.GetCode(), "lstTest");
    EXPECT_EQ(back.NameTableCopy(), list.NameTableCopy());
    EXPECT_EQ(back.Names(), list.Names());
    EXPECT_EQ(back.ValueCodes(), list.ValueCodes());
    EXPECT_EQ(back.ValueTable(), list.ValueTable());
    EXPECT_EQ(back.HasDisplayTexts(), false);
    EXPECT_EQ(Serialised(back, 1), bytes);

    // An entered unknown name is written too.
    list.GetValue("C");
    EXPECT_NE(Serialised(list, 2).find(std::string("\x01\x00" "C" "\x00\x00\x00\x00", 7)), std::string::npos);
}

TEST_F(LookupLists, ReadingIntoAFilledListKeepsItsKeysAndVectorsWhereTheStoredOnesAreEmpty) {
    LookupList display = FromXml(
        "<List><Code>lstV</Code><Items><Item><Name>N0</Name><ID>0</ID><Value>Zero</Value></Item></Items></List>");
    Serialised(display, 0);
    LookupList target = FromXml(kTwoItems);  // "A" -> 0 is kept
    ReadBack(target, 0);
    EXPECT_EQ(target.GetCode(), "lstV");
    EXPECT_EQ(target.GetIndex("N0", -1), 0);
    EXPECT_EQ(target.GetIndex("Bee", -1), 1);
    EXPECT_EQ(target.Names(), std::vector<std::string>{"N0"});
    EXPECT_EQ(target.DisplayTexts(), std::vector<std::string>{"Zero"});
    EXPECT_EQ(target.ValueCodes(), std::vector<int>{0});
    EXPECT_TRUE(target.HasDisplayTexts());

    LookupList noCodes;  // stored empty code vectors leave the target's own
    Serialised(noCodes, 1);
    LookupList kept = FromXml(kTwoItems);
    ReadBack(kept, 1);
    EXPECT_EQ(kept.ValueCodes(), (std::vector<int>{1, 2}));
    EXPECT_EQ(kept.ValueTable(), (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE(kept.Names().empty());
    EXPECT_EQ(kept.GetCode(), "lstTest");  // an empty stored code leaves the code
}

// Every thread enters the same unknown names, each in its own order, while
// it looks up known names and aliases: each name is entered once, as item 0,
// and every thread gets item 0's value and name for it.
TEST_F(LookupLists, ConcurrentLookUpsAndEntries) {
    for (const int threadCount : {1, 8}) {
        LookupList list = FromXml(kTwoItems);
        constexpr int kNames = 2048;
        std::vector<std::thread> threads;
        std::atomic<int> wrong{0};
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < kNames; ++i) {
                    // 2 * t + 1 is odd, so prime to kNames: every thread meets every name.
                    const std::string name = "N" + std::to_string((i * (2 * t + 1) + t) % kNames);
                    if (list.GetValue(name) != 1) ++wrong;
                    if (list.GetValueOrDefault("B", -1) != 2) ++wrong;
                    if (list.GetIndex("Bee", -1) != 1) ++wrong;
                    if (list.GetName(name) != "A") ++wrong;
                    if (list.GetDisplayName(name) != "A") ++wrong;
                    if (list.GetIndex(name, -1) != 0) ++wrong;  // entered above, by this thread or another
                    if (list.GetNameOfValue(2) != "B") ++wrong;
                }
            });
        }
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(wrong.load(), 0) << threadCount;
        LookupList::NameTable expected{{"A", 0}, {"B", 1}, {"Bee", 1}};
        for (int i = 0; i < kNames; ++i) expected.emplace("N" + std::to_string(i), 0);
        EXPECT_EQ(list.NameTableCopy(), expected) << threadCount;
        EXPECT_EQ(list.GetIndex("N2047", -1), 0);
    }
}

// The stored table lists known and entered names together, in name order.
TEST_F(LookupLists, StoredTableHoldsEnteredNamesInNameOrder) {
    LookupList list = FromXml(kTwoItems);
    for (const char* name : {"C", "AB", "0", "C"}) EXPECT_EQ(list.GetValue(name), 1) << name;
    const std::string bytes = Serialised(list, 0);
    const std::string table(
        "\x06\x00\x00\x00"
        "\x01\x00" "0" "\x00\x00\x00\x00"
        "\x01\x00" "A" "\x00\x00\x00\x00"
        "\x02\x00" "AB" "\x00\x00\x00\x00"
        "\x01\x00" "B" "\x01\x00\x00\x00"
        "\x03\x00" "Bee" "\x01\x00\x00\x00"
        "\x01\x00" "C" "\x00\x00\x00\x00",
        4 + 7 + 7 + 8 + 7 + 9 + 7);
    EXPECT_EQ(bytes.substr(9, table.size()), table);  // after the code "lstTest"

    LookupList back;
    ReadBack(back, 0);
    for (const char* name : {"0", "AB", "C", "A"}) EXPECT_EQ(back.GetIndex(name, -1), 0) << name;
    EXPECT_EQ(back.GetIndex("Bee", -1), 1);
    EXPECT_EQ(Serialised(back, 1), bytes);
}

// A name given twice (by two items or an alias) stands for the item that
// gave it last.
TEST_F(LookupLists, ALaterDefinitionOfANameWins) {
    const LookupList list = FromXml(
        "<List><Code>lstTwice</Code><Items>"
        "<Item><Name>A</Name><ID>1</ID></Item>"
        "<Item><Name>B</Name><ID>2</ID><Aliases><AliasName>A</AliasName></Aliases></Item>"
        "<Item><Name>B</Name><ID>3</ID></Item>"
        "</Items></List>");
    EXPECT_EQ(list.GetIndex("A", -1), 1);
    EXPECT_EQ(list.GetIndex("B", -1), 2);
    EXPECT_EQ(list.GetValueOrDefault("B", 0), 3);
    EXPECT_EQ(list.NameTableCopy(), (LookupList::NameTable{{"A", 1}, {"B", 2}}));
}

// A copy finds its names in its own table: it outlives the original, and an
// assignment replaces every name the target had, entered ones too.
TEST_F(LookupLists, CopiesAreIndependent) {
    auto original = std::make_unique<LookupList>(FromXml(kTwoItems));
    original->GetValue("Entered");
    LookupList copy(*original);
    copy.GetValue("New");
    EXPECT_EQ(original->GetIndex("New", -1), -1);
    EXPECT_EQ(copy.GetIndex("New", -1), 0);
    EXPECT_EQ(copy.ValueTable(), original->ValueTable());
    original.reset();
    EXPECT_EQ(copy.GetIndex("Entered", -1), 0);
    EXPECT_EQ(copy.GetIndex("Bee", -1), 1);
    EXPECT_EQ(copy.GetValue("B"), 2);

    LookupList target = FromXml(
        "<List><Code>lstOther</Code><Items><Item><Name>Z</Name><ID>9</ID></Item></Items></List>");
    target.GetValue("Gone");
    target = copy;
    EXPECT_EQ(target.GetCode(), "lstTest");
    EXPECT_EQ(target.GetIndex("Z", -1), -1);
    EXPECT_EQ(target.GetIndex("Gone", -1), -1);
    EXPECT_EQ(target.GetIndex("New", -1), 0);
    EXPECT_EQ(target.GetIndex("Bee", -1), 1);
    EXPECT_EQ(target.NameTableCopy(), copy.NameTableCopy());
    const LookupList& self = target;
    target = self;
    EXPECT_EQ(target.GetIndex("Bee", -1), 1);
}

}  // namespace
