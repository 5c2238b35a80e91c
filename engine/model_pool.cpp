// The pool run of a country: two passes over every data file and chunk, the
// run-level result catalogue and the binary loan cache.

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "config/assumptions.h"
#include "config/execute_for.h"
#include "config/fixed_texts.h"
#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/commit/commit_lock.h"
#include "core/column_cells_pool.h"
#include "core/data_container.h"
#include "core/data_field_columns.h"
#include "core/lookup_list.h"
#include "core/serialised_stream.h"
#include "core/table_slots.h"
#include "core/tape_columns_read.h"
#include "engine/algo_manager.h"
#include "engine/algo_step_checks.h"
#include "engine/table_read_detail.h"
#include "engine/country_registry.h"
#include "engine/loan_cache.h"
#include "engine/loan_reads_declared.h"
#include "engine/model.h"
#include "engine/report_set_reader.h"
#include "engine/step_reads_check.h"
#include "core/parallel_groups.h"
#include "results/result_catalog.h"

namespace {

// A step's failure on a loan-table column that is not bound names it as an
// assumption: when it is a tape column the model reads and the field
// definitions leave out, it is named as that, with what to change; any
// other text is returned as it is.
std::string TapeColumnFailure(const std::string& text, const DataContainer& table) {
    constexpr std::string_view kKind = "ASSUMPTION,";
    constexpr std::string_view kLoan = ",Loan: ";
    const std::size_t loan = text.find(kLoan);
    if (text.rfind(kKind, 0) != 0 || loan == std::string::npos) return text;
    const std::string name = text.substr(kKind.size(), loan - kKind.size());
    if (table.GetInputField(name) != nullptr) return text;
    bool read = false;
    for (const TapeColumnRead& column : table.TapeColumnsTheModelReads()) read = read || column.name == name;
    if (!read) return text;
    return "TAPE COLUMN," + text.substr(kKind.size()) +
           ": the model reads this tape column, and the field definitions leave it out: add its Field to "
           "RezaDedi/FieldsAndBaseValidation (the model's page gives its Datatype) and its cells to the tape";
}

}  // namespace

const report_definitions::ReportDefinitions& Model::RunReports() const {
    return report_definitions::Held(assumptions_->computedReports_);
}

std::string Model::LoanCacheBasePath() const { return assumptions_->filesPath_ + "/lumobin/rmbs"; }

