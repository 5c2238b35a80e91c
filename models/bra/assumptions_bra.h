#pragma once
// The assumption set of the Brazilian model: two scalars, the factor, map,
// scenario and indexator tables, and the seven bands the Brazilian steps
// classify by, each kept as the set's own registered copy. Nothing is derived
// after loading.

#include <string>
#include <vector>

#include "config/assumption_binding.h"

// Decimal scalars.
#define LUMO_BRA_SCALARS(X) \
    X(aMortgagePayment2Income) \
    X(aQsa)

// Vectors ("Matrix1D") of decimals; the two maps hold the whole numbers of
// their cells (see SetCountryMatrixCell).
#define LUMO_BRA_MAPS(X) \
    X(aMapLoanMIProvider) \
    X(aMapPrimaryServicerName)
#define LUMO_BRA_VECTORS(X) \
    X(aAmortFactor) \
    X(aCreditBureauRestClass) \
    X(aFiduciaryLienFactor) \
    X(aServicerFactor) \
    X(aLenderFactor) \
    X(aLoanTermMonthFactor) \
    X(aLTVFactor) \
    X(aRegionFactor) \
    X(aOccupancyFactor) \
    X(aLumpyInstallmentPDs) \
    X(aDtiFactorSce) \
    X(aFofMultipleSce) \
    X(aHPDMatrixRJandDFSce) \
    X(aHPDMatrixSPandOtherSce) \
    X(aForeclosureCostsSce)

// Tables ("Matrix2D"), [IDX1][IDX2].
#define LUMO_BRA_TABLES(X) \
    X(aDtiIGPMAdj) \
    X(aLtvFofFactor) \
    X(aLoanArrearSce) \
    X(aPropertyValueIndexator) \
    X(aCprHomeBuildersSce) \
    X(aCprBanksSce)

// Spectra bound by their code.
#define LUMO_BRA_SPECTRA(X) \
    X(lstCreditBureauRestClass) \
    X(lstLoanTermMonthClass) \
    X(lstDTIRangeClass) \
    X(lstRemainTermGPMClass) \
    X(lstLtvFoFClass) \
    X(lstSeasoningClass) \
    X(lstLTVClass)

class AssumptionsBRA : public BoundAssumptions<AssumptionsBRA, SpectrumCopies::kOwnCodes> {
public:
    AssumptionsBRA();

    std::string GetMissingAssumptions() override;
    // The Brazilian names, which the Brazilian hooks bind. The base has
    // registered every spectrum already; a Brazilian band set is registered
    // once more as the set's own copy and takes its code over.
    static const AssumptionBinder<AssumptionsBRA>& Binder();
    // What the Brazilian step reads of the assumptions (assumption_list_bra.cpp).
    static const AssumptionList& List();
    // Brazil derives nothing after loading.
    void SetDerivedAssumptions() override;

#define LUMO_BRA_DECLARE_SCALAR(name) double name = 0.0;
    LUMO_BRA_SCALARS(LUMO_BRA_DECLARE_SCALAR)
#undef LUMO_BRA_DECLARE_SCALAR
    // State code -> region; cells are whole numbers ("3.7" stores 3).
    std::vector<int> aState2Region;
#define LUMO_BRA_DECLARE_VECTOR(name) std::vector<double> name;
    LUMO_BRA_MAPS(LUMO_BRA_DECLARE_VECTOR)
    LUMO_BRA_VECTORS(LUMO_BRA_DECLARE_VECTOR)
#undef LUMO_BRA_DECLARE_VECTOR
#define LUMO_BRA_DECLARE_TABLE(name) Matrix2D name;
    LUMO_BRA_TABLES(LUMO_BRA_DECLARE_TABLE)
#undef LUMO_BRA_DECLARE_TABLE
#define LUMO_BRA_DECLARE_SPECTRUM(name) SpectrumClass* name = nullptr;
    LUMO_BRA_SPECTRA(LUMO_BRA_DECLARE_SPECTRUM)
#undef LUMO_BRA_DECLARE_SPECTRUM

};
