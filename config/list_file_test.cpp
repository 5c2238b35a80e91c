#include "config/list_file.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "config/name_findings.h"
#include "config/testing/assumptions_test_support.h"

namespace {

using assumptions_test::TempFolder;

ListItem Item(const std::string& name, const std::string& id) {
    ListItem item;
    item.name = name;
    item.id = id;
    return item;
}

// What a list of `items` with its file after the first `fileAfter` items
// (and another after `secondAfter` when it is not negative) gave.
struct Read {
    std::vector<std::string> names;
    std::vector<int> codes;
    // The value code each name reads as.
    std::vector<int> read;
    std::vector<std::string> findings;
    std::string error;
};

std::string WithoutFolder(std::string text, const std::string& folder) {
    for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder))
        text.replace(at, folder.size(), "");
    return text;
}

Read Built(const std::string& file, std::vector<ListItem> items = {}, std::size_t fileAfter = 0,
              long secondAfter = -1) {
    TempFolder folder("list_file");
    if (!file.empty()) folder.Write("lstT.csv", file);
    ListDefinition definition{"lstT", std::move(items), {fileAfter}, {}};
    if (secondAfter >= 0) definition.externalAfter.push_back(static_cast<std::size_t>(secondAfter));
    name_findings::Clear();
    Read read;
    std::vector<std::string> files;
    try {
        const LookupList list(WithListFiles(definition, folder.Path() + "/", files));
        read.names = list.Names();
        read.codes = list.ValueCodes();
        for (const std::string& name : read.names) read.read.push_back(list.GetValueOrDefault(name, -1));
    } catch (const std::runtime_error& e) {
        read.error = WithoutFolder(e.what(), folder.Path() + "/");
    }
    EXPECT_EQ(files, std::vector<std::string>(secondAfter >= 0 ? 2 : 1, folder.File("lstT.csv")));
    for (const std::string& finding : name_findings::Texts())
        read.findings.push_back(WithoutFolder(finding, folder.Path() + "/"));
    name_findings::Clear();
    return read;
}

const std::string kAt = "Lists/List lstT, file lstT.csv";

