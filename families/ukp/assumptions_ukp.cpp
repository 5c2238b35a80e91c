/*
 * Connects configuration names to the members of the UKP assumption set and completes the set once
 * it is loaded. Values pass through SetValueAssumption, which converts one name itself and hands
 * every name on to the family base; DescribeAssumption makes the same exception when reporting.
 * SetDerivedAssumptions must follow the loading, because it takes the last index quarter from the
 * size of aIndexTable.
 */
#include "families/ukp/assumptions_ukp.h"

#include "config/assumption_text.h"
#include "config/model_vocabulary.h"
#include "config/name_findings.h"
#include "families/common/family_vocabulary.h"

const AssumptionBinder<AssumptionsUKP>& AssumptionsUKP::Binder() {
#define LUMO_UKP_BIND(kind, member) LUMO_BIND(AssumptionsUKP, kind, member)
    // Built once and shared by every set, so entries refer to members of the class and not to one
    // object. A ReadOnly entry can be found by name but takes no value from the binder.
    static const SetBinder binder = FamilyBinder(std::array{
        LUMO_UKP_BIND(Decimal, aAssumedSVRMarginIncreasing),
        LUMO_UKP_BIND(Decimal, aAssumedSVRMarginStableDecreasing),
        LUMO_UKP_BIND(Decimal, aAssumedForeclosurePeriod),
        // Set by SetValueAssumption.
        LUMO_UKP_BIND(ReadOnly, aAssumedIOMaturityExtension),
        LUMO_UKP_BIND(ReadOnly, aMissingPostcodeRegion),
        LUMO_UKP_BIND(Vector, aSustainableHPD),
        LUMO_UKP_BIND(Vector, aFTBHit),
        LUMO_UKP_BIND(Vector, aFSAAdj),
        LUMO_UKP_BIND(Vector, aInterestRateIndexValuesMatrix),
        LUMO_UKP_BIND(Vector, aScenarioMultiplier),
        LUMO_UKP_BIND(Vector, aGeoScenarioMultiplier),
        LUMO_UKP_BIND(Vector, aForeclosureTiming),
        LUMO_UKP_BIND(Table, aMVDTable),
        LUMO_UKP_BIND(Spectrum, lstSLTVBuckets),
        LUMO_UKP_BIND(Spectrum, lstCCJBuckets),
    });
#undef LUMO_UKP_BIND
    return binder;
}

void AssumptionsUKP::SetValueAssumption(const std::string& name, int code, const std::string& value,
                                        const std::string& listCode) {
    // The integer conversion under the decimal code: 30.9 months are 30.
    if (code == assumption_code::kDecimal && name == "aAssumedIOMaturityExtension")
        aAssumedIOMaturityExtension = AtoiLike(value);
    // Runs for aAssumedIOMaturityExtension too; its entry is ReadOnly, so the whole number stored
    // above survives.
    AssumptionsFamilyCountry::SetValueAssumption(name, code, value, listCode);
}

std::optional<AssumptionDescription> AssumptionsUKP::DescribeAssumption(const std::string& name) const {
    if (name == "aAssumedIOMaturityExtension")
        return AssumptionDescription{name, false, "DECIMAL", false, std::to_string(aAssumedIOMaturityExtension)};
    return AssumptionsFamilyCountry::DescribeAssumption(name);
}

void AssumptionsUKP::SetDerivedAssumptions() {
    // Entry 0 of the table is unused, so three quarters make four rows and the last quarter is 3.
    // The cast comes before the subtraction: an empty table gives -1 and not a wrapped unsigned
    // number.
    LastIndexQuarter_ = static_cast<int>(aIndexTable.size()) - 1;
    // Replaces size and contents alike, so a second call keeps nothing of an earlier run.
    ScenarioMultiplierAdj_.assign(kScenarioValues, 0.0);
    // Any Sector but "BTL" is a text for the reports; one that spells BTL
    // otherwise is taken for a slip.
    if (model_vocabulary::SpellsOtherwise(sector_, "BTL") || model_vocabulary::SpellsOtherwise(sector_, "BUYTOLET"))
        model_vocabulary::Name("AssumptionsUKP::SetDerivedAssumptions", __LINE__,
                               name_findings::CountryPlace(countryCode_) + ", Sector",
                               model_vocabulary::OtherSpelling("Sector", sector_, "BTL",
                                                               "the pool is not read as buy-to-let: the base frequency "
                                                               "takes the debt-to-income class, not the interest "
                                                               "cover class, and rSector stays 0"));
    NameScaleSlips(*this, true);
}

std::vector<FixedText> AssumptionsUKP::FixedTexts() const {
    // The family's scale texts come first and the UKP text is added behind them.
    std::vector<FixedText> texts = ScaleFixedTexts();
    texts.push_back({FixedText::In::kList, "lstPostcode", "Other",
                     "a loan without a postcode, or with one the list lacks, has no area, and the run ends at the "
                     "first such loan"});
    return texts;
}
