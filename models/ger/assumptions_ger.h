#pragma once
// The assumption set of the German model (code 6): the base set plus the
// German scalars, switches, vectors and tables, three spectra of its own and
// the four post-code maps. Three of the maps ("aMapZipToHPI", "aMapZipToPPI",
// "aMapZipToState") may come from external CSV tables and are kept in the
// binary cache of large tables.
//
// "aSeasoningHit", "aPropertyPurposeHit" and the spectrum "lstSeasoning" are
// also base names: the base binds its own members from the same elements,
// and the German members declared here hide them. The German steps read the
// German members only. The base flag name "aRptStressScenario" is bound here
// (it is declared in the base for the report bindings).

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/assumption_binding.h"

// Decimal scalars, stored only under the data type DECIMAL.
#define LUMO_GER_SCALARS(X) \
    X(aPriorChargeThres) \
    X(aPriorChargeHit) \
    X(aJumboHit) \
    X(aJumboThres) \
    X(aRRUCap) \
    X(aWassFF)

// Decimal scalars stored as the number of their value text whatever the data
// type the configuration gives them.
#define LUMO_GER_ANY_TYPE_SCALARS(X) \
    X(aDTIDefault) \
    X(aLVPercentMV) \
    X(aJumboProp)

// Switches: true only for "TRUE", "True" and "true".
#define LUMO_GER_FLAGS(X) \
    X(aForeclosureCostBool) \
    X(aCarryIRSecureBool) \
    X(aCarryIRPriorChargeBool) \
    X(aCarryIRPriorLienBool) \
    X(aInternal)

// Vectors ("Matrix1D") of numbers.
#define LUMO_GER_VECTORS(X) \
    X(aPropTypetoMap) \
    X(aPropTypeForclosetoMap) \
    X(aCarryIRSecureVariable) \
    X(aCarryIRSecureCap) \
    X(aCarryIRPriorChargeVariable) \
    X(aCarryIRPriorChargeCap) \
    X(aCarryIRPriorLienVariable) \
    X(aCarryIRPriorLienCap) \
    X(aLTAvgFFCurveMths) \
    X(aLTAvgFFCurveVal) \
    X(aDIAAdj)

// Tables ("Matrix2D").
#define LUMO_GER_TABLES(X) \
    X(aSeasoningHit) \
    X(aRTMHit) \
    X(aPropertyTypeHit) \
    X(aPropertyPurposeHit) \
    X(aMVDTableHouse) \
    X(aMVDTableFlat) \
    X(aIndexTableHouse) \
    X(aIndexTableFlat) \
    X(aForeclosureTimingHF) \
    X(aForeclosureTimingMFH)

// Spectra kept as the German set's own copies.
#define LUMO_GER_SPECTRA(X) \
    X(lstSeasoning) \
    X(lstRTM) \
    X(lstForeclosureTiming)

// Post-code maps from the post code (a number) to a region, row or code.
#define LUMO_GER_MAPS(X) \
    X(aMapZipToHPI) \
    X(aMapZipToPPI) \
    X(aMapZipToState) \
    X(aMapZipToPPIBorr)

class AssumptionsGER : public BoundAssumptions<AssumptionsGER, SpectrumCopies::kEvery> {
public:
    AssumptionsGER();

