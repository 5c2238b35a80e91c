#pragma once
// The assumption set of the Irish model: the base set plus the Irish names of
// the configuration (taxes, foreclosure costs, Irish hit vectors), and the
// derivation that spreads the Irish hit vectors over the scenario columns of
// the base's hit tables.

#include <string>
#include <vector>

#include "config/assumption_binding.h"
#include "config/fixed_texts.h"

// Decimal scalars.
#define LUMO_IRL_SCALARS(X) \
    X(aFirstChargeStablisedMargin) \
    X(aOrigTermDef) \
    X(aMortgageTypeBTLIRL) \
    X(aConstructionHit) \
    X(aIMHit) \
    X(aOther1HitIRL) \
    X(aOther2HitIRL) \
    X(aOther3HitIRL) \
    X(aOther4HitIRL) \
    X(aFTBHitIRL) \
    X(aAdverseInfoMissingHitIRL) \
    X(aCLTVAbove90Threshold) \
    X(aMissingICRForBTL) \
    X(aMissingICRForNotBTL) \
    X(aICRCapForBTL) \
    X(aMIAttachmentFloorDef)

// Vectors ("Matrix1D") of the Irish set's own.
#define LUMO_IRL_VECTORS(X) \
    X(aUnderwriterHitIRL) \
    X(aMortgageRepaymentTypeIRL) \
    X(aBalloonRiskHitIRL) \
    X(aCCJAmountHitIRL) \
    X(aCCJTimingHitIRL) \
    X(aBOTimingHitIRL) \
    X(aPriorMtgArrs1to6HitIRL) \
    X(aPriorMtgArrs7to12HitIRL) \
    X(aMortgageTypeIRL) \
    X(aRestructureHit) \
    X(aTaxTableLevy) \
    X(aTaxTableCumulLevy) \
    X(aTaxTable) \
    X(aTaxTableCumulSingle) \
    X(aTaxTableCumulSelfEmp) \
    X(aNIEmplTable) \
    X(aNIEmplTableCumul) \
    X(aNISelfEmplTable) \
    X(aNISelfEmplTableCumul) \
    X(aVolSurrender) \
    X(aForeclosureFixedLegal) \
    X(aForeclosureFixedSurrender) \
    X(aForeclosureVarLegal) \
    X(aForeclosureVarSurrender) \
    X(aForeclosureTimingLegal) \
    X(aForeclosureTimingSurrender) \
    X(aLoanPurposeHitIRL) \
    X(aAVMAdj2) \
    X(aTaxTableCumulJoint) \
    X(aVintageHit)

// Tables ("Matrix2D").
#define LUMO_IRL_TABLES(X) \
    X(aPropertyHaircutOLTV) \
    X(aPropertyHaircutCLTV) \
    X(aEmplCertifHitIRL) \
    X(aPropertyHaircutOLTVIRL) \
    X(aPropertyHaircutCLTVIRL)

// Spectra bound by their code.
#define LUMO_IRL_SPECTRA(X) \
    X(lstIncomeTaxClassLevy) \
    X(lstIncomeTaxClassSingle) \
    X(lstIncomeNIEmplClass) \
    X(lstIncomeNISelfEmplClass) \
    X(lstPriorNonMtgClass) \
    X(lstIncomeTaxClassJoint) \
    X(lstVintage) \
    X(lstForeclosureTiming)

class AssumptionsIRL : public BoundAssumptions<AssumptionsIRL, SpectrumCopies::kEvery> {
public:
    // The earliest accepted date, 1 October 1973.
    static constexpr int kMinDateDay = 2441957;
    // The item of "lstRestructureType" of a loan whose restructuring ended
    // more than two years before the run.
    static constexpr const char* kRestructuredLongAgo = "greater then 2 years";

    AssumptionsIRL();

    std::string GetMissingAssumptions() override;
    void SetDerivedAssumptions() override;
    // kRestructuredLongAgo, the item of "lstRestructureType" the steps read.
    std::vector<FixedText> FixedTexts() const override;
    // The Irish names, and the base's foreclosure cost tables and default
    // curves, which the Irish hooks bind.
    static const AssumptionBinder<AssumptionsIRL>& Binder();
    // Every assumption an Irish step reads (models/irl/assumption_list_irl.cpp).
    static const AssumptionList& List();

#define LUMO_IRL_DECLARE_SCALAR(name) double name = 0.0;
    LUMO_IRL_SCALARS(LUMO_IRL_DECLARE_SCALAR)
#undef LUMO_IRL_DECLARE_SCALAR
#define LUMO_IRL_DECLARE_VECTOR(name) std::vector<double> name;
    LUMO_IRL_VECTORS(LUMO_IRL_DECLARE_VECTOR)
#undef LUMO_IRL_DECLARE_VECTOR
#define LUMO_IRL_DECLARE_TABLE(name) Matrix2D name;
    LUMO_IRL_TABLES(LUMO_IRL_DECLARE_TABLE)
#undef LUMO_IRL_DECLARE_TABLE
#define LUMO_IRL_DECLARE_SPECTRUM(name) SpectrumClass* name = nullptr;
    LUMO_IRL_SPECTRA(LUMO_IRL_DECLARE_SPECTRUM)
#undef LUMO_IRL_DECLARE_SPECTRUM

};
