/*
 * Turns the scenario and loan settings of a run's configuration into the values RunSelection
 * holds. ReadStressScenarios walks the scenarios in document order and adds a country to the
 * parallel vectors only if one of them is selected; ReadRunOptions takes a non-empty countryCodes
 * as the sign to stop looking. Odd but readable texts are reported through name_findings and the
 * run goes on, while texts that give no number throw.
 */
#include "config/run_selection.h"

#include <cctype>
#include <stdexcept>

#include "config/assumption_text.h"
#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/checked_read.h"
#include "core/int_text.h"

namespace {

bool IsAllInAnyCase(const std::string& text) {
    static constexpr char kAll[] = "ALL";
    if (text.size() != 3) return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != kAll[i]) return false;
    return true;
}

}  // namespace

void RunSelection::ReadStressScenarios(const ConfigElement& scenarios, int modelCode, const std::string& where,
                                       const std::string& codeText) {
    const std::string place =
        (where.empty() ? std::string() : where + ", ") + "RunOptions/StressScenarios/StressScenario";
    // Starts at 0 for each element, so the member is replaced rather than raised: after an earlier
    // 5, Values 2 and 3 leave 3, while an element without a positive Value leaves 5.
    int highest = 0;
    bool selected = false;
    // The Code and the Value carry over to a scenario that lacks its own.
    std::string code;
    std::string valueText;
    std::vector<StressScenarioEntry> entries;
    for (const ConfigElement& scenario : scenarios.Children("StressScenario")) {
        const bool ownCode = scenario.Has("Code");
        if (ownCode) code = scenario.ChildText("Code");
        const std::string at = code.empty() ? place : place + " " + code;
        if (scenario.Has("Value")) {
            valueText = scenario.ChildText("Value");
            // Converted before Run is looked at, so an unreadable Value throws even for a scenario
            // that does not run.
            const int value = Stoi(valueText);
            // The Value is the scenario's column in every per-scenario table:
            // a text that is not wholly a whole number ("2.5", "2nd") runs
            // the scenario of the number it starts with.
            const std::string slip = value_reading::WholeNumberSlip(valueText);
            if (!slip.empty())
                name_findings::AddValue("RunSelection::ReadStressScenarios", __LINE__,
                                        at + ": " + value_reading::Element("Value", valueText) + " " + slip);
            if (value > highest) {
                highest = value;
                highestScenarioValue = value;
            }
            // Only a scenario with its own Value gets here: after AA with 3, a BB without Value
            // has 3 in its entry but no place in this map.
            scenarioValues.emplace(code, value);
        }
        bool selectedHere = false;
        if (!scenario.Has("Run")) {
            name_findings::Add("RunSelection::ReadStressScenarios", __LINE__,
                               at + ": it has no Run: it is read as FALSE, the scenario does not run");
        } else if (scenario.Placed(at).Switch("Run", "the scenario does not run")) {
            const int value = Stoi(valueText);
            selectedHere = true;
            // The first selected scenario opens the country's slot, which back() below relies on.
            if (!selected) {
                selected = true;
                countryCodes.push_back(modelCode);
                countryCodeTexts.push_back(codeText);
                selectedScenarios.emplace_back();
            }
            selectedScenarios.back().push_back(value);
        }
        StressScenarioEntry entry{code, !valueText.empty(), 0, selectedHere, ownCode};
        if (entry.hasValue) entry.value = Stoi(valueText);
        entries.push_back(std::move(entry));
    }
    // Appended under the same condition as countryCodes, so one index means the same country in
    // all these vectors, as CheckScenarioValues assumes.
    if (selected) {
        scenarioEntries.push_back(std::move(entries));
        scenarioPlaces.push_back(where);
    }
}

std::string ReadLoanSelection(const ConfigElement& audit) {
    const std::string text = audit.ChildText("LoansSelected");
    if (text.empty() || text == "ALL") return text;
    const std::string place = audit.Place() + ": " + value_reading::Element("LoansSelected", text);
    // The line is passed in because __LINE__ inside the lambda would give the same line for every
    // finding.
    const auto note = [&](int line, const std::string& what) {
        name_findings::AddValue("ReadLoanSelection", line, place + " " + what);
    };
    if (IsAllInAnyCase(text)) {
        note(__LINE__, "is read as ALL, which it differs from only in letter case: every loan runs");
        return "ALL";
    }
    const std::string slip = value_reading::WholeNumberSlip(text);
    // A text without a number at its start says nothing of the loans to run.
    if (slip == "is not a whole number: it is read as 0")
        throw std::runtime_error("CONFIG," + place +
                                 " is neither ALL nor a tape line number: the run cannot tell which loans to run; "
                                 "write ALL to run every loan, or the number (from 1) of the tape line to run");
    const int line = AtoiLike(text);
    const std::string runs = line > 0 ? "only tape line " + IntToString(line) + " runs"
                                      : "it names no tape line (they are counted from 1), and every loan runs";
    if (!slip.empty())
        note(__LINE__, slip + ": " + runs);
    else if (line <= 0)
        note(__LINE__, "names no tape line (they are counted from 1): every loan runs");
    // Gives back digits only: "5th" becomes "5". A 0 stays "0" and is not turned into "ALL".
    return IntToString(line);
}
