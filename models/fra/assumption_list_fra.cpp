// What the French steps read of the assumptions, in the order the steps
// read them: the preparation (region, indexation, decline and jumbo hit),
// the default hit steps the model keeps, the French hits and frequency, the
// default decline steps and the recovery; then the names the set takes and
// no step reads.

#include <string>

#include "engine/algo_country_base_reads.h"
#include "models/common/common_step_reads.h"
#include "models/fra/assumptions_fra.h"

// Declares which assumptions the French model takes and what becomes of a run that lacks one, and
// puts the index maps' contents into words. The table is data, so a change in what a step reads
// has to be followed here by hand: the reads in the recovery and in the jumbo rebuild name their
// assumption by the same text and carry the address of List as their scope. The description works
// on a loaded set instead, starting from the bound members' description and replacing the value
// for the two maps filled outside the binder.
const AssumptionList& AssumptionsFRA::List() {
    // Built on the first call and then shared; C++ makes that first call safe between threads. The
    // absence kind follows the read: the recovery's scenario slots end the run, while plain
    // numbers such as aForeclCost1 keep the value the set holds. Notes carry the branch
    // conditions, so a mortgage reads aDelayForAccruedInterest but none of the guarantee's slots.
    // Jumbo indexes are shifted by one: an aJumboOffset of 3 means column 2, where the rebuild
    // puts percentile 1 in bands 1 and 2, percentile 2 in band 8, percentile 3 in band 9,
    // percentile 4 from band 10 and 1.0 in bands 3 to 7.
    static const AssumptionList list({
        // Preparation.
        AssumptionSplice(algo_country_base_reads::LoanAge())
            .Note("aDateRun", "the maturity dates and the index date band are taken from day 0"),
        {"aMVDbyDistrictParis", "", WhenAbsent::kHeld, "the region key is the post code's"},
        {"aMVDTableRegion", "IDX1 region band of the region key (lstRegionIndexKeyClass)", WhenAbsent::kEndsRun},
        {"aIndexingPropertyValueSystem", "", WhenAbsent::kHeld, "no loan is revalued: both indexes are 1"},
        {"aIndexTableParisCorseDomTom", "Key1 index column, Key2 date band (lstDateIndexClass)", WhenAbsent::kHeld,
         "read only when aIndexingPropertyValueSystem is TRUE, for a region of the Paris group: its indexes are 0 and "
         "its revaluation factor nan",
         "MAP2D"},
        ReadOtherwise{{"aIndexTable", "Key1 index column, Key2 date band (lstDateIndexClass)", WhenAbsent::kHeld,
                       "read only when aIndexingPropertyValueSystem is TRUE, for a region outside the Paris group: its "
                       "indexes are 0 "
                       "and its revaluation factor nan",
                       "MAP2D"}},
        {"aNumberIndexTableParis", "IDX1 band of the region key (lstPostCodeParisCorseDomTomClass)",
         WhenAbsent::kEndsRun, "read only when aIndexingPropertyValueSystem is TRUE, for a region of the Paris group"},
        {"aNumberIndexTable", "IDX1 band of the region key (lstRegionIndexKeyMVDClass)", WhenAbsent::kEndsRun,
         "read only when aIndexingPropertyValueSystem is TRUE, for a region outside the Paris group"},
        ReadOtherwise{
            {"aIndexStartDate", "", WhenAbsent::kHeld,
             "read only when aIndexingPropertyValueSystem is TRUE: no valuation falls before the index tables"}},
        ReadOtherwise{{"aIndexCreditAppreciation", "", WhenAbsent::kHeld, "a rise of the index revalues nothing"}},
        ReadOtherwise{{"aIndexCreditDepreciation", "", WhenAbsent::kHeld, "a fall of the index revalues nothing"}},
        AssumptionSplice(algo_country_base_reads::BaseMVD())
            .Slot("cRegionMVD", "the band of the region key in lstRegionIndexKeyClass")
            .Note("aMVDTable", "the default decline step reads its row 0"),
        {"aJumboOffset", "IDX1 band of the region key (lstPostCodeJumboClass)", WhenAbsent::kEndsRun,
         "the value is the jumbo column plus 1"},
        {"aRatingScenarioPercentile", "IDX1 scenario value, IDX2 percentile 1 to 4", WhenAbsent::kHeld,
         "loading stops at the first cell of aJumboHits3DFRA, whose record names it"},
        {"aJumboHits3DFRA",
         "IDX1 jumbo band (lstFrenchJumboAndMiniFactorClass), IDX2 jumbo column (aJumboOffset - 1), IDX3 scenario "
         "value",
         WhenAbsent::kEndsRun,
         "any one cell builds the whole table from aRatingScenarioPercentile, whatever its value"},
        // The default hit steps the model keeps: their hits are no factors of
        // the French product.
        AssumptionSplice(algo_country_base_reads::UnderwriterHit())
            .Note("aUnderwriterHit", "its hit is no factor of the French product"),
        AssumptionSplice(algo_country_base_reads::FXHit()).Note("aFXHit", "its hit is no factor of the French product"),
        AssumptionSplice(algo_country_base_reads::PayFreqHit())
            .Note("aPayFreqHit", "the French step writes its hit over"),
        AssumptionSplice(algo_country_base_reads::ArrearHit())
            .Note("aArrearHit", "its hit is no factor of the French product"),
        AssumptionSplice(algo_country_base_reads::IRHit()).Note("aIRHit", "its hit is no factor of the French product"),
        AssumptionSplice(algo_country_base_reads::PaymethodHit())
            .Note("aPaymethodHit", "its hit is no factor of the French product")
            .Note("aPropValuerHit", "its hit is no factor of the French product"),
        AssumptionSplice(algo_country_base_reads::SeasoningHit())
            .Note("aSeasoningHit", "its hit is no factor of the French product"),
        AssumptionSplice(algo_country_base_reads::AggressiveLendingHit())
            .Note("aAggressiveLendingHit", "its hit is no factor of the French product"),
        // The French hits.
        {"aUnderWritingServicingQualityHit", "", WhenAbsent::kHeld, "every loan has a hit product of 0"},
        {"aUnderWritingCautions", "", WhenAbsent::kHeld, "a guaranteed loan has a hit product of 0"},
        {"aEmployeeHit", "", WhenAbsent::kHeld, "a loan it applies to has a hit product of 0"},
        {"aSelfEmployeeHit", "", WhenAbsent::kHeld, "a loan it applies to has a hit product of 0"},
        {"aCivilServantHit", "", WhenAbsent::kHeld, "a loan it applies to has a hit product of 0"},
        {"aForeignResidentHit", "", WhenAbsent::kHeld, "a loan it applies to has a hit product of 0"},
        {"aUnemployedHit", "", WhenAbsent::kHeld, "a loan it applies to has a hit product of 0"},
        {"aNocappedFloatersHit", "", WhenAbsent::kHeld, "a loan it applies to has a hit product of 0"},
        {"aIOHit", "", WhenAbsent::kHeld, "a loan it applies to has a hit product of 0"},
        {"aPaymentQuarterlyHit", "", WhenAbsent::kHeld, "a loan it applies to has a hit product of 0"},
        {"aPaymentSemiAnnualHit", "", WhenAbsent::kHeld, "a loan it applies to has a hit product of 0"},
        {"aPaymentAnnualHit", "", WhenAbsent::kHeld, "a loan it applies to has a hit product of 0"},
        {"aFirstLienMortgageHit", "", WhenAbsent::kHeld, "a loan it applies to has a hit product of 0"},
        {"aSecondLienMortgageHit", "", WhenAbsent::kHeld, "a loan it applies to has a hit product of 0"},
        {"aInsuranceGuaranteeHit", "", WhenAbsent::kHeld, "a loan it applies to has a hit product of 0"},
        {"aFirstHomeHit", "", WhenAbsent::kHeld, "a loan it applies to has a hit product of 0"},
        {"aSecondHomeHit", "", WhenAbsent::kHeld, "a loan it applies to has a hit product of 0"},
        {"aInvestmentPropHit", "", WhenAbsent::kHeld, "a loan it applies to has a hit product of 0"},
        // Frequency.
        ReadOtherwise{{"aDefaultTable",
                       "IDX1 OLTV class of cOLTV (the French lstOLTVClass), IDX2 DTI class (lstDTIClass)",
                       WhenAbsent::kEndsRun}},
        {"aRatingScenarioMultiple", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aFFoFLoansInArrears", "IDX1 scenario value, IDX2 arrears status 1 to 4", WhenAbsent::kEndsRun,
         "read only for a loan in arrears"},
        // The default decline steps the model keeps.
        AssumptionSplice(algo_country_base_reads::JumboAdj())
            .Slot("cRegionJumbo", "0: the model sets none")
            .Note("aJRegions", "its adjustment is no factor of the French recovery")
            .Note("aJumboAdj", "its adjustment is no factor of the French recovery"),
        // Recovery.
        {"aDelayForAccruedInterest", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aEURIBOR", "", WhenAbsent::kHeld, "read only for a loan without loanIRFixed"},
        {"aForeclCost1", "", WhenAbsent::kHeld, "no fixed foreclosure cost"},
        {"aForeclCost2", "", WhenAbsent::kHeld, "no foreclosure cost in proportion to the value"},
        {"aCreditGivenToCL", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a guaranteed loan (loanSecurityType 3) whose guarantor is CL"},
        {"aUnsecuredPortion", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a guaranteed loan of a borrower profile other than 2"},
        {"aCautionsForeclosurePeriod", "IDX1 scenario value", WhenAbsent::kEndsRun, "read only for a guaranteed loan"},
        {"aCautionsForeclosurePeriodPercent", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a guaranteed loan"},
        {"aUnsecuredRecovery", "IDX1 scenario value", WhenAbsent::kEndsRun, "read only for a guaranteed loan"},
        // Taken, read by no step.
        {"aFreeInterestRatesHit", "", WhenAbsent::kNotRead},
        {"aIndexEndDate", "", WhenAbsent::kNotRead},
        {"aMVDTriggerDate", "", WhenAbsent::kNotRead},
        {"aFFHitsAssumptions", "IDX1 as the reports read it", WhenAbsent::kNotRead},
        {"aStressScenarioOffset", "IDX1 as the reports read it", WhenAbsent::kNotRead},
    });
    // The reference stays valid until the program's static objects are destroyed, so a caller may
    // keep it instead of copying the list. Nothing can alter the list after it is built, because
    // it is const, and it holds no figure of any particular set: two sets with different
    // configurations share the same entries.
    return list;
}

// Answers for one name from this set's present contents, so the text depends on how far loading
// has got: asked before the index cells arrive, a map is described as empty. The two names are
// compared exactly, case included. A map added to LUMO_FRA_INDEX_MAPS gets its storage and its
// hooks from that macro but no description here until its name joins the chain below; IndexMap
// cannot stand in for the chain, since it is not a const method and this one is.
std::optional<AssumptionDescription> AssumptionsFRA::DescribeAssumption(const std::string& name) const {
    // The base goes first because it decides whether there is a description at all, and supplies
    // every part of it besides the value. The binder knows the index maps by name alone: they are
    // listed as hooked, without a member to look into, while their cells go through IndexMap into
    // the set's own maps.
    std::optional<AssumptionDescription> description = BoundAssumptions::DescribeAssumption(name);
    // The index maps, which the hooks take, hold what the binder cannot see.
    const TextDoubleMap* map = name == "aIndexTable"                   ? &aIndexTable
                               : name == "aIndexTableParisCorseDomTom" ? &aIndexTableParisCorseDomTom
                                                                       : nullptr;
    // Both tests are needed: the first keeps an empty optional from being dereferenced, the second
    // leaves the base's value in place for names other than the two maps. The count is of stored
    // keys, not of configuration cells read, so 24 entries give "a map of 24 keys". An empty map
    // matters when aIndexingPropertyValueSystem is TRUE, as the list's notes on both maps say what
    // a loan's indexes then become.
    if (description && map != nullptr)
        description->value =
            map->empty() ? std::string("an empty map") : "a map of " + std::to_string(map->size()) + " keys";
    // May still be empty, when the base had no description for the name; callers have to test it
    // before use. The result is a separate object, so changing it does not touch the set.
    return description;
}
