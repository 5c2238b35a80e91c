#pragma once
// The run manager of one chunk of loans: it owns the chunk's loan table and
// result catalogue, files every loan row into the four grouping maps, and
// drives the algorithm's steps over them phase by phase. The run driver builds
// a fresh manager for every chunk and pass.
//
// The template families drive a chunk with a pipeline of their own:
// they derive from AlgoManager, replace Run and PrepareLoans, and reach the
// maps, the loan table, the catalogue, the assumptions and the algorithm
// through the protected members.

#include <functional>
#include <memory>
#include <string>

#include "config/config_parser.h"
#include "config/report_definitions.h"
#include "results/algo_country_base_super.h"
#include "engine/group_map.h"
#include "engine/loan_cache.h"

class Assumptions;
class DataContainer;
class ResultCatalog;

class JobThreadBase {
public:
    virtual ~JobThreadBase() = default;
    virtual void Run(bool isFirstScenario, int dataFileIndex) = 0;
};

class AlgoManager : public JobThreadBase, public ModelDefinitionReceiver {
public:
    // Creates the loan table of the model code's class with `rowCount` rows and
    // its calculated columns. Throws std::runtime_error "Not dataContainer
    // country specific" when no loan table is registered for the code.
    AlgoManager(Assumptions* assumptions, AlgoCountryBaseSuper* algorithm, int rowCount, int modelCode);
    ~AlgoManager() override;
    AlgoManager(const AlgoManager&) = delete;
    AlgoManager& operator=(const AlgoManager&) = delete;

    // ---- Phases ----
    // One rating scenario over the chunk (aScenario is set by the caller).
    void Run(bool isFirstScenario, int dataFileIndex) override;
    // The first-pass preparation of the chunk.
    virtual void PrepareLoans(int dataFileIndex);
    virtual void CalculatePreLoansForGroup(const LoanGroup& group);
    virtual void CalculatePostLoansForGroup(const LoanGroup& group);
    void CalculationGroupPreLoans(const GroupMap& groups);
    void CalculateRecoveryForGroup(const LoanGroup& group, bool isFirstScenario);

    // ---- Filing ----
    // Parses a tape line into the next row and files it.
    void AddDataRow(std::string_view line);
    // Files the next row, which the caller has already parsed into the loan
    // table (reading a chunk parses its lines on all threads first).
    void AddParsedDataRow();
    // Files the next `count` rows, which the caller has already parsed into
    // the loan table, as AddParsedDataRow would one after the other. For a
    // model whose group steps run in parallel, the rows' keys are asked on
    // all threads. Below kRowsFiledOnAllThreads rows the four maps are filled
    // side by side, each in row order on one thread; from there on each map
    // files the rows on all threads, with the same groups.
    void FileParsedRows(int count);
    static constexpr int kRowsFiledOnAllThreads = 65536;
    // Files every row of a table loaded from the binary loan cache.
    void AddAllDataRows();
    // Empties the three included-row maps; allRowGroups_ keeps its rows.
    void ClearGroups();
    // Takes over the storage of the grouping maps of the previous chunk's
    // manager (which then holds empty maps).
    void TakeGroupStorage(AlgoManager& previous);

    // ---- Configuration readers ----
    void ReadFieldDefinitions(const std::vector<FieldDefinition>& fields, bool notVisible) override;
    void ReadCalculatedFields(const std::vector<CalculatedFieldSetting>& settings) override;
    void ReadOverriddenFields(const OverriddenFieldCodes& codes) override;
    // Builds the chunk's result catalogue from the run's reading of the
    // Reports (Assumptions::computedReports_).
    void ReadReports(const report_definitions::ReportDefinitions& reports);
    void AddInputField(int datatypeCode, const std::string& code, const std::string& defaultText,
                       const std::string& listCode);
    void AddOutputField(const std::string& code);
    void AddOverriddenInputField(const std::string& code);
    void AddOverriddenCalculatedField(const std::string& code);
    // The field definitions and overridden fields read so far, as the loan
    // cache's record takes them.
    const loan_cache::FieldDefinitions& FieldDefinitions() const { return fieldDefinitions_; }

    // The model code of the first configured country, whose registration
    // may ask for the pre-loan pass over every filed row
    // (CountryClasses::runsPreLoansOverEveryRowFirst). The constructor's
    // model code until the run driver says otherwise.
    void SetFirstConfiguredModelCode(int modelCode) { firstConfiguredModelCode_ = modelCode; }

    // Whether the model lets the pipeline run its group-after-group steps on
    // all threads (CountryClasses::groupStepsRunInParallel).
    bool GroupStepsRunInParallel() const { return groupStepsInParallel_; }
    // Work for the threads of the next Run's end-of-row phase, beside the
    // reports' end-of-row calculations: body(i) for i in [0, count), each
    // on one thread. Only a model whose group steps run in parallel takes it
    // (the work must only read the loan table); Run forgets it when it ends.
    void RunAlongsideEndOfRowReports(int count, std::function<void(int)> body);

    DataContainer* GetDataContainer() const { return dataContainer_.get(); }
    ResultCatalog* GetResultCatalog() const { return resultCatalog_.get(); }
    AlgoCountryBaseSuper* GetAlgorithm() const { return algorithm_; }
    Assumptions* GetAssumptions() const { return assumptions_; }
    bool AnyRowIncluded() const { return anyRowIncluded_; }
    int RowCount() const { return rowCount_; }
    int CurrentRow() const { return currentRow_; }
    const GroupMap& DtiGroups() const { return dtiGroups_; }
    const GroupMap& BorrowerGroups() const { return borrowerGroups_; }
    const GroupMap& PropertyGroups() const { return propertyGroups_; }
    const GroupMap& AllRowGroups() const { return allRowGroups_; }

protected:
    // Steps 3 to 6 of filing a row that is already in the table.
    void FileRow(int row);
    // The steps that the pipeline runs group after group, over a map: on
    // all threads when the model allows it, else in the map's order.
    void ForEachGroupInOrder(const GroupMap& map, const std::function<void(const LoanGroup&)>& step);

    struct AlongsideWork {
        int count = 0;
        std::function<void(int)> body;
    };
    // The reports' end-of-row calculations of the rows of `order`'s groups,
    // in the map's order, each group of reports that share no calculation
    // on a thread of its own, beside `alongside` (for a model whose group
    // steps run in parallel); failures as the row-by-row form gives them.
    void RunEndOfRowReports(const GroupMap& order, AlongsideWork alongside);
    // Whether the reports' end-of-row calculations take the row: not a row
    // that the model's checks excluded, where the model asks so.
    bool ReportsTakeRow(int row) const;

    GroupMap dtiGroups_;
    GroupMap borrowerGroups_;
    GroupMap propertyGroups_;
    GroupMap allRowGroups_;
    int currentRow_ = -1;
    int rowCount_;
    bool anyRowIncluded_ = false;
    std::unique_ptr<DataContainer> dataContainer_;
    Assumptions* assumptions_;                    // not owned
    std::unique_ptr<ResultCatalog> resultCatalog_;
    AlgoCountryBaseSuper* algorithm_;             // not owned
    int modelCode_;
    int firstConfiguredModelCode_;
    bool groupStepsInParallel_ = false;
    // The country's reportsLeaveOutRowsItsChecksExclude.
    bool reportsLeaveOutExcluded_ = false;
    AlongsideWork alongsideReports_;
    loan_cache::FieldDefinitions fieldDefinitions_;
};
