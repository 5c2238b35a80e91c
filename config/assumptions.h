#pragma once
// The base of every assumption set: the named model and deal assumptions, the
// run options the configuration reader stores, the lookup lists and spectra of
// the configuration, and the bookkeeping of the required-override check and of
// the binary cache of large tables.
//
// Assumptions are bound by name: the configuration reader turns each
// "Assumption" element into calls of the virtual setters below. Each base
// setter stores the names the base knows and then always hands the same
// arguments on to a country hook, which a subclass overrides to bind its own
// names. The calculation steps read the members directly.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "config/assumption_list.h"
#include "config/config_element.h"
#include "config/external_table.h"
#include "config/table_reading.h"
#include "config/large_assumption.h"
#include "config/value_reading.h"
#include "core/dates.h"
#include "core/list_source.h"
#include "core/lookup_list.h"
#include "core/spectrum.h"
#include "core/table_slots.h"


namespace lumo::files {
class OutputFile;
}
class LineReader;
struct LargeTableRecord;
struct FixedText;

namespace report_definitions {
struct ReportDefinitions;
}

using Matrix2D = std::vector<std::vector<double>>;
using Matrix3D = std::vector<Matrix2D>;

// A read-only view of one assumption member found by its name; monostate when
// the set holds no member of that name.
using AssumptionMember =
    std::variant<std::monostate, const double*, const int*, const bool*, const Date*, const std::string*,
                 const std::vector<double>*, const std::vector<int>*, const Matrix2D*, const Matrix3D*,
                 const std::vector<SpectrumClass>*, const SpectrumClass*, const std::vector<std::string>*>;

// How a set takes one "Assumption" element of the configuration.
struct AssumptionTaking {
    enum Kind {
        kNone,       // the set binds no assumption of the name
        kOtherType,  // the set binds the name with another data type or shape
        kTaken,
    };
    Kind kind = kNone;
    // A BOOLEAN value taken: whether its text reads as true.
    bool readsTrue = false;
    // The data type the name is bound with (the Datatype text of its
    // element); empty when the set does not say.
    std::string boundType{};
    // How the set reads the text of a Value, or of a table's cells, when it
    // says (a binder does; a set that does not is taken to read by the
    // element's Datatype).
    std::optional<value_reading::Reading> reading{};
    // Cells that are items of a list: the code of that list (the set's first
    // list when no list has the code).
    std::string cellList{};
};

// One "Assumption" element as the set applied it, for the report of the
// names that take no effect (config/name_findings.h).
struct LoadedAssumption {
    std::string name;
    // The Datatype text as written; in an override, none (it takes the data
    // type of its definition).
    std::string datatype;
    // The data type code it was applied with.
    int code = 0;
    // A table element (Matrix1D ... Map2D) rather than a Value.
    bool table = false;
    std::string value;
    // Where the element stands: "Country GER, Model/Assumptions/...".
    std::string place;
    // The "Assumption" element it came from, counted from 1 over the set's
    // loading: two Values of one element share it.
    int element = 0;
    // What it holds that is not read as written, each a whole finding
    // (config/value_reading.h, config/table_shapes.h); reported with the
    // names that take no effect when the set takes the element.
    std::vector<std::string> slips{};
    // The Value is empty; what it is read as ("0", "no date (day number
    // 0)", "the first item of lstX, A").
    bool empty = false;
    std::string emptyReadsAs{};
    // A date whose text is no date: its finding is the last of `slips`, and
    // the model's note on the date left out says what day number 0 does.
    bool noDate = false;
    // A table of the model: the lowest index of each dimension.
    std::vector<int> lowest{};
};

class Assumptions : public ListSource {
public:
    Assumptions();
    virtual ~Assumptions();
    Assumptions(const Assumptions&) = delete;
    Assumptions& operator=(const Assumptions&) = delete;

    // ---- Virtual operations, in the order of the virtual table ----

