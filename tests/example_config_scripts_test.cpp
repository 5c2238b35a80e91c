// Each bundled example's make_config.py in a copy of its folder outside the
// repository, as the READMEs copy the examples: given the clone (LUMO), it
// writes the configuration the example ships; without it, it says how to
// name the clone and writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace {

namespace fs = std::filesystem;

class ExampleConfigScripts : public ::testing::Test {
protected:
    void SetUp() override {
        python_ = e2e::FindPython();
        if (python_.empty()) GTEST_SKIP() << "python3 not found";
    }
    // A copy of the example folder without its configuration.
    fs::path CopyWithoutConfiguration(const fs::path& example) {
        const fs::path copy = dir_ / example.filename().string();
        fs::copy(example, copy, fs::copy_options::recursive);
        fs::remove(copy / "config.xml");
        return copy;
    }
    std::string python_;
    e2e::ScratchDir dir_;
};

TEST_F(ExampleConfigScripts, EachWritesItsConfigurationInACopyOfItsFolderGivenTheClone) {
    const fs::path examples = fs::path(EXAMPLES_DIR);
    const std::string clone = "LUMO=" + examples.parent_path().string();
    int scripts = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(examples)) {
        if (!fs::exists(entry.path() / "make_config.py")) continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++scripts;
        const fs::path copy = CopyWithoutConfiguration(entry.path());
        const e2e::RunResult r = e2e::Run("/usr/bin/env", {clone, python_, "make_config.py"}, copy);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(e2e::ReadFile(copy / "config.xml"), e2e::ReadFile(entry.path() / "config.xml"));
    }
    EXPECT_GE(scripts, 17);
}

TEST_F(ExampleConfigScripts, WithoutTheCloneAScriptSaysHowToNameItAndWritesNothing) {
    const fs::path copy = CopyWithoutConfiguration(fs::path(EXAMPLES_DIR) / "ned");
    const e2e::RunResult r = e2e::Run("/usr/bin/env", {"-u", "LUMO", python_, "make_config.py"}, copy);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "make_config.py writes with examples/config_xml.py of a Lumo clone, which is not in the folder above "
              "this one: name the clone (LUMO=~/lumo python3 make_config.py) or run it in the clone\n");
    EXPECT_FALSE(fs::exists(copy / "config.xml"));
    // Its tape generator, which takes the columns from it, needs no clone.
    EXPECT_EQ(e2e::Run("/usr/bin/env", {"-u", "LUMO", python_, "generate_tape.py", "5"}, copy).exitCode, 0);
    EXPECT_EQ(e2e::SplitLines(e2e::ReadFile(copy / "Pool_DutchExample.csv")).size(), 5u);
}

}  // namespace
