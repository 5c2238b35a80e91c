#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <latch>
#include <new>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/column_cells.h"
#include "core/parallel_groups.h"
#include "core/data_field_columns.h"

namespace {

TEST(ColumnCells, UnwrittenRowsReadTheSharedValueWithoutStorage) {
    ColumnCells<double> cells(1000, 1.5);
    EXPECT_EQ(cells.size(), 1000u);
    EXPECT_EQ(cells.Get(0), 1.5);
    EXPECT_EQ(cells.Get(999), 1.5);
    // Storing the value every row reads already takes nothing.
    cells.Set(7, 1.5);
    EXPECT_FALSE(cells.HasStorage());
    // A refill only changes what the rows read.
    cells.FillAll(2.0);
    EXPECT_FALSE(cells.HasStorage());
    EXPECT_EQ(cells.Get(500), 2.0);
    EXPECT_EQ(cells.Values(), std::vector<double>(1000, 2.0));
}

TEST(ColumnCells, AFirstOwnValueTakesStorageFilledWithTheSharedValue) {
    ColumnCells<std::int32_t> cells(5, 3);
    cells.Set(2, 9);
    EXPECT_TRUE(cells.HasStorage());
    EXPECT_EQ(cells.Values(), (std::vector<std::int32_t>{3, 3, 9, 3, 3}));
    cells.FillAll(4);
    EXPECT_EQ(cells.Values(), std::vector<std::int32_t>(5, 4));
    cells.Ref(0) = 1;
    EXPECT_EQ(cells.Get(0), 1);
}

TEST(ColumnCells, NumbersAreComparedBitForBit) {
    // -0.0 equals +0.0 but prints "-0": it must be kept.
    ColumnCells<double> cells(3, 0.0);
    cells.Set(1, -0.0);
    ASSERT_TRUE(cells.HasStorage());
    EXPECT_TRUE(std::signbit(cells.Get(1)));
    EXPECT_FALSE(std::signbit(cells.Get(0)));
    // A NaN is never the same as the shared value.
    ColumnCells<double> nan(2, 0.0);
    nan.Set(0, std::nan(""));
    EXPECT_TRUE(nan.HasStorage());
    EXPECT_TRUE(std::isnan(nan.Get(0)));
}

TEST(ColumnCells, TextsKeepOneSharedText) {
    ColumnCells<std::string> cells(3, "");
    cells.Set(0, "");
    EXPECT_FALSE(cells.HasStorage());
    cells.Set(2, "RDM");
    EXPECT_EQ(cells.Values(), (std::vector<std::string>{"", "", "RDM"}));
}

TEST(ColumnCells, ThreadsWritingTheirOwnRowsShareOneStorage) {
    // Every thread writes its own rows of a column that has no storage yet:
    // whichever takes it, no row's value is lost.
    constexpr int kThreads = 8;
    constexpr int kRows = 4096;
    ColumnCells<double> cells(kRows, -1.0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&cells, t] {
            for (int row = t; row < kRows; row += kThreads) cells.Set(static_cast<std::size_t>(row), row * 0.5);
        });
    for (std::thread& thread : threads) thread.join();
    for (int row = 0; row < kRows; ++row) ASSERT_EQ(cells.Get(static_cast<std::size_t>(row)), row * 0.5) << row;
}

// What a column of each cell type reads before a row is written, and what
// the row is given: distinct from the shared value for every row, and for
// texts longer than fits inside a string object from row 1000 on.
template <class Cell>
struct Sample;
template <>
struct Sample<double> {
    static double Shared() { return -1.5; }
    static double Written(std::size_t row) { return static_cast<double>(row) * 0.5; }
};
template <>
struct Sample<std::int32_t> {
    static std::int32_t Shared() { return 7; }
    static std::int32_t Written(std::size_t row) { return -static_cast<std::int32_t>(row) - 1; }
};
template <>
struct Sample<std::uint8_t> {
    static std::uint8_t Shared() { return 200; }
    static std::uint8_t Written(std::size_t row) { return static_cast<std::uint8_t>(row % 200); }
};
template <>
struct Sample<std::string> {
    static std::string Shared() { return "unset"; }
    static std::string Written(std::size_t row) {
        return "loan " + std::to_string(row) + (row >= 1000 ? std::string(30, '#') : std::string());
    }
};

