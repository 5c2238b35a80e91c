#pragma once
// The assumption set of the Portuguese model: the base set plus the
// Portuguese hits, the income-tax bands and rates, the foreclosure cost rates
// by value band, and the flag "aDTIIncludesGuarantorIncome" (a base member
// that only this set fills, true only for the exact text "TRUE").

#include <string>
#include <vector>

#include "config/assumptions.h"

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

class AssumptionsPOR : public Assumptions {
public:
    AssumptionsPOR();

    std::string GetMissingAssumptions() override;
    void SetDerivedAssumptions() override;
    void SetCountrySpectrum(const xercesc::DOMElement* spectrum) override;
    // Sizes the vectors afresh for every element: a second element of a name
    // (a deal override) leaves 0.0 where it gives no cell.
    void SizeCountryMatrix(const std::string& name, int code, const xercesc::DOMElement* element) override;
    void SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                   const std::string& listCode) override;
    // Refuses a cell outside the sized vector with the MatrixIndex text
    // instead of writing past it.
    void SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1, int idx2,
                              int idx3) override;
    AssumptionMember FindAssumption(const std::string& name) const override;

#define LUMO_POR_DECLARE_SCALAR(name) double name = 0.0;
    LUMO_POR_SCALARS(LUMO_POR_DECLARE_SCALAR)
#undef LUMO_POR_DECLARE_SCALAR
#define LUMO_POR_DECLARE_VECTOR(name) std::vector<double> name;
    LUMO_POR_VECTORS(LUMO_POR_DECLARE_VECTOR)
#undef LUMO_POR_DECLARE_VECTOR
#define LUMO_POR_DECLARE_SPECTRUM(name) SpectrumClass* name = nullptr;
    LUMO_POR_SPECTRA(LUMO_POR_DECLARE_SPECTRUM)
#undef LUMO_POR_DECLARE_SPECTRUM

private:
    double* ScalarMember(const std::string& name);
    // The Portuguese vectors and the base vectors this set sizes and fills
    // ("aForeclosureCostVariableTable", "aSustitutionHit").
    std::vector<double>* VectorMember(const std::string& name);
};
