#include "config/execute_for.h"

int ExecuteForScenario(std::string_view executeFor, int lastScenario) {
    static constexpr std::string_view kNames[] = {
        "FirstScenario",    "SecondScenario",  "ThirdScenario",      "FourthScenario",     "FifthScenario",
        "SixthScenario",    "SeventhScenario", "EighthScenario",     "NinthScenario",      "TenthScenario",
        "EleventhScenario", "TwelfthScenario", "ThirteenthScenario", "FourteenthScenario", "FifteenthScenario"};
    for (int i = 0; i < 15; ++i)
        if (executeFor == kNames[i]) return i + 1;
    if (executeFor == "LastScenario") return lastScenario;
    return 1;
}
