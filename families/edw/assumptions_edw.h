#pragma once
// The assumption set of the EDW family: the names EDW shares with UKP
// (families/common/assumptions_family_country.h) and the EDW names of its
// own, bound through the family's binder in place of the base set's, so the
// base names are not bound here.
//
// Of the EDW names, aFTBHit is a base name of another shape (a number here,
// a vector in the base), and aPayFreqHit (a two-dimensional table in the
// base) is a vector: the members below hide the base ones.

#include <string>
#include <vector>

#include "config/fixed_texts.h"
#include "families/common/assumptions_family_country.h"

class AssumptionsEDW : public AssumptionsFamilyCountry<AssumptionsEDW> {
public:
    AssumptionsEDW() = default;

    // Cell stores are checked: a cell outside one of the five tables
    // aInterestOnlyHit, aScenarioMultiplier, aGeoScenarioMultiplier,
    // aPaymentRatio and aMortgageConversionFactor raises "invalid vector<T>
    // subscript", one outside any other table "ASSUMPTION
    // MatrixIndex,Assumption: <name> [i][j]".
    static const AssumptionBinder<AssumptionsEDW>& Binder();
    // Every name the family binds, with what an EDW step reads of it
    // (families/edw/assumption_list_edw.cpp).
    static const AssumptionList& List();

    // UsableIndexQuarters_; ScenarioMultiplierAdj_ made 8 entries long,
    // keeping the entries it holds. Names a Country Name that spells
    // "Bespoke" otherwise, and a scenario the scale of the lists does not
    // hold (NameScaleSlips).
    void SetDerivedAssumptions() override;
    // The scale's items "EXP" and "B", and the interest cover band "Class
    // -1" of lstICRBuckets, which tells a loan without rental income.
    std::vector<FixedText> FixedTexts() const override;

    // ---- The EDW names of its own ----
    double aFTBHit = 0, aFSAAdj = 0;
    std::vector<double> aForeignBorrowerHit, aPayFreqHit, aGeoAreaToJumboGroup, aBKRHit, aFrontDefaultDistr,
        aBackDefaultDistr, aGuaranteeProviderHit;
    Matrix2D aForeclosureTiming, aScenarioMultiplier, aGeoScenarioMultiplier;

    // ---- Derived after loading ----
    // Rows of aIndexTable minus 1.
    double UsableIndexQuarters_ = 0;
};