// Rows of three blocks and part of a fourth: every third row is left
// unwritten; the others belong, 1000 at a time, to one of the writers.
constexpr std::size_t kManyRows = 3 * ColumnCells<double>::kFillBlock + 100;
constexpr int kWriters = 6;
constexpr int kReaders = 2;
bool Unwritten(std::size_t row) { return row % 3 == 0; }
int WriterOf(std::size_t row) { return static_cast<int>(row / 1000 % kWriters); }

// Writers start together on a column without storage, each writing its own
// rows (reading each back at once); readers meanwhile read the unwritten
// rows until the column has its storage, then once more. A reader records
// any value other than the shared one.
template <class Cell>
void WriteFromManyThreads(ColumnCells<Cell>& cells, std::atomic<int>& wrongReads) {
    std::latch start(kWriters + kReaders);
    std::vector<std::thread> threads;
    for (int t = 0; t < kWriters; ++t)
        threads.emplace_back([&cells, &start, &wrongReads, t] {
            start.arrive_and_wait();
            for (std::size_t row = 0; row < kManyRows; ++row) {
                if (Unwritten(row) || WriterOf(row) != t) continue;
                cells.Set(row, Sample<Cell>::Written(row));
                if (cells.Get(row) != Sample<Cell>::Written(row)) wrongReads.fetch_add(1);
            }
        });
    for (int t = 0; t < kReaders; ++t)
        threads.emplace_back([&cells, &start, &wrongReads] {
            start.arrive_and_wait();
            bool last = false;
            do {
                last = cells.HasStorage();
                for (std::size_t row = 0; row < kManyRows; row += 3)
                    if (cells.Get(row) != Sample<Cell>::Shared()) wrongReads.fetch_add(1);
            } while (!last);
        });
    for (std::thread& thread : threads) thread.join();
}

template <class Cell>
void ExpectEveryRow(const ColumnCells<Cell>& cells) {
    ASSERT_EQ(cells.size(), kManyRows);
    ASSERT_TRUE(cells.HasStorage());
    for (std::size_t row = 0; row < kManyRows; ++row)
        ASSERT_EQ(cells.Get(row), Unwritten(row) ? Sample<Cell>::Shared() : Sample<Cell>::Written(row)) << row;
}

template <class Cell>
class ColumnCellsOfEveryType : public ::testing::Test {};
using CellTypes = ::testing::Types<double, std::int32_t, std::uint8_t, std::string>;
TYPED_TEST_SUITE(ColumnCellsOfEveryType, CellTypes);

TYPED_TEST(ColumnCellsOfEveryType, ThreadsTakingAFreshColumnAtOnceFillItTogether) {
    ReleaseKeptColumnCells();
    std::atomic<int> wrongReads{0};
    ColumnCells<TypeParam> cells(kManyRows, Sample<TypeParam>::Shared());
    WriteFromManyThreads(cells, wrongReads);
    EXPECT_EQ(wrongReads.load(), 0);
    ExpectEveryRow(cells);
}

TYPED_TEST(ColumnCellsOfEveryType, TheThreadsOfALoopFillTheColumnTheyWrite) {
    // One group of 1000 rows per index, as a loop over loan groups writes
    // a column: the first group takes the storage, whichever thread runs it.
    ReleaseKeptColumnCells();
    ColumnCells<TypeParam> cells(kManyRows, Sample<TypeParam>::Shared());
    const int groups = static_cast<int>((kManyRows + 999) / 1000);
    parallel_groups::ForEachGroupInBlocks(groups, 1, static_cast<long long>(kManyRows), [&cells](int group) {
        const std::size_t first = static_cast<std::size_t>(group) * 1000;
        for (std::size_t row = first; row < std::min(kManyRows, first + 1000); ++row)
            if (!Unwritten(row)) cells.Set(row, Sample<TypeParam>::Written(row));
    });
    ExpectEveryRow(cells);
}