void Model::RunPool(const std::vector<int>& scenarios, int modelCode,
                    const std::map<int, std::vector<LinePosition>>* groupLoans, int mode) {
    Assumptions& a = *assumptions_;
    if (a.useBinaryLoanData_ && a.serializeBinaryLoanData_) a.useBinaryLoanData_ = false;
    if (a.useBinaryLoanData_) binaryReader_ = std::make_shared<rmbs::global::InputSerialisedStream>(LoanCacheBasePath());
    // The cache's record and chunks are read whole from one commit: no run
    // commits a cache there while this one reads it.
    std::optional<lumo::files::CommitReadLock> cacheLock;
    if (a.useBinaryLoanData_ && mode == 0) cacheLock.emplace(LoanCacheBasePath());
    loanCacheChunks_.clear();
    loanCacheRecords_.clear();
    fieldsDigest_.reset();
    inputOverrideDigests_.clear();
    parallel_groups::SetThreadCount(0);
    calculatedStorage_[0].clear();
    calculatedStorage_[1].clear();
    a.SetDerivedAssumptions();
    NameMissingFixedTexts(a);
    a.scenariosRun_ = scenarios;
    // What the steps of the running scenarios read is there before the
    // first loan, not missed in the scenario that first reads it.
    const CountryClasses* classes = country_registry::Find(modelCode);
    const loan_read::DeclaredTables declaredTables(a.ModelAssumptionList());
    CheckStepReads(a, classes && classes->requiredReads ? classes->requiredReads() : StepReads{}, scenarios,
                   classes ? classes->scenarioValuesWithFigures : 0,
                   [&declaredTables](std::string_view table) { return declaredTables.ScenarioDimensions(table); });
    a.NameMissingLists();
    loan_read::NameMissingDeclaredLists(a);
    if (mode == 0) NameReportsOfScenariosNotRun(scenarios);
    // The steps refuse a loan's code on a table slot no Cell gives, as they
    // refuse one past the table.
    cellCodeSlotsZero_.clear();
    const auto ungiven = a.UngivenTableSlots(
        [&declaredTables](const std::string& table, int dimension) { return declaredTables.ReadOf(table, dimension); },
        &cellCodeSlotsZero_);
    // Only the whole pool's run notes its loans: a logical group's reads
    // the same loans again.
    loanReadFindings_.Start(a, mode == 0);
    // The steps' loan readers say what they read as the run's findings.
    const LoanReadFindings::Publish loanReads(loanReadFindings_);
    // Slot 0 of a code no Cell gives is read as it always was (the loan
    // readers say it where the loan's cells give the code); slot 0 of a
    // list's item ID from 0 is refused.
    const table_slots::RunTableSlots ungivenSlots(
        ungiven, [this](const void* vector, int /*row*/) { return cellCodeSlotsZero_.count(vector) != 0; });
    if (country_registry::Needs(modelCode, &CountryClasses::readsOneDataFile) && a.dataFileInputs_.size() >= 2) {
        std::string tapes;
        for (std::size_t f = 0; f < a.dataFileInputs_.size(); ++f)
            tapes += (f == 0 ? "" : f + 1 == a.dataFileInputs_.size() ? " and " : ", ") + a.dataFileInputs_[f];
        throw std::runtime_error("Cannot process more than one file: the model reads one tape, and RunOptions/DataFiles "
                                 "names " + std::to_string(a.dataFileInputs_.size()) + " (" + tapes +
                                 "): keep one DataFile, and run each tape with a configuration of its own");
    }

    // A group run takes each of its loans once, however often the whole-pool
    // passes recorded it.
    groupRunLoans_.clear();
    if (mode == 1 && groupLoans)
        for (const auto& [file, loans] : *groupLoans) {
            std::vector<LinePosition>& unique = groupRunLoans_[file];
            std::set<std::int64_t> seen;
            for (const LinePosition& loan : loans)
                if (seen.insert(loan.tape).second) unique.push_back(loan);
        }

    // Only the whole pool's reading tells what the tapes hold; a logical
    // group's reads the same lines again.
    if (mode == 0) tapeFindings_ = std::make_shared<TapeFindings>(a.dataFileInputs_.size());

    bool firstChunk = true;
    PoolPass(true, scenarios, modelCode, groupLoans, mode, firstChunk);
    // The first pass over the whole pool has found the logical groups, and
    // no result is written before the second.
    if (mode == 0) CheckLogicalGroupFiles();
    PoolPass(false, scenarios, modelCode, groupLoans, mode, firstChunk);
    FinishResultWriting();
    if (mode == 0) loanReadFindings_.Tell();
    if (mode == 0)
        unwrittenResults_.Tell(outputs_, configParser_->CalculatedFields(modelCode),
                               name_findings::CountryPlace(a.countryCode_));
    else
        unwrittenResults_.RemoveAtCommit(outputs_);
    // A scenario switched off leaves no file of an earlier run beside this
    // run's, as a run without result columns does not.
    NoteResultFilesOfScenariosNotRun(scenarios);
    unwrittenResults_.TellNotRun(outputs_, name_findings::CountryPlace(a.countryCode_));
    // A pool without a loan (its tapes empty) has the model write none of
    // its own files: an earlier run's would stand beside this run's log.
    if (mode == 0 && firstChunk) {
        const std::vector<std::string> written = outputs_.FinalPaths();
        for (const std::string& own : OwnOutputFiles(""))
            if (std::find(written.begin(), written.end(), own) == written.end()) outputs_.RemoveAtCommit(own);
    }

    runManager_.reset();
    dataManagers_.clear();
    binaryReader_.reset();
    // The column arrays kept from chunk to chunk serve no later run.
    ReleaseKeptColumnCells();
    if (resultCatalog_) resultCatalog_->NotifyEndModel();
}

void Model::NameReportsOfScenariosNotRun(const std::vector<int>& scenarios) const {
    if (scenarios.empty()) return;
    const LookupList* list = assumptions_->FindFieldList("lstStressScenarios");
    const int count = list != nullptr ? list->ItemCount() : 0;
    const auto named = [this](int value) {
        std::string codes;
        for (const auto& [code, codeValue] : selection_.scenarioValues)
            if (codeValue == value) codes += (codes.empty() ? "" : "/") + code;
        return (codes.empty() ? std::string("the scenario") : codes) + " (Value " + std::to_string(value) + ")";
    };
    for (const report_definitions::Report& report : RunReports().reports) {
        if (!report.computed || report.allScenarios) continue;
        // A scenario of the deal's list that the run leaves out; a Value
        // the list does not hold names no scenario of the deal at all.
        const int scenario = ExecuteForScenario(report.executeFor, count);
        if (scenario < 1 || scenario > count) continue;
        if (std::find(scenarios.begin(), scenarios.end(), scenario) != scenarios.end()) continue;
        name_findings::AddValue(
            "Model::NameReportsOfScenariosNotRun", __LINE__,
            report.place + "/Calculations: " + value_reading::Element("ExecuteFor", report.executeFor) +
                " names the scenario of Value " + std::to_string(scenario) +
                ", which the run does not run: the figure is that of the run's first scenario, " +
                named(scenarios.front()));
    }
}

