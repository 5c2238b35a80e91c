// The EDW algorithm's own frame: the required-assumption check and the
// start of every scenario run.

#include "families/edw/algo_country_base_edw.h"

#include <map>

AlgoCountryBaseEDW::AlgoCountryBaseEDW(AssumptionsEDW* assumptions, AlgoState* state)
    : AlgoFamilyCountry(assumptions, state, "EDW"), edwAssumptions_(assumptions) {}

void AlgoCountryBaseEDW::CheckRequiredAssumptions() {
    if (edwAssumptions_->countryName_ == "Bespoke") return;
    // By name, so the descriptions come in name order.
    static const std::map<std::string, std::string> required = {{"aClosingDate", "Transaction closing date"},
                                                                {"aAverageCDR", "Average CDR"}};
    edwAssumptions_->CheckOverriddenAssumptions(required);
}

void AlgoCountryBaseEDW::PrepareScenario(bool isFirstScenario) { SetScenarioFloor(SetScalePositions(isFirstScenario)); }
