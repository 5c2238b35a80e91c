#pragma once
// The assumption set of the United States model (code 13, "US"). The set
// serves three product variants: the LIST assumption "aRunType" selects
// variant 1 ("_P"), 2 ("_NP") or 3 ("_AltA"), and from then on the set binds
// only the names of that variant (a stem followed by the variant's suffix)
// into the stem's member, so every coefficient and table is held once.
// Because names are gated as they arrive, "aRunType" must come before the
// first variant name; a deal override of "aRunType" is in force already when
// the model section binds it (Assumptions::DealOverride).
//
// "aRptStressScenario", "aRptGeographicConcentration", "aRptLoanConcentration"
// and "aRptMVDSensitivity" are base members that the reports read by name;
// the US set is what binds them for this model.
//
// Every name is bound through the set's binder; the stems are its entries
// whose names follow the variant's suffix. What the binder does not do is
// the set's own hooks: the list values that do more than take an item's code,
// the list-indexed tables and the text of a failed cell.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/assumption_binding.h"
#include "config/large_assumption.h"

// Variant-independent decimals.
#define LUMO_US_DECIMALS(X)                                                                       \
    X(aPoolDiligenceExpectedPct) X(aBackEndRatioIfMissing) X(aCrtDealTermToMaturity)              \
    X(aAdditionalBaseMVDStress) X(aRptGeographicConcentrationOVRVal) X(aRptWAN) X(aFofCounterLimit) \
    X(aMinLoanCount)

// Dates (day number 0 until set).
#define LUMO_US_DATES(X)                                                                          \
    X(aCswRawIndexDateMin) X(aCswRawIndexDateMax) X(aRttIndexDateMin) X(aRttIndexDateMax)         \
    X(aUFAIndexDateMin) X(aUFAIndexDateMax)

// Flags of the US set ("TRUE", "True" and "true" are true).
#define LUMO_US_FLAGS(X)                                                                         \
    X(aPoolDueDiligence) X(aRptGeographicConcentrationOVR) X(aQualifyPaymentBool)                \
    X(aRunLoanExclusionRules) X(aLegacyLoan) X(aIncludeUnpaidInterest)

// Flags the base holds and the US set binds.
#define LUMO_US_BASE_FLAGS(X) X(aRptGeographicConcentration) X(aRptLoanConcentration) X(aRptMVDSensitivity)

// Decimal coefficients by stem: the name of variant v is the stem followed
// by "_P", "_NP" or "_AltA".
#define LUMO_US_COEFFICIENTS(X)                                                                          \
    X(aIntercept) X(aFico_coeff) X(aDTICoeff) X(aPropertyValueCoeff) X(aReserves_ratio_coeff)            \
    X(aRtt_cltv_coeff) X(aUfa_composite_coeff) X(aIntercept_dq) X(aIntercept_dq_dc) X(aFof_coeff_dq)     \
    X(aFof_coeff_dq_dc) X(aDq_60_coeff) X(aDq_dc_mod_coeff) X(aDq_sector_coeff)                          \
    X(aDq_dc_payment_change_coeff) X(aDq_dc_months_clean_coeff) X(aNoDocCoeff) X(aBorrower_2_coeff)      \
    X(aBorrower_missing_coeff) X(aNon_retail_coeff) X(aChannel_missing_coeff) X(aDSAIntercept)           \
    X(aDSAprop_value_transform_coeff) X(aDSAinvestor) X(aDefaultFico) X(aDefaultFicoLegacy)              \
    X(aDefaultFicoGSE) X(aDefaultFicoRPL_NPL)

// Matrix1D of decimals, variant-independent.
#define LUMO_US_VECTORS(X)                                                                          \
    X(aARMInfoBRate) X(aARMInfoCPR) X(aARMInfoShock) X(aDocMatrixFwkWeight) X(aOrigIssuerAdj)       \
    X(aOrigIssuerDDAdj) X(aAggregatorQualityAdj) X(aOrigVintageAdj) X(aMIHaircut) X(aRptAppraisal)  \
    X(aRptLoanPurposeType) X(aRptLoanPurposeTypeMain) X(aRptUWSource) X(aRptPropPropertyType)       \
    X(aVACoveragePerCent) X(aVACoverageDollar) X(aMIRating) X(aMIQALevel)

// Matrix1D of decimals by stem.
#define LUMO_US_VECTOR_STEMS(X)                                                                    \
    X(aDocIncomeVerif) X(aDocAssetsVerif) X(aPropPropertyTypeCoeff) X(aLoanPurposeTypeCoeff)       \
    X(aPropPurposeTypeCoeff) X(aPropPropertyTypeToQuarnCode) X(aLoanPurposeTypeToQuarnCode)        \
    X(aPropPurposeTypeToQuarnCode) X(aOrigTermCoeff) X(aMVDSensitivity) X(aActualBTimelineCC)      \
    X(aActualBTimelineFC) X(aActualBTimelineREO) X(aActualBTimelineDCurrent) X(aCRA)               \
    X(aTaxesAndInsurance)

