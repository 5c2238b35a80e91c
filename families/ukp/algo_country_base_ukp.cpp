// The UKP algorithm's own frame: the required-assumption check and the
// start of every scenario run.

#include "families/ukp/algo_country_base_ukp.h"

#include <map>
#include <stdexcept>

#include "engine/algo_step_checks.h"
#include "families/common/family_checks.h"

AlgoCountryBaseUKP::AlgoCountryBaseUKP(AssumptionsUKP* assumptions, AlgoState* state)
    : AlgoFamilyCountry(assumptions, state, "UKP"), ukpAssumptions_(assumptions) {}

std::size_t AlgoCountryBaseUKP::CurrentPosition() const {
    return static_cast<std::size_t>(ukpAssumptions_->CurrentScalePos_);
}

void AlgoCountryBaseUKP::CheckRequiredAssumptions() {
    // Every deal, whatever its type; by name, so the descriptions come in
    // name order.
    static const std::map<std::string, std::string> required = {
        {"aClosingDate", "Initial Cut-Off Date"},
        {"aAverageCDR", "Average CDR"},
        {"aInterestRateIndexValuesMatrix", "Interest Rate Index"}};
    ukpAssumptions_->CheckOverriddenAssumptions(required);
}

void AlgoCountryBaseUKP::PrepareScenario(bool isFirstScenario) {
    AssumptionsUKP& a = *ukpAssumptions_;
    const int s = SetScalePositions(isFirstScenario);
    a.AdjustedRefRate_ =
        a.aAssumedRefRate - PoolTableEntry(a.aInterestRateIndexValuesMatrix, 1, "aInterestRateIndexValuesMatrix");
    SetScenarioFloor(s);
    if (a.aPostcodeToGeoRegion.empty())
        throw std::out_of_range("ASSUMPTION,aPostcodeToGeoRegion: the table is empty");
    a.aMissingPostcodeRegion = TruncatedIndex(a.aPostcodeToGeoRegion.back());
}

// The family keeps no floating balance of its own.
void AlgoCountryBaseUKP::AddFloatingBalance(int /*row*/) {}
