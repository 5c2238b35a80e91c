#pragma once
// The assumption set of the UKP family: the names UKP shares with EDW
// (families/common/assumptions_family_country.h) and the UKP names of its
// own, bound through the family's binder in place of the base set's, so the
// base names are not bound here. aFTBHit and aMVDTable are the base members
// themselves.

#include <string>
#include <vector>

#include "config/fixed_texts.h"
#include "families/common/assumptions_family_country.h"

class AssumptionsUKP : public AssumptionsFamilyCountry<AssumptionsUKP> {
public:
    AssumptionsUKP() = default;

    // Cell stores are checked: "ASSUMPTION MatrixIndex,Assumption: <name>
    // [i][j]" outside the sized table.
    static const AssumptionBinder<AssumptionsUKP>& Binder();
    // Every assumption a UKP step reads (families/ukp/assumption_list_ukp.cpp).
    static const AssumptionList& List();

    // aAssumedIOMaturityExtension comes as a decimal and is kept whole.
    void SetValueAssumption(const std::string& name, int code, const std::string& value,
                            const std::string& listCode) override;
    // aAssumedIOMaturityExtension, which SetValueAssumption sets, as the
    // configuration gives it (a DECIMAL) with the months it holds; every
    // other name as the family's binder describes it.
    std::optional<AssumptionDescription> DescribeAssumption(const std::string& name) const override;

    // LastIndexQuarter_; ScenarioMultiplierAdj_ made 8 zeros. Names a
    // Country Sector that spells "BTL" (or "buy to let") otherwise: the
    // steps read the pool as buy-to-let for "BTL" alone. Names a scenario
    // the scale of the lists does not hold (NameScaleSlips).
    void SetDerivedAssumptions() override;
    // The scale's items "EXP" and "B", and the item "Other" of lstPostcode,
    // the area of a loan whose postcode the list lacks.
    std::vector<FixedText> FixedTexts() const override;

    // ---- The UKP names of its own ----
    double aAssumedSVRMarginIncreasing = 0, aAssumedSVRMarginStableDecreasing = 0;
    // Stored for no step.
    double aAssumedForeclosurePeriod = 0;
    // Months, given as a decimal and kept whole (30.9 is 30).
    int aAssumedIOMaturityExtension = 0;
    std::vector<double> aSustainableHPD, aFSAAdj, aInterestRateIndexValuesMatrix, aScenarioMultiplier,
        aGeoScenarioMultiplier, aForeclosureTiming;
    SpectrumClass *lstSLTVBuckets = nullptr, *lstCCJBuckets = nullptr;

    // ---- Derived after loading ----
    // Rows of aIndexTable minus 1: the last quarter the indexation reads.
    int LastIndexQuarter_ = 0;

    // ---- Working members of the algorithm ----
    // aAssumedRefRate less entry 1 of aInterestRateIndexValuesMatrix.
    double AdjustedRefRate_ = 0;
    // The area of a postcode the list does not know: the last entry of
    // aPostcodeToGeoRegion (reports read it by this name).
    int aMissingPostcodeRegion = 0;
};
