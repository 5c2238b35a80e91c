#pragma once
// The assumption set of the Portuguese model: the base set plus the
// Portuguese hits, the income-tax bands and rates, the foreclosure cost rates
// by value band, and the flag "aDTIIncludesGuarantorIncome" (a base member
// that only this set fills, true only for the exact text "TRUE").

#include <string>
#include <vector>

#include "config/assumption_binding.h"

// Decimal scalars, in the order the value hook compares them.
#define LUMO_POR_SCALARS(X) \
    X(aBorrIncomeMinLimit) \
    X(aBTLHitPOR) \
    X(aGuarantorHit) \
    X(aForeignBorrowerHit) \
    X(aResidualValueOptionHit) \
    X(aSocialSecurityContribution)

// Vectors ("Matrix1D") of the Portuguese set's own.
#define LUMO_POR_VECTORS(X) \
    X(aIsEuroArea) \
    X(aTaxTable) \
    X(aTaxTableCumul)

// Spectra bound by their code.
#define LUMO_POR_SPECTRA(X) \
    X(lstForeclosureCostVarClass) \
    X(lstIncomeTaxClass)

class AssumptionsPOR : public BoundAssumptions<AssumptionsPOR, SpectrumCopies::kEvery> {
public:
    AssumptionsPOR();

    std::string GetMissingAssumptions() override;
    // The Portuguese names, and the base vectors and flag the Portuguese hooks
    // bind. Vectors are sized afresh for every element: a second element of a
    // name (a deal override) leaves 0.0 where it gives no cell.
    static const AssumptionBinder<AssumptionsPOR>& Binder();
    // Every assumption a Portuguese step reads, with what a run takes when
    // the configuration leaves it out (assumption_list_por.cpp).
    static const AssumptionList& List();
    void SetDerivedAssumptions() override;

#define LUMO_POR_DECLARE_SCALAR(name) double name = 0.0;
    LUMO_POR_SCALARS(LUMO_POR_DECLARE_SCALAR)
#undef LUMO_POR_DECLARE_SCALAR
#define LUMO_POR_DECLARE_VECTOR(name) std::vector<double> name;
    LUMO_POR_VECTORS(LUMO_POR_DECLARE_VECTOR)
#undef LUMO_POR_DECLARE_VECTOR
#define LUMO_POR_DECLARE_SPECTRUM(name) SpectrumClass* name = nullptr;
    LUMO_POR_SPECTRA(LUMO_POR_DECLARE_SPECTRUM)
#undef LUMO_POR_DECLARE_SPECTRUM

};