TYPED_TEST(ColumnCellsOfEveryType, ThreadsRefillAKeptArrayOfAnySize) {
    // The array of a larger column, every row of it written, then that of a
    // smaller one: the next columns take each in turn, and nothing of the
    // old values shows.
    for (const std::size_t oldRows : {kManyRows + 5000, kManyRows - 5000}) {
        ReleaseKeptColumnCells();
        {
            ColumnCells<TypeParam> old(oldRows, Sample<TypeParam>::Shared());
            for (std::size_t row = 0; row < oldRows; ++row) old.Set(row, Sample<TypeParam>::Written(row + 1));
        }
        ASSERT_EQ(ColumnCellsPool<TypeParam>::KeptCount(), 1u);
        std::atomic<int> wrongReads{0};
        ColumnCells<TypeParam> cells(kManyRows, Sample<TypeParam>::Shared());
        WriteFromManyThreads(cells, wrongReads);
        EXPECT_EQ(wrongReads.load(), 0) << oldRows;
        ExpectEveryRow(cells);
        // The larger array was taken; the smaller one, too small, was freed.
        EXPECT_EQ(ColumnCellsPool<TypeParam>::KeptCount(), 0u) << oldRows;
    }
    ReleaseKeptColumnCells();
}

TYPED_TEST(ColumnCellsOfEveryType, ArraysOnHugePagesAreKeptAndRefilledLikeOthers) {
    // Columns of a chunk, whose arrays are cut from spans of huge pages
    // shared with other arrays, and of a large chunk, whose arrays are
    // mapped by themselves: a first one written in every row, then one of
    // fewer rows taking its array, then one of more rows that needs a fresh
    // one (beside a column that keeps its array, in the span it shares).
    // Every column is written by the threads of a loop, every third row
    // left unwritten, which must read the column's shared value, never an
    // older column's or a neighbour's.
    for (const std::size_t bytes : {3 * cell_memory::kSharedBytes, cell_memory::kMappedBytes}) {
        ReleaseKeptColumnCells();
        const std::size_t mapped = bytes / sizeof(TypeParam);
        const std::size_t oldRows = mapped + 3000;
        {
            ColumnCells<TypeParam> old(oldRows, Sample<TypeParam>::Shared());
            for (std::size_t row = 0; row < oldRows; ++row) old.Set(row, Sample<TypeParam>::Written(row + 1));
        }
        ColumnCells<TypeParam> neighbour(oldRows, Sample<TypeParam>::Shared());
        for (std::size_t row = 0; row < oldRows; ++row) neighbour.Set(row, Sample<TypeParam>::Written(row + 2));
        for (const std::size_t rows : {mapped - 1, oldRows + 1}) {
            ColumnCells<TypeParam> cells(rows, Sample<TypeParam>::Shared());
            const int groups = static_cast<int>((rows + 999) / 1000);
            parallel_groups::ForEachGroupInBlocks(groups, 1, static_cast<long long>(rows), [&cells, rows](int group) {
                const std::size_t first = static_cast<std::size_t>(group) * 1000;
                for (std::size_t row = first; row < std::min(rows, first + 1000); ++row)
                    if (!Unwritten(row)) cells.Set(row, Sample<TypeParam>::Written(row));
            });
            ASSERT_TRUE(cells.HasStorage());
            for (std::size_t row = 0; row < rows; ++row)
                ASSERT_EQ(cells.Get(row), Unwritten(row) ? Sample<TypeParam>::Shared() : Sample<TypeParam>::Written(row))
                    << rows << " " << row;
        }
        for (std::size_t row = 0; row < oldRows; ++row)
            ASSERT_EQ(neighbour.Get(row), Sample<TypeParam>::Written(row + 2)) << bytes << " " << row;
    }
    ReleaseKeptColumnCells();
}

TYPED_TEST(ColumnCellsOfEveryType, StorageOnOneThreadHoldsEveryRow) {
    ReleaseKeptColumnCells();
    ColumnCells<TypeParam> cells(kManyRows, Sample<TypeParam>::Shared());
    std::span<TypeParam> storage = cells.Storage();
    ASSERT_EQ(storage.size(), kManyRows);
    EXPECT_TRUE(cells.HasStorage());
    for (std::size_t row = 0; row < kManyRows; ++row) ASSERT_EQ(storage[row], Sample<TypeParam>::Shared()) << row;
    storage[kManyRows - 1] = Sample<TypeParam>::Written(5);
    EXPECT_EQ(cells.Get(kManyRows - 1), Sample<TypeParam>::Written(5));
    // Taken again, it is the same array.
    EXPECT_EQ(cells.Storage().data(), storage.data());
    cells.FillAll(Sample<TypeParam>::Written(9));
    EXPECT_EQ(cells.Get(0), Sample<TypeParam>::Written(9));
    EXPECT_EQ(cells.Get(kManyRows - 1), Sample<TypeParam>::Written(9));
}