    // Hook: called by AddLookupList after a list was registered.
    virtual void SetLookupList(LookupList* list);
    // A single value: stores a base name of the data type, then the country hook.
    virtual void SetValueAssumption(const std::string& name, int code, const std::string& value,
                                    const std::string& listCode);
    // Stores the cells, map entries or external lines of a table element.
    virtual void LoadCells(const std::string& name, int code, const TableRead& element);
    // Appends one band to the spectrum `spectrumIndex` of a spectrum table.
    virtual void SetSpectrumCell(const std::string& name, int code, const std::string& value, int spectrumIndex,
                                 const std::string& lowerBound);
    // One table cell; the indexes come from the configuration unchanged.
    virtual void SetMatrixCell(const std::string& name, int code, const std::string& value, int idx1, int idx2,
                               int idx3);
    // Maps belong to the subclasses: only hands the entry to SetCountryMapCell.
    virtual void SetMapCell(const std::string& name, int code, int cellCode, const std::string& value,
                            const std::string& key1, const std::string& key2);
    // Hook: enters the subclass's large tables in largeAssumptions_.
    virtual void RegisterLargeAssumptions();
    // Sizes a table member from the element before its cells arrive.
    virtual void SizeMatrix(const std::string& name, int code, const TableRead& element);
    // Registers a spectrum of the configuration and binds it by its code.
    virtual void SetSpectrum(const SpectrumDefinition& spectrum);
    virtual std::string GetMissingAssumptions() = 0;
    virtual void SetDerivedAssumptions() = 0;
    virtual void ReservedHook();
    // Country hooks; the base does nothing.
    virtual void SetCountrySpectrum(const SpectrumDefinition& spectrum);
    virtual void SizeCountryMatrix(const std::string& name, int code, const TableRead& element);
    virtual void SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                           const std::string& listCode);
    virtual void SetCountrySpectrumCell(const std::string& name, int code, const std::string& value,
                                        int spectrumIndex, const std::string& lowerBound);
    virtual void SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1,
                                      int idx2, int idx3);
    // Fill operations for SetDerivedAssumptions. `name` only labels the error
    // raised when the target is too short for the values.
    virtual void FillVector(double value, std::vector<double>& target);
    // Row i takes values[i]; throws std::out_of_range naming `name` when there
    // are fewer values than rows.
    virtual void FillMatrixRows(const std::vector<double>& values, Matrix2D& target,
                                const std::string& name = std::string());
    // Entries 4 to stressScenarioCount_ inclusive; nothing below 4 scenarios.
    // Throws std::out_of_range naming `name` when the vector is too short.
    virtual void FillVectorFromFifth(double value, std::vector<double>& target,
                                     const std::string& name = std::string());
    virtual void SetCountryMapCell(const std::string& name, int code, int cellCode, const std::string& value,
                                   const std::string& key1, const std::string& key2);
    // Hook: one line of an external table file.
    virtual void SetCountryLargeAssumptionRow(const std::string& name, const int& code, const int& cellCode,
                                              const LargeAssumptionValue& value, const std::string& key1,
                                              const std::string& key2);

    // The member that holds the assumption `name`, for reading by name (the
    // report bindings). A subclass answers for its own members and hands other
    // names to the base.
    virtual AssumptionMember FindAssumption(const std::string& name) const;

    // How the set takes an "Assumption" element of `name` under data type
    // `code`, with a Value of text `value` (`table` false) or a table
    // element. The base answers for the base names; a set that binds names
    // of its own answers for them first.
    virtual AssumptionTaking TakesAssumption(const std::string& name, int code, bool table,
                                             const std::string& value) const;
    // Hands `report` the name and the value (as the set holds it) of every
    // assumption of the set's own list that `given` does not hold: what the
    // model reads instead of an element it was not given. The base names are
    // a list that every set shares, not the model's own: the base reports none.
    virtual void ForEachUnsetAssumption(
        const std::function<bool(const std::string&)>& given,
        const std::function<void(const std::string&, const std::string&)>& report) const;
    // What the model reads of the assumptions (config/assumption_list.h).
    // The base set is no model: its list is empty.
    virtual const AssumptionList& ModelAssumptionList() const;
    // How the set binds `name`: a set that binds names of its own describes
    // them first and hands the others to the base, which describes the base
    // names. nullopt for a name the set does not bind.
    virtual std::optional<AssumptionDescription> DescribeAssumption(const std::string& name) const;
    // The name of the assumption table that holds the vector at `vector`
    // (the table or one of its rows), for a failure that read past it; empty
    // when no table of the set holds it.
    virtual std::string TableHolding(const void* vector) const;
    // How the set reads the cells of the lines of the external table `name`
    // of data type `code` (10: Map1D, 11: Map2D, 6 and 7: Matrix1D and
    // Matrix2D) and cell data type `cellCode`. The base keeps every table,
    // its keys as written and its text values as written; a set whose hook
    // (SetCountryLargeAssumptionRow) reads them otherwise says so.
    virtual ExternalTableReading ReadsExternalTable(const std::string& name, int code, int cellCode) const;
    // The fixed texts the model's steps compare with the items of its lists
    // or the bands of its spectra (config/fixed_texts.h), as the
    // configuration read sets the model up. The base steps compare none.
    virtual std::vector<FixedText> FixedTexts() const;

    // The tables the configuration sized and the indexes their Cells gave
    // (core/table_slots.h).
    GivenTableSlots& TableSlotsGiven() { return tableSlotsGiven_; }
    const GivenTableSlots& TableSlotsGiven() const { return tableSlotsGiven_; }
    // The slots that no Cell gave, of the dimensions a loan's code or band
    // indexes, for the steps to refuse (config/table_slot_reads.cpp).
    // `declared`, where it answers, says how a dimension of a table is read
    // as the steps' loan readers declare it (engine/loan_reads.h); a table
    // it does not answer for is read by no loan's value. `cellCodes` takes
    // the vectors whose slot 0 a loan's cell code reads
    // (GivenTableSlots::kByCellCode), with their table and dimension.
    using DeclaredRead = std::function<std::optional<GivenTableSlots::Read>(const std::string& table, int dimension)>;
    std::unordered_map<const void*, std::vector<int>> UngivenTableSlots(
        const DeclaredRead& declared = {}, GivenTableSlots::CellCodeSlotsZero* cellCodes = nullptr) const;

    // ---- Loading (assumption elements, values by omission) ----

    // One "Assumption" element, in model mode or in override mode. `place`
    // says where it stands, for the report of names that take no effect.
    void LoadAssumption(const ConfigElement& element, bool overrideMode, const std::string& place = "");
    // Whether an override element with a Code is applied: only with an
    // IsOverridden that reads as on (TRUE, or True); one that does not is
    // named at `at`, the place of the element's assumption.
    static bool OverrideApplies(const ConfigElement& element, const std::string& at);
    // The Value text that the deal section's override of `name` applies
    // (dealOverrides_): the last override of the name that LoadAssumption
    // applies, by its rule; empty when none does. A set that must know the
    // deal's override while the model section binds the name asks here.
    std::string DealOverride(const std::string& name) const;
    // The elements applied so far, in order.
    const std::vector<LoadedAssumption>& LoadedAssumptions() const { return loadedAssumptions_; }
    // Reports (config/name_findings.h) every applied element that the set
    // does not take, every BOOLEAN text that reads otherwise than it seems,
    // and, as "<where>: assumption <name> is not in the configuration: it is
    // <value>", every assumption of the set's own list that no element gave.
    void ReportNamesWithoutEffect(const std::string& where) const;
    void LoadValuesByOmission(const ConfigElement& element);
    // The value-by-omission text of a field or assumption code; empty when none.
    std::string GetValueByOmission(const std::string& code) const;
    // Dimension 1, 2 or 3 of a table element: distinct index values + 1, or
    // the line count of its external file + 1 (0 while the binary cache is
    // read). Throws the C string "Error calculating dim max large assumptions"
    // when the external file cannot be opened.
    int GetSizeDimMatrix(const TableRead& element, int dimension) const;
    // The "ListCode" under "Indexes"/"Dim1" (or "Dim2"); empty when none.
    std::string GetDimListCode(const TableRead& element, int dimension) const;
    // Adds one per "Cell" child to the entry of its IDX1 value; returns 0.
    int CountCellsPerIndex(const TableRead& element, std::map<int, int>& counts) const;
    // Reads an external table file line by line into
    // SetCountryLargeAssumptionRow (config/external_table.h), naming what it
    // does not read as written at `place` (where the table stands: "Country
    // GER, Model/..., assumption aMapZipToHPI"; "assumption <name>" when
    // empty), with the file and the line. A missing file of a map ends the
    // run ("Cannot open file <path>"), as does a line whose keys the set
    // cannot read (ReadsExternalTable: a header line where the keys are whole
    // numbers).
    void LoadCellAssumption(const std::string& name, int code, int cellCode, const std::string& path,
                            const std::string& place = std::string());
    // A table whose ExternalSource names the File `file`: read from that file
    // of the large-assumption folder (LoadCellAssumption), or, while the large
    // tables come from the cache (ReadsLargeTablesFromCache), collected for
    // deserialise with what its cache file must have been made from. A table
    // the set keeps whose ExternalSource names no File (none, or an empty
    // one) would be empty: std::runtime_error "CONFIG,<place>: its
    // ExternalSource names no File: ...".
    void LoadExternalTable(const std::string& name, int code, int cellCode, const std::string& file,
                           const std::string& place = std::string());
    // Names the KeyValues (or Cells) of a table element beside its
    // ExternalSource, with which of them are read and which the file's
    // lines replace (config/beside_external_source.cpp).
    void NameEntriesBesideFile(const std::string& name, int code, int cellCode, const TableRead& table) const;
    // Names a key of a map's KeyValue that the set does not read as it is
    // written, as it names a key of a line of a map's file
    // (ReadsExternalTable): "<Key1>200,702</Key1> is not a whole number: it
    // is read as 200".
    void NameMapKeySlips(const std::string& name, int code, int cellCode, const std::string& key1,
                         const std::string& key2, const std::string& place) const;

    // Throws std::runtime_error "UPDATE THESE ASSUMPTIONS:" followed by "[",
    // description, "] " for every required name the deal did not override,
    // then "is <name>" ("are <a> and <b>", in the same order) and where the
    // overrides go.
    void CheckOverriddenAssumptions(const std::map<std::string, std::string>& required) const;

    // ---- Lists, spectra and the large-table cache ----

    // Builds a LookupList from a "List" element, registers it and calls SetLookupList.
    void AddLookupList(const ListDefinition& list);
    // The folder of large assumption files and external list files, ending in "/".
    std::string LargeAssumptionFolder() const;
    // The cache file of a large table: the folder, the name and ".dat".
    std::string LargeAssumptionCacheFile(const std::string& name) const;
    // The file to write for a cache file's final path (one of a run's output
    // files, core/commit/run_files.h); it throws when it cannot give one.
    using CacheFileOpener = std::function<lumo::files::OutputFile&(const std::string& finalPath)>;
    // Writes one cache file per registered table into the file `open` gives
    // for it, and closes it; a file that cannot take the bytes throws
    // lumo::files::FileError "Cannot write file <path>".
    void serialise(const CacheFileOpener& open) const;
    // The same on files of its own, which take their names together once
    // every one is written whole.
    void serialise() const;
    // Reads the cache file of every name collected in cachedLargeAssumptions_.
    void deserialise();

    // ---- Read access to the registries ----

    // What a finding says of a text that names no item of `list` ("names no
    // item of lstX: it is read as its first item, A"); empty when it names
    // one of the items the configuration gave the list.
    std::string ListItemSlip(const LookupList& list, const std::string& text) const;
    // The list or spectrum of a code; std::out_of_range "invalid map<K, T> key"
    // when none is registered under it.
    LookupList& GetLookupList(const std::string& code) const;
    SpectrumClass& GetSpectrum(const std::string& code) const;
    // The same, or null when none is registered. A step of a model asks for
    // the lists it reads by their codes: one that Lists does not give is
    // named (config/name_findings.h), once, from NameMissingLists on.
    LookupList* FindLookupList(const std::string& code) const override;
    // Once the configuration is read and the model set up, the lists the
    // run's steps ask for are named when Lists does not give them (a list
    // misspelt there); the readers before name what they miss themselves.
    void NameMissingLists() { namesMissingLists_ = true; }
    // The same for a code the configuration gives (a field's or an
    // assumption's ListCode), whose reader names it when it names no list.
    LookupList* FindFieldList(const std::string& code) const override;
    int RunMode() const override { return runMode_; }
    SpectrumClass* FindSpectrum(const std::string& code) const;
    // The list of a code, else the first registered list (null when there is
    // none); never changes the registry, so it is safe in parallel loops.
    LookupList* LookupListOrFirst(const std::string& code) const;
    // The list a LIST assumption was last decoded with (the first list when
    // none was recorded); null when no list is registered.
    LookupList* LookupListOfAssumption(const std::string& name) const;
    const std::vector<std::unique_ptr<LookupList>>& LookupLists() const { return lookupLists_; }
    const std::vector<std::unique_ptr<SpectrumClass>>& Spectra() const { return spectra_; }
    // The data type code an assumption was last set with; -1 when never set.
    int GetAssumptionDatatype(const std::string& name) const;
    bool IsOverridden(const std::string& name) const { return overriddenAssumptions_.count(name) != 0; }
    const std::set<std::string>& OverriddenAssumptions() const { return overriddenAssumptions_; }
    const std::map<std::string, std::string>& ValuesByOmission() const { return valuesByOmission_; }
    const std::map<std::string, LargeAssumptionRef>& LargeAssumptions() const { return largeAssumptions_; }
    const std::set<std::string>& CachedLargeAssumptions() const { return cachedLargeAssumptions_; }
    int ExternalTableRow() const { return externalTableRow_; }
    // The CSV files of external tables and lists the set was loaded from
    // (read or found missing), in the order they were asked for.
    const std::vector<std::string>& ExternalFilesRead() const { return externalFilesRead_; }
    // Whether external tables come from the binary cache instead of their CSV
    // files: reading the cache is asked for and writing it is not (a run that
    // writes the cache reads the CSV files, so as not to write empty tables).
    bool ReadsLargeTablesFromCache() const {
        return useBinaryLargeAssumptionsData_ && !serializeLargeAssumptionsData_;
    }

    // ---- Run options stored by the configuration reader ----

    int runMode_ = 0;
    // The run Country's DealAssumptions of the run configuration and the
    // place of its overrides in findings, for DealOverride; set by the
    // configuration's reader before any assumption is read, valid while the
    // reader's document lives.
    struct DealOverrides {
        ConfigElement section;
        std::string place;
    };
    DealOverrides dealOverrides_;
    std::string filesPath_;
    bool serializeBinaryLoanData_ = false;
    bool useBinaryLoanData_ = false;
    bool serializeLargeAssumptionsData_ = false;
    bool useBinaryLargeAssumptionsData_ = false;
    std::vector<int> poolTotalSizeBytes_;
    std::vector<int> countLoans_;
    int poolSizeThresholdGUI_ = 0;
    std::string countryName_;
    // The "Code" text of the Country whose assumptions were read.
    std::string countryCode_;
    std::string sector_;
    std::string countryVersionName_;
    std::string modelVersionName_;
    std::string dealName_;
    std::string resultDealFile_;
    std::string largeAssumptionFilesPath_;
    std::string resultDealFilePath_;
    std::string modelSecureFile_;
    std::vector<std::string> dataFileInputs_;
    std::vector<std::vector<std::string>> resultFileNames_;
    std::vector<std::string> inputOverrideFiles_;
    std::vector<std::string> calculatedOverrideFiles_;
    std::vector<std::string> dataFileCountryCodes_;
    bool filterPreLoanEnable_ = false;
    std::set<std::string> filterResultRefs_;
    std::vector<std::string> underwriterFilterNames_;
    int borrowerIdColumn_ = 0;
    // The assumption names the run's reports read by name (their
    // "Assumption" arguments): such a name takes effect whatever the steps
    // of the model read.
    std::set<std::string> reportAssumptionNames_;
    // The run's one reading of Model/Reports (config/report_definitions.h),
    // read with the Country's settings: what the result catalogues compute
    // (the secured model file's Reports when one is named), and what the
    // deal result XML fills (the configuration's own).
    std::shared_ptr<const report_definitions::ReportDefinitions> computedReports_;
    std::shared_ptr<const report_definitions::ReportDefinitions> writtenReports_;
    // The Country's Lists as the run read them (every copy of the element):
    // the deal result XML carries a copy. An element of the document that
    // writtenReports_ keeps.
    ConfigElement countryLists_;

    // The number of items of "lstStressScenarios" (report-set reader).
    int stressScenarioCount_ = 0;
    // The current rating scenario, set by the run driver before each scenario.
    int aScenario = 0;
    // The scenario values the pool run runs, in order, set by the run driver
    // before it: what a model refuses before the first loan when a table
    // every loan reads lacks one of them.
    std::vector<int> scenariosRun_;

    // ---- Named scalar assumptions ----

    // DECIMAL
    double aAVMHaircut1 = 0, aMaxAVMHaircut = 0, aBuilderDepositAdjFactor = 0, aPropValueLatestDef = 0,
           aTaxPersonalAllowance = 0, aTaxBasicRateThreshold = 0, aTaxStartingRate = 0,
           aTaxHigherRateThreshold = 0, aTaxBasicRate = 0, aTaxHigherRate = 0, aNIPrimaryThreshold = 0,
           aNIAdditionalThreshold = 0, aNIRateBelowUpEarningLimit = 0, aUpEarningLimit = 0,
           aNIRateAboveUpEarningLimit = 0, aCCJMaxHit = 0, aServicerCreditRatioFoF = 0,
           aServicerCreditRatioLS = 0, aLoanPriorChargeAmtDef = 0, aStabilisedMarginDef = 0, aFadvMaxLTV = 0,
           aDebtConsHitUK = 0, aPayHolidayHitUK = 0, aMIGAttachmentCapPercentage = 0,
           aMIGMaxClaimAmtCoveredPercentage = 0, aIndexCreditAppreciation = 0, aIndexCreditDepreciation = 0,
           aIndexCreditAppreciationJHTest = 0, aLoanIRMarginDef = 0, aDebtConsForRemPerc = 0, aBOHit = 0,
           aBorrDTIMinLimit = 0, aBorrDTIMaxLimit = 0, aBorrTotalNetIncomeMinLimit = 0,
           aBorrDTIReplaceValue = 0, aMaxCLTV = 0, aMaxOLTV = 0, aMinCEAAA = 0, aAdjFactorForBalCurr = 0,
           aForeclosureVsMarketValRatio = 0, aIRForNonFixed = 0, aFAdvOfOLTMV = 0, aUnspPropTypeAdj = 0,
           aUnspAndShopDTIClass = 0, aDefaultDTI = 0, aConstructionDepositAssumption = 0, aMaxDTI = 0,
           aEURIBOR = 0, aDiffVintageMinThreshold = 0, aDiffVintageMaxThreshold = 0,
           aDiffVintageBeforeThresHit = 0, aDiffVintageDuringThreshHit = 0, aDiffVintageAfterThreshHit = 0,
           aEURIBORFLOOR = 0, aOriginalPoolSize = 0, aMinFloorPercOfInitPool = 0, aCarryCostRateLS = 0;
    // INTEGER
    int aConstructYearDiffThreshold = 0, aLoanTermOrigDef = 0, aPurchaseIDX = 0, aRemortgageIDX = 0;
    // DATE (day number 0 until set)
    Date aToday, aDateRun, aIndexStartDate, aIndexEndDate, aIndexEndDateLimit, aLastDayfor3YrDiscount,
        aPropValueDateLatestDef, aPropAVMValuationDateDef, aLoanDateOrigDef;
    // LIST: the value code of the item
    int aAuditMode = 0, aPropAVMProviderForWholeDeal = 0, aTypeOfCollateral = 0, aTypeOfCollateral_PRIME = 0,
        aTypeOfCollateral_NCPRIME = 0, aTypeOfCollateral_MIXED = 0, aTypeOfCollateral_NCSUBPRIME = 0,
        aTypeOfCollateralBTL = 0, aTypeOfCollateralUK = 0, acTitleInsurProviderRating = 0,
        acInsurerFinancStrengthRating = 0, aPropRegionDef = 0, aLoanMortgageTypeDef = 0,
        aPrimServicerRatingIfMissing = 0, aSpecServicerRatingIfMissing = 0, aServicerRatingIfMissing = 0;
    // BOOLEAN
    bool aIndexCredit50 = false, aDrawnToMaxDrawAmt = false, aLoanDebtConsDef = false, aDebtConsForRemHit = false,
         aTest = false, aDiffVintageHitUse = false, aGoodPerformanceAdjUse = false, aRptLogicalGroup = false;

    // ---- Named tables ----

    // Matrix1D
    std::vector<double> aDefaultScen, aDefaultScenBTL, aDefaultScenSub, aFTBHit, aPayHolidayHit, aCLTVAbove90Hit,
        aCLTVAbove80Hit, aCLTVAbove100Hit, aSecondChargeLoanHit, aAdverseRemortgageHit, aAdverseInfoMissingHit,
        aArrsMonthsforDefault, aRegionsToJRegions, aRTB3YrDiscountVector66, aRTB3YrDiscountVector33,
        aRTB3YrDiscountVector0, aRTB5YrDiscountVector80, aRTB5YrDiscountVector60, aRTB5YrDiscountVector40,
        aRTB5YrDiscountVector20, aRTB5YrDiscountVector0, aRTBHCut3yUK, aRTBHCut5yUK, aMIProviderRating, aRTBHit,
        aDebtConsHit, aOther1Hit, aOther2Hit, aOther3Hit, aOther4Hit, aOther5Hit, aPriorMtgArrs1to6HitUK,
        aPriorMtgArrs7to12HitUK, aBOTimingHitUK, aMonthsCarry, aMonthsCarryBTL, aAggressiveLendingHit,
        aGoodPerformanceAdj, aMinCEAdj, aConstructionDepositHit, aPaymethodHit, aFractionalLoanHit,
        aPropValuerHit, aCarryTimeHorizon, aForeclosureCostVariable, aForeclosureCostFixed, aPPIHit;
    // Matrix1D of value codes of "lstServicerRatingsList"
    std::vector<int> aPrimaryServicerRating, aSpecialServicerRating, aServicerRating;
    // Matrix2D
    Matrix2D aIndexTable, aDefaultTable, aDefaultTableBTL, aDefaultTableSub, aBOTimingHit, aCCJAmountHit,
        aCCJTimingHit, aBalloonRiskHit, aFXHit, aMortgageRepaymentType, aPayFreqHit, aArrearHit, aIRHit,
        aPropertyPurposeHit, aPriorMtgArrs1to6Hit, aPriorMtgArrs7to12Hit, aSeasoningHit, aPrimaryServicerCredit,
        aSpecialServicerCredit, aMIIFSRPercent, aMIORQPercent, aMVDTable, aUnderwriterHit, aEmploymentTypeHit,
        aBTLHit, aLoanPurposeHit, aFloorForWARR, aJumboAdj, aDefaultTableArrears;
    // Matrix3D
    Matrix3D aCertificationTypeHit;
    // Matrix1DSpectrum: one spectrum per first index
    std::vector<SpectrumClass> aAVMAdj3, aAVMAdjOrig, aJRegions;

    // ---- Spectra bound by code (owned by spectra_; null until registered) ----

    SpectrumClass *lstOLTVClass = nullptr, *lstDTIClass = nullptr, *lstICRClass = nullptr,
                  *lstBOTimingClass = nullptr, *lstCCJAmtClass = nullptr, *lstCCJTimingClass = nullptr,
                  *lstIOHitClass = nullptr, *lstCurrentArrearsClass = nullptr, *lstSeasoning = nullptr,
                  *lstPriorArrsClass1to6Class = nullptr, *lstPriorArrsClass7to12Class = nullptr,
                  *lstPeriodOptionsClass = nullptr, *lstSeasoningGoodPerf = nullptr;

    // ---- Members declared here and bound by the country hooks ----
    // (several countries and the report bindings read them from the base)

    double aLIBOR = 0, aRTBDefaultCurve1to6 = 0, aRTBDefaultCurve7to18 = 0, aRTBDefaultCurve19to30 = 0,
           aRTBDefaultCurve31to42 = 0;
    std::vector<double> aForeclosureCostVariableTable, aForeclosureCostFixedTable, aSustitutionHit, aPayoutRatio,
        aRestructuringLoanHit;
    // Reporting scenario (value code) and report switches.
    int aRptStressScenario = 0;
    bool aRptGeographicConcentration = false, aRptLoanConcentration = false, aRptMVDSensitivity = false;
    bool aDTIIncludesGuarantorIncome = false;
    // Earliest accepted date (day number) and highest row of aIndexTable, set
    // by the countries' SetDerivedAssumptions.
    int minDateDay_ = 0;
    int indexTableLast_ = 0;

