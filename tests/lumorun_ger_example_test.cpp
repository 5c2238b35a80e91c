// The bundled German example deal run end to end through lumorun on a tape
// its generator writes: the configuration and post-code tables as shipped
// (and as make_config.py writes them), one finite result row per loan and
// scenario, one amortisation result file per scenario, and the amortisation
// getters in the deal result XML.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace {

namespace fs = std::filesystem;

const char* const kExampleScenarios[] = {"AAA", "AA", "A", "BBB", "BB", "B"};

TEST(LumorunGermanExample, TheGeneratedTapeRunsWithEveryScenarioAndAmortisationFile) {
    const std::string python = e2e::FindPython();
    if (python.empty()) GTEST_SKIP() << "python3 not found";
    e2e::ScratchDir scratch;
    const fs::path shipped = std::string(EXAMPLES_DIR) + "/ger";
    // The example beside the shared configuration writer, as in the sources.
    const fs::path dir = scratch / "ger";
    fs::copy(shipped, dir, fs::copy_options::recursive);
    fs::copy_file(std::string(EXAMPLES_DIR) + "/config_xml.py", scratch / "config_xml.py");
    // The shipped files are what the script writes.
    ASSERT_EQ(e2e::Run(python, {"make_config.py"}, dir).exitCode, 0);
    for (const char* name : {"config.xml", "zip_hpi.csv", "zip_ppi.csv", "zip_state.csv"})
        EXPECT_EQ(e2e::ReadFile(dir / name), e2e::ReadFile(shipped / name)) << name;
    ASSERT_EQ(e2e::Run(python, {"generate_tape.py", "300"}, dir).exitCode, 0);

    const e2e::RunResult r = e2e::Run(LUMORUN_EXE, {"config.xml", "log.csv"}, dir);
    ASSERT_TRUE(e2e::EndedOk(r, dir));
    for (const char* scenario : kExampleScenarios) {
        const auto rows = e2e::SplitLines(e2e::ReadFile(dir / ("Result_GermanExample_" + std::string(scenario) + ".csv")));
        ASSERT_EQ(rows.size(), 300u) << scenario;
        for (const std::string& row : rows) EXPECT_EQ(row.find("nan"), std::string::npos) << scenario << ": " << row;
        // The header and the months 0 to 360 of the 30-year curve.
        const auto file = e2e::SplitLines(e2e::ReadFile(dir / ("Amortisation Results" + std::string(scenario) + ".csv")));
        EXPECT_EQ(file.size(), 362u) << scenario;
    }
    const std::string deal = e2e::ReadFile(dir / "Result_GermanExample_Deal.xml");
    for (const char* code : {"rWAFF_AM", "rWAGL_AM", "rWAGLInclCC_AM", "rWARR_AM", "rWARRInclCC_AM"}) {
        const std::size_t start = deal.find(std::string("<Code>") + code + "</Code>");
        ASSERT_NE(start, std::string::npos) << code;
        const std::string section = deal.substr(start, deal.find("</Result>", start) - start);
        const std::regex value(R"(<Value>(-?\d+\.\d{10})</Value>)");
        int values = 0;
        for (std::sregex_iterator it(section.begin(), section.end(), value), last; it != last; ++it) {
            EXPECT_TRUE(std::isfinite(std::stod((*it)[1]))) << code;
            ++values;
        }
        EXPECT_EQ(values, 6) << code;
    }
    // The frequencies of the result sets fall with the stress.
    const std::size_t waff = deal.find("<Code>rWAFF_AM</Code>");
    std::vector<double> figures;
    const std::string section = deal.substr(waff, deal.find("</Result>", waff) - waff);
    const std::regex value(R"(<Value>(-?\d+\.\d{10})</Value>)");
    for (std::sregex_iterator it(section.begin(), section.end(), value), last; it != last; ++it)
        figures.push_back(std::stod((*it)[1]));
    ASSERT_EQ(figures.size(), 6u);
    for (std::size_t i = 1; i < figures.size(); ++i) EXPECT_LT(figures[i], figures[i - 1]) << i;
}

}  // namespace
