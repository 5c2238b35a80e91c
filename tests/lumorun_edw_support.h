#pragma once
// Runs the built lumorun on the small EDW fixtures (tests/fixtures/edw,
// written by its make_fixtures.py): the Greek deal's configuration template
// with its placeholders filled, the one-loan tape and the pool tape, and
// readers for the result rows and the deal result XML.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e_model.h"

namespace edwe2e {

namespace fs = std::filesystem;

inline const std::string kFixtures = std::string(FIXTURES_DIR) + "/edw/";
// The scenario codes of the values 1 to 7.
inline const std::vector<std::string> kScenarios = {"AAA", "AA", "A", "BBB", "BB", "B", "EXP"};

class EdwRun : public e2e::ModelRun {
protected:
    EdwRun()
        : ModelRun(kFixtures, {"tape.csv", "tape_pool.csv"},
                   {{"@CHUNK@", "100"},
                    {"@TAPE@", "tape.csv"},
                    {"@SERIALIZE@", "FALSE"},
                    {"@USEBIN@", "FALSE"},
                    {"@LARGECACHE@", "FALSE"},
                    {"@CODE@", "GRE"},
                    {"@NAME@", "Greece"},
                    {"@OVERRIDDEN@", "TRUE"},
                    {"@HPD@", e2e::ReadFile(kFixtures + "hpd.xml")},
                    {"@BORROWER@", e2e::ReadFile(kFixtures + "iborr_id.xml")}}) {
        for (int s = 1; s <= 7; ++s) settings["@RUN" + std::to_string(s) + "@"] = "TRUE";
        keepEmptyCells = true;
    }
};

}  // namespace edwe2e
