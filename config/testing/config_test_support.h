#pragma once
// Helpers of the configuration reader tests: fixture paths, scratch files and
// an assumption set with nothing of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/assumptions.h"

namespace configtest {

inline std::string FixturePath(const std::string& name) {
    return (std::filesystem::path(LUMO_SOURCE_DIR) / "tests" / "fixtures" / "config" / name).string();
}

// A scratch folder of its own per test, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                (std::string("configread_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Write(const std::string& name, const std::string& content) const {
        const std::string path = File(name);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TestAssumptions : public Assumptions {
public:
    std::string GetMissingAssumptions() override { return {}; }
    void SetDerivedAssumptions() override {}
};

}  // namespace configtest
