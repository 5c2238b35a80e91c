#pragma once
// The assumption set of the South African model: the South African scalars,
// list values and flag, vectors, tables and band sets of the configuration,
// the map "aMapFOFScenario", and the derivation that holds the index end date
// between the start date and its limit and copies the South African "other",
// first-time buyer, missing-information and arrears values into the base
// vectors of those hits.
//
// Same names, other shapes: "aUnderwriterHit" (one decimal) and
// "aEmploymentTypeHit", "aLoanPurposeHit", "aPropertyPurposeHit" and
// "aMVDTable" (vectors) are the set's own members, hiding the base's tables of
// those names; the base binds its own only from elements of the base's shape.
// "aMaxOLTV" and "lstCurrentArrearsClass" are the base's members.

#include <map>
#include <string>
#include <vector>

#include "config/assumption_binding.h"

// Decimal scalars; the seven "...ZAF" values are copied into base vectors.
#define LUMO_ZAF_SCALARS(X) \
    X(aInflationPDExposure) \
    X(aBorrIncomeEvolution) \
    X(aMaxPTI) \
    X(aCreditForAmortizationToDate) \
    X(aSelfEmplBorrowers) \
    X(aNonOwnerOccupiedProperties) \
    X(aRemortgageLoans) \
    X(aUnderwriterHit) \
    X(aRateOfAccrualOnDefaultLoans) \
    X(aAdjustmentForRegionalConc) \
    X(aPDAdj1) \
    X(aPDAdj2) \
    X(aPDAdj3) \
    X(aOther1HitZAF) \
    X(aOther2HitZAF) \
    X(aOther3HitZAF) \
    X(aOther4HitZAF) \
    X(aFTBHitZAF) \
    X(aAdverseInfoMissingHitZAF) \
    X(aArrsMonthsforDefaultZAF) \
    X(aCarryCostRate)

// LIST values: the value code of the item.
#define LUMO_ZAF_LISTS(X) \
    X(aRecoveryAllocation) \
    X(aVintageAdj) \
    X(aDisapplyVintageAdj) \
    X(aDebtReviewTreated)

// Vectors ("Matrix1D").
#define LUMO_ZAF_VECTORS(X) \
    X(aEquilibriumValueForRateIndex) \
    X(aEmploymentTypeHit) \
    X(aPropertyPurposeHit) \
    X(aLoanPurposeHit) \
    X(aVintagePDAdj) \
    X(aDefaultTablePriorArrears) \
    X(aAVMHaircut) \
    X(aAVMReliabilityAdj) \
    X(aAVMLiquidityCategoryAdj) \
    X(aMVDTable) \
    X(aForeclosureSellingCost) \
    X(aForeClosureCostFloor) \
    X(aPropertySaleTiming) \
    X(aBorrowerConcMax) \
    X(aUnderwriterHitZAF) \
    X(aLoanPurposeHitZAF) \
    X(aMortgageRepaymentTypeZAF) \
    X(aBalloonRiskHitZAF) \
    X(aCCJAmountHitZAF) \
    X(aCCJTimingHitZAF) \
    X(aBOTimingHitZAF) \
    X(aPriorMtgArrs1to6HitZAF) \
    X(aPriorMtgArrs7to12HitZAF) \
    X(aArrearHitZAF) \
    X(aMortgageTypeZAF) \
    X(aMortgageTypeBTLZAF) \
    X(aAVMAdj2) \
    X(aCCJTotalNumberHitZAF) \
    X(aMortgageTypeBTLZAFNonPrime) \
    X(aInterestIndexRate) \
    X(aPropertyPurposeHitZAF) \
    X(aVintageHit)

// Tables ("Matrix2D"), [IDX1][IDX2].
#define LUMO_ZAF_TABLES(X) \
    X(aRatingStressCorrespondanceTable) \
    X(aDefaultTableCurrArrears) \
    X(aRecoveryRateCap) \
    X(aPropertyHaircutOLTV) \
    X(aPropertyHaircutCLTV) \
    X(aPropertyHaircutOLTVZAF) \
    X(aPropertyHaircutCLTVZAF) \
    X(aEmplCertifHitZAF) \
    X(aDefaultTableArrearsSub) \
    X(aFOFScenario) \
    X(aRRCap)

// Band sets bound by their code, each the set's own registered copy.
#define LUMO_ZAF_SPECTRA(X) \
    X(lstVintageClass) \
    X(lstBDefaultProbClass) \
    X(lstAVMReliabilityClass) \
    X(lstIndexedCLTVClass) \
    X(lstCCJTotalNumClass) \
    X(lstRptDTIClass) \
    X(lstRptBucketsOLTV) \
    X(lstVintage) \
    X(lstRRCap)

class AssumptionsZAF : public BoundAssumptions<AssumptionsZAF, SpectrumCopies::kOwnCodes> {
public:
    AssumptionsZAF();

    std::string GetMissingAssumptions() override;
    // The South African names, which the South African hooks bind. The base
    // has registered every spectrum already; a South African band set is
    // registered once more as the set's own copy and takes its code over.
    static const AssumptionBinder<AssumptionsZAF>& Binder();
    // What the South African steps read of the assumptions, the base's names
    // among them (assumption_list_zaf.cpp).
    static const AssumptionList& List();
    // Holds the index end date between the start date and its limit, sets
    // today to the run date and copies the South African hit values into the
    // base vectors.
    void SetDerivedAssumptions() override;
    void SetCountryMapCell(const std::string& name, int code, int cellCode, const std::string& value,
                           const std::string& key1, const std::string& key2) override;

#define LUMO_ZAF_DECLARE_SCALAR(name) double name = 0.0;
    LUMO_ZAF_SCALARS(LUMO_ZAF_DECLARE_SCALAR)
#undef LUMO_ZAF_DECLARE_SCALAR
#define LUMO_ZAF_DECLARE_LIST(name) int name = 0;
    LUMO_ZAF_LISTS(LUMO_ZAF_DECLARE_LIST)
#undef LUMO_ZAF_DECLARE_LIST
    bool aTestAVM = false;
#define LUMO_ZAF_DECLARE_VECTOR(name) std::vector<double> name;
    LUMO_ZAF_VECTORS(LUMO_ZAF_DECLARE_VECTOR)
#undef LUMO_ZAF_DECLARE_VECTOR
#define LUMO_ZAF_DECLARE_TABLE(name) Matrix2D name;
    LUMO_ZAF_TABLES(LUMO_ZAF_DECLARE_TABLE)
#undef LUMO_ZAF_DECLARE_TABLE
#define LUMO_ZAF_DECLARE_SPECTRUM(name) SpectrumClass* name = nullptr;
    LUMO_ZAF_SPECTRA(LUMO_ZAF_DECLARE_SPECTRUM)
#undef LUMO_ZAF_DECLARE_SPECTRUM
    // Scenario value -> scenario code, read by no step.
    std::map<double, int> aMapFOFScenario;

    // Whether the scenario run that starts is the chunk's first (set by the
    // algorithm's PrepareScenario).
    int isFirstScenario_ = 0;

};
