#pragma once
// Runs one job: the run options of the configuration, then for the country to
// run its set-up, its pool run over every data file in two passes, its result
// files and its deal result XML, and the same again for each logical group.

#include <atomic>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/config_parser.h"
#include "config/report_definitions.h"
#include "config/run_selection.h"
#include "core/table_slots.h"
#include "engine/data_manager.h"
#include "engine/loan_cache.h"
#include "engine/run_file_check.h"
#include "engine/run_outputs.h"
#include "engine/loan_read_findings.h"
#include "engine/tape_file.h"
#include "engine/tape_findings.h"
#include "engine/unwritten_results.h"

namespace rmbs::global {
class InputSerialisedStream;
}
namespace loan_cache {
struct Record;
}

class Assumptions;
class AlgoState;
class AlgoCountryBaseSuper;
class AlgoManager;
class ResultCatalog;

class Model {
public:
    // Reads the run options of the configuration at `configPath`.
    explicit Model(const std::string& configPath);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // ---- Set-up ----
    // The scenarios of one "StressScenarios" element of the country `modelCode`.
    void ReadStressScenarios(const ConfigElement& scenarios, int modelCode);
    // Creates and loads the assumption set, run state and algorithm of the
    // model code. Throws ModelNotAvailable when no model is registered for it.
    void SetCountrySpecifics(int modelCode);
    // The first half of SetCountrySpecifics, which writes nothing: the
    // country's classes and the settings of the configuration and the
    // secured model file. SetCountrySpecifics of the same code then does
    // only the rest.
    void ReadCountrySettings(int modelCode);
    // The files the current country's run reads and writes (with the
    // configuration), as CheckRunFiles takes them: the tapes, override
    // files, external tables, caches and the secured model file it reads;
    // the result, investor, model and cache files and the deal result XML
    // of the whole pool it writes. The logical groups' files are not among
    // them: the groups are known only once the tapes are read.
    std::vector<RunFile> RunInputs() const;
    std::vector<RunFile> RunOutputFiles() const;
    // Refuses, before anything is run, a deal result XML that no file
    // could take: RunOptions without a ResultDealFile, or one that names a
    // folder.
    void CheckDealResultFile() const;
    // The files the run of each logical group writes, once the whole pool's
    // first pass has found the groups.
    std::vector<RunFile> LogicalGroupOutputFiles() const;
    // The files the model itself writes (CountryClasses::ownOutputFiles)
    // for the whole pool (an empty group name) or one logical group.
    std::vector<std::string> OwnOutputFiles(const std::string& logicalGroup) const;
    // The run's log files, among the outputs of the check of the groups'
    // files.
    void SetLogFiles(std::vector<RunFile> logFiles) { logFiles_ = std::move(logFiles); }
    // Before the first file is written, when the logical groups are
    // reported: two groups whose file names come out the same end the run
    // with a text naming both, and the groups' files are checked with
    // CheckRunFiles against the run's inputs and its other outputs.
    void CheckLogicalGroupFiles() const;
    // The investor CSV of a data file: its input name up to ".csv" (or
    // ".CSV") followed by "_lumoInv.csv".
    static std::string InvestorFileName(const std::string& inputName);

    // ---- Run ----
    // Every configured country: set-up, pool run, deal result XML, and the
    // same for each logical group. A read past an assumption table ends the
    // run with its text followed by ",assumption <table>".
    void RunModel();
    // RunModel without the naming of the table read past.
    void RunCountries();
    // The pool of the current country in two passes over every data file and
    // chunk: mode 0 the whole pool, mode 1 the loans of one logical group.
    void RunPool(const std::vector<int>& scenarios, int modelCode,
                 const std::map<int, std::vector<LinePosition>>* groupLoans, int mode);
    void RunLogicalGroup(const std::vector<int>& scenarios, int modelCode,
                         const std::map<int, std::vector<LinePosition>>& groupLoans, const std::string& groupName);
    // The file name with "_" and the cleaned group name before its last "."
    // (appended when it has none).
    static std::string MakeGroupFileName(const std::string& groupName, const std::string& fileName);
    // A logical group's result CSV: the scenario's file name up to ".csv",
    // "_", the cleaned group name and ".csv".
    static std::string GroupResultFileName(const std::string& groupName, const std::string& resultName);
    // Every selected scenario on the current chunk, with its result files.
    void Run(int dataFileIndex, int rowCount, const std::vector<int>& scenarios);
    // The chunk's rows: the result CSV always, the investor CSV when its name
    // is given (run mode "BaseRunLumoInvestor").
    void WriteResultFile(const std::string& resultName, const std::string& investorName, int rowCount);
    // The run's output files (result and investor CSVs, deal result XMLs and
    // the models' own files) stay under temporary names until the program
    // commits them, after the last one is complete: RunModel ends with them
    // closed, every write checked. CommitOutputs moves them to their final
    // names, the deal result XML of the whole pool last; it throws "Cannot
    // write file <name>" when a move fails. After a failure
    // KeepIncompleteOutputs keeps what was written under "<final>.incomplete"
    // names instead and returns the final names in the order first opened.
    void CommitOutputs(lumo::files::CommitTransaction& transaction);
    // CommitOutputs in a transaction of its own.
    void CommitOutputs();
    std::vector<std::string> KeepIncompleteOutputs();