TYPED_TEST(ColumnCellsOfEveryType, AColumnWithoutRowsTakesStorageWithoutFillingAny) {
    ReleaseKeptColumnCells();
    {
        ColumnCells<TypeParam> cells(0, Sample<TypeParam>::Shared());
        EXPECT_NO_THROW(cells.TakeStorage());
        EXPECT_TRUE(cells.HasStorage());
        EXPECT_TRUE(cells.Storage().empty());
        EXPECT_TRUE(cells.Values().empty());
        cells.FillAll(Sample<TypeParam>::Written(1));
        EXPECT_EQ(cells.Shared(), Sample<TypeParam>::Written(1));
    }
    EXPECT_EQ(ColumnCellsPool<TypeParam>::KeptCount(), 0u);
}

// A cell whose copy fails when the shared value says so, as a text's copy
// fails when memory runs out.
struct FragileCell {
    int value = 0;
    bool failsToCopy = false;
    FragileCell() = default;
    FragileCell(int v, bool fails) : value(v), failsToCopy(fails) {}
    FragileCell(const FragileCell&) = default;
    FragileCell& operator=(const FragileCell& other) {
        if (other.failsToCopy) throw std::bad_alloc();
        value = other.value;
        return *this;
    }
    ~FragileCell() {}  // not trivially copyable: filled as texts are
    bool operator==(const FragileCell& other) const { return value == other.value; }
};

TEST(ColumnCells, AFillThatFailsFailsEveryThreadThatTakesTheColumn) {
    {
        ColumnCells<FragileCell> cells(kManyRows, FragileCell(1, true));
        std::latch start(kWriters);
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kWriters; ++t)
            threads.emplace_back([&cells, &start, &failures, t] {
                start.arrive_and_wait();
                try {
                    cells.Ref(static_cast<std::size_t>(t)).value = 2;
                } catch (const std::bad_alloc&) {
                    failures.fetch_add(1);
                }
            });
        for (std::thread& thread : threads) thread.join();
        EXPECT_EQ(failures.load(), kWriters);
        EXPECT_FALSE(cells.HasStorage());
        EXPECT_EQ(cells.Get(3).value, 1);
        EXPECT_THROW(cells.TakeStorage(), std::bad_alloc);
    }
    ColumnCellsPool<FragileCell>::Release();
}

// A calculated column that nothing writes reads its value of creation, then
// its default after a reset, and holds no storage throughout; so do the
// missing and value-by-omission marks of a column whose rows are all given.
TEST(ColumnCells, ColumnsTakeStorageOnlyForWhatTheyHoldOfTheirOwn) {
    DataFieldDecimal late(4, false, true, "1.0", "cLate");
    EXPECT_EQ(late.GetNumber(3), 0.0);
    late.ResetToDefault();
    EXPECT_EQ(late.GetNumber(3), 1.0);
    EXPECT_FALSE(late.HasCellStorage());
    late.SetNumber(2, 1.0);
    EXPECT_FALSE(late.HasCellStorage());
    late.SetNumber(2, 0.25);
    EXPECT_TRUE(late.HasCellStorage());
    EXPECT_EQ(late.GetNumber(2), 0.25);
    EXPECT_EQ(late.GetNumber(1), 1.0);

    DataFieldText text(3, true, "", "cNote");
    text.SetString(0, "");
    EXPECT_FALSE(text.HasCellStorage());
    EXPECT_EQ(text.GetTextRef(1), "");

    DataFieldInteger tape(2, false, "", "loanTerm");
    tape.SetText("12", 0);
    tape.SetText("24", 1);
    EXPECT_FALSE(tape.IsNull(0));
    EXPECT_FALSE(tape.IsValueByOmission(1));
    tape.SetText("", 1);
    EXPECT_TRUE(tape.IsNull(1));
    EXPECT_FALSE(tape.IsNull(0));
}

