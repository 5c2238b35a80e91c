// The first reader of a run: which country runs, with which scenarios.

#include <map>
#include <string>

#include "config/config_document.h"
#include "config/config_parser.h"
#include "config/name_findings.h"
#include "core/codes.h"
#include "core/path_join.h"

void ConfigParser::ReadRunOptions(RunSelection& model) const {
    const ConfigDocument& document = RunDocument();
    // Neither is cleared between Countries: a Country without Code runs under
    // the code of the one before it.
    std::string countryCode;
    std::string filesPath;
    for (const xercesc::DOMElement* country : xmldom::Children(document.Root(), "Country")) {
        for (const xercesc::DOMElement* child : xmldom::Children(country)) {
            const std::string tag = xmldom::Name(child);
            if (tag == "Code") {
                countryCode = xmldom::FirstChildText(child);
            } else if (tag == "RunOptions") {
                // A Country passed over leaves the scenario table as it found
                // it: its Codes would otherwise keep their Values for the
                // Country that runs, and place its result files by them.
                const std::map<std::string, int> valuesBefore = model.scenarioValues;
                const int highestBefore = model.highestScenarioValue;
                for (const xercesc::DOMElement* option : xmldom::Children(child)) {
                    const std::string optionTag = xmldom::Name(option);
                    if (optionTag == "StressScenarios") {
                        model.ReadStressScenarios(option, CountryModelCode(countryCode),
                                                  name_findings::CountryPlace(countryCode));
                    } else if (optionTag == "FilesPath") {
                        filesPath = xmldom::FirstChildText(option);
                    } else if (optionTag == "AuditMode") {
                        for (const xercesc::DOMElement* audit : xmldom::Children(option)) {
                            const std::string auditTag = xmldom::Name(audit);
                            if (auditTag == "FileNameAudit") {
                                model.auditFilePath = JoinConfiguredPath(filesPath, xmldom::FirstChildText(audit));
                            } else if (auditTag == "LoansSelected") {
                                model.loansSelected = xmldom::FirstChildText(audit);
                            }
                        }
                    }
                }
                // A run takes the first Country that selects a scenario.
                if (!model.countryCodes.empty()) return;
                model.scenarioValues = valuesBefore;
                model.highestScenarioValue = highestBefore;
            }
        }
    }
}
