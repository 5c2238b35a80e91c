// What the German steps read of the assumptions, in the order the steps
// read them: the regions, the market value and the index, the frequency,
// the recovery and the amortisation profile; then the names the set takes
// and no step reads.

#include <string>

#include "engine/algo_country_base_reads.h"
#include "models/common/common_step_reads.h"
#include "models/ger/assumptions_ger.h"

// The table is built on the first call and shared by every later one. An entry gives the
// assumption's name, what its indexes or keys stand for, what its absence means, and where needed
// a note on the consequence and the kind of value. The names and notes are plain text that the
// compiler does not compare with the members or the steps. Whoever changes a default, an index or
// the point where a step reads a value must change the entry as well, and move it if the reading
// order changes.
const AssumptionList& AssumptionsGER::List() {
    // An entry marked `kHeld` can still stop a run, as its note then says: without
    // `aPriorChargeThres` the threshold stays 0, and `SetDerivedAssumptions` refuses it while
    // loading. Groups taken from `algo_country_base_reads` are shared entries; where the German
    // steps differ, the splice adapts them here, for instance to the class list `lstDTIClass` or
    // to arrears in days. Index positions count from 1: with an index start in 2000, a valuation
    // in 2005 is read at IDX1 6. The last group is listed although no step reads it, so that those
    // names are still described as accepted.
    static const AssumptionList list({
        // Regions from the post codes.
        {"aMapZipToHPI", "Key1 post code (a number)", WhenAbsent::kHeld,
         "every property takes the house-price region 6, the decline region 3 and the state 10", "MAP1D"},
        {"aMapZipToPPI", "Key1 post code (a number)", WhenAbsent::kHeld,
         "a property of a known post code takes the decline region 3, every borrower the region 3", "MAP1D"},
        {"aMapZipToState", "Key1 post code (a number)", WhenAbsent::kHeld, "every state is 10", "MAP1D"},
        // Preparation: the market value and the terms.
        algo_country_base_reads::LoanAge(),
        {"aPropTypetoMap", "IDX1 property type code (propPropertyType)", WhenAbsent::kEndsRun},
        {"aDTIDefault", "", WhenAbsent::kHeld,
         "a loan without propValueOrig has an infinite market value (the lender's valuation over 0)"},
        // House-price index.
        {"aMinValuationDate", "", WhenAbsent::kHeld,
         "a loan without propValueDateLatest is valued in the first index year"},
        ReadOtherwise{
            {"aIndexStartDate", "", WhenAbsent::kHeld,
             "the index year falls outside the index tables: the run ends with ASSUMPTION,aIndexTablePropType"}},
        ReadOtherwise{
            {"aIndexEndDate", "", WhenAbsent::kHeld,
             "the index year falls outside the index tables: the run ends with ASSUMPTION,aIndexTablePropType"}},
        {"aIndexTableHouse", "IDX1 valuation year (1 the year of aIndexStartDate), IDX2 house-price region",
         WhenAbsent::kEndsRun, "the record reads ASSUMPTION,aIndexTablePropType, the -dlog log names the table"},
        {"aIndexTableFlat", "IDX1 valuation year (1 the year of aIndexStartDate), IDX2 house-price region",
         WhenAbsent::kEndsRun,
         "read only for a flat; the record reads ASSUMPTION,aIndexTablePropType, the -dlog log names the table"},
        // Debt-to-income class.
        {"aDefaultDTI", "", WhenAbsent::kHeld, "a loan without borrDTI takes the DTI class of 0"},
        // Foreclosure frequency.
        AssumptionSplice(algo_country_base_reads::BaseFoF())
            .Slot("cDTIClass", "lstDTIClass")
            .Slot("loanArrsMonths", "loanArrsDays")
            .Note("aDefaultTableArrears", "the German frequency step reads it by the arrears class of loanArrsDays"),
        algo_country_base_reads::UnderwriterHit(),
        ReadOtherwise{{"aEmploymentTypeHit", "IDX1 employment type code (borrEmplType), IDX2 scenario value",
                       WhenAbsent::kEndsRun}},
        AssumptionSplice(algo_country_base_reads::LoanPurposeHit())
            .Note("aLoanPurposeHit", "its hit is no factor of the German product"),
        algo_country_base_reads::MortgageTypeHit(),
        AssumptionSplice(algo_country_base_reads::PayFreqHit())
            .Note("aPayFreqHit", "its hit is no factor of the German product"),
        {"aPropertyTypeHit", "IDX1 property type code (propPropertyType), IDX2 scenario value", WhenAbsent::kEndsRun},
        algo_country_base_reads::IRHit(),
        ReadOtherwise{
            {"aPropertyPurposeHit", "IDX1 property use code (propUse), IDX2 scenario value", WhenAbsent::kEndsRun}},
        AssumptionSplice(algo_country_base_reads::PaymethodHit())
            .Note("aPropValuerHit", "its hit is no factor of the German product"),
        ReadOtherwise{
            {"aSeasoningHit", "IDX1 seasoning band (lstSeasoning), IDX2 scenario value", WhenAbsent::kEndsRun}},
        {"aRTMHit", "IDX1 remaining-term band (lstRTM), IDX2 scenario value", WhenAbsent::kEndsRun},
        AssumptionSplice(algo_country_base_reads::AggressiveLendingHit())
            .Note("aAggressiveLendingHit", "its hit is no factor of the German product"),
        {"aPriorChargeThres", "", WhenAbsent::kHeld,
         "loading stops with ASSUMPTION Loading,Assumption:: aPriorChargeThres"},
        {"aPriorChargeHit", "", WhenAbsent::kHeld,
         "a loan with prior charges above aPriorChargeThres has a hit of 0 or below: the run ends with "
         "CALC,cFoFHitTotal<=0"},
        {"aJumboThres", "", WhenAbsent::kHeld},
        {"aJumboHit", "", WhenAbsent::kHeld,
         "a loan whose market value is above aJumboThres has a hit product of 0: the run ends with "
         "CALC,cFoFHitTotal<=0"},
        {"aPPIHit", "IDX1 borrower's region (borrPostCodeGer through aMapZipToPPI)", WhenAbsent::kEndsRun},
        {"aRptStressScenario", "", WhenAbsent::kHeld, "cRptFoFHitTotal stays 0", "LIST"},
        // Market value decline and recovery.
        {"aMVDTableHouse", "IDX1 decline region (aMapZipToPPI), IDX2 scenario value", WhenAbsent::kEndsRun},
        {"aMVDTableFlat", "IDX1 decline region (aMapZipToPPI), IDX2 scenario value", WhenAbsent::kEndsRun,
         "read only for a flat"},
        {"aForeclosureCostBool", "", WhenAbsent::kHeld, "the foreclosure cost is the fixed one"},
        {"aForeclosureCostFixed", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aForeclosureCostVariable", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only when aForeclosureCostBool is TRUE"},
        {"aPropTypeForclosetoMap", "IDX1 property type code (propPropertyType)", WhenAbsent::kEndsRun},
        {"aForeclosureTimingHF", "IDX1 origination period (lstForeclosureTiming), IDX2 scenario value",
         WhenAbsent::kEndsRun, "read only for the foreclosure class 1"},
        {"aForeclosureTimingMFH", "IDX1 origination period (lstForeclosureTiming), IDX2 scenario value",
         WhenAbsent::kEndsRun, "read only for a foreclosure class other than 1"},
        {"aCarryIRSecureBool", "", WhenAbsent::kHeld, "no carry on the loan"},
        {"aCarryIRSecureVariable", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only when aCarryIRSecureBool is TRUE"},
        {"aCarryIRSecureCap", "IDX1 scenario value", WhenAbsent::kEndsRun, "read only when aCarryIRSecureBool is TRUE"},
        {"aCarryIRPriorChargeBool", "", WhenAbsent::kHeld, "no carry on the internal prior charge"},
        {"aCarryIRPriorChargeVariable", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only when aCarryIRPriorChargeBool is TRUE"},
        {"aCarryIRPriorChargeCap", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only when aCarryIRPriorChargeBool is TRUE"},
        {"aCarryIRPriorLienBool", "", WhenAbsent::kHeld, "no carry on the external prior charge"},
        {"aCarryIRPriorLienVariable", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only when aCarryIRPriorLienBool is TRUE"},
        {"aCarryIRPriorLienCap", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only when aCarryIRPriorLienBool is TRUE"},
        // Amortisation profile.
        {"aLTAvgFFCurveMths", "IDX1 point of the curve (1, 2, ...)", WhenAbsent::kEndsRun},
        {"aLTAvgFFCurveVal", "IDX1 point of the curve (1, 2, ...)", WhenAbsent::kEndsRun},
        {"aAmmortiser", "IDX1 mortgage type code (loanMortgageType)", WhenAbsent::kEndsRun},
        {"aDIAAdj", "IDX1 month of the curve (1 to its last month)", WhenAbsent::kEndsRun,
         "raised inside AMORTSETCOMMON, the record reads REPORTCALC, the -dlog log names the table"},
        {"aWassFF", "", WhenAbsent::kHeld, "the amortisation sets blend in no EAD-weighted frequency"},
        {"aRRUCap", "", WhenAbsent::kHeld, "the amortisation sets' recovery rates are 0"},
        {"aInternal", "", WhenAbsent::kHeld, "no amortisation file is written"},
        // Taken, read by no step.
        {"aLVPercentMV", "", WhenAbsent::kNotRead},
        {"aJumboProp", "", WhenAbsent::kNotRead},
        {"aMapZipToPPIBorr", "Key1 post code (a number)", WhenAbsent::kNotRead, "", "MAP1D"},
        {"aFXHit", "IDX1 currency code (loanDenominationCurrency), IDX2 scenario value", WhenAbsent::kNotRead},
        {"aArrearHit", "IDX1 arrears class (lstCurrentArrearsClass), IDX2 scenario value", WhenAbsent::kNotRead},
        {"aCertificationTypeHit", "IDX1 certification type code, IDX2 employment type code, IDX3 scenario value",
         WhenAbsent::kNotRead},
    });
    // The reference is to the function's static object, so callers may keep it for the rest of the
    // run without copying the list.
    return list;
}

// Describes one assumption with its present value. The base class supplies the description, and
// this override replaces just the value text of the names that the binder lists as hooked. Those
// are bound by name alone, with no member attached, so their contents have to be read here from
// `aRptStressScenario` or from the map that `MapMember` finds. A further hooked name that is
// neither of these needs a branch of its own, or it keeps the base class's value text.
std::optional<AssumptionDescription> AssumptionsGER::DescribeAssumption(const std::string& name) const {
    std::optional<AssumptionDescription> description = BoundAssumptions::DescribeAssumption(name);
    // A name the base class does not know stays without a description; the lines below write
    // through `description` and need it filled.
    if (!description) return description;
    // The names the hooks take hold what the binder cannot see.
    if (name == "aRptStressScenario") {
        // This is the value code stored by `SetCountryValueAssumption`, not the item's name: a
        // stored 2 reads "the list value 2". After an unknown item it shows the code that was
        // taken in its place.
        description->value = "the list value " + std::to_string(aRptStressScenario);
    } else if (const IntIntMap* map = MapMember(name)) {
        // Counts distinct post codes, not lines read: a post code given twice holds one entry with
        // the later value. Three lines for two post codes therefore read "a map of 2 post codes".
        description->value =
            map->empty() ? std::string("an empty map") : "a map of " + std::to_string(map->size()) + " post codes";
    }
    // Names bound to a member by the binder arrive here with the base class's text unchanged.
    return description;
}
