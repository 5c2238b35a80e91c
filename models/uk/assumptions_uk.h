#pragma once
// The assumption set of the UK model: the base set plus the UK names, which
// the country hooks bind, and the values derived from them once after loading.

#include <string>
#include <vector>

#include "config/assumptions.h"

// X-macro lists of the UK members by kind.
#define LUMO_UK_DECIMALS(X)                                                                            \
    X(aFirstChargeStablisedMargin) X(aOrigTermDef) X(aMissingICRForBTL) X(aMissingICRForNotBTL)        \
    X(aOther1HitUK) X(aOther2HitUK) X(aOther3HitUK) X(aOther4HitUK) X(aSeasonedLoanHitHaircut)         \
    X(aLIBORFLOOR) X(aTaxPersonalAllowanceLimit) X(aTaxTopRateThreshold) X(aTaxTopRate) X(aNIAllowance) \
    X(aNIUpperThreshold) X(aHPI) X(aPeriodToBottom) X(aRecessionLength) X(aMaturityOverhang)            \
    X(aFixedCostInflation) X(aGeoConcHit)
#define LUMO_UK_BOOLEANS(X) X(aTestAVM) X(aBOEFlag)
#define LUMO_UK_VECTORS(X)                                                                              \
    X(aUnderwriterHitUK) X(aMortgageTypeBTLUK) X(aAVMAdj2) X(aCCJTotalNumberHitUK)                      \
    X(aMortgageTypeBTLUKNonPrime) X(aMaxAVM) X(aInterestRateIndexRate) X(aBTLHitUK) X(aFTBHitUK)        \
    X(aDisposableIncome) X(aHalifaxHousePriceToIncomeRatio) X(aSustainableHousePriceUK)                 \
    X(aSustainableDiscount) X(aMVDStressBelowSust) X(aMVDInflationAdjustment) X(aIlliquidHaircut)       \
    X(aQSALumoHaircut) X(aQSABTLHaircut) X(aLossSeverityFloor) X(aRecentArrearsHit)
#define LUMO_UK_TABLES(X)                                                                               \
    X(aPropertyHaircutOLTV) X(aPropertyHaircutCLTV) X(aPropertyHaircutOLTVUK) X(aPropertyHaircutCLTVUK) \
    X(aInterestOnlyHit) X(aDefaultTableArrearsSub) X(aMortgageRepaymentTypeHitUK) X(aEmplCertifHitUK)
#define LUMO_UK_SPECTRA(X) \
    X(lstCCJTotalNumClass) X(lstRptBucketsOLTV) X(lstSLTVClass) X(lstCLTVClass) X(lstIOCLTVClass) X(lstIORTMClass)

class AssumptionsUK : public Assumptions {
public:
    // The first day the UK accepts: 1 October 1973.
    static constexpr int kMinDateDay = 2441957;

    std::string GetMissingAssumptions() override;
    void SetDerivedAssumptions() override;
    void SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                   const std::string& listCode) override;
    void SizeCountryMatrix(const std::string& name, int code, const xercesc::DOMElement* element) override;
    void SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1, int idx2,
                              int idx3) override;
    void SetCountrySpectrum(const xercesc::DOMElement* spectrum) override;
    void SetCountrySpectrumCell(const std::string& name, int code, const std::string& value, int spectrumIndex,
                                const std::string& lowerBound) override;
    AssumptionMember FindAssumption(const std::string& name) const override;

    // Quarter position of a day in the index table: row 1 is the quarter of
    // aIndexStartDate.
    int IndexQuarter(int dayNumber) const;

#define LUMO_UK_DECLARE_DECIMAL(name) double name = 0;
    LUMO_UK_DECIMALS(LUMO_UK_DECLARE_DECIMAL)
#undef LUMO_UK_DECLARE_DECIMAL
#define LUMO_UK_DECLARE_BOOLEAN(name) bool name = false;
    LUMO_UK_BOOLEANS(LUMO_UK_DECLARE_BOOLEAN)
#undef LUMO_UK_DECLARE_BOOLEAN
#define LUMO_UK_DECLARE_VECTOR(name) std::vector<double> name;
    LUMO_UK_VECTORS(LUMO_UK_DECLARE_VECTOR)
#undef LUMO_UK_DECLARE_VECTOR
#define LUMO_UK_DECLARE_TABLE(name) Matrix2D name;
    LUMO_UK_TABLES(LUMO_UK_DECLARE_TABLE)
#undef LUMO_UK_DECLARE_TABLE
    // One spectrum per first index.
    std::vector<SpectrumClass> aIlliquidPropertyValues;
    // Spectra bound by code; owned by the base registry.
#define LUMO_UK_DECLARE_SPECTRUM(name) SpectrumClass* name = nullptr;
    LUMO_UK_SPECTRA(LUMO_UK_DECLARE_SPECTRUM)
#undef LUMO_UK_DECLARE_SPECTRUM

private:
    void CopyPropertyHaircuts();
    void DeriveSustainableDiscounts();
    void DeriveMarketValueDeclines();
};
