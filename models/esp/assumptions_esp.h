#pragma once
// The assumption set of the Spanish model: the base set plus the Spanish
// names of the configuration (market value decline and foreclosure hits, the
// province tables, the protected-housing index, the restructuring bands and
// the mortgage insurer's rating rows).
//
// One table changes during a run: the pool concentration step raises entries
// of "aGeoConcentrationHit" to "aGeoConcHit". The set keeps the table as the
// configuration gave it, so that a logical-group run can start from it again.

#include <string>
#include <vector>

#include "config/assumption_binding.h"
#include "config/assumption_list.h"

// Decimal scalars.
#define LUMO_ESP_SCALARS(X) \
    X(aCreditHistoryCutOff) \
    X(aOLTVAdjFor2ndLien) \
    X(aDTIAdjForBridgeLoan) \
    X(aMVDSecondHomeHit) \
    X(aMVDMultiAssetHit) \
    X(aIRResetFreqHitThresholdMths) \
    X(aCommercialMVDAdjustment) \
    X(aVPONonInfoSubsidy) \
    X(aAssumedRestructuringMonthArrear) \
    X(aGeoConcHitThreshold) \
    X(aGeoConcHit) \
    X(aMortgageTenorHit) \
    X(aCarryCostRate) \
    X(aGracePeriodLoanHit) \
    X(aJokerPayOptionHit)

// Vectors ("Matrix1D") of the Spanish set's own. "aSustitutionHit" and
// "aRestructuringLoanHit" are base members that only these hooks fill.
#define LUMO_ESP_VECTORS(X) \
    X(aTeaserRateHit) \
    X(aProvinceMVDHitESP) \
    X(aBorrowerFromMultiFamilyHit) \
    X(aForeignBorrowerHit) \
    X(aAggressiveLendingHit) \
    X(aIRResetFreqHit) \
    X(aProvinceToJRegions) \
    X(aNonResidentHit) \
    X(aNegotiableMaturityHit)

// Value codes of a lookup list's items ("LIST").
#define LUMO_ESP_LIST_VALUES(X) \
    X(aMIORQ) \
    X(aMIIFSR)

class AssumptionsESP : public BoundAssumptions<AssumptionsESP, SpectrumCopies::kEvery> {
public:
    AssumptionsESP();

    std::string GetMissingAssumptions() override;
    void SetDerivedAssumptions() override;
    // The Spanish names, and the base vectors the Spanish hooks bind.
    static const AssumptionBinder<AssumptionsESP>& Binder();
    // Every assumption a Spanish step reads, the base's names among them,
    // with what a run takes when the configuration leaves one out.
    static const AssumptionList& List();

    // "aGeoConcentrationHit" as the configuration gave it, before any entry
    // was raised.
    const std::vector<double>& ConfiguredGeoConcentrationHit() const { return configuredGeoConcentrationHit_; }
    // Puts the configured "aGeoConcentrationHit" back.
    void RestoreGeoConcentrationHit() { aGeoConcentrationHit = configuredGeoConcentrationHit_; }

#define LUMO_ESP_DECLARE_SCALAR(name) double name = 0.0;
    LUMO_ESP_SCALARS(LUMO_ESP_DECLARE_SCALAR)
#undef LUMO_ESP_DECLARE_SCALAR
    // "aAggressiveLendingHit" here is the Spanish member, indexed by the
    // underwriting source; it hides the base member of that name (indexed by
    // scenario), which the same configured cells fill.
#define LUMO_ESP_DECLARE_VECTOR(name) std::vector<double> name;
    LUMO_ESP_VECTORS(LUMO_ESP_DECLARE_VECTOR)
#undef LUMO_ESP_DECLARE_VECTOR
    // A vector too, whose configured cells the set also keeps apart.
    std::vector<double> aGeoConcentrationHit;
#define LUMO_ESP_DECLARE_LIST_VALUE(name) int name = 0;
    LUMO_ESP_LIST_VALUES(LUMO_ESP_DECLARE_LIST_VALUE)
#undef LUMO_ESP_DECLARE_LIST_VALUE

    // Protected-housing (VPO) house price index: rows are quarter positions
    // (1 = the quarter of "aIndexStartDate"), columns index regions.
    Matrix2D aIndexTableVPO;
    // Bands of the months since a restructuring; unset until configured.
    SpectrumClass* lstRestructuredLoanThresholds = nullptr;

private:
    // The configured "aGeoConcentrationHit", sized and filled by the same hooks.
    std::vector<double> configuredGeoConcentrationHit_;
};
