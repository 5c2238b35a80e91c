/*
 * Checks the scenario text of a report and turns it into a scenario number, both by one table of
 * names. ReadExecuteFor returns the text unchanged even after reporting it; the fallback to 1
 * happens in ExecuteForScenario.
 */
#include "config/execute_for.h"

#include "config/config_element.h"
#include "config/name_findings.h"
#include "config/value_reading.h"

namespace {

// The order carries the meaning: the name at index i stands for scenario i + 1, so "ThirdScenario"
// at index 2 gives 3. The loop bound in ExecuteForScenario has to follow the table's length.
constexpr std::string_view kNames[] = {
    "FirstScenario",    "SecondScenario",  "ThirdScenario",      "FourthScenario",     "FifthScenario",
    "SixthScenario",    "SeventhScenario", "EighthScenario",     "NinthScenario",      "TenthScenario",
    "EleventhScenario", "TwelfthScenario", "ThirteenthScenario", "FourteenthScenario", "FifteenthScenario"};

}  // namespace

int ExecuteForScenario(std::string_view executeFor, int lastScenario) {
    for (int i = 0; i < 15; ++i)
        if (executeFor == kNames[i]) return i + 1;
    if (executeFor == "LastScenario") return lastScenario;
    // "AllScenarios" ends here too, so a caller has to tell it apart beforehand.
    return 1;
}

std::string ReadExecuteFor(const ConfigElement& calculations) {
    const std::string text = calculations.ChildText("ExecuteFor");
    if (text == "AllScenarios" || text == "LastScenario") return text;
    for (const std::string_view name : kNames)
        if (text == name) return text;
    name_findings::Add("ReadExecuteFor", __LINE__,
                       calculations.Place() + ": " + value_reading::Element("ExecuteFor", text) +
                           " is none of AllScenarios, FirstScenario, SecondScenario ... FifteenthScenario and "
                           "LastScenario: it is read as FirstScenario, the figure of scenario value 1");
    return text;
}
