#include "engine/run_outputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/testing/config_test_support.h"
#include "core/parallel_groups.h"

namespace {

namespace fs = std::filesystem;
using configtest::ReadAll;
using configtest::ScratchDir;

// The names in the folder that are not final: temporary files left over.
int Leftovers(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".partial-") != std::string::npos) ++count;
    return count;
}

class RunOutputsTest : public ::testing::Test {
protected:
    void TearDown() override { parallel_groups::SetThreadCount(0); }
    ScratchDir scratch_;
};

TEST_F(RunOutputsTest, EveryFileTakesItsFinalNameOverEarlierResults) {
    for (int threads : {1, 2, 8}) {
        parallel_groups::SetThreadCount(threads);
        RunOutputs outputs;
        for (int i = 0; i < 12; ++i) {
            const std::string name = scratch_.File("r" + std::to_string(i) + ".csv");
            std::ofstream(name) << "an earlier run\n";
            outputs.Open(name).Write("rows of " + std::to_string(i) + " at " + std::to_string(threads) + "\n");
        }
        // A later open of the same name continues the same file.
        outputs.Open(scratch_.File("r3.csv")).Write("more\n");
        outputs.CommitAll();
        EXPECT_TRUE(outputs.Empty());
        for (int i = 0; i < 12; ++i) {
            std::string expected = "rows of " + std::to_string(i) + " at " + std::to_string(threads) + "\n";
            if (i == 3) expected += "more\n";
            EXPECT_EQ(ReadAll(scratch_.File("r" + std::to_string(i) + ".csv")), expected) << i << " " << threads;
        }
        EXPECT_EQ(Leftovers(scratch_.File("")), 0) << threads;
    }
}

// Whatever number of threads moved them, a move that fails takes every file
// moved before it back: the earlier run's files stay, and the run keeps all
// of its own incomplete.
TEST_F(RunOutputsTest, AFailedMoveTakesTheOthersBackAndReportsTheFirstName) {
    for (int threads : {1, 2, 8}) {
        parallel_groups::SetThreadCount(threads);
        // A folder of its own for each number of threads.
        const fs::path dir = scratch_.File("at" + std::to_string(threads));
        fs::create_directories(dir);
        const auto P = [&dir](const std::string& name) { return (dir / name).string(); };
        RunOutputs outputs;
        std::ofstream(P("c.csv")) << "an earlier run\n";
        for (const char* name : {"a.csv", "b", "c.csv", "d", "e.csv"}) outputs.Open(P(name)).Write(name);
        // A folder that holds a file cannot be replaced by a file.
        for (const char* folder : {"b", "d"}) {
            fs::create_directories(dir / folder);
            std::ofstream(dir / folder / "kept") << "x";
        }
        try {
            outputs.CommitAll();
            ADD_FAILURE() << "no failure at " << threads;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot write file " + P("b") + ": Is a directory") << threads;
        }
        EXPECT_EQ(ReadAll(P("c.csv")), "an earlier run\n") << threads;
        for (const char* name : {"a.csv", "e.csv"}) EXPECT_FALSE(fs::exists(P(name))) << name << " " << threads;
        EXPECT_TRUE(fs::is_directory(dir / "b")) << threads;
        EXPECT_TRUE(fs::is_directory(dir / "d")) << threads;
        EXPECT_EQ(outputs.KeepIncomplete(),
                  (std::vector<std::string>{P("a.csv.incomplete"), P("b.incomplete"), P("c.csv.incomplete"),
                                            P("d.incomplete"), P("e.csv.incomplete")}))
            << threads;
        for (const char* name : {"a.csv", "b", "c.csv", "d", "e.csv"})
            EXPECT_EQ(ReadAll(P(name) + ".incomplete"), name) << threads;
        EXPECT_TRUE(outputs.Empty()) << threads;
    }
}

}  // namespace
