#pragma once
// The assumption set of the UK model: the base set plus the UK names, which
// the country hooks bind, and the values derived from them once after loading.

#include <string>
#include <vector>

#include "config/assumption_binding.h"
#include "config/fixed_texts.h"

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
    X(aMortgageTypeBTLUKNonPrime) X(aMaxAVM) X(aBTLHitUK) X(aFTBHitUK)        \
    X(aDisposableIncome) X(aHalifaxHousePriceToIncomeRatio) X(aSustainableHousePriceUK)                 \
    X(aSustainableDiscount) X(aMVDStressBelowSust) X(aMVDInflationAdjustment) X(aIlliquidHaircut)       \
    X(aQSALumoHaircut) X(aQSABTLHaircut) X(aLossSeverityFloor) X(aRecentArrearsHit)
#define LUMO_UK_TABLES(X)                                                                               \
    X(aPropertyHaircutOLTV) X(aPropertyHaircutCLTV) X(aPropertyHaircutOLTVUK) X(aPropertyHaircutCLTVUK) \
    X(aInterestOnlyHit) X(aDefaultTableArrearsSub) X(aMortgageRepaymentTypeHitUK)
#define LUMO_UK_SPECTRA(X) \
    X(lstCCJTotalNumClass) X(lstRptBucketsOLTV) X(lstSLTVClass) X(lstCLTVClass) X(lstIOCLTVClass) X(lstIORTMClass)

class AssumptionsUK : public BoundAssumptions<AssumptionsUK, SpectrumCopies::kEvery> {
public:
    // The first day the UK accepts: 1 October 1973.
    static constexpr int kMinDateDay = 2441957;

    std::string GetMissingAssumptions() override;
    // The UK names, and the base scalars the UK hooks bind. A spectrum table
    // is sized afresh for every element; an unbound spectrum reads as none.
    static const AssumptionBinder<AssumptionsUK>& Binder();
    // Every assumption a UK step reads (models/uk/assumption_list_uk.cpp).
    static const AssumptionList& List();
    void SetDerivedAssumptions() override;
    // "INVALID POSTCODE" of "lstRegionIndex", whose item takes the largest
    // sustainable discount, and the property type names the tape template
    // reads, items of "lstPropertyIndexQSA".
    std::vector<FixedText> FixedTexts() const override;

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
    // Index rates by position; entry 3 is also the LIBOR.
    std::vector<double> aInterestRateIndexRate;
    // One cell more per row than its element's second dimension counts.
    Matrix2D aEmplCertifHitUK;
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
