#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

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

#if defined(__linux__)
TEST(CellArray, AMappedArrayBeginsOnAHugePageBoundary) {
    // The kernel backs only whole aligned 2 MiB spans with huge pages.
    const CellArray<double> values = CellArray<double>::Allocate(cell_memory::kMappedBytes / sizeof(double) * 2);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % (std::uintptr_t{2} << 20), 0u);
}
#endif

}  // namespace
