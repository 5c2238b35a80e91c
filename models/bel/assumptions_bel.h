#pragma once
// The assumption set of the Belgian model: the base set plus the Belgian
// names of the configuration (the debt-to-income income floor, the
// second-charge hit, the non-amortisation and new-build switches, the new-build
// haircut by jumbo class, the guarantee payout ratio by scenario and a few
// names that are only stored), bound by the country hooks, and the index end
// date derived once after loading as the Dutch set derives it.

#include <string>
#include <vector>

#include "config/assumption_binding.h"

// Decimal scalars.
#define LUMO_BEL_DECIMALS(X) X(aBorrIncomeMinLimit) X(aFirstChargeStablisedIR) X(aSecondChargeLoanBELHit)
// Dates.
#define LUMO_BEL_DATES(X) X(aIndexInterestStartDate)
// Flags.
#define LUMO_BEL_BOOLEANS(X) \
    X(aApplyDerivedMVAdjFormula) X(aApplyMVAdjFormula) X(aApplyMVDHaircutNewBuild) X(aNonAmortBool)
// Vectors ("Matrix1D") of the Belgian set's own; "aSustitutionHit" and
// "aPayoutRatio" are members of the base that the Belgian hook sizes and
// fills.
#define LUMO_BEL_VECTORS(X) X(aBorrBKRHit) X(aInterestTable) X(aAVMAdj2) X(aMVDHaircutNewBuild)

class AssumptionsBEL : public BoundAssumptions<AssumptionsBEL> {
public:
    AssumptionsBEL();
    ~AssumptionsBEL() override;

    std::string GetMissingAssumptions() override;
    // The index end date, as the Dutch set derives it.
    void SetDerivedAssumptions() override;
    // The Belgian names, and the base's substitution and payout vectors,
    // which the Belgian hooks bind.
    static const AssumptionBinder<AssumptionsBEL>& Binder();
    // Every assumption a Belgian step reads, with what a run takes when the
    // configuration leaves it out (assumption_list_bel.cpp).
    static const AssumptionList& List();

#define LUMO_BEL_DECLARE_DECIMAL(name) double name = 0.0;
    LUMO_BEL_DECIMALS(LUMO_BEL_DECLARE_DECIMAL)
#undef LUMO_BEL_DECLARE_DECIMAL
#define LUMO_BEL_DECLARE_DATE(name) Date name;
    LUMO_BEL_DATES(LUMO_BEL_DECLARE_DATE)
#undef LUMO_BEL_DECLARE_DATE
#define LUMO_BEL_DECLARE_BOOLEAN(name) bool name = false;
    LUMO_BEL_BOOLEANS(LUMO_BEL_DECLARE_BOOLEAN)
#undef LUMO_BEL_DECLARE_BOOLEAN
#define LUMO_BEL_DECLARE_VECTOR(name) std::vector<double> name;
    LUMO_BEL_VECTORS(LUMO_BEL_DECLARE_VECTOR)
#undef LUMO_BEL_DECLARE_VECTOR
    // "Matrix1DSpectrum": one spectrum per first index; stored only.
    std::vector<SpectrumClass> aAVMAdjNewBuild;

};
