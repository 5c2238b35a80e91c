#pragma once
// The US fixture (tests/fixtures/us) through lumorun: its configuration
// template filled in a scratch folder beside copies of its tapes and tables.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e_model.h"

namespace ustest {

namespace fs = std::filesystem;

inline const std::string kUsFixtures = std::string(FIXTURES_DIR) + "/us/";

class LumorunUS : public e2e::ModelFixture {
protected:
    LumorunUS()
        : ModelFixture("us", {"tape.csv", "tape_l2.csv", "tape_excluded.csv", "tape_groups.csv"},
                       {{"@SERLARGE@", "FALSE"},
                        {"@USELARGE@", "FALSE"},
                        {"@BRUN@", "TRUE"},
                        {"@OUTPUTS@", ""},
                        {"@EXCLUSION@", "TRUE"},
                        {"@GROUPS@", "FALSE"},
                        {"@MINCOUNT@", "1"},
                        {"@FOFLIMIT@", "1"},
                        {"@REPORTS@", ""}}) {
        settings["@TABLES@"] = (dir / "tables").string();
    }

    void SetUp() override {
        ModelRun::SetUp();
        // The tables are copied too: the cache of large tables is written
        // beside them.
        fs::create_directory(dir / "tables");
        for (const auto& entry : fs::directory_iterator(kUsFixtures + "tables"))
            fs::copy_file(entry.path(), dir / "tables" / entry.path().filename());
    }
};

}  // namespace ustest
