#include "engine/run_outputs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/parallel_groups.h"

namespace {

namespace fs = std::filesystem;

class RunOutputsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("run_outputs_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        parallel_groups::SetThreadCount(0);
        fs::remove_all(dir_);
    }
    std::string P(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The names in the folder that are not final: temporary files left over.
    int Leftovers() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().find(".partial-") != std::string::npos) ++count;
        return count;
    }
    fs::path dir_;
};

TEST_F(RunOutputsTest, EveryFileTakesItsFinalNameOverEarlierResults) {
    for (int threads : {1, 2, 8}) {
        parallel_groups::SetThreadCount(threads);
        RunOutputs outputs;
        for (int i = 0; i < 12; ++i) {
            const std::string name = P("r" + std::to_string(i) + ".csv");
            std::ofstream(name) << "an earlier run\n";
            outputs.Open(name).Write("rows of " + std::to_string(i) + " at " + std::to_string(threads) + "\n");
        }
        // A later open of the same name continues the same file.
        outputs.Open(P("r3.csv")).Write("more\n");
        outputs.CommitAll();
        EXPECT_TRUE(outputs.Empty());
        for (int i = 0; i < 12; ++i) {
            std::string expected = "rows of " + std::to_string(i) + " at " + std::to_string(threads) + "\n";
            if (i == 3) expected += "more\n";
            EXPECT_EQ(Contents(P("r" + std::to_string(i) + ".csv")), expected) << i << " " << threads;
        }
        EXPECT_EQ(Leftovers(), 0) << threads;
    }
}

TEST_F(RunOutputsTest, AFailedMoveLeavesTheOthersMovedAndReportsTheFirstName) {
    for (int threads : {1, 2, 8}) {
        parallel_groups::SetThreadCount(threads);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        RunOutputs outputs;
        for (const char* name : {"a.csv", "b", "c.csv", "d", "e.csv"}) outputs.Open(P(name)).Write(name);
        // A folder that holds a file cannot be replaced by a file.
        for (const char* folder : {"b", "d"}) {
            fs::create_directories(dir_ / folder);
            std::ofstream(dir_ / folder / "kept") << "x";
        }
        try {
            outputs.CommitAll();
            ADD_FAILURE() << "no failure at " << threads;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot write file " + P("b")) << threads;
        }
        for (const char* name : {"a.csv", "c.csv", "e.csv"}) EXPECT_EQ(Contents(P(name)), name) << threads;
        EXPECT_TRUE(fs::is_directory(dir_ / "b")) << threads;
        EXPECT_TRUE(fs::is_directory(dir_ / "d")) << threads;
        EXPECT_TRUE(outputs.Empty()) << threads;
    }
}

}  // namespace