// Matrix1D of texts by stem.
#define LUMO_US_TEXT_VECTOR_STEMS(X) X(aHCU) X(aFCType)

// Matrix2D, variant-independent and by stem.
#define LUMO_US_TABLES(X) X(aDocMatrixFwkScore) X(aRWAdj) X(aPropertyMedianPrices2D)
#define LUMO_US_TABLE_STEMS(X)                                                                     \
    X(aDocEmployVerif) X(aFoFRatingStresses) X(aLSRatingStresses) X(aFoFRatingStressesDQMVDAdj)    \
    X(aFoFRatingStressesDQUFACompFloor)

// Matrix2D tables indexed by two lookup lists, read from external files.
#define LUMO_US_INDEXED_TABLES(X) X(aUfa_zip) X(aUfa_state) X(aRttIndex) X(aCswRawIndex)

// The spectra the set keeps a reference to.
#define LUMO_US_SPECTRA(X)                                                                          \
    X(lstEmplLenClass) X(lstSLTVClassForCRA) X(lstLoanTermOrigClass) X(lstVintageClass)            \
    X(lstVintageClassUW) X(lstExposure) X(lstMIHaircutClass)

// A table read by the value codes of two lookup lists, held as one flat list:
// the value of first-list code r (counted from 1) and second-list code c lies
// at position (r - 1) x n + c, n the item count of the second list, which is
// line (r - 1) x n + c of the table's file. Position 0 is never written.
struct ListIndexedMatrix {
    std::vector<double> values;
    const LookupList* rows = nullptr;
    const LookupList* columns = nullptr;
    int columnCount = 0;

    // Sizes the list (only for a size above 0: the binary cache replaces the
    // list later) and takes the two lists and the row length.
    void Setup(int size, const LookupList* first, const LookupList* second);
};

class AssumptionsUS : public BoundAssumptions<AssumptionsUS, SpectrumCopies::kEvery> {
public:
    // Product variants.
    static constexpr int kPrime = 1;
    static constexpr int kNonPrime = 2;
    static constexpr int kAltA = 3;
    // "aAdvancingCap" of "Until Non-Recoverable".
    static constexpr double kAdvanceUntilNonRecoverable = 999.0;
    // The earliest accepted date: 1 October 1973.
    static constexpr int kMinDateDay = 2441957;

    AssumptionsUS();

    // No assumption is required of the deal.
    std::string GetMissingAssumptions() override;
    // Also names the foreclosure texts the steps do not know
    // (CheckForeclosureTexts).
    void SetDerivedAssumptions() override;
    // The US names, the stems under the current variant's suffix, and the
    // base's report flags and stress scenario, which the US hooks bind.
    static const AssumptionBinder<AssumptionsUS>& Binder();
    // Every assumption a US step reads (models/us/assumption_list_us.cpp):
    // the stems once, which the set reads under the variant's suffix.
    static const AssumptionList& List();
    // The names the set's hooks take (the maps, the list-indexed tables and
    // the list values aRunType, aAdvancingCap and aAggregator) described
    // with their Datatype and what the set holds; the others as bound.
    std::optional<AssumptionDescription> DescribeAssumption(const std::string& name) const override;
    // The list-indexed tables as well as the tables the binder holds.
    std::string TableHolding(const void* vector) const override;
    void SizeCountryMatrix(const std::string& name, int code, const TableRead& element) override;
    // The list values the set takes itself: "aRunType" (its item's value
    // code; a text of no item is named and read as the first item),
    // "aAdvancingCap" (AdvancingCap), "aAggregator" (kept as written; a text
    // that names no item of "lstMersDescription" is named) and the effects
    // of "aCrtCreditEventType" "Actual Loss" and "Fixed Severity".
    void SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                   const std::string& listCode) override;
    // An index outside the sized table ends the load with "ASSUMPTION
    // MatrixIndex,Assumption: <name> [IDX1][IDX2]", any other failure with
    // "ASSUMPTION Loading,Assumption:: <name>".
    void SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1, int idx2,
                              int idx3) override;
    void SetCountryMapCell(const std::string& name, int code, int cellCode, const std::string& value,
                           const std::string& key1, const std::string& key2) override;
    void SetCountryLargeAssumptionRow(const std::string& name, const int& code, const int& cellCode,
                                      const LargeAssumptionValue& value, const std::string& key1,
                                      const std::string& key2) override;
    // The maps' keys and values as StoreMapEntry reads them (issuer codes as
    // whole numbers, two of them as std::stoi does), the list-indexed
    // tables' values as numbers.
    ExternalTableReading ReadsExternalTable(const std::string& name, int code, int cellCode) const override;
    void RegisterLargeAssumptions() override;

    // The credit-risk-transfer deal's term to maturity: the term as given,
    // 30 months shorter for an actual-loss deal.
    double CrtTermToMaturity() const;
    // The months of an "aAdvancingCap" text: kAdvanceUntilNonRecoverable for
    // "Until Non-Recoverable", else the whole number it starts with (more
    // after it named); a text that starts with none, or one beyond the whole
    // numbers the run holds, is refused ("CONFIG,<place>: <Value>..</Value>
    // is neither Until Non-Recoverable nor a whole number of months: the
    // advancing cap cannot be read").
    double AdvancingCap(const std::string& value) const;
    // Names an aggregator that names no item of "lstMersDescription".
    void CheckAggregator();
    // Names a foreclosure type ("aFCType") that is neither "J" nor "NJ" and
    // an "aHCU" text that is neither "HCU" nor empty.
    void CheckForeclosureTexts() const;

    // The variant suffix of the current product variant; empty for none.
    std::string_view VariantSuffix() const;
    bool IsVariant(int variant) const { return productVariant_ == variant; }
    // Variants 1 and 2 (the regression of the prime and non-prime models).
    bool IsPrimeOrNonPrime() const { return productVariant_ == kPrime || productVariant_ == kNonPrime; }

    int productVariant_ = 0;
    bool fixedSeverity_ = false;
    // "aCrtDealTermToMaturity" as the configuration gives it, and whether
    // "aCrtCreditEventType" is "Actual Loss": the member of the term holds
    // the first less 30 months for the second, whichever is read first.
    double crtTermAsGiven_ = 0.0;
    bool actualLoss_ = false;
    // Written by the loan checks, read by the pool checks.
    bool isFirstScenario_ = true;

    int aQualifyPaymentType = 0;
    int aCrtCreditEventType = 0;
    double aAdvancingCap = 0.0;
    std::string aAggregator;

