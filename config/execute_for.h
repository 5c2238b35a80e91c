#pragma once
// The scenario Value a report's "ExecuteFor" names: "FirstScenario" 1 to
// "FifteenthScenario" 15, "LastScenario" the number of stress scenarios, any
// other text 1 ("AllScenarios" has one figure per scenario instead).

#include <string>
#include <string_view>

int ExecuteForScenario(std::string_view executeFor, int lastScenario);

class ConfigElement;

// The "ExecuteFor" of a "Calculations" element, as written. A text that is
// none of AllScenarios, FirstScenario ... FifteenthScenario and LastScenario
// is named with them: it is read as FirstScenario.
std::string ReadExecuteFor(const ConfigElement& calculations);
