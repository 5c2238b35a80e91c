/*
 * Ties configuration names to the members of the EDW assumption set, derives what depends on the
 * loaded tables and reports the configuration's fixed texts. One binder, built on first use,
 * serves all instances, while derivation works on a single object and has to follow loading
 * because it measures aIndexTable.
 */
#include "families/edw/assumptions_edw.h"

#include "families/common/family_vocabulary.h"

const AssumptionBinder<AssumptionsEDW>& AssumptionsEDW::Binder() {
    // The tables whose cell stores keep the standard library's own text.
    static constexpr SetBinder::Hooks kStandardText{.subscriptText = true};
#define LUMO_EDW_BIND(kind, member) LUMO_BIND(AssumptionsEDW, kind, member)
    // The first argument adds the members EDW declares itself; the second sets the error text by
    // name and so can also reach shared tables such as aPaymentRatio.
    static const SetBinder binder = FamilyBinder(
        std::array{
            LUMO_EDW_BIND(Decimal, aFTBHit),
            LUMO_EDW_BIND(Decimal, aFSAAdj),
            LUMO_EDW_BIND(Vector, aForeignBorrowerHit),
            LUMO_EDW_BIND(Vector, aPayFreqHit),
            LUMO_EDW_BIND(Vector, aGeoAreaToJumboGroup),
            LUMO_EDW_BIND(Vector, aBKRHit),
            LUMO_EDW_BIND(Vector, aFrontDefaultDistr),
            LUMO_EDW_BIND(Vector, aBackDefaultDistr),
            LUMO_EDW_BIND(Vector, aGuaranteeProviderHit),
            LUMO_EDW_BIND(Table, aForeclosureTiming),
            LUMO_EDW_BIND(Table, aScenarioMultiplier),
            LUMO_EDW_BIND(Table, aGeoScenarioMultiplier),
        },
        {{"aInterestOnlyHit", kStandardText},
         {"aScenarioMultiplier", kStandardText},
         {"aGeoScenarioMultiplier", kStandardText},
         {"aPaymentRatio", kStandardText},
         {"aMortgageConversionFactor", kStandardText}});
#undef LUMO_EDW_BIND
    return binder;
}

void AssumptionsEDW::SetDerivedAssumptions() {
    // The conversion comes before the subtraction because size() is unsigned: an empty table gives
    // -1, not a huge number.
    UsableIndexQuarters_ = static_cast<double>(aIndexTable.size()) - 1.0;
    // Only missing entries become 0, so deriving again does not wipe multipliers already adjusted.
    ScenarioMultiplierAdj_.resize(kScenarioValues, 0.0);
    NameBespokeSpelling(*this, "the deal's overrides of aAverageCDR and aClosingDate are required");
    NameScaleSlips(*this, true);
}

std::vector<FixedText> AssumptionsEDW::FixedTexts() const {
    // Starts from the texts of the scale, then adds the one EDW needs.
    std::vector<FixedText> texts = ScaleFixedTexts();
    texts.push_back({FixedText::In::kSpectrum, "lstICRBuckets", "Class -1",
                     "no band is that of no rental income, so every loan is taken to have some: a buy-to-let loan "
                     "takes the interest cover class and any other its debt-to-income class without the buy-to-let "
                     "share"});
    return texts;
}
