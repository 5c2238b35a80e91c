#pragma once
// Runs the built lumorun on the small Dutch fixtures (tests/fixtures/ned):
// the configuration template with its placeholders filled, and readers for
// the result rows, the guarantee files and the deal result XML.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e_model.h"

namespace nede2e {

namespace fs = std::filesystem;

inline const std::string kFixtures = std::string(FIXTURES_DIR) + "/ned/";

// The visible calculated columns of a configuration, in order.
inline std::string Fields(const std::vector<std::string>& columns) { return e2e::VisibleFields(columns); }

// "aNHGDefaultDistribution" over rows 1 to `rows` and columns 1 to 3: year 0
// is the first curve, year 1 the second, and the third takes half of each.
inline std::string Distribution(int rows = 31) {
    std::string xml;
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= 3; ++j) {
            const char* value = (i == 1 && j == 1) || (i == 2 && j == 2) ? "1" : (i <= 2 && j == 3) ? "0.5" : "0";
            xml += "<Cell><IDX1>" + std::to_string(i) + "</IDX1><IDX2>" + std::to_string(j) + "</IDX2><Value>" +
                   value + "</Value></Cell>";
        }
    return xml;
}

inline std::string VectorCells(const std::vector<std::pair<int, std::string>>& cells) {
    std::string xml;
    for (const auto& [index, value] : cells)
        xml += "<Cell><IDX1>" + std::to_string(index) + "</IDX1><Value>" + value + "</Value></Cell>";
    return xml;
}

class NedRun : public e2e::ModelFixture {
protected:
    NedRun()
        : ModelFixture("ned", {"tape.csv", "tape_pool.csv"},
                       {{"@CHUNK@", "100"},
                        {"@AARUN@", "FALSE"},
                        {"@BADRUN@", "FALSE"},
                        {"@FIELDS@", Fields({"cFoFAdjperLoan"})},
                        {"@COMPLIANCE@", VectorCells({{1, "0.95"}, {2, "0.9"}})},
                        {"@DISTRIBUTION@", Distribution()}}) {}
};

}  // namespace nede2e