    // From the binary loan cache (engine/loan_cache.h), the chunks are those
    // its record counts; a chunk it counts that is missing, is not the one
    // written in its place with the record, or whose loans are not those of
    // the tape's chunk, ends the run with an error naming it.
    bool HasChunk(int dataFileIndex, int chunkIndex, int mode);
    int GetChunkLoanCount(int dataFileIndex, int chunkIndex, int mode);
    // Writing the cache: each chunk file and, after the last, the data file's
    // record are outputs of the run, which take their names with its commit.
    void serialiseChunk(int mode, int dataFileIndex, int chunkIndex);
    bool deserialiseChunk(int mode, int dataFileIndex, int chunkIndex);
    // The reports the run computes, as the Country's settings read them
    // (none before they are read).
    const report_definitions::ReportDefinitions& RunReports() const;
    // The binary loan cache's base path: "FilesPath", "/lumobin/" and "rmbs".
    std::string LoanCacheBasePath() const;
    // Once every cache of the run is written: each chunk file of a data file
    // whose cache the run wrote, numbered beyond the chunks written, goes
    // with the commit.
    void RemoveStaleLoanCacheChunks();

    // ---- What the run holds ----
    const std::string& ConfigPath() const { return configPath_; }
    const RunSelection& Selection() const { return selection_; }
    RunSelection& Selection() { return selection_; }
    Assumptions* GetAssumptions() const { return assumptions_.get(); }
    AlgoState* GetAlgoState() const { return algoState_.get(); }
    AlgoCountryBaseSuper* GetAlgorithm() const { return algorithm_.get(); }
    ResultCatalog* GetResultCatalog() const { return resultCatalog_.get(); }
    bool AnyLoanIncluded() const { return anyLoanIncluded_; }
    const LogicalGroups& GetLogicalGroups() const { return logicalGroups_; }

private:
    void PoolPass(bool firstPass, const std::vector<int>& scenarios, int modelCode,
                  const std::map<int, std::vector<LinePosition>>* groupLoans, int mode, bool& firstChunk);
    // Opens chunk c of data file f of the binary loan cache on `reader`,
    // refusing a chunk that is not the one written with the record read
    // (loan_cache::OpenChunk, its checksum checked when `checksum`).
    void OpenChunk(rmbs::global::InputSerialisedStream& reader, int dataFileIndex, int chunkIndex,
                   bool checksum) const;
    // Reads the loan cache record of the indexed data file and refuses a
    // cache that was not written for its tape, chunk size, loan selection,
    // key column, input override and, once the first chunk's table has
    // read them, field definitions.
    void CheckLoanCache(int dataFileIndex);
    // With the field definitions of the first chunk's table: refuses a cache
    // read so far whose record was written for others.
    void CheckLoanCacheDefinitions(std::uint64_t fieldsDigest);
    // The binary loan cache's record of the tape as indexed now.
    loan_cache::Record LoanCacheRecordOfTape(int dataFileIndex) const;
    // Writes the loan cache record of a data file whose chunks are written.
    void WriteLoanCacheRecord(int mode, int dataFileIndex);
    // Opens the result files (and investor file) of a data file that has no
    // chunk, so that they are written without rows rather than left as an
    // earlier run wrote them.
    void OpenResultFilesOfEmptyTape(int dataFileIndex, const std::vector<int>& scenarios);
    // Notes (UnwrittenResults::NoteNotRun) each result file that an earlier
    // run left at the name of a scenario this run does not run, of the
    // whole pool or of the logical group being run: a regular file that is
    // none of the run's inputs, logs or outputs.
    void NoteResultFilesOfScenariosNotRun(const std::vector<int>& scenarios);
    // The deal result XML at `path`, committed in `order`.
    void WriteDealResults(const std::string& path, lumo::files::CommitOrder order);
    // Names, before the first loan, each report of one scenario whose
    // scenario the run does not run: its figure is that of the run's first
    // scenario.
    void NameReportsOfScenariosNotRun(const std::vector<int>& scenarios) const;
    // Names the row filters when they left out every loan the run read.
    void NameRowFiltersThatIncludeNoLoan() const;
    // The texts of the chunk's result rows (and investor rows) for one
    // scenario, built in fixed blocks of consecutive rows on all threads and
    // written in row order. Two sets take turns: one scenario's texts are
    // written on a thread of their own while the next scenario is run and
    // its texts are built. Their storage stays from scenario to scenario.
    void StartRowTexts(int rowCount, bool investor);
    void BuildRowTextBlock(int block);
    bool RowTextsBuilt() const;
    // Waits until the texts handed to the writing thread are written, and
    // rethrows its failure.
    void FinishResultWriting();

