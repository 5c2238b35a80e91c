#include "core/table_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Matrix = std::vector<std::vector<double>>;
using Ungiven = std::unordered_map<const void*, std::vector<int>>;
using Slots = std::vector<int>;

// A vector sized as the configuration sizes one (its indexes plus one),
// with a Cell at each of `cells`.
struct Sized {
    std::vector<double> table;
    GivenTableSlots slots;

    explicit Sized(const std::vector<int>& cells) : table(cells.size() + 1, 0.0) {
        slots.SizedVector(&table, "aHit");
        for (const int cell : cells) {
            table[static_cast<std::size_t>(cell)] = 1.5;
            slots.Given(&table, cell, 0, 0);
        }
    }
};

// A table of four rows and three columns whose Cells give rows 1 to 3 and
// columns 1 and 2: slot 0 of each dimension is left to the reading.
struct FromOne {
    Matrix table = Matrix(4, std::vector<double>(3, 0.0));
    GivenTableSlots slots;

    explicit FromOne(const std::string& name) {
        slots.SizedTable(&table, name);
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 2; ++j) {
                table[i][j] = 1.1;
                slots.Given(&table, i, j, 0);
            }
    }
};

TEST(GivenTableSlots, TheSlotNoCellGivesIsFoundWhereverTheNumberingLeavesIt) {
    const struct {
        std::vector<int> cells;
        Slots ungiven;  // empty: none
    } cases[] = {
        {{0, 1, 2}, {3}},  // numbered from 0: the slot past the last index
        {{1, 2, 3}, {}},   // numbered from 1: slot 0 reads 0 as it always has
        {{0, 2, 3}, {1}},  // an index left out between
        {{0}, {1}},
        {{}, {}},  // no Cell: a table none gave
    };
    for (const auto& c : cases) {
        Sized sized(c.cells);
        const Ungiven ungiven = sized.slots.UngivenSlots();
        if (c.ungiven.empty()) {
            EXPECT_TRUE(ungiven.empty()) << c.cells.size();
        } else {
            ASSERT_EQ(ungiven.size(), 1u) << c.cells.size();
            EXPECT_EQ(ungiven.at(&sized.table), c.ungiven);
        }
    }
}

// A table bound wider than its element (the UK employment and
// certification hit): the columns past the element's are given by no Cell
// either, and slot 0 of its columns numbered from 1; a column the model
// fills is its own.
TEST(GivenTableSlots, TheExtraColumnsOfATableAreSlotsNoCellGives) {
    Matrix table(5, std::vector<double>(5, 0.0));
    GivenTableSlots slots;
    slots.SizedTable(&table, "aEmplCertifHitUK", 1);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 3; ++j) {
            table[i][j] = 1.1;
            slots.Given(&table, i, j, 0);
        }
    Ungiven ungiven = slots.UngivenSlots();
    EXPECT_EQ(ungiven.count(&table), 0u);
    for (const auto& row : table) EXPECT_EQ(ungiven.at(&row), (Slots{4}));
    for (auto& row : table) row[4] = 2.0;
    EXPECT_TRUE(slots.UngivenSlots().empty());
    // Without its extra column the same Cells leave two slots a table of
    // that size cannot leave: the table is the model's.
    GivenTableSlots plain;
    plain.SizedTable(&table, "aEmplCertifHitUK");
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 3; ++j) plain.Given(&table, i, j, 0);
    for (auto& row : table) row[4] = 0.0;
    EXPECT_TRUE(plain.UngivenSlots().empty());
}

// Slot 0 of a table numbered from 1 is where a loan without a code reads,
// unless the dimension is read by the IDs of a list's items and one item
// has ID 0: then it is that item's slot, and no Cell gives it. The rows by
// employment type ID (an item SELFEMPLOYED of ID 0), the columns by band.
TEST(GivenTableSlots, SlotZeroIsToldOnlyOfADimensionReadByAnItemIdFromZero) {
    using Read = GivenTableSlots::Read;
    FromOne fromOne("aEmplCertifHitUK");
    Matrix& table = fromOne.table;
    const GivenTableSlots& slots = fromOne.slots;
    const auto reads = [](Read rows, Read columns) {
        return [rows, columns](const std::string&, int dimension) { return dimension == 0 ? rows : columns; };
    };
    EXPECT_TRUE(slots.UngivenSlots(reads(Read::kByCode, Read::kByCode)).empty());
    EXPECT_EQ(slots.UngivenSlots(reads(Read::kByItemIdFromZero, Read::kByCode)), (Ungiven{{&table, {0}}}));
    const Ungiven columns = slots.UngivenSlots(reads(Read::kByCode, Read::kByItemIdFromZero));
    EXPECT_EQ(columns.size(), 4u);
    for (const auto& row : table) EXPECT_EQ(columns.at(&row), (Slots{0}));
    // A slot 0 the model filled is its own; a table numbered from 0 has no
    // slot 0 to tell.
    table[0][1] = 0.5;
    EXPECT_TRUE(slots.UngivenSlots(reads(Read::kByItemIdFromZero, Read::kByCode)).empty());
    Sized fromZero({0, 1, 2});
    EXPECT_EQ(fromZero.slots.UngivenSlots(reads(Read::kByItemIdFromZero, Read::kByCode)),
              (Ungiven{{&fromZero.table, {3}}}));
}

