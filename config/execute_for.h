#pragma once
// The scenario Value a report's "ExecuteFor" names: "FirstScenario" 1 to
// "FifteenthScenario" 15, "LastScenario" the number of stress scenarios, any
// other text 1 ("AllScenarios" has one figure per scenario instead).

#include <string_view>

int ExecuteForScenario(std::string_view executeFor, int lastScenario);
