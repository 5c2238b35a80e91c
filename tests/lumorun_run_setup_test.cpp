// Lumorun's country set-up seen from outside: a country whose code names no
// model ends the run with an Error record naming the model code.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/e2e_support.h"

namespace {

using e2e::kTimestamp;
using e2e::kSeconds;

TEST(LumorunRunSetup, ACountryTextThatNamesNoModelEndsTheRunWithAnErrorRecord) {
    e2e::ScratchDir dir;
    e2e::WriteFile(dir / "config.xml",
                   "<?xml version=\"1.0\"?>\n<RunConfiguration><General/>"
                   "<Country><Code>Atlantis</Code><RunOptions><StressScenarios>"
                   "<StressScenario><Code>AAA</Code><Value>0</Value><Run>TRUE</Run></StressScenario>"
                   "</StressScenarios></RunOptions></Country></RunConfiguration>\n");
    const auto r = e2e::Run(LUMORUN_EXE, {"config.xml", "run.csv"}, dir.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(std::regex_match(r.out, std::regex(kSeconds + "\n"))) << r.out;
    const std::string log = e2e::ReadFile(dir / "run.csv");
    EXPECT_TRUE(std::regex_match(log, std::regex(kTimestamp + kSeconds + ",Error,model code 255 is not available \\(the Country's "
                                                  "<Code>Atlantis</Code> names no model: Codes are written in "
                                                  "capitals, such as UK, IRL, NED\\)\n")))
        << log;
}

}  // namespace