// A dimension read by a code of the loan's cells tells its slot 0 too, and
// names the vectors that hold it with their table and dimension: the run
// tells a loan that reads it without a code (empty cells) from one that
// gives the code 0. The slots past the last are told as before.
TEST(GivenTableSlots, SlotZeroOfACellCodeIsToldWithItsTableAndDimension) {
    using Read = GivenTableSlots::Read;
    FromOne fromOne("aOccupancyTypeHit");
    const Matrix& table = fromOne.table;
    const GivenTableSlots& slots = fromOne.slots;
    GivenTableSlots::CellCodeSlotsZero cellCodes;
    const Ungiven rows = slots.UngivenSlots(
        [](const std::string&, int dimension) { return dimension == 0 ? Read::kByCellCode : Read::kByCode; },
        &cellCodes);
    EXPECT_EQ(rows, (Ungiven{{&table, {0}}}));
    ASSERT_EQ(cellCodes.size(), 1u);
    EXPECT_EQ(cellCodes.at(&table).table, "aOccupancyTypeHit");
    EXPECT_EQ(cellCodes.at(&table).dimension, 0);
    // By columns: each row's slot 0, of dimension 1.
    cellCodes.clear();
    const Ungiven columns = slots.UngivenSlots(
        [](const std::string&, int dimension) { return dimension == 1 ? Read::kByCellCode : Read::kByRun; },
        &cellCodes);
    EXPECT_EQ(columns.size(), 4u);
    EXPECT_EQ(cellCodes.size(), 4u);
    for (const auto& row : table) EXPECT_EQ(cellCodes.at(&row).dimension, 1);
    // A list's item ID from 0 is told, but is no cell's code.
    cellCodes.clear();
    slots.UngivenSlots([](const std::string&, int) { return Read::kByItemIdFromZero; }, &cellCodes);
    EXPECT_TRUE(cellCodes.empty());
}

// While a pool runs, slot 0 of a vector is read as before only where the
// run's hook says so, and never outside the vector or past slot 0.
TEST(RunTableSlots, SlotZeroIsReadAsBeforeOnlyWhereTheHookSaysSo) {
    std::vector<double> byCell(4, 0.0), byItem(4, 0.0);
    std::vector<const void*> asked;
    {
        const table_slots::RunTableSlots run({{&byCell, {0}}, {&byItem, {0}}}, [&](const void* vector, int row) {
            asked.push_back(vector);
            return vector == &byCell && row != 7;
        });
        EXPECT_TRUE(table_slots::IsUngiven(&byCell, 0));
        EXPECT_TRUE(table_slots::ReadsSlotAsBefore(&byCell, byCell.size(), 0, 3));
        EXPECT_FALSE(table_slots::ReadsSlotAsBefore(&byCell, byCell.size(), 0, 7));
        EXPECT_FALSE(table_slots::ReadsSlotAsBefore(&byItem, byItem.size(), 0, 3));
        EXPECT_FALSE(table_slots::ReadsSlotAsBefore(&byCell, byCell.size(), 1, 3));
        EXPECT_FALSE(table_slots::ReadsSlotAsBefore(&byCell, 0, 0, 3));
    }
    EXPECT_EQ(asked, (std::vector<const void*>{&byCell, &byCell, &byItem}));
    // No pool runs: nothing is read as before.
    EXPECT_FALSE(table_slots::ReadsSlotAsBefore(&byCell, byCell.size(), 0, 3));
}

TEST(GivenTableSlots, ASlotTheModelFilledOrATableSizedAfreshOrForgottenIsNotTold) {
    Sized filled({0, 1, 2});
    filled.table[3] = 4;  // a value the model derived
    EXPECT_TRUE(filled.slots.UngivenSlots().empty());

    Sized resized({0, 1, 2});
    resized.slots.SizedVector(&resized.table, "aHit");  // a second element: no Cell of it yet
    EXPECT_TRUE(resized.slots.UngivenSlots().empty());

    Sized forgotten({0, 1, 2});
    forgotten.slots.Forget(&forgotten.table);
    EXPECT_TRUE(forgotten.slots.UngivenSlots().empty());
    // Cells of a table not noted as sized are left alone.
    forgotten.slots.Given(&forgotten.table, 0, 0, 0);
    EXPECT_TRUE(forgotten.slots.UngivenSlots().empty());
}