protected:
    // Records the data type code an assumption was set with; every value or
    // table handler, base or country, calls it first. The record of deal
    // overrides is left alone: only LoadAssumption in override mode adds to it.
    void RecordAssumptionDatatype(const std::string& name, int code) { assumptionDatatypes_[name] = code; }
    // Chooses the list of a LIST value as SetValueAssumption does (records it
    // for the name when a list code is given); null when no list is registered.
    LookupList* ChooseAssumptionList(const std::string& name, const std::string& listCode);
    // The finding of an element whose Value is empty, named and counted as
    // the assumption left out would be (`noList`: the model has no list;
    // `entry`: the model list's entry of the name, null when it has none).
    void ReportEmptyValue(const LoadedAssumption& loaded, bool noList, const AssumptionListEntry* entry) const;
    // The finding of a table whose scenario dimension (as the model list's
    // entry describes its indexes) starts below 1.
    void ReportScenarioNumbering(const LoadedAssumption& loaded, const AssumptionListEntry& entry) const;
    // Whether `text` names an item the configuration gave `list`.
    bool NamesItem(const LookupList& list, const std::string& text) const;
    // The same for a text known to name no item.
    static std::string UnknownItemSlip(const LookupList& list, const std::string& text);
    // Names the Datatype and ListCode of an override of `name` (at `place`)
    // that it does not read: it is read as the model's assumption is, with
    // its data type and its list.
    void NameOverrideTypeTexts(const std::string& name, const std::string& place, const std::string& datatypeText,
                               const std::string& listCode) const;
    // Appends an owned spectrum and maps its code to it (a later spectrum of a
    // code takes the code over); returns the registered spectrum.
    SpectrumClass* RegisterSpectrum(std::unique_ptr<SpectrumClass> spectrum);
    // Appends an owned list and maps its code to it.
    LookupList* RegisterLookupList(std::unique_ptr<LookupList> list);

    // Assumption name -> position in lookupLists_ of the list its LIST value
    // was decoded with.
    std::map<std::string, int> assumptionListIndex_;
    std::map<std::string, int> lookupListIndexByCode_;
    std::vector<std::unique_ptr<LookupList>> lookupLists_;
    std::map<std::string, int> spectrumIndexByCode_;
    std::vector<std::unique_ptr<SpectrumClass>> spectra_;
    std::map<std::string, std::string> valuesByOmission_;
    std::map<std::string, LargeAssumptionRef> largeAssumptions_;
    std::set<std::string> cachedLargeAssumptions_;
    // Per table read from its file, what it was made from, for its cache
    // file; per table collected from the cache, what its cache file must
    // have been made from, and the path of its file now.
    struct ExternalTableFile {
        LargeTableSource source;
        std::string path;
    };
    std::map<std::string, ExternalTableFile> externalTableFiles_;
    // Per table, what the configuration's definitions made it of, in the
    // order read (config/table_definitions.cpp): a cache file of the table
    // records it, and is read only for the same definitions.
    std::map<std::string, LargeTableDefinitions> tableDefinitions_;
    // Adds a definition of the table `name` (of data type `code`), read as
    // the model's or the deal's definition, not as an override.
    void NoteTableDefinition(const std::string& name, int code, const TableRead& table);
    // The deal's overrides of tables, in the order applied: a table read
    // from the cache is replaced whole, and takes them again over it
    // (config/table_overrides.cpp).
    struct TableOverride {
        std::string name;
        int code = 0;
        TableRead table;
    };
    std::vector<TableOverride> tableOverrides_;
    // Per large table the deal overrides, while the cache is written: the
    // table's bytes before the first override, which its cache file holds,
    // so that a run that reads the cache takes its own overrides, not these.
    std::map<std::string, std::string> tablesBeforeOverride_;
    // Keeps an override of a table (LoadAssumption), after the table as
    // the model gave it when it is to be cached.
    void KeepTableOverride(const std::string& name, int code, const TableRead& table);
    // Applies the overrides kept of `name` again (deserialise).
    void ApplyTableOverridesAgain(const std::string& name);
    // The codes a step asked for that no list has, each named once.
    bool namesMissingLists_ = false;
    mutable std::mutex missingListsLock_;
    mutable std::set<std::string, std::less<>> missingLists_;
    // Throws std::runtime_error saying why, when the cache file's `record`
    // is not of the table `name` (registered as `registered`, if at all),
    // or not made from what `expected` says the configuration gives now, or
    // from other definitions than `definitions`.
    static void CheckMadeFrom(const LargeTableRecord& record, const std::string& name,
                              const LargeAssumptionRef* registered, const ExternalTableFile* expected,
                              const LargeTableDefinitions& definitions);
    // What `reader`, at the end of the file of the table `name`, says of it.
    void RecordSource(const std::string& name, int code, int cellCode, const std::string& path,
                      const LineReader& reader);
    int externalTableRow_ = 0;
    std::vector<std::string> externalFilesRead_;
    std::set<std::string> overriddenAssumptions_;
    std::map<std::string, int> assumptionDatatypes_;
    std::vector<LoadedAssumption> loadedAssumptions_;
    // The Assumption elements loaded so far.
    int loadedElements_ = 0;
    // The texts that named no item of a list, by the list's code: looking
    // one up entered it into the list as its first item, so that the list
    // now knows it.
    std::set<std::pair<std::string, std::string>> unknownListTexts_;
    GivenTableSlots tableSlotsGiven_;
};