namespace poolcheck {

// A column of `rows` rows whose every row was given a value of its own, then
// destroyed: its array is kept for the next column.
template <class Cell>
void FillAndDestroy(std::size_t rows, const Cell& value) {
    ColumnCells<Cell> cells(rows, Cell());
    for (std::size_t row = 0; row < rows; ++row) cells.Set(row, value);
}

}  // namespace poolcheck

TEST(ColumnCellsPool, ANewColumnTakesAKeptArrayAndReadsAsAFreshOne) {
    ReleaseKeptColumnCells();
    poolcheck::FillAndDestroy<double>(8, 99.0);
    poolcheck::FillAndDestroy<std::string>(8, std::string(40, 'x'));
    ASSERT_EQ(ColumnCellsPool<double>::KeptCount(), 1u);
    ASSERT_EQ(ColumnCellsPool<std::string>::KeptCount(), 1u);
    // Same rows: the array is taken, and nothing of its old values shows.
    ColumnCells<double> numbers(8, 1.5);
    numbers.Set(3, 2.0);
    EXPECT_EQ(ColumnCellsPool<double>::KeptCount(), 0u);
    EXPECT_EQ(numbers.Values(), (std::vector<double>{1.5, 1.5, 1.5, 2.0, 1.5, 1.5, 1.5, 1.5}));
    ColumnCells<std::string> texts(5, "");
    texts.Set(4, "RDM");
    EXPECT_EQ(ColumnCellsPool<std::string>::KeptCount(), 0u);
    EXPECT_EQ(texts.Values(), (std::vector<std::string>{"", "", "", "", "RDM"}));
    ReleaseKeptColumnCells();
}

TEST(ColumnCellsPool, SmallerAndLargerTablesFollowEachOther) {
    ReleaseKeptColumnCells();
    // A smaller column takes the larger array and uses as many rows as it has.
    poolcheck::FillAndDestroy<std::int32_t>(10, 7);
    {
        ColumnCells<std::int32_t> smaller(4, 0);
        smaller.Set(0, 1);
        EXPECT_EQ(smaller.Values(), (std::vector<std::int32_t>{1, 0, 0, 0}));
        EXPECT_EQ(ColumnCellsPool<std::int32_t>::KeptCount(), 0u);
    }
    ASSERT_EQ(ColumnCellsPool<std::int32_t>::KeptCount(), 1u);
    // A larger one finds no array that fits: it takes new storage, and the
    // kept array that is too small is freed rather than kept on.
    ColumnCells<std::int32_t> larger(12, 3);
    larger.Set(11, 5);
    EXPECT_EQ(ColumnCellsPool<std::int32_t>::KeptCount(), 0u);
    std::vector<std::int32_t> expected(12, 3);
    expected[11] = 5;
    EXPECT_EQ(larger.Values(), expected);
    // Of several that fit, the smallest is taken.
    {
        ColumnCells<std::uint8_t> wide(100, 1), narrow(20, 1);
        wide.TakeStorage();
        narrow.TakeStorage();
    }
    ASSERT_EQ(ColumnCellsPool<std::uint8_t>::KeptCount(), 2u);
    ColumnCells<std::uint8_t> marks(16, 0);
    marks.TakeStorage();
    ASSERT_EQ(ColumnCellsPool<std::uint8_t>::KeptCount(), 1u);
    EXPECT_GE(ColumnCellsPool<std::uint8_t>::Take(0).capacity(), 100u);
    EXPECT_EQ(marks.Values(), std::vector<std::uint8_t>(16, 0));
    ReleaseKeptColumnCells();
}

TEST(ColumnCellsPool, ReleaseFreesEveryKeptArray) {
    poolcheck::FillAndDestroy<double>(4, 1.0);
    poolcheck::FillAndDestroy<std::uint8_t>(4, 1);
    ReleaseKeptColumnCells();
    EXPECT_EQ(ColumnCellsPool<double>::KeptCount(), 0u);
    EXPECT_EQ(ColumnCellsPool<std::uint8_t>::KeptCount(), 0u);
    // A column that never took storage gives nothing back.
    { ColumnCells<double> unused(1000, 2.0); }
    EXPECT_EQ(ColumnCellsPool<double>::KeptCount(), 0u);
}

}  // namespace