void Model::PoolPass(bool firstPass, const std::vector<int>& scenarios, int modelCode,
                     const std::map<int, std::vector<LinePosition>>* /*groupLoans*/, int mode, bool& firstChunk) {
    Assumptions& a = *assumptions_;
    const int dataFiles = static_cast<int>(a.dataFileInputs_.size());
    const int firstConfigured = selection_.countryCodes.empty() ? modelCode : selection_.countryCodes.front();
    auto at = [](const std::vector<std::string>& list, int f) {
        return f < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(f)] : std::string();
    };
    for (int f = 0; f < dataFiles; ++f) {
        if (firstPass) {
            chunkSize_ = a.poolSizeThresholdGUI_;
            auto manager = std::make_shared<DataManager>(chunkSize_, tapeFiles_);
            if (mode == 0) manager->TellFindings(tapeFindings_);
            dataManagers_[f] = manager;
            // The loan cache's record holds the tape's digest, taken as the
            // index reads the tape, and the input override's, whose values
            // the chunks hold.
            const bool cached = mode == 0 && (a.useBinaryLoanData_ || a.serializeBinaryLoanData_);
            manager->IndexRezaDedi(a.borrowerIdColumn_, a.poolSizeThresholdGUI_, modelCode, at(a.dataFileInputs_, f),
                                   at(a.inputOverrideFiles_, f), at(a.calculatedOverrideFiles_, f),
                                   selection_.loansSelected, cached);
            const std::string inputOverride = at(a.inputOverrideFiles_, f);
            if (cached && !inputOverride.empty()) inputOverrideDigests_[f] = manager->InputOverrideDigest();
            if (mode == 1)
                manager->SetChunkBoundaries(groupRunLoans_[f]);
            else if (a.useBinaryLoanData_)
                CheckLoanCache(f);
        }
        DataManager& data = *dataManagers_.at(f);
        for (int c = 0; HasChunk(f, c, mode); ++c) {
            const int n = GetChunkLoanCount(f, c, mode);
            {
                std::shared_ptr<AlgoManager> next =
                    country_registry::MakeRunManager(assumptions_.get(), algorithm_.get(), n, modelCode);
                if (runManager_) next->TakeGroupStorage(*runManager_);
                runManager_ = std::move(next);
            }
            // A loan step's failure names the loan's row in this chunk's table;
            // the loan's row number in the tape is added while the table is
            // here, and the tape itself in a run of several.
            try {
                runManager_->SetFirstConfiguredModelCode(firstConfigured);
                AlgoManager& manager = *runManager_;
                algorithm_->SetDataContainer(manager.GetDataContainer());
                if (firstPass && firstChunk)
                    resultCatalog_ = std::make_unique<ResultCatalog>(manager.GetDataContainer(), assumptions_.get(),
                                                                     algorithm_.get());
                if (!configParser_) configParser_ = std::make_unique<ConfigParser>(configPath_);
                configParser_->ReadModelDefinition(manager, modelCode);
                // The Reports were read once, with the Country's settings:
                // each catalogue is built from that one reading.
                const report_definitions::ReportDefinitions& reports = RunReports();
                manager.ReadReports(reports);
                if (firstPass && firstChunk) report_sets::ReadInto(*resultCatalog_, reports);
                manager.GetDataContainer()->InputFieldsBound();
                loanReadFindings_.SetLoans(*manager.GetDataContainer());
                if (mode == 0 && !fieldsDigest_) CheckLoanCacheDefinitions(manager.FieldDefinitions().Digest());
                manager.GetDataContainer()->AllocateColumnStorage();
                std::vector<int>& calculatedStorage = calculatedStorage_[firstPass ? 0 : 1];
                manager.GetDataContainer()->TakeCalculatedStorage(calculatedStorage);
                if (!deserialiseChunk(mode, f, c)) {
                    if (mode == 1)
                        data.ReadChunk(f, c, groupRunLoans_[f], nullptr, manager);
                    else
                        data.ReadDataAll(f, c, &logicalGroups_, manager);
                }
                // Both passes read the same loans: the second writes them.
                if (!firstPass) serialiseChunk(mode, f, c);
                if (firstPass) {
                    manager.PrepareLoans(f);
                } else {
                    Run(f, n, scenarios);
                    ResultCatalog* chunkCatalog = manager.GetResultCatalog();
                    if (resultCatalog_ && chunkCatalog) resultCatalog_->MergeResults(*chunkCatalog);
                }
                calculatedStorage = manager.GetDataContainer()->CalculatedColumnsWithStorage();
                manager.GetDataContainer()->Clear();
                if (manager.AnyRowIncluded()) anyLoanIncluded_ = true;
                if (n > 0) anyLoanRead_ = true;
                manager.ClearGroups();
                firstChunk = false;
            } catch (const std::exception& error) {
                // With several tapes a row number may stand in each: the
                // loan's tape and line are named too.
                const auto lineOf = [&](int row) -> std::string {
                    if (dataFiles < 2) return {};
                    const long long line = data.TapeLineOfRow(c, row, mode == 1 ? &groupRunLoans_[f] : nullptr);
                    if (line <= 0) return {};
                    return " (line " + std::to_string(line) + " of " + data.TapePath() + ")";
                };
                const std::string text = TapeColumnFailure(error.what(), *runManager_->GetDataContainer());
                std::string named = WithTapeRow(text, *runManager_->GetDataContainer(), lineOf);
                // A read outside a table says which index and which cells.
                if (const auto* read = dynamic_cast<const TableReadFailure*>(&error)) {
                    const std::string detail =
                        table_read_detail::Text(*read, *runManager_->GetDataContainer(), *assumptions_);
                    if (!detail.empty()) named = (named.empty() ? text : named) + detail;
                }
                if (named.empty() && text != error.what()) throw std::runtime_error(text);
                if (!named.empty()) throw std::runtime_error(named);
                throw;
            }
        }
        if (!firstPass) WriteLoanCacheRecord(mode, f);
        if (!firstPass && mode == 0 && !HasChunk(f, 0, mode)) OpenResultFilesOfEmptyTape(f, scenarios);
    }
}

