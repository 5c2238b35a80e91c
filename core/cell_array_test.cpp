#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cell_array.h"

namespace {

TEST(CellArray, ArraysEitherSideOfTheMappedSizeHoldEveryCell) {
    // Just below the size mapped by itself, at it, and above it by less
    // than a page: each is written in full and read back, texts constructed
    // and destroyed with the array.
    const std::size_t mapped = cell_memory::kMappedBytes / sizeof(std::string);
    for (const std::size_t count : {mapped - 1, mapped, mapped + 7}) {
        CellArray<std::string> texts = CellArray<std::string>::Allocate(count);
        ASSERT_EQ(texts.capacity(), count);
        std::uninitialized_fill(texts.data(), texts.data() + count, std::string(20, 'x'));
        texts.MarkConstructed();
        texts.data()[count - 1] = "last";
        EXPECT_EQ(texts.data()[0], std::string(20, 'x')) << count;
        EXPECT_EQ(texts.data()[count - 1], "last") << count;
    }
    const std::size_t numbers = cell_memory::kMappedBytes / sizeof(double) + 1;
    CellArray<double> values = CellArray<double>::Allocate(numbers);
    for (std::size_t i = 0; i < numbers; ++i) values.data()[i] = static_cast<double>(i);
    EXPECT_EQ(values.data()[numbers - 1], static_cast<double>(numbers - 1));
    // Moved, the array changes owner and is freed once.
    CellArray<double> moved = std::move(values);
    EXPECT_EQ(values.data(), nullptr);
    EXPECT_EQ(moved.capacity(), numbers);
    EXPECT_EQ(moved.data()[1], 1.0);
}

TEST(CellArray, ALargeTableKeepsItsValuesAsItGrowsPastTheMappedSize) {
    // Grown from small room (operator new) to mapped room and on: what was
    // stored moves along, new rows read the fill value, and a table that
    // shrinks back below the mapped size gives its room back as it took it.
    using Table = std::vector<double, cell_memory::LargeTableAllocator<double>>;
    const std::size_t mapped = cell_memory::kMappedBytes / sizeof(double);
    Table table(100, 0.0);
    table[99] = 99.5;
    for (const std::size_t size : {mapped - 1, mapped, 3 * mapped + 5}) {
        table.resize(size, 0.0);
        EXPECT_EQ(table[99], 99.5) << size;
        EXPECT_EQ(table[size - 1], 0.0) << size;
        table[size - 1] = static_cast<double>(size);
    }
    EXPECT_EQ(table[mapped - 1], static_cast<double>(mapped));
    EXPECT_EQ(table.back(), static_cast<double>(3 * mapped + 5));
    table.resize(10);
    table.shrink_to_fit();
    EXPECT_EQ(table.size(), 10u);
    EXPECT_EQ(table[9], 0.0);
    Table copy = table;
    EXPECT_EQ(copy, table);
}

TEST(CellArray, ArraysSharingSpansHoldTheirOwnCellsAndGiveTheSpansBack) {
    // Chunk-sized arrays of several sizes, many more than one span holds,
    // alive at once: each keeps what was written to it, whatever its
    // neighbours hold, and once all are freed (in no particular order) every
    // span they took is given back.
    const std::size_t spansBefore = cell_memory::SharedSpanCount();
    const std::size_t smallest = cell_memory::kSharedBytes / sizeof(double);
    const std::size_t largest = cell_memory::kMappedBytes / sizeof(double) - 1;
    std::vector<CellArray<double>> arrays;
    for (std::size_t i = 0; i < 40; ++i) {
        const std::size_t count = i % 4 == 3 ? largest : smallest + i * 7919;
        arrays.push_back(CellArray<double>::Allocate(count));
        std::uninitialized_fill(arrays.back().data(), arrays.back().data() + count, static_cast<double>(i));
        arrays.back().data()[count - 1] = -static_cast<double>(i);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(arrays.back().data()) % 64, 0u) << i;
    }
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        const std::size_t count = arrays[i].capacity();
        EXPECT_EQ(arrays[i].data()[0], static_cast<double>(i));
        EXPECT_EQ(arrays[i].data()[count / 2], static_cast<double>(i));
        EXPECT_EQ(arrays[i].data()[count - 1], -static_cast<double>(i));
    }
#if defined(__linux__)
    EXPECT_GT(cell_memory::SharedSpanCount(), spansBefore + 1);
#endif
    for (std::size_t i = 0; i < arrays.size(); i += 2) arrays[i] = CellArray<double>();
    arrays.clear();
    EXPECT_EQ(cell_memory::SharedSpanCount(), spansBefore);
    // Texts, constructed in a span and destroyed with their array.
    CellArray<std::string> texts = CellArray<std::string>::Allocate(smallest);
    std::uninitialized_fill(texts.data(), texts.data() + smallest, std::string(40, 't'));
    texts.MarkConstructed();
    EXPECT_EQ(texts.data()[smallest - 1], std::string(40, 't'));
}

#if defined(__linux__)
TEST(CellArray, AMappedArrayBeginsOnAHugePageBoundary) {
    // The kernel backs only whole aligned 2 MiB spans with huge pages.
    const CellArray<double> values = CellArray<double>::Allocate(cell_memory::kMappedBytes / sizeof(double) * 2);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % (std::uintptr_t{2} << 20), 0u);
}
#endif

}  // namespace
