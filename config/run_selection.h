#pragma once
// What the run-options reader learns for the run driver: the country to run,
// its rating scenarios, the audit file and the loan selection.

#include <map>
#include <string>
#include <vector>

#include "config/config_element.h"

// One "StressScenario" as the run reads it: the Code and the Value in force
// at its end (both carry over from the scenario before when it lacks them),
// and whether its Run selected it.
struct StressScenarioEntry {
    std::string code;
    bool hasValue = false;
    int value = 0;
    bool selected = false;
    // Whether the scenario has a Code of its own (else it carries over).
    bool ownCode = false;
};

struct RunSelection {
    std::string auditFilePath;
    // "ALL" or empty (every loan), or the number of the one tape line to
    // run, as ReadLoanSelection gives it.
    std::string loansSelected = "ALL";
    // The model code of the country to run, and the Code text it was read
    // from.
    std::vector<int> countryCodes;
    std::vector<std::string> countryCodeTexts;
    // The largest "Value" of the last "StressScenarios" that had a positive one.
    int highestScenarioValue = 0;
    // "Code" -> "Value" of every StressScenario read; the first Value of a
    // Code stays.
    std::map<std::string, int> scenarioValues;
    // Per entry of countryCodes, the Values whose "Run" is "TRUE", in order.
    std::vector<std::vector<int>> selectedScenarios;
    // Per entry of countryCodes, every StressScenario of its element, in
    // document order, and the place of the element ("Country UK").
    std::vector<std::vector<StressScenarioEntry>> scenarioEntries;
    std::vector<std::string> scenarioPlaces;

    // Reads the "StressScenario" children of a "StressScenarios" element
    // (every one, when the element is written more than once); at the first
    // selected one the country's model code joins countryCodes.
    // A "Value" that is not an integer throws the stoi exceptions. A "Run"
    // text that is neither TRUE nor FALSE is reported (config/name_findings.h)
    // at `where` ("Country UK").
    void ReadStressScenarios(const ConfigElement& scenarios, int modelCode, const std::string& where = "",
                             const std::string& codeText = "");
};

// The "LoansSelected" of an "AuditMode" element as the run takes it: "ALL"
// (also for ALL in another letter case, named) or empty for every loan, or
// the whole number the text starts with, in digits. A number that is not
// the whole text, or that names no line (0 or below), is named with what
// runs (config/name_findings.h); a text that starts with no number cannot
// say which loans run and is refused: std::runtime_error "CONFIG,<place>:
// <LoansSelected>line 5</LoansSelected> is neither ALL nor a tape line
// number: ...".
std::string ReadLoanSelection(const ConfigElement& audit);