    std::string GetMissingAssumptions() override;
    // The German names but the maps, which the German hooks bind. The vectors
    // and tables are sized afresh for every element of their name, from the
    // distinct indexes of its cells.
    static const AssumptionBinder<AssumptionsGER>& Binder();
    // What the German steps read of the assumptions (assumption_list_ger.cpp).
    static const AssumptionList& List();
    // The binder's description, with the value a map or the report scenario
    // holds, which the hooks take.
    std::optional<AssumptionDescription> DescribeAssumption(const std::string& name) const override;
    // Refuses a prior-charge threshold that is not above 0: the prior-charge
    // hit divides by it.
    void SetDerivedAssumptions() override;
    // "aRptStressScenario" takes the value code of its item, the first
    // item's for a text that names none (named).
    void SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                   const std::string& listCode) override;
    // Keys and values are read as std::stoi does ("invalid stoi argument",
    // "stoi argument out of range"); "aMapZipToHPI" stores 1 + the position
    // of the region name in "lstRegionIndex" (1 for an unknown name, named).
    void SetCountryMapCell(const std::string& name, int code, int cellCode, const std::string& value,
                           const std::string& key1, const std::string& key2) override;
    void SetCountryLargeAssumptionRow(const std::string& name, const int& code, const int& cellCode,
                                      const LargeAssumptionValue& value, const std::string& key1,
                                      const std::string& key2) override;
    // The post codes of the maps' files are whole numbers (std::stoi: a
    // header line ends the run); the regions of "aMapZipToHPI" are items of
    // "lstRegionIndex", the codes of the other maps whole numbers.
    ExternalTableReading ReadsExternalTable(const std::string& name, int code, int cellCode) const override;
    void RegisterLargeAssumptions() override;

    // The row of the index tables for a region name of "lstRegionIndex".
    int RegionIndexRow(const std::string& regionName) const;

    // The repayment profiles "aAmmortiser" knows: "Annuity", "Interest
    // Only" and "Linear".
    static const std::vector<std::string>& RepaymentProfiles();
    // The profile `text` of mortgage type `type` that is none of them, for
    // the Error of the first loan of that type (a profile no loan reads
    // changes no figure, and is not named): "<Cell's place>:
    // <Value>text</Value> is none of Annuity, Interest Only and Linear:
    // mortgage type <type> has no repayment profile", and the profile it
    // differs from only in letter case.
    std::string UnknownProfile(int type, const std::string& text) const;

#define LUMO_GER_DECLARE_SCALAR(name) double name = 0.0;
    LUMO_GER_SCALARS(LUMO_GER_DECLARE_SCALAR)
    LUMO_GER_ANY_TYPE_SCALARS(LUMO_GER_DECLARE_SCALAR)
#undef LUMO_GER_DECLARE_SCALAR
#define LUMO_GER_DECLARE_FLAG(name) bool name = false;
    LUMO_GER_FLAGS(LUMO_GER_DECLARE_FLAG)
#undef LUMO_GER_DECLARE_FLAG
    // The valuation date of loans without "propValueDateLatest".
    Date aMinValuationDate;
#define LUMO_GER_DECLARE_VECTOR(name) std::vector<double> name;
    LUMO_GER_VECTORS(LUMO_GER_DECLARE_VECTOR)
#undef LUMO_GER_DECLARE_VECTOR
    // The repayment profile of each mortgage type, as written: "Annuity",
    // "Interest Only" or "Linear".
    std::vector<std::string> aAmmortiser;
#define LUMO_GER_DECLARE_TABLE(name) Matrix2D name;
    LUMO_GER_TABLES(LUMO_GER_DECLARE_TABLE)
#undef LUMO_GER_DECLARE_TABLE
#define LUMO_GER_DECLARE_SPECTRUM(name) SpectrumClass* name = nullptr;
    LUMO_GER_SPECTRA(LUMO_GER_DECLARE_SPECTRUM)
#undef LUMO_GER_DECLARE_SPECTRUM
#define LUMO_GER_DECLARE_MAP(name) IntIntMap name;
    LUMO_GER_MAPS(LUMO_GER_DECLARE_MAP)
#undef LUMO_GER_DECLARE_MAP

    // The months of the monthly amortisation profiles; set by the algorithm
    // when a chunk's first scenario starts, not by the configuration.
    double amortisationHorizon_ = 0.0;

private:
    IntIntMap* MapMember(const std::string& name);
    const IntIntMap* MapMember(const std::string& name) const;
    // The value a map stores for a value text of its configuration cells.
    int MapValue(const std::string& name, const std::string& value) const;
    // Names a region name of "aMapZipToHPI" that names no item of
    // "lstRegionIndex", at `place` (the first place of each such name), as
    // model_vocabulary::Subject calls it with `tag`.
    void CheckRegionName(const std::string& place, std::string_view tag, const std::string& regionName);

    std::set<std::string> unknownRegions_;
};