    std::unique_ptr<ResultCatalog> resultCatalog_;
    std::string configPath_;
    // Declared before the algorithm, which refers to both and goes first.
    std::unique_ptr<Assumptions> assumptions_;
    std::unique_ptr<AlgoState> algoState_;
    std::unique_ptr<AlgoCountryBaseSuper> algorithm_;
    std::string logicalGroupName_;
    // The model code of the country whose settings were read last.
    int countryCode_ = -1;
    std::vector<RunFile> logFiles_;
    // The code whose settings ReadCountrySettings has read ahead of
    // SetCountrySpecifics; -1 when none.
    int settingsReadFor_ = -1;
    // The audit file path, the loan selection, the country model codes, the
    // highest scenario value, the scenario values by code and the selected
    // scenarios per country, as the run-options reader fills them.
    RunSelection selection_;
    LogicalGroups logicalGroups_;
    std::shared_ptr<rmbs::global::InputSerialisedStream> binaryReader_;
    // Read from the binary loan cache: the chunk count of each data file's
    // record, and the records.
    std::map<int, int> loanCacheChunks_;
    std::map<int, loan_cache::Record> loanCacheRecords_;
    // What the cache's records take of the run: the digest of the field
    // definitions, known from the first chunk's table on, and of each data
    // file's input override file.
    std::optional<std::uint64_t> fieldsDigest_;
    std::map<int, std::uint64_t> inputOverrideDigests_;
    // The loan cache records the run writes, by path, with what the chunk
    // files beyond the written ones are found by.
    struct LoanCacheWrite {
        std::string base;
        int dataFile = 0;
        int chunks = 0;
    };
    std::map<std::string, LoanCacheWrite> loanCacheWrites_;
    int chunkSize_ = 0;
    // Per pass (first, second): the calculated columns that held storage of
    // their own at the end of the last chunk, taken at once for the next.
    std::vector<int> calculatedStorage_[2];
    std::map<int, std::shared_ptr<DataManager>> dataManagers_;
    // The tapes and override files the run reads, each open from its first
    // read to the run's end, whatever pass or logical group reads it.
    std::shared_ptr<TapeFiles> tapeFiles_ = std::make_shared<TapeFiles>();
    // What the whole pool's reading of the tapes finds, told once a run.
    std::shared_ptr<TapeFindings> tapeFindings_;
    std::unique_ptr<ConfigParser> configParser_;
    // Every output file of the run, under its temporary name until the run is
    // over. Investor files start at their own first write.
    RunOutputs outputs_;
    // The result files the loans' rows, without a column, do not write.
    UnwrittenResults unwrittenResults_;
    // The group run's loans per data file, each loan once.
    std::map<int, std::vector<LinePosition>> groupRunLoans_;
    std::shared_ptr<AlgoManager> runManager_;
    // What the run's loan readers say (engine/loan_reads.h).
    LoanReadFindings loanReadFindings_;
    // The vectors whose slot 0, which no Cell gives, a loan's code reads as
    // it always was (the loan readers say it where the loan's cells give
    // the code).
    GivenTableSlots::CellCodeSlotsZero cellCodeSlotsZero_;
    bool anyLoanIncluded_ = false;
    // Whether a chunk of the run held a loan, included or not.
    bool anyLoanRead_ = false;
    struct RowTexts {
        int rowCount = 0;
        int blocks = 0;
        bool investor = false;
        std::vector<std::string> result;
        std::vector<std::string> investorRows;
        std::atomic<int> built{0};
    };
    RowTexts rowTexts_[2];
    int currentTexts_ = 0;
    std::future<void> resultWriting_;
};
