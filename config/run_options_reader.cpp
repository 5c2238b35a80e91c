// The first reader of a run: which country runs, with which scenarios.

#include <map>
#include <string>

#include "config/config_document.h"
#include "config/config_parser.h"
#include "config/name_findings.h"
#include "core/codes.h"
#include "core/path_join.h"

void ConfigParser::ReadRunOptions(RunSelection& model) const {
    const ConfigElement root = ConfigElement::Root(RunDocument());
    // Neither is cleared between Countries: a Country without Code runs under
    // the code of the one before it.
    std::string countryCode;
    std::string filesPath;
    for (const ConfigElement& country : root.Children("Country")) {
        if (country.Has("Code")) countryCode = country.ChildText("Code");
        const ConfigElement options = country.Child("RunOptions");
        if (!options) continue;
        // A Country passed over leaves the scenario table as it found it:
        // its Codes would otherwise keep their Values for the Country that
        // runs, and place its result files by them.
        const std::map<std::string, int> valuesBefore = model.scenarioValues;
        const int highestBefore = model.highestScenarioValue;
        if (options.Has("FilesPath")) filesPath = options.ChildText("FilesPath");
        if (const ConfigElement scenarios = options.Child("StressScenarios"))
            model.ReadStressScenarios(scenarios, CountryModelCode(countryCode), name_findings::CountryPlace(countryCode),
                                      countryCode);
        // A run takes the first Country that selects a scenario, and only
        // its audit settings: a Country passed over changes nothing. Its
        // elements are read all the same, so that what they hold that no
        // reader takes is named as in every Country the run looks at.
        const ConfigElement audit = options.Child("AuditMode");
        const bool selected = !model.countryCodes.empty();
        if (audit.Has("FileNameAudit")) {
            const std::string file = audit.ChildText("FileNameAudit");
            if (selected) model.auditFilePath = JoinConfiguredPath(filesPath, file);
        }
        if (audit.Has("LoansSelected")) {
            if (selected)
                model.loansSelected = ReadLoanSelection(audit);
            else
                audit.ChildText("LoansSelected");
        }
        if (selected) return;
        model.scenarioValues = valuesBefore;
        model.highestScenarioValue = highestBefore;
    }
}