TEST(GivenTableSlots, EachDimensionOfATableHasItsOwnSlotEveryRowOrLayerCarries) {
    // Rows 0 to 2 (row 3 no Cell gives), columns 1 and 2 (column 0, which
    // band 0 reads, is not told).
    Matrix table(4, std::vector<double>(3, 0.0));
    GivenTableSlots slots;
    slots.SizedTable(&table, "aProvinceHit");
    for (int i = 0; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) {
            table[i][j] = 1;
            slots.Given(&table, i, j, 0);
        }
    Ungiven ungiven = slots.UngivenSlots();
    EXPECT_EQ(ungiven, (Ungiven{{&table, {3}}}));
    // Column 0 given too and a column added: columns 0 to 2 given (numbered
    // from 0, as a table by scenario may be), column 3 not: told for every
    // row, unless the dimension is no loan's to read.
    for (auto& row : table) row.push_back(0.0);
    for (int i = 0; i <= 2; ++i) slots.Given(&table, i, 0, 0);
    ungiven = slots.UngivenSlots();
    EXPECT_EQ(ungiven.size(), 5u);
    for (const auto& row : table) EXPECT_EQ(ungiven.at(&row), (Slots{3}));
    ungiven = slots.UngivenSlots([](const std::string& name, int dimension) {
        EXPECT_EQ(name, "aProvinceHit");
        return dimension == 0 ? GivenTableSlots::Read::kByCode : GivenTableSlots::Read::kByRun;
    });
    EXPECT_EQ(ungiven, (Ungiven{{&table, {3}}}));

    // A cube numbered from 1 in its first two dimensions and from 0 in its
    // last: slot 0 of the cube and of each layer, the slot past the last of
    // each row.
    std::vector<Matrix> cube(3, Matrix(3, std::vector<double>(3, 0.0)));
    GivenTableSlots cubeSlots;
    cubeSlots.SizedCube(&cube, "aCube");
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
            for (int k = 0; k <= 1; ++k) cubeSlots.Given(&cube, i, j, k);
    ungiven = cubeSlots.UngivenSlots();
    EXPECT_EQ(ungiven.size(), 9u);
    for (const Matrix& layer : cube)
        for (const auto& row : layer) EXPECT_EQ(ungiven.at(&row), (Slots{2}));
}

TEST(RunTableSlots, TheSlotsAreToldOnlyWhileTheRunHoldsThem) {
    Sized sized({0, 1, 2});
    // Slots of 64 and more too: indexes 0 to 69, slot 70 past them.
    std::vector<int> many;
    for (int k = 0; k < 70; ++k) many.push_back(k);
    Sized wide(many);
    Ungiven both = sized.slots.UngivenSlots();
    both.merge(wide.slots.UngivenSlots());
    EXPECT_FALSE(table_slots::IsUngiven(&sized.table, 3));
    {
        const table_slots::RunTableSlots run(both);
        EXPECT_TRUE(table_slots::IsUngiven(&sized.table, 3));
        EXPECT_FALSE(table_slots::IsUngiven(&sized.table, 2));
        EXPECT_FALSE(table_slots::IsUngiven(&sized.table, 0));
        EXPECT_FALSE(table_slots::IsUngiven(&sized.table, -1));
        EXPECT_TRUE(table_slots::IsUngiven(&wide.table, 70));
        EXPECT_FALSE(table_slots::IsUngiven(&wide.table, 3));
        EXPECT_FALSE(table_slots::IsUngiven(&wide.table, 69));
        const std::vector<double> other(71, 0.0);
        EXPECT_FALSE(table_slots::IsUngiven(&other, 3));
        EXPECT_FALSE(table_slots::IsUngiven(&other, 70));
    }
    EXPECT_FALSE(table_slots::IsUngiven(&sized.table, 3));
    EXPECT_FALSE(table_slots::IsUngiven(&wide.table, 70));
}

// The rows of a large table, each with its own slot, side by side in
// memory: every row is told its own slot and no other, and so is none of
// the rows not published, however their look-ups meet.
TEST(RunTableSlots, EveryVectorOfManyIsToldItsOwnSlots) {
    std::vector<std::vector<double>> rows(1000, std::vector<double>(80, 0.0));
    Ungiven ungiven;
    const auto told = [](std::size_t r, int k) {
        return r % 2 == 0 && (k == 1 + static_cast<int>(r % 7) || (r % 4 == 0 && (k == 9 || k == 64 + static_cast<int>(r % 5))));
    };
    for (std::size_t r = 0; r < rows.size(); r += 2)
        for (int k = 0; k < 80; ++k)
            if (told(r, k)) ungiven[&rows[r]].push_back(k);
    const table_slots::RunTableSlots run(ungiven);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int k = 0; k < 80; ++k) EXPECT_EQ(table_slots::IsUngiven(&rows[r], k), told(r, k)) << r << " " << k;
}

}  // namespace
