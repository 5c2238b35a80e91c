/*
 * Connects the assumption names of a configuration to the members of the LTM set. One shared
 * binder stores values, vectors, tables and spectra, while the lookup lists arrive through
 * SetLookupList and LIST values only tie a name to a list. SetDerivedAssumptions works from what
 * has been stored, so it has to run after the reading and again whenever the index table changes.
 */
#include "families/ltm/assumptions_ltm.h"

#include "families/common/family_vocabulary.h"

const AssumptionBinder<AssumptionsLTM>& AssumptionsLTM::Binder() {
    // aAssetType and aCPR are sized from the configuration; their cells are
    // read and dropped.
    static constexpr AssumptionBinder<AssumptionsLTM>::Hooks kSizedOnly{.takeCell = [](AssumptionsLTM&) {}};
// __VA_OPT__ adds the comma only when hooks are given, so an entry without hooks ends at its
// member.
#define LUMO_LTM_BIND(kind, member, ...) LUMO_BIND(AssumptionsLTM, kind, member __VA_OPT__(, ) __VA_ARGS__)
    // Built at the first call and shared by all sets of this class.
    static const AssumptionBinder<AssumptionsLTM> binder = JoinedBinder<AssumptionsLTM>({}, std::array{
        LUMO_LTM_BIND(Decimal, aPerformanceAdjFactor),
        LUMO_LTM_BIND(Decimal, aGeoConcThresholdFactor),
        LUMO_LTM_BIND(Decimal, aForeclosureCostVariable),
        LUMO_LTM_BIND(Decimal, aFSAAdj),
        LUMO_LTM_BIND(Integer, aPTI_Class),
        LUMO_LTM_BIND(DateValue, aClosingDate),
        LUMO_LTM_BIND(DateValue, aMVDIndexDate),
        LUMO_LTM_BIND(DateValue, aIndexStartDate),
        LUMO_LTM_BIND(Vector, aOriginatorAdj),
        LUMO_LTM_BIND(Vector, aPaymentFormAdj),
        LUMO_LTM_BIND(Vector, aOriginationYearAdj),
        LUMO_LTM_BIND(Vector, aDefaultTableModified),
        LUMO_LTM_BIND(Vector, aIndexTable),
        LUMO_LTM_BIND(Vector, aHPDTable),
        LUMO_LTM_BIND(Vector, aPopulationDistrib),
        LUMO_LTM_BIND(Vector, aMinimumWageTable),
        LUMO_LTM_BIND(Vector, aAssetType, kSizedOnly),
        LUMO_LTM_BIND(Table, aDefaultTableAsset1),
        LUMO_LTM_BIND(Table, aDefaultTableAsset2),
        LUMO_LTM_BIND(Table, aPropertySegmentAdj),
        LUMO_LTM_BIND(Table, aOriginalTermAdj),
        LUMO_LTM_BIND(Table, aSubsidyAdj),
        LUMO_LTM_BIND(Table, aDefaultTableArrears),
        LUMO_LTM_BIND(Table, aScenarioMultiplierWithoutRegConc),
        LUMO_LTM_BIND(Table, aScenarioMultiplierWithRegConc),
        LUMO_LTM_BIND(Table, aCPR, kSizedOnly),
        LUMO_LTM_BIND(Spectrum, lstOLTVBuckets),
        LUMO_LTM_BIND(Spectrum, lstPTIBuckets),
        LUMO_LTM_BIND(Spectrum, lstPropertySegmentBuckets),
        LUMO_LTM_BIND(Spectrum, lstOriginalTermBuckets),
        LUMO_LTM_BIND(Spectrum, lstOriginationYearBuckets),
        LUMO_LTM_BIND(Spectrum, lstMinWageBuckets),
    });
#undef LUMO_LTM_BIND
    return binder;
}

// Lists with other codes leave both pointers as they are, and a later list with the same code
// replaces the earlier pointer.
void AssumptionsLTM::SetLookupList(LookupList* list) {
    if (list == nullptr) return;
    if (list->GetCode() == "lstPropRegion") lstPropRegion = list;
    if (list->GetCode() == "lstOriginator") lstOriginator = list;
}

LookupList* AssumptionsLTM::ListOfValue(const std::string& name, const std::string& listCode) {
    // try_emplace gives position 0, the first list, only to a name that has no entry yet; a plain
    // assignment would undo an earlier choice.
    if (!listCode.empty())
        ChooseAssumptionList(name, listCode);
    else
        assumptionListIndex_.try_emplace(name, 0);
    return nullptr;
}

void AssumptionsLTM::SetDerivedAssumptions() {
    // Position 0 counts as an entry, so 40 quarters make a size of 41 and a last position of 40.
    // The cast comes before the subtraction: an empty table gives -1, where the unsigned size
    // would wrap around.
    indexTableLast_ = static_cast<int>(aIndexTable.size()) - 1;
    NameBespokeSpelling(*this, "the deal's override of aClosingDate is required");
    NameScaleSlips(*this, false);
}
