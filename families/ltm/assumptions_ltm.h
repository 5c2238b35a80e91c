#pragma once
// The assumption set of the LTM family (model codes 29 to 38): the values,
// vectors, tables, spectra and lists the LTM algorithm reads, bound by their
// assumption names, and the scale positions the algorithm keeps between its
// steps. It replaces the base set's binding altogether, so no base name is
// bound in an LTM model.
//
// Three LTM names are base names of another shape: aIndexTable is a vector
// here (a table in the base), aForeclosureCostVariable a number (a vector),
// and aDefaultTableArrears, a table in both, is the LTM member too. The
// members below hide the base ones; the steps and the report bindings
// (FindAssumption) read these. aIndexStartDate and indexTableLast_ are the
// base members themselves.

#include <map>
#include <string>
#include <vector>

#include "families/common/family_assumption_binding.h"

class AssumptionsLTM : public FamilyBoundAssumptions<AssumptionsLTM> {
public:
    AssumptionsLTM() = default;

    // Cell stores are checked: outside the sized table, "ASSUMPTION
    // MatrixIndex,Assumption: <name> [i][j]".
    static const AssumptionBinder<AssumptionsLTM>& Binder();
    // Every name the family binds, with what an LTM step reads of it
    // (families/ltm/assumption_list_ltm.cpp).
    static const AssumptionList& List();

    // Keeps "lstPropRegion" and "lstOriginator".
    void SetLookupList(LookupList* list) override;
    // indexTableLast_: the highest position of aIndexTable (-1 when empty).
    // Names a Country Name that spells "Bespoke" otherwise, and a scenario
    // the scale of the lists does not hold (NameScaleSlips).
    void SetDerivedAssumptions() override;

    // ---- Values ----
    double aPerformanceAdjFactor = 0, aGeoConcThresholdFactor = 0, aForeclosureCostVariable = 0, aFSAAdj = 0;
    int aPTI_Class = 0;
    Date aClosingDate, aMVDIndexDate;
    // ---- Vectors (aAssetType is sized from the configuration, never filled) ----
    std::vector<double> aOriginatorAdj, aPaymentFormAdj, aOriginationYearAdj, aDefaultTableModified, aIndexTable,
        aHPDTable, aPopulationDistrib, aMinimumWageTable, aAssetType;
    // ---- Tables [IDX1][IDX2] (aCPR is sized only) ----
    Matrix2D aDefaultTableAsset1, aDefaultTableAsset2, aPropertySegmentAdj, aOriginalTermAdj, aSubsidyAdj,
        aDefaultTableArrears, aScenarioMultiplierWithoutRegConc, aScenarioMultiplierWithRegConc, aCPR;
    // ---- Lists (owned by the base's list register; null until given) ----
    LookupList *lstPropRegion = nullptr, *lstOriginator = nullptr;
    // ---- Spectra (the set's own copies, in the base's spectrum register) ----
    SpectrumClass *lstOLTVBuckets = nullptr, *lstPTIBuckets = nullptr, *lstPropertySegmentBuckets = nullptr,
                  *lstOriginalTermBuckets = nullptr, *lstOriginationYearBuckets = nullptr,
                  *lstMinWageBuckets = nullptr;

    // ---- Working members of the algorithm ----
    // Positions on the complete rating scale of the current scenario and of
    // the value below it.
    int CurrentScalePos_ = 0;
    int PreviousScalePos_ = 0;
    // Scale position of every scenario value run (or looked up) so far.
    std::map<int, int> ScalePosOfScenario_;

protected:
    // A LIST value binds no LTM member: it only enters the list register
    // (a name without list code with the first list, unless it has one).
    LookupList* ListOfValue(const std::string& name, const std::string& listCode) override;
};
