// What the French steps read of the assumptions, in the order the steps
// read them: the preparation (region, indexation, decline and jumbo hit),
// the default hit steps the model keeps, the French hits and frequency, the
// default decline steps and the recovery; then the names the set takes and
// no step reads.

#include <string>

#include "models/fra/assumptions_fra.h"

namespace {

constexpr WhenAbsent kEnds = WhenAbsent::kEndsRun;
constexpr WhenAbsent kHeld = WhenAbsent::kHeld;
constexpr WhenAbsent kUnread = WhenAbsent::kNotRead;

// The note of a hit that a French condition selects.
constexpr std::string_view kZeroProduct = "a loan it applies to has a hit product of 0";

}  // namespace

const AssumptionList& AssumptionsFRA::List() {
    static const AssumptionList list({
        // Preparation.
        {"aDateRun", "", kHeld, "the maturity dates and the index date band are taken from day 0"},
        {"aMVDbyDistrictParis", "", kHeld, "the region key is the post code's"},
        {"aMVDTableRegion", "IDX1 region band of the region key (lstRegionIndexKeyClass)", kEnds},
        {"aIndexingPropertyValueSystem", "", kHeld, "no loan is revalued: both indexes are 1"},
        {"aIndexTableParisCorseDomTom", "Key1 index column, Key2 date band (lstDateIndexClass)", kHeld,
         "read only when aIndexingPropertyValueSystem is TRUE, for a region of the Paris group: its indexes are 0 "
         "and its revaluation factor nan",
         "MAP2D"},
        {"aIndexTable", "Key1 index column, Key2 date band (lstDateIndexClass)", kHeld,
         "read only when aIndexingPropertyValueSystem is TRUE, for a region outside the Paris group: its indexes are "
         "0 and its revaluation factor nan",
         "MAP2D"},
        {"aNumberIndexTableParis", "IDX1 band of the region key (lstPostCodeParisCorseDomTomClass)", kEnds,
         "read only when aIndexingPropertyValueSystem is TRUE, for a region of the Paris group"},
        {"aNumberIndexTable", "IDX1 band of the region key (lstRegionIndexKeyMVDClass)", kEnds,
         "read only when aIndexingPropertyValueSystem is TRUE, for a region outside the Paris group"},
        {"aIndexStartDate", "", kHeld,
         "read only when aIndexingPropertyValueSystem is TRUE: no valuation falls before the index tables"},
        {"aIndexCreditAppreciation", "", kHeld, "a rise of the index revalues nothing"},
        {"aIndexCreditDepreciation", "", kHeld, "a fall of the index revalues nothing"},
        {"aMVDTable", "IDX1 region band of the region key (lstRegionIndexKeyClass), IDX2 scenario value", kEnds,
         "the default decline step reads its row 0"},
        {"aJumboOffset", "IDX1 band of the region key (lstPostCodeJumboClass)", kEnds,
         "the value is the jumbo column plus 1"},
        {"aRatingScenarioPercentile", "IDX1 scenario value, IDX2 percentile 1 to 4", kHeld,
         "loading stops at the first cell of aJumboHits3DFRA, whose record names it"},
        {"aJumboHits3DFRA",
         "IDX1 jumbo band (lstFrenchJumboAndMiniFactorClass), IDX2 jumbo column (aJumboOffset - 1), IDX3 scenario "
         "value",
         kEnds, "any one cell builds the whole table from aRatingScenarioPercentile, whatever its value"},
        // The default hit steps the model keeps: their hits are no factors of
        // the French product.
        {"aUnderwriterHit", "IDX1 originator code (loanOriginator), IDX2 scenario value", kEnds,
         "its hit is no factor of the French product"},
        {"aFXHit", "IDX1 currency code (loanDenominationCurrency), IDX2 scenario value", kEnds,
         "its hit is no factor of the French product"},
        {"aPayFreqHit", "IDX1 payment frequency code (loanPayFreq), IDX2 scenario value", kEnds,
         "the French step writes its hit over"},
        {"aArrearHit", "IDX1 arrears class of loanArrsMonths (lstCurrentArrearsClass), IDX2 scenario value", kEnds,
         "its hit is no factor of the French product"},
        {"aIRHit", "IDX1 rate type code (loanIRType), IDX2 scenario value", kEnds,
         "its hit is no factor of the French product"},
        {"aPaymethodHit", "IDX1 scenario value", kEnds, "its hit is no factor of the French product"},
        {"aPropValuerHit", "IDX1 scenario value", kEnds, "its hit is no factor of the French product"},
        {"aSeasoningHit", "IDX1 band of loanTermOrig - loanTermMaturity (lstSeasoning), IDX2 scenario value", kEnds,
         "its hit is no factor of the French product"},
        {"aAggressiveLendingHit", "IDX1 scenario value", kEnds, "its hit is no factor of the French product"},
        // The French hits.
        {"aUnderWritingServicingQualityHit", "", kHeld, "every loan has a hit product of 0"},
        {"aUnderWritingCautions", "", kHeld, "a guaranteed loan has a hit product of 0"},
        {"aEmployeeHit", "", kHeld, kZeroProduct},
        {"aSelfEmployeeHit", "", kHeld, kZeroProduct},
        {"aCivilServantHit", "", kHeld, kZeroProduct},
        {"aForeignResidentHit", "", kHeld, kZeroProduct},
        {"aUnemployedHit", "", kHeld, kZeroProduct},
        {"aNocappedFloatersHit", "", kHeld, kZeroProduct},
        {"aIOHit", "", kHeld, kZeroProduct},
        {"aPaymentQuarterlyHit", "", kHeld, kZeroProduct},
        {"aPaymentSemiAnnualHit", "", kHeld, kZeroProduct},
        {"aPaymentAnnualHit", "", kHeld, kZeroProduct},
        {"aFirstLienMortgageHit", "", kHeld, kZeroProduct},
        {"aSecondLienMortgageHit", "", kHeld, kZeroProduct},
        {"aInsuranceGuaranteeHit", "", kHeld, kZeroProduct},
        {"aFirstHomeHit", "", kHeld, kZeroProduct},
        {"aSecondHomeHit", "", kHeld, kZeroProduct},
        {"aInvestmentPropHit", "", kHeld, kZeroProduct},
        // Frequency.
        {"aDefaultTable", "IDX1 OLTV class of cOLTV (the French lstOLTVClass), IDX2 DTI class (lstDTIClass)",
         kEnds},
        {"aRatingScenarioMultiple", "IDX1 scenario value", kEnds},
        {"aFFoFLoansInArrears", "IDX1 scenario value, IDX2 arrears status 1 to 4", kEnds,
         "read only for a loan in arrears"},
        // The default decline steps the model keeps.
        {"aJRegions", "IDX1 jumbo region (0: the model sets none), bands of cIndexedPropValueForJH", kEnds,
         "its adjustment is no factor of the French recovery"},
        {"aJumboAdj", "IDX1 jumbo class (aJRegions), IDX2 scenario value", kEnds,
         "its adjustment is no factor of the French recovery"},
        // Recovery.
        {"aDelayForAccruedInterest", "IDX1 scenario value", kEnds},
        {"aEURIBOR", "", kHeld, "read only for a loan without loanIRFixed"},
        {"aForeclCost1", "", kHeld, "no fixed foreclosure cost"},
        {"aForeclCost2", "", kHeld, "no foreclosure cost in proportion to the value"},
        {"aCreditGivenToCL", "IDX1 scenario value", kEnds,
         "read only for a guaranteed loan (loanSecurityType 3) whose guarantor is CL"},
        {"aUnsecuredPortion", "IDX1 scenario value", kEnds,
         "read only for a guaranteed loan of a borrower profile other than 2"},
        {"aCautionsForeclosurePeriod", "IDX1 scenario value", kEnds, "read only for a guaranteed loan"},
        {"aCautionsForeclosurePeriodPercent", "IDX1 scenario value", kEnds, "read only for a guaranteed loan"},
        {"aUnsecuredRecovery", "IDX1 scenario value", kEnds, "read only for a guaranteed loan"},
        // Taken, read by no step.
        {"aFreeInterestRatesHit", "", kUnread},
        {"aIndexEndDate", "", kUnread},
        {"aMVDTriggerDate", "", kUnread},
        {"aFFHitsAssumptions", "IDX1 as the reports read it", kUnread},
        {"aStressScenarioOffset", "IDX1 as the reports read it", kUnread},
    });
    return list;
}

std::optional<AssumptionDescription> AssumptionsFRA::DescribeAssumption(const std::string& name) const {
    std::optional<AssumptionDescription> description = BoundAssumptions::DescribeAssumption(name);
    // The index maps, which the hooks take, hold what the binder cannot see.
    const TextDoubleMap* map = name == "aIndexTable"                   ? &aIndexTable
                               : name == "aIndexTableParisCorseDomTom" ? &aIndexTableParisCorseDomTom
                                                                       : nullptr;
    if (description && map != nullptr)
        description->value =
            map->empty() ? std::string("an empty map") : "a map of " + std::to_string(map->size()) + " keys";
    return description;
}