void Model::OpenResultFilesOfEmptyTape(int f, const std::vector<int>& scenarios) {
    const Assumptions& a = *assumptions_;
    const auto file = static_cast<std::size_t>(f);
    // The files are opened while no other is being written.
    FinishResultWriting();
    for (const int scenario : scenarios)
        if (file < a.resultFileNames_.size() && scenario >= 0 &&
            static_cast<std::size_t>(scenario) < a.resultFileNames_[file].size() &&
            !a.resultFileNames_[file][static_cast<std::size_t>(scenario)].empty())
            outputs_.Open(a.resultFileNames_[file][static_cast<std::size_t>(scenario)]);
    if (a.runMode_ == 1 && !scenarios.empty() && file < a.dataFileInputs_.size())
        outputs_.Open(InvestorFileName(a.dataFileInputs_[file]));
}

bool Model::HasChunk(int f, int c, int mode) {
    if (mode == 1) return c < dataManagers_.at(f)->GroupChunkCount();
    if (assumptions_->useBinaryLoanData_) return c < loanCacheChunks_.at(f);
    return c < dataManagers_.at(f)->ChunkCount();
}

int Model::GetChunkLoanCount(int f, int c, int mode) {
    // A logical group's run reads its loans from the tape, cache or not.
    if (mode == 1) return dataManagers_.at(f)->GroupChunkLoanCount(c);
    if (!assumptions_->useBinaryLoanData_) return dataManagers_.at(f)->ChunkLoanCount(c);
    rmbs::global::InputSerialisedStream reader(LoanCacheBasePath());
    const std::string chunk = reader.getFileName(f, c);
    // Only the identity: every byte is checked as the chunk is read.
    OpenChunk(reader, f, c, false);
    std::int32_t count = 0;
    rmbs::global::readInt32(reader, count);
    reader.close();
    // The tape's chunk gives the loans' companion lines and logical groups.
    const int tapeLoans = dataManagers_.at(f)->ChunkLoanCount(c);
    if (count != tapeLoans) {
        // A count that a changed byte made is named as that change.
        rmbs::global::InputSerialisedStream whole(LoanCacheBasePath());
        OpenChunk(whole, f, c, true);
        throw std::runtime_error("Binary loan cache file " + chunk + " holds " + std::to_string(count) +
                                 " loans where the tape's chunk holds " + std::to_string(tapeLoans) + ": write the cache again");
    }
    return count;
}

void Model::OpenChunk(rmbs::global::InputSerialisedStream& reader, int f, int c, bool checksum) const {
    // Only a chunk written with the record read is one of its chunks, in
    // its place, as written.
    loan_cache::OpenChunk(reader, f, c, loan_cache::Commit(loanCacheRecords_.at(f)),
                          loan_cache::RecordPath(LoanCacheBasePath(), f), checksum);
}