#define LUMO_US_DECLARE(type, name) type name{};
#define LUMO_US_DECLARE_DECIMAL(name) LUMO_US_DECLARE(double, name)
#define LUMO_US_DECLARE_DATE(name) LUMO_US_DECLARE(Date, name)
#define LUMO_US_DECLARE_FLAG(name) LUMO_US_DECLARE(bool, name)
#define LUMO_US_DECLARE_VECTOR(name) LUMO_US_DECLARE(std::vector<double>, name)
#define LUMO_US_DECLARE_TEXTS(name) LUMO_US_DECLARE(std::vector<std::string>, name)
#define LUMO_US_DECLARE_TABLE(name) LUMO_US_DECLARE(Matrix2D, name)
#define LUMO_US_DECLARE_INDEXED(name) LUMO_US_DECLARE(ListIndexedMatrix, name)
#define LUMO_US_DECLARE_SPECTRUM(name) SpectrumClass* name = nullptr;
    LUMO_US_DECIMALS(LUMO_US_DECLARE_DECIMAL)
    LUMO_US_COEFFICIENTS(LUMO_US_DECLARE_DECIMAL)
    LUMO_US_DATES(LUMO_US_DECLARE_DATE)
    LUMO_US_FLAGS(LUMO_US_DECLARE_FLAG)
    LUMO_US_VECTORS(LUMO_US_DECLARE_VECTOR)
    LUMO_US_VECTOR_STEMS(LUMO_US_DECLARE_VECTOR)
    LUMO_US_TEXT_VECTOR_STEMS(LUMO_US_DECLARE_TEXTS)
    LUMO_US_TABLES(LUMO_US_DECLARE_TABLE)
    LUMO_US_TABLE_STEMS(LUMO_US_DECLARE_TABLE)
    LUMO_US_INDEXED_TABLES(LUMO_US_DECLARE_INDEXED)
    LUMO_US_SPECTRA(LUMO_US_DECLARE_SPECTRUM)
#undef LUMO_US_DECLARE_SPECTRUM
#undef LUMO_US_DECLARE_INDEXED
#undef LUMO_US_DECLARE_TABLE
#undef LUMO_US_DECLARE_TEXTS
#undef LUMO_US_DECLARE_VECTOR
#undef LUMO_US_DECLARE_FLAG
#undef LUMO_US_DECLARE_DATE
#undef LUMO_US_DECLARE_DECIMAL
#undef LUMO_US_DECLARE

    // Maps (the order is never used).
    TextTextMap aMapStateToStateSF;
    TextTextMap aMapZipToStateSF;
    TextIntMap aMapZipToCBSA;
    TextIntMap aMapZipToGeo;
    IntTextMap aMapOrigIssuerQuality;
    IntTextMap aMapOrigIssuerAggregator;
    IntTextMap aMapOrigIssuerQualityRev;
    IntTextMap aMapOrigIssuerAggregatorRev;
    IntDoubleMap aMapOrigIssuerReservesHaircut;
    IntIntMap aRptMERS_ID2Names;
    TextDoubleMap aFOFDQIdx;  // stem
    IntDoubleMap aNRI;        // stem; keys are months written yyyymm

private:
    // Whether `name` is `stem` followed by the current variant's suffix.
    bool IsStemName(const std::string& name, std::string_view stem) const;
    // The list-indexed table of the name; null for any other name.
    ListIndexedMatrix* IndexedTable(const std::string& name);
    void StoreMapEntry(const std::string& name, const std::string& key, const LargeAssumptionValue& value,
                       bool fromFile);
};
