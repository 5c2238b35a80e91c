#pragma once
// The assumption set of the Netherlands model: the base set plus the Dutch
// names of the configuration (guarantee tables and switches, the interest
// table of the instalment, the interest-only hit table), bound by the country
// hooks, and the index end date derived once after loading.

#include <string>
#include <vector>

#include "config/assumption_binding.h"

// Decimal scalars.
#define LUMO_NED_DECIMALS(X) X(aBorrIncomeMinLimit) X(aOtherClaimsRatio) X(aDefaultDTIPrior)
// Dates.
#define LUMO_NED_DATES(X) X(aIndexInterestStartDate) X(aDefaultDTIOrigThresholdDt) X(aNHGPayoutReductionDate)
// Flags.
#define LUMO_NED_BOOLEANS(X)                                                                    \
    X(aApplyMVDHaircutNewBuild) X(aApplyOtherClaimsCap) X(aNHGAppliedOnCredit_WAFF)             \
    X(aNHGAppliedOnCredit_WARR) X(aNHGApplyCapBuiltUpForNonNHG) X(aNHGApply100CapForNHG)        \
    X(aNHGApply100CapForNonNHG)
// Vectors ("Matrix1D") of the Dutch set's own; "aSustitutionHit" and
// "aPayoutRatio" are members of the base that the Dutch hook sizes and fills.
#define LUMO_NED_VECTORS(X) \
    X(aBorrBKRHit) X(aInterestTable) X(aAVMAdj2) X(aMVDHaircutNewBuild) X(aNHGComplianceRatio) X(aNHGPDadj)
// Tables ("Matrix2D").
#define LUMO_NED_TABLES(X) X(aNHGDefaultDistribution) X(aInterestOnlyHit)
// Spectrum tables ("Matrix1DSpectrum"): one spectrum per first index.
#define LUMO_NED_SPECTRUM_TABLES(X) X(aAVMAdjNewBuild) X(aAVMAdjNewBuildOrig)
// Spectra bound by their code.
#define LUMO_NED_SPECTRA(X) X(lstIOCLTVClass) X(lstIORTMClass)

class AssumptionsNED : public BoundAssumptions<AssumptionsNED, SpectrumCopies::kEvery> {
public:
    // Years 0 to 30 (rows 1 to 31) by the three default timing curves
    // (columns 1 to 3) that the guarantee results read.
    static constexpr int kDistributionRows = 31;
    static constexpr int kDistributionColumns = 3;

    AssumptionsNED();

    std::string GetMissingAssumptions() override;
    // Derives the index end date (DeriveIndexEndDate), then refuses a default
    // timing table without rows 1 to 31 and columns 1 to 3.
    void SetDerivedAssumptions() override;
    // Binds the Dutch values; a LIST value without a list code is entered
    // with the first list, whatever the name.
    void SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                   const std::string& listCode) override;
    // The Dutch names, and the base's substitution and payout vectors, which
    // the Dutch hooks bind.
    static const AssumptionBinder<AssumptionsNED>& Binder();
    // Every assumption a Dutch step reads, with what a run takes when the
    // configuration leaves it out (assumption_list_ned.cpp).
    static const AssumptionList& List();

#define LUMO_NED_DECLARE_DECIMAL(name) double name = 0.0;
    LUMO_NED_DECIMALS(LUMO_NED_DECLARE_DECIMAL)
#undef LUMO_NED_DECLARE_DECIMAL
#define LUMO_NED_DECLARE_DATE(name) Date name;
    LUMO_NED_DATES(LUMO_NED_DECLARE_DATE)
#undef LUMO_NED_DECLARE_DATE
#define LUMO_NED_DECLARE_BOOLEAN(name) bool name = false;
    LUMO_NED_BOOLEANS(LUMO_NED_DECLARE_BOOLEAN)
#undef LUMO_NED_DECLARE_BOOLEAN
#define LUMO_NED_DECLARE_VECTOR(name) std::vector<double> name;
    LUMO_NED_VECTORS(LUMO_NED_DECLARE_VECTOR)
#undef LUMO_NED_DECLARE_VECTOR
#define LUMO_NED_DECLARE_TABLE(name) Matrix2D name;
    LUMO_NED_TABLES(LUMO_NED_DECLARE_TABLE)
#undef LUMO_NED_DECLARE_TABLE
#define LUMO_NED_DECLARE_SPECTRUM_TABLE(name) std::vector<SpectrumClass> name;
    LUMO_NED_SPECTRUM_TABLES(LUMO_NED_DECLARE_SPECTRUM_TABLE)
#undef LUMO_NED_DECLARE_SPECTRUM_TABLE
    // Owned by the base registry; null until the configuration gives them.
#define LUMO_NED_DECLARE_SPECTRUM(name) SpectrumClass* name = nullptr;
    LUMO_NED_SPECTRA(LUMO_NED_DECLARE_SPECTRUM)
#undef LUMO_NED_DECLARE_SPECTRUM

};
