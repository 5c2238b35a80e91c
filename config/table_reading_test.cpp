/*
 * Reads small XML tables with ReadTable, passes the result to LookAtTable and compares the
 * findings with whole expected texts, so a change of wording in either function shows up here. The
 * fixture does both steps in one call, and the tests vary the data type code, the cells and the
 * way a Value is read. They cover whole tables first, then single faulty cells, missing indexes,
 * the bands of spectra, and cells read as list items, as text or by a hook.
 */
#include "config/table_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/testing/assumptions_test_support.h"

namespace {

using value_reading::Reading;

class TableReading : public ::testing::Test {
protected:
    // The place "P" is given twice because ReadTable begins its own slips with its argument, while
    // LookAtTable begins the ones it adds with look.place. The element is a Matrix1D whatever the
    // code: the number of dimensions comes from the code alone. The listSlip is set for each call
    // but is asked only when the reading is kListItem.
    TableShape Look(int code, const std::string& cells, bool sized = true, Reading reading = Reading::kNumber) {
        TableLook look;
        look.name = "aT";
        look.place = "P";
        look.code = code;
        look.reading = reading;
        look.sized = sized;
        look.listSlip = [](const std::string& text) {
            return text == "A" || text == "B" ? std::string() : "names no item of lstL: it is read as its first item, A";
        };
        return LookAtTable(ReadTable(xml.Parse("<Matrix1D>" + cells + "</Matrix1D>"), "P", code), look);
    }
    // The slips of the read come before those of the look, whatever Cell they concern. Sorting
    // both sides lets a case list its findings in any order, while a finding too many or too few
    // still fails.
    static std::vector<std::string> Sorted(std::vector<std::string> texts) {
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    assumptions_test::Fragments xml;
};

// Writes both indexes, so no cell built here depends on an index carried over from the one before.
std::string Cell2(int i, int j, const std::string& value) {
    return "<Cell><IDX1>" + std::to_string(i) + "</IDX1><IDX2>" + std::to_string(j) + "</IDX2><Value>" + value +
           "</Value></Cell>";
}

TEST_F(TableReading, AWholeTableSaysNothingAndKeepsItsLowestIndexes) {
    const TableShape shape = Look(7, Cell2(1, 1, "1") + Cell2(1, 2, "2") + Cell2(2, 1, "3") + Cell2(2, 2, "4"));
    EXPECT_EQ(shape.slips, std::vector<std::string>{});
    EXPECT_EQ(shape.lowest, (std::vector<int>{1, 1}));
    EXPECT_EQ(shape.missingIndexError, "");
    // Numbered from 0, as many tables of codes are: whole as well.
    const TableShape zero = Look(6, "<Cell><IDX1>0</IDX1><Value>1</Value></Cell><Cell><IDX1>1</IDX1><Value>2</Value></Cell>");
    // The search for missing indexes starts at the smaller of 1 and the lowest index given, here
    // 0, and finds both 0 and 1.
    EXPECT_EQ(zero.slips, std::vector<std::string>{});
    EXPECT_EQ(zero.lowest, std::vector<int>{0});
    // An index carried over from the Cell before is how the Cells are meant.
    const TableShape carried = Look(7, "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>1</Value></Cell>"
                                       "<Cell><IDX2>2</IDX2><Value>2</Value></Cell>");
    // The second Cell gives no IDX1 and keeps 1, so it is stored at [1][2]. With rows {1} and
    // columns {1, 2} no cell is missing.
    EXPECT_EQ(carried.slips, std::vector<std::string>{});
}

TEST_F(TableReading, NamesEachCellThatIsNotReadAsWritten) {
    struct Case {
        const char* what;
        int code;
        std::string cells;
        std::vector<std::string> slips;
    };
    // Some cases give several findings from one slip. A Cell without its Value is not stored, so
    // its index also counts as missing: with 1 and 3 stored, 2 is named. Of two IDX1s only the
    // last is kept, so the label is [2] and index 1 is missing. In the layer case the carried
    // indexes store [1][1][1], [1][1][2] and [1][2][1], which leaves [1][2][2] of the 1 by 2 by 2
    // table.
    const std::vector<Case> cases = {
        {"a missing cell", 7, Cell2(1, 1, "1") + Cell2(1, 2, "2") + Cell2(2, 1, "3"), {"P, Cell [2][2] is missing: it reads 0"}},
        {"a cell given twice", 7, Cell2(1, 1, "1") + Cell2(1, 1, "5"), {"P, Cell [1][1] is given 2 times: the last, <Value>5</Value>, is read"}},
        {"a cell with two Values", 6, "<Cell><IDX1>1</IDX1><Value>1</Value><Value>7</Value></Cell>",
         {"P, Cell [1]: it holds 2 Values: the last, <Value>7</Value>, is read"}},
        // A Cell is read whole: its Value is stored at its own index
        // wherever the index stands.
        {"a Value before its IDX1", 6,
         "<Cell><IDX1>1</IDX1><Value>1</Value></Cell><Cell><Value>2</Value><IDX1>2</IDX1></Cell>", {}},
        {"a Cell without its Value", 6,
         "<Cell><IDX1>1</IDX1><Value>1</Value></Cell><Cell><IDX1>2</IDX1></Cell><Cell><IDX1>3</IDX1><Value>3</Value></Cell>",
         {"P, Cell [2]: the Cell has no Value: it is left out", "P: no Cell gives IDX1 2: its entries read 0"}},
        {"two IDX1 and two Values in one Cell", 6,
         "<Cell><IDX1>1</IDX1><Value>a</Value><IDX1>2</IDX1><Value>2</Value></Cell>",
         {"P, Cell [2]: it holds 2 IDX1s: the last, <IDX1>2</IDX1>, is read",
          "P, Cell [2]: it holds 2 Values: the last, <Value>2</Value>, is read",
          "P: no Cell gives IDX1 1: its entries read 0"}},
        {"a Value not wholly a number", 6, "<Cell><IDX1>1</IDX1><Value>1,5</Value></Cell>",
         {"P, Cell [1]: <Value>1,5</Value> is not wholly a number: it is read as 1"}},
        {"an empty Value", 6, "<Cell><IDX1>1</IDX1><Value></Value></Cell>", {"P, Cell [1]: its Value is empty: it is read as 0"}},
        {"an index not wholly a whole number", 6, "<Cell><IDX1>1.5</IDX1><Value>1</Value></Cell>",
         {"P, Cell [1]: <IDX1>1.5</IDX1> is not a whole number: it is read as 1"}},
        {"a bound in a table that is no spectrum", 7,
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><MinInclusive>0.5</MinInclusive><Value>1</Value></Cell>",
         {"P, Cell [1][1]: <MinInclusive>0.5</MinInclusive> is not read: a MATRIX2D has no bands, it is ignored"}},
        {"a missing layer cell", 8,
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><IDX3>1</IDX3><Value>1</Value></Cell>"
         "<Cell><IDX3>2</IDX3><Value>1</Value></Cell><Cell><IDX2>2</IDX2><IDX3>1</IDX3><Value>1</Value></Cell>",
         {"P, Cell [1][2][2] is missing: it reads 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Sorted(Look(c.code, c.cells).slips), Sorted(c.slips));
    }
}

TEST_F(TableReading, AMissingIndexIsNamedAndExplainsTheStoreOutsideTheTable) {
    // Rows 1, 2, 4, 5, 6: the table has 6 entries (5 indexes and one), so 6
    // falls outside it.
    std::string cells;
    for (int i : {1, 2, 4, 5, 6}) cells += "<Cell><IDX1>" + std::to_string(i) + "</IDX1><Value>1</Value></Cell>";
    const TableShape shape = Look(6, cells);
    EXPECT_EQ(shape.missingIndexError, "ASSUMPTION MatrixIndex,Assumption: aT: no Cell gives IDX1 3: the table is "
                                       "sized by the 5 values of IDX1 it gives, and IDX1 6 falls outside it");
    // The slip tells what the missing entries read as; the sizing is explained only in
    // missingIndexError, which is kept for a store that falls outside.
    EXPECT_EQ(shape.slips, std::vector<std::string>{"P: no Cell gives IDX1 3: its entries read 0"});
    // The first row missing is missing too.
    EXPECT_NE(Look(6, "<Cell><IDX1>2</IDX1><Value>1</Value></Cell>").missingIndexError, "");
    // A deal's override writes only the cells it names: nothing is missing.
    const TableShape override = Look(7, Cell2(3, 1, "1"), false);
    // Sized as a model's table, this single cell would have rows 1 and 2 missing. With sized false
    // the look returns before that search.
    EXPECT_EQ(override.slips, std::vector<std::string>{});
    EXPECT_EQ(override.missingIndexError, "");
}

TEST_F(TableReading, TheBandsOfASpectrumTableAscendFromAnOpenFirstOne) {
    // An empty bound leaves the MinInclusive element out. All bands share IDX1 1, so they belong
    // to one spectrum and are numbered in the order written; the check for a cell given twice
    // skips spectra.
    const auto band = [](const std::string& bound, const std::string& id) {
        return "<Cell><IDX1>1</IDX1>" + (bound.empty() ? std::string() : "<MinInclusive>" + bound + "</MinInclusive>") +
               "<Value>" + id + "</Value></Cell>";
    };
    EXPECT_EQ(Look(9, band("", "1") + band("0.5", "2") + band("0.8", "3")).slips, std::vector<std::string>{});
    EXPECT_EQ(Look(9, band("", "1") + band("0.5", "2") + band("0.4", "3")).slips,
              std::vector<std::string>{"P, Cell [1] band 3: <MinInclusive>0.4</MinInclusive> is not above 0.5, the "
                                       "bound of the band before it: the bands are searched in the order written, a "
                                       "value taking the band before the first bound above it"});
    EXPECT_EQ(Look(9, band("", "1") + band("", "2")).slips,
              std::vector<std::string>{"P, Cell [1] band 2: the band has no MinInclusive: it is read as open to the "
                                       "left (-9999999), below the band before it"});
    // The bound reads as 0, which is still above the open bound -9999999 of the first band, so
    // only the text is named and not the order.
    EXPECT_EQ(Look(9, band("", "1") + band("0,5", "2")).slips,
              std::vector<std::string>{"P, Cell [1] band 2: <MinInclusive>0,5</MinInclusive> is not wholly a number: "
                                       "it is read as 0"});
    // A Cell's bound is its own band's wherever it stands in the Cell.
    EXPECT_EQ(Look(9, band("", "1") + "<Cell><IDX1>1</IDX1><Value>2</Value><MinInclusive>0.5</MinInclusive></Cell>").slips,
              std::vector<std::string>{});
}

TEST_F(TableReading, CellsOfListItemsAndCellsAHookReadsAreLookedAtAsTheSetReadsThem) {
    EXPECT_EQ(Look(6, "<Cell><IDX1>1</IDX1><Value>A</Value></Cell><Cell><IDX1>2</IDX1><Value>C</Value></Cell>", true,
                   Reading::kListItem)
                  .slips,
              std::vector<std::string>{"P, Cell [2]: <Value>C</Value> names no item of lstL: it is read as its first "
                                       "item, A"});
    EXPECT_EQ(Look(6, "<Cell><IDX1>1</IDX1><Value>2.5</Value></Cell>", true, Reading::kWholeNumber).slips,
              std::vector<std::string>{"P, Cell [1]: <Value>2.5</Value> is not a whole number: it is read as 2"});
    EXPECT_EQ(Look(6, "<Cell><IDX1>1</IDX1><Value>any text</Value></Cell>", true, Reading::kText).slips,
              std::vector<std::string>{});
    // Without ownCells, x and y would be named as not being numbers, and [1][2] and [2][1] as
    // missing.
    TableLook own;
    own.place = "P";
    own.code = 7;
    own.ownCells = true;
    EXPECT_EQ(LookAtTable(ReadTable(xml.Parse("<Matrix2D>" + Cell2(1, 1, "x") + Cell2(2, 2, "y") + "</Matrix2D>"), "P", 7), own).slips,
              std::vector<std::string>{});
}

}  // namespace
