#include "core/utf8_bom.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(Utf8Bom, LengthOfTheMark) {
    EXPECT_EQ(lumo::files::Utf8BomLength("\xEF\xBB\xBF" "a,b"), 3u);
    EXPECT_EQ(lumo::files::Utf8BomLength("\xEF\xBB\xBF"), 3u);
    EXPECT_EQ(lumo::files::Utf8BomLength("\xEF\xBB"), 0u);
    EXPECT_EQ(lumo::files::Utf8BomLength("a,\xEF\xBB\xBF"), 0u);
    EXPECT_EQ(lumo::files::Utf8BomLength(""), 0u);
}

TEST(Utf8Bom, SkipLeavesTheFirstCellWhole) {
    const fs::path path = fs::temp_directory_path() / ("utf8_bom_test_" + std::to_string(::getpid()));
    struct Case {
        std::string content, rest;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF" "1,2\n", "1,2\n"},
        {"1,2\n", "1,2\n"},
        {"\xEF\xBB" "1\n", "\xEF\xBB" "1\n"},
        {"ab", "ab"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::binary) << c.content;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        lumo::files::SkipUtf8Bom(file);
        std::string rest;
        for (int ch; (ch = std::fgetc(file)) != EOF;) rest += static_cast<char>(ch);
        std::fclose(file);
        EXPECT_EQ(rest, c.rest);
    }
    fs::remove(path);
}

}  // namespace
