#pragma once
// The result-file keys of a "DataFile" and the StressScenario Code whose
// Value places each file in the data file's result list.

#include <array>
#include <string_view>
#include <utility>

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kResultFileKeys{{
    {"FileNameCalculatedResultAAA", "AAA"},
    {"FileNameCalculatedResultAA_PLS", "AA_PLS"},
    {"FileNameCalculatedResultAA", "AA"},
    {"FileNameCalculatedResultAA_MNS", "AA_MNS"},
    {"FileNameCalculatedResultA_PLS", "A_PLS"},
    {"FileNameCalculatedResultA", "A"},
    {"FileNameCalculatedResultA_MNS", "A_MNS"},
    {"FileNameCalculatedResultBBB_PLS", "BBB_PLS"},
    {"FileNameCalculatedResultBBB", "BBB"},
    {"FileNameCalculatedResultBBB_MNS", "BBB_MNS"},
    {"FileNameCalculatedResultBB_PLS", "BB_PLS"},
    {"FileNameCalculatedResultBB", "BB"},
    {"FileNameCalculatedResultBB_MNS", "BB_MNS"},
    {"FileNameCalculatedResultB_PLS", "B_PLS"},
    {"FileNameCalculatedResultB", "B"},
    {"FileNameCalculatedResultB_MNS", "B_MNS"},
    {"FileNameCalculatedResultEXP", "EXP"},
}};

// The scenario Code of a result-file key; null for any other tag.
inline const std::string_view* ScenarioOfResultKey(std::string_view tag) {
    for (const auto& [key, scenario] : kResultFileKeys)
        if (key == tag) return &scenario;
    return nullptr;
}