loan_cache::Record Model::LoanCacheRecordOfTape(int f) const {
    const DataManager& data = *dataManagers_.at(f);
    loan_cache::Record record;
    record.chunks = static_cast<std::uint32_t>(data.ChunkCount());
    record.chunkSize = chunkSize_;
    record.tapeBytes = data.TapeBytes();
    record.tapeLoans = static_cast<std::uint64_t>(data.LineCount());
    record.tapeDigest = data.TapeDigest();
    record.loanSelected = data.SelectedLine();
    record.keyColumn = assumptions_->borrowerIdColumn_;
    // A tape without loans has no chunk, and so no table that read the
    // field definitions: nothing of the cache depends on them.
    record.fieldsDigest = fieldsDigest_.value_or(0);
    const auto input = inputOverrideDigests_.find(f);
    record.inputOverrideDigest = input == inputOverrideDigests_.end() ? 0 : input->second;
    return record;
}

void Model::CheckLoanCache(int f) {
    const std::string record = loan_cache::RecordPath(LoanCacheBasePath(), f);
    const loan_cache::Record stored = loan_cache::Read(record);
    loan_cache::Record now = LoanCacheRecordOfTape(f);
    // The definitions are read with the first chunk's table, before its
    // loans are read (CheckLoanCacheDefinitions).
    if (!fieldsDigest_) now.fieldsDigest = stored.fieldsDigest;
    loan_cache::Check(stored, now, record, assumptions_->dataFileInputs_.at(static_cast<std::size_t>(f)));
    loanCacheChunks_[f] = static_cast<int>(stored.chunks);
    loanCacheRecords_[f] = stored;
}

void Model::CheckLoanCacheDefinitions(std::uint64_t fieldsDigest) {
    fieldsDigest_ = fieldsDigest;
    if (!assumptions_->useBinaryLoanData_) return;
    for (const auto& [f, stored] : loanCacheRecords_)
        loan_cache::Check(stored, LoanCacheRecordOfTape(f), loan_cache::RecordPath(LoanCacheBasePath(), f),
                          assumptions_->dataFileInputs_.at(static_cast<std::size_t>(f)));
}

void Model::serialiseChunk(int mode, int f, int c) {
    if (!assumptions_->serializeBinaryLoanData_ || mode == 1) return;
    // A chunk is an output like the others: a run that fails keeps it as
    // "<chunk>.incomplete". Another country of the run that writes the
    // same cache writes it anew. The chunk ends in its identity, with the
    // commit of the record written after the last chunk.
    rmbs::global::OutputSerialisedStream stream(
        50, LoanCacheBasePath(),
        [this](const std::string& path) -> lumo::files::OutputFile& { return outputs_.Replace(path); });
    stream.getFileName(f, c);
    algorithm_->serialiseInputFields(stream);
    loan_cache::WriteChunkIdentity(stream, f, c, loan_cache::Commit(LoanCacheRecordOfTape(f)));
    stream.close();
}

void Model::WriteLoanCacheRecord(int mode, int f) {
    if (!assumptions_->serializeBinaryLoanData_ || mode == 1) return;
    const loan_cache::Record record = LoanCacheRecordOfTape(f);
    const std::string base = LoanCacheBasePath();
    const std::string path = loan_cache::RecordPath(base, f);
    lumo::files::OutputFile& file = outputs_.Replace(path);
    file.Write(loan_cache::Encode(record));
    file.Close();
    loanCacheWrites_[path] = LoanCacheWrite{base, f, static_cast<int>(record.chunks)};
}

void Model::RemoveStaleLoanCacheChunks() {
    // A chunk file this run writes is never removed: when two countries of
    // the run write one cache, the second's record counts its own chunks,
    // and a chunk beyond them that the first wrote is not read.
    std::set<std::string> written;
    for (const std::string& path : outputs_.FinalPaths()) written.insert(path);
    for (const auto& [record, write] : loanCacheWrites_)
        for (const std::string& chunk : loan_cache::ChunksFrom(write.base, write.dataFile, write.chunks))
            if (written.count(chunk) == 0) outputs_.RemoveAtCommit(chunk);
    loanCacheWrites_.clear();
}

bool Model::deserialiseChunk(int mode, int f, int c) {
    if (!assumptions_->useBinaryLoanData_ || mode == 1 || !binaryReader_) return false;
    OpenChunk(*binaryReader_, f, c, true);
    algorithm_->deserialiseInputFields(*binaryReader_);
    runManager_->AddAllDataRows();
    dataManagers_.at(f)->ReadCompanionData(f, c, &logicalGroups_, *runManager_);
    binaryReader_->close();
    return true;
}
