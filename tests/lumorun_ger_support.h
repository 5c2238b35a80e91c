#pragma once
// Runs the built lumorun on the small German fixtures (tests/fixtures/ger):
// the configuration template with its placeholders filled, the one-loan tape
// and the post code tables.

#include <string>
#include <vector>

#include "tests/e2e_model.h"

namespace gere2e {

inline const std::string kFixtures = std::string(FIXTURES_DIR) + "/ger/";

// aDIAAdj for months 1 to `last`: 1, but 1.5 in month 12.
inline std::string DIA(int last) {
    std::string xml = "<Assumption><Code>aDIAAdj</Code><Datatype>MATRIX1D</Datatype><Matrix1D>";
    for (int k = 1; k <= last; ++k)
        xml += "<Cell><IDX1>" + std::to_string(k) + "</IDX1><Value>" + (k == 12 ? "1.5" : "1") + "</Value></Cell>";
    return xml + "</Matrix1D></Assumption>";
}

// The fixture with the files of `copied`, in one chunk, without caches,
// with the amortisation files on and the timing adjustment of 24 months.
class GerRun : public e2e::ModelRun {
protected:
    explicit GerRun(std::vector<std::string> copied = {"tape.csv", "zip_hpi.csv", "zip_ppi.csv"})
        : ModelRun(kFixtures, std::move(copied),
                   {{"@CHUNK@", "300000"},
                    {"@SERIALIZE@", "FALSE"},
                    {"@USEBIN@", "FALSE"},
                    {"@SERIALIZELARGE@", "FALSE"},
                    {"@USEBINLARGE@", "FALSE"},
                    {"@TAPE@", "tape.csv"},
                    {"@INTERNAL@", "TRUE"},
                    {"@DIA@", DIA(24)}}) {}
};

}  // namespace gere2e
