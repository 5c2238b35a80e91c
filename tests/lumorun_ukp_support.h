#pragma once
// Runs the built lumorun on the small UKP fixtures (tests/fixtures/ukp): the
// configuration template with its placeholders filled, the one-loan and the
// pool tapes, and every output file of a run.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/e2e_model.h"

namespace ukpe2e {

inline const std::string kFixtures = std::string(FIXTURES_DIR) + "/ukp/";
// The result files of the scenario values 1 to 7.
inline const std::vector<std::string> kScenarioNames = {"AAA", "AA", "A", "BBB", "BB", "B", "EXP"};

class UkpRun : public e2e::ModelRun {
protected:
    UkpRun()
        : ModelRun(kFixtures, {"tape.csv", "tape_pool.csv"},
                   {{"@CODE@", "UKP"},
                    {"@CHUNK@", "300000"},
                    {"@TAPE@", "tape.csv"},
                    {"@SERIALIZE@", "FALSE"},
                    {"@USEBIN@", "FALSE"},
                    {"@OVERRIDDEN@", "TRUE"},
                    {"@HPD@", e2e::ReadFile(kFixtures + "hpd.xml")}}) {
        for (int v = 1; v <= 7; ++v) settings["@RUN" + std::to_string(v) + "@"] = "TRUE";
    }

    // Every output file of a run, by name.
    std::map<std::string, std::string> Outputs() {
        std::map<std::string, std::string> files;
        for (const std::string& name : kScenarioNames) files["result_" + name + ".csv"] = Read("result_" + name + ".csv");
        files["deal.xml"] = Read("deal.xml");
        return files;
    }
};

}  // namespace ukpe2e