TEST(WithListFiles, ALineIsANameAndAnIdReadByTheRuleOfEveryText) {
    struct Case {
        std::string file;
        std::vector<std::string> names;
        std::vector<int> codes;
        std::vector<std::string> findings;
    };
    const std::vector<Case> cases = {
        {"A,1\r\n\"B,x\",2\n", {"A", "B,x"}, {1, 2}, {}},
        {" SELFEMPLOYED ,\t2 \r\nEMPLOYED,\"1\"", {"SELFEMPLOYED", "EMPLOYED"}, {2, 1}, {}},
        {"\n  \nA,1\n\n", {"A"}, {1}, {}},
        {"A, -7x\n", {"A"}, {-7}, {kAt + ", line 1: the ID -7x is not a whole number: it is read as -7"}},
        {"C,3,extra\n", {"C"}, {3},
         {kAt + ", line 1: the line has 3 cells, and a line of a list file is name,ID: extra is ignored"}},
        {"C,3,\n", {"C"}, {3}, {}},
        // A name given again with its ID is read once, so that the item
        // keeps its place among the items (which a model may read); with
        // another ID it is refused (below).
        {"A,1\nB,2\nA,1\n", {"A", "B"}, {1, 2},
         {kAt + ", line 3: the item A of file lstT.csv line 1 is given again, with the same ID 1: it is read once"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Read read = Built(c.file);
        EXPECT_EQ(read.error, "");
        EXPECT_EQ(read.names, c.names);
        EXPECT_EQ(read.codes, c.codes);
        EXPECT_EQ(read.read, c.codes);
        EXPECT_EQ(read.findings, c.findings);
    }
}

// What the list cannot take ends the run before any loan, naming the file,
// the line and the cell.
TEST(WithListFiles, WhatTheListCannotTakeEndsTheRun) {
    const std::string hint = ": a line of a list file is an item's name and its ID";
    const std::string header = hint + ", and the file has no header line";
    struct Case {
        std::string file;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"Name,ID\nA,1\n", "CONFIG,Lists/List lstT, file lstT.csv, line 1: the ID ID is not a whole number" + header},
        {"A,1\nB,abc\n", "CONFIG,Lists/List lstT, file lstT.csv, line 2: the ID abc is not a whole number" + hint},
        {"A,1\nB,\n", "CONFIG,Lists/List lstT, file lstT.csv, line 2: the ID of B is empty" + hint},
        {"A,1\nB\n", "CONFIG,Lists/List lstT, file lstT.csv, line 2: the line B has no ID" + hint},
        // An empty name, or one that looks like another, would take texts
        // not meant for its item.
        {"A,1\n,4\n", "CONFIG,Lists/List lstT, file lstT.csv, line 2: the name of the item of ID 4 is empty" + hint},
        {"A,1\n\xC2\xA0,4\n",
         "CONFIG,Lists/List lstT, file lstT.csv, line 2: the name [U+00A0] holds the invisible character U+00A0 "
         "(shown here as [U+00A0])" + hint},
        {"North\xE2\x80\x8B,1\n",
         "CONFIG,Lists/List lstT, file lstT.csv, line 1: the name North[U+200B] holds the invisible character "
         "U+200B (shown here as [U+200B])" + header},
        {"A,99999999999\n",
         "CONFIG,Lists/List lstT, file lstT.csv, line 1: the ID 99999999999 is beyond the whole numbers the run "
         "holds" + header},
        {"A,1\nB,2\nA,3\n",
         "CONFIG,Lists/List lstT: two items are named A, of ID 1 (file lstT.csv line 1) and of ID 3 (file lstT.csv "
         "line 3): a text of the list would read as the later one only; give each item a name of its own"},
        {"", "Cannot open file lstT.csv"},
        // A file without an item leaves the list without the items of its
        // ExternalSource, as a missing one would.
        {"\n", "CONFIG,Lists/List lstT, file lstT.csv: the file holds no item: the list would lack the items of its "
                "ExternalSource; a list file holds one item a line, its name and its ID"},
        {" \r\n\t\n", "CONFIG,Lists/List lstT, file lstT.csv: the file holds no item: the list would lack the items "
                       "of its ExternalSource; a list file holds one item a line, its name and its ID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Built(c.file).error, c.error);
    }
}

// The file's items stand where the ExternalSource stands among the Items,
// each name reading as its own ID.
TEST(WithListFiles, TheItemsOfTheFileStandWhereItsExternalSourceStands) {
    const Read read = Built("A,1\nB,2\n", {Item("Z", "9"), Item("Y", "5")}, 1);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.names, (std::vector<std::string>{"Z", "A", "B", "Y"}));
    EXPECT_EQ(read.codes, (std::vector<int>{9, 1, 2, 5}));
    EXPECT_EQ(read.read, (std::vector<int>{9, 1, 2, 5}));
    EXPECT_TRUE(read.findings.empty());

    // A name of the file that an Item has too.
    EXPECT_EQ(Built("A,1\nZ,2\n", {Item("Z", "9")}, 1).error,
              "CONFIG,Lists/List lstT: two items are named Z, of ID 9 (Items/Item Z) and of ID 2 (file lstT.csv line "
              "2): a text of the list would read as the later one only; give each item a name of its own");
    const Read again = Built("A,1\nB,2\n", {Item("A", "1")}, 0);
    EXPECT_EQ(again.names, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(again.findings,
              std::vector<std::string>{"Lists/List lstT/Items/Item A: the item A of file lstT.csv line 1 is given "
                                       "again, with the same ID 1: it is read once"});

    // Of two Items of one name the later takes it (the configuration names
    // them where it reads its Items): a line of the file is held to that one.
    const Read later = Built("Z,8\n", {Item("Z", "9"), Item("Z", "8")}, 2);
    EXPECT_EQ(later.error, "");
    EXPECT_EQ(later.findings,
              std::vector<std::string>{kAt + ", line 1: the item Z of Items/Item Z is given again, with the same ID 8: "
                                             "it is read once"});
}

}  // namespace
