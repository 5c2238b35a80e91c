// The job above the pool run: the configured countries in turn, the scenario
// runs of each chunk with their result files, and the logical groups.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/assumptions.h"
#include "config/config_parser.h"
#include "config/deal_results_writer.h"
#include "config/name_findings.h"
#include "config/report_definitions.h"
#include "core/checked_read.h"
#include "core/data_container.h"
#include "core/debug_log.h"
#include "core/run_modes.h"
#include "core/time_profiler.h"
#include "engine/algo_manager.h"
#include "engine/group_names.h"
#include "engine/model.h"
#include "core/parallel_groups.h"
#include "results/result_catalog.h"

namespace {

// Rows of a result file whose texts one thread builds at a time.
constexpr int kRowsPerBlock = 512;

// The length of a result row's text in the block built last: a hint for the
// room of the next blocks (it changes no text).
std::atomic<std::size_t> rowTextBytes{0};

// The running scenarios' Values in ascending order.
std::vector<int> ScenariosInValueOrder(std::vector<int> scenarios) {
    std::sort(scenarios.begin(), scenarios.end());
    return scenarios;
}

// The investor file takes a chunk's rows once, after its last scenario: in
// the order of the Values, that of the highest. A document that writes
// another running scenario last meant that one's rows there, in the order
// it is written: said before the first loan.
void NameInvestorRowsOfLastValue(const Assumptions& a, const std::vector<StressScenarioEntry>* entries,
                                 const std::string& where) {
    if (a.runMode_ != kBaseRunLumoInvestor || entries == nullptr) return;
    const StressScenarioEntry* lastWritten = nullptr;
    const StressScenarioEntry* highest = nullptr;
    for (const StressScenarioEntry& entry : *entries) {
        if (!entry.selected) continue;
        lastWritten = &entry;
        if (highest == nullptr || entry.value > highest->value) highest = &entry;
    }
    if (lastWritten == nullptr || lastWritten->value == highest->value) return;
    const auto named = [](const StressScenarioEntry& entry) {
        return (entry.code.empty() ? std::string("the scenario") : entry.code) + " (Value " +
               std::to_string(entry.value) + ")";
    };
    name_findings::AddValue("Model::RunCountries", __LINE__,
                            (where.empty() ? std::string() : where + ", ") +
                                "RunOptions/StressScenarios: the scenarios run in the order of their Values, whatever "
                                "the order written, and the investor file takes each chunk's rows after the last of "
                                "them: those of " + named(*highest) + ", not of " + named(*lastWritten) +
                                ", written last");
}

}  // namespace

void Model::RunModel() {
    try {
        RunCountries();
    } catch (const VectorSubscriptError& failure) {
        // The standard text alone names nothing a user can look up: an
        // assumption table that the configuration left out, or gave too
        // short, is named after it.
        const std::string table = assumptions_ ? assumptions_->TableHolding(failure.Vector()) : std::string();
        if (table.empty()) throw;
        throw std::out_of_range(std::string(failure.what()) + ",assumption " + table);
    }
}

void Model::RunCountries() {
    // A configuration of the other program, or one whose every scenario is
    // switched off, runs nothing: that is no success.
    if (selection_.countryCodes.empty())
        throw std::runtime_error("No model was run: no Country of " + configPath_ +
                                 " selects a scenario (a StressScenario whose Run is TRUE)");
    for (std::size_t i = 0; i < selection_.countryCodes.size(); ++i) {
        const int code = selection_.countryCodes[i];
        // The scenarios run in the order of their Values, whatever the order
        // they are written in: what a chunk's first scenario fills for the
        // later ones (pool sums, amortisation, the concentration) and what a
        // report of one scenario sums are then those of the deal, not of the
        // document's order.
        const std::vector<int> scenarios = ScenariosInValueOrder(selection_.selectedScenarios[i]);
        SetCountrySpecifics(code);
        NameInvestorRowsOfLastValue(*assumptions_,
                                    i < selection_.scenarioEntries.size() ? &selection_.scenarioEntries[i] : nullptr,
                                    name_findings::CountryPlace(assumptions_->countryCode_));
        rmbs::logWriter::WriteDebugRecord("Debug", "Model::RunModel", 130, "Run ALL");
        logicalGroupName_.clear();
        algorithm_->logicalGroupName_.clear();
        RunPool(scenarios, code, nullptr, 0);
        NameRowFiltersThatIncludeNoLoan();
        // The whole pool's deal result XML takes its name last of all the
        // run's files: there, it says that the others are in place.
        WriteDealResults(assumptions_->resultDealFile_, lumo::files::CommitOrder::kLast);
        resultCatalog_.reset();

        if (logicalGroups_.size() > 1 && assumptions_->aRptLogicalGroup) {
            for (const auto& [group, loans] : logicalGroups_) {
                if (group.empty()) continue;
                rmbs::logWriter::WriteDebugRecord("Debug", "Model::RunModel", 142, "Run LOGICAL GROUP:");
                rmbs::logWriter::WriteDebugRecord("Debug", "Model::RunModel", 143, "c_it->first=" + group);
                const std::string name = MakeGroupFileName(group, assumptions_->resultDealFile_);
                RunLogicalGroup(scenarios, code, loans, group);
                WriteDealResults(name, lumo::files::CommitOrder::kFirst);
                resultCatalog_.reset();
            }
            logicalGroupName_.clear();
            algorithm_->logicalGroupName_.clear();
        }
    }
    RemoveStaleLoanCacheChunks();
    FinishResultWriting();
    outputs_.CloseAll();
}

void Model::WriteDealResults(const std::string& path, lumo::files::CommitOrder order) {
    std::optional<CatalogDealResults<ResultCatalog>> values;
    if (resultCatalog_ && anyLoanIncluded_) values.emplace(*resultCatalog_);
    ConfigParser::WriteDealResults(*assumptions_, values ? &*values : nullptr, path,
                                   [&]() -> lumo::files::OutputFile& { return outputs_.Replace(path, order); });
}

void Model::NameRowFiltersThatIncludeNoLoan() const {
    if (!anyLoanRead_ || anyLoanIncluded_) return;
    std::string filters;
    int count = 0;
    for (const report_definitions::Report& report : RunReports().reports) {
        if (!report.computed || !report.IsRowFilter()) continue;
        filters += (filters.empty() ? "" : ", ") + report.code;
        ++count;
    }
    if (count == 0) return;
    name_findings::Add("Model::NameRowFiltersThatIncludeNoLoan", __LINE__,
                       name_findings::CountryPlace(assumptions_->countryCode_) + ", Model/Reports: " +
                           (count == 1 ? "the row filter " : "the row filters ") + filters +
                           " (a report's last Calculation, not 0 for a loan it includes) " +
                           (count == 1 ? "includes" : "include") +
                           " no loan of the run: the result files hold no row, and the deal result XML no figure");
}

void Model::RunLogicalGroup(const std::vector<int>& scenarios, int modelCode,
                            const std::map<int, std::vector<LinePosition>>& groupLoans, const std::string& groupName) {
    logicalGroupName_ = groupName;
    algorithm_->logicalGroupName_ = groupName;
    algorithm_->ResetState();
    RunPool(scenarios, modelCode, &groupLoans, 1);
}

std::string Model::MakeGroupFileName(const std::string& groupName, const std::string& fileName) {
    const std::string clean = CleanGroupName(groupName);
    // Only a "." of the file's own name counts, not one of its folders; a
    // name without "." takes the group at its end, so that the groups do not
    // overwrite one another's file.
    const auto folderEnd = fileName.find_last_of("/\\");
    const auto dot = fileName.rfind('.');
    if (dot == std::string::npos || (folderEnd != std::string::npos && dot < folderEnd))
        return fileName + "_" + clean;
    return fileName.substr(0, dot) + "_" + clean + fileName.substr(dot);
}

void Model::Run(int dataFileIndex, int rowCount, const std::vector<int>& scenarios) {
    Assumptions& a = *assumptions_;
    AlgoManager& manager = *runManager_;
    const auto f = static_cast<std::size_t>(dataFileIndex);
    for (std::size_t k = 0; k < scenarios.size(); ++k) {
        const int scenario = scenarios[k];
        a.aScenario = scenario;

        std::string resultName;
        if (f < a.resultFileNames_.size() && scenario >= 0 &&
            static_cast<std::size_t>(scenario) < a.resultFileNames_[f].size())
            resultName = a.resultFileNames_[f][static_cast<std::size_t>(scenario)];
        if (!logicalGroupName_.empty() && !resultName.empty())
            resultName = GroupResultFileName(logicalGroupName_, resultName);
        // The investor file takes the chunk's rows once, after its last scenario.
        std::string investorName;
        if (a.runMode_ == kBaseRunLumoInvestor && k + 1 == scenarios.size() && f < a.dataFileInputs_.size())
            investorName = Model::InvestorFileName(a.dataFileInputs_[f]);

        // A model whose group steps run in parallel has its rows final once
        // its loans are through the steps: their texts are built while the
        // reports go through the rows.
        rowTexts_[currentTexts_].blocks = 0;
        const bool writesRows = !manager.GetDataContainer()->outputFields_.empty() && !resultName.empty();
        if (writesRows && manager.GroupStepsRunInParallel()) {
            StartRowTexts(rowCount, !investorName.empty());
            manager.RunAlongsideEndOfRowReports(rowTexts_[currentTexts_].blocks,
                                                [this](int block) { BuildRowTextBlock(block); });
        }
        if (k == 0) {
            manager.Run(true, dataFileIndex);
        } else {
            manager.GetDataContainer()->ResetCalculatedFields();
            manager.Run(false, dataFileIndex);
        }
        algorithm_->WriteScenarioResults(scenarios);

        TimeProfiler::Enter("WRITE_RESULT", "Model::Run");
        WriteResultFile(resultName, investorName, rowCount);
        TimeProfiler::Leave();
    }
}

void Model::StartRowTexts(int rowCount, bool investor) {
    RowTexts& texts = rowTexts_[currentTexts_];
    texts.rowCount = std::max(rowCount, 0);
    texts.blocks = std::max(1, (texts.rowCount + kRowsPerBlock - 1) / kRowsPerBlock);
    texts.investor = investor;
    const auto blocks = static_cast<std::size_t>(texts.blocks);
    if (texts.result.size() < blocks) texts.result.resize(blocks);
    if (investor && texts.investorRows.size() < blocks) texts.investorRows.resize(blocks);
    texts.built = 0;
}

void Model::BuildRowTextBlock(int block) {
    RowTexts& texts = rowTexts_[currentTexts_];
    const DataContainer& table = *runManager_->GetDataContainer();
    const int first = block * kRowsPerBlock;
    const int last = std::min(texts.rowCount, first + kRowsPerBlock);
    // Built in a string of this thread's own and moved back: the blocks'
    // strings lie side by side, and appending to them in place from several
    // threads would make their lengths share cache lines.
    std::string text = std::move(texts.result[static_cast<std::size_t>(block)]);
    text.clear();
    // Room for the rows at the length of the rows built so far, so that the
    // text does not grow step by step to twice what it holds.
    const std::size_t rowBytes = rowTextBytes.load(std::memory_order_relaxed);
    if (rowBytes > 0) text.reserve(rowBytes * static_cast<std::size_t>(last - first) * 9 / 8);
    for (int row = first; row < last; ++row) table.AppendRowText(row, text);
    if (last > first) rowTextBytes.store(text.size() / static_cast<std::size_t>(last - first) + 1, std::memory_order_relaxed);
    texts.result[static_cast<std::size_t>(block)] = std::move(text);
    if (texts.investor) {
        std::string investorText = std::move(texts.investorRows[static_cast<std::size_t>(block)]);
        investorText.clear();
        for (int row = first; row < last; ++row) table.AppendInvestorRowText(row, investorText);
        texts.investorRows[static_cast<std::size_t>(block)] = std::move(investorText);
    }
    ++texts.built;
}

bool Model::RowTextsBuilt() const {
    const RowTexts& texts = rowTexts_[currentTexts_];
    return texts.blocks > 0 && texts.built.load() == texts.blocks;
}

void Model::FinishResultWriting() {
    if (resultWriting_.valid()) resultWriting_.get();
}

void Model::CommitOutputs(lumo::files::CommitTransaction& transaction) {
    FinishResultWriting();
    outputs_.CommitAll(transaction);
}

void Model::CommitOutputs() {
    FinishResultWriting();
    outputs_.CommitAll();
}

std::vector<std::string> Model::KeepIncompleteOutputs() {
    try {
        FinishResultWriting();
    } catch (...) {
        // The run's own failure is the one the log records.
    }
    return outputs_.KeepIncomplete();
}

void Model::WriteResultFile(const std::string& resultName, const std::string& investorName, int rowCount) {
    DataContainer& table = *runManager_->GetDataContainer();
    // A scenario without a configured result file writes no rows.
    if (resultName.empty()) return;
    if (table.outputFields_.empty()) {
        unwrittenResults_.Note(resultName);
        unwrittenResults_.Note(investorName);
        return;
    }
    // The texts built beside the reports serve when they are for these rows
    // and files; otherwise they are built now, on all threads.
    RowTexts& texts = rowTexts_[currentTexts_];
    const bool withInvestor = !investorName.empty();
    const bool ready = RowTextsBuilt() && texts.rowCount == std::max(rowCount, 0) && texts.investor == withInvestor;
    if (!ready) {
        StartRowTexts(rowCount, withInvestor);
        parallel_groups::ForEachGroupInBlocks(texts.blocks, 1, rowCount, [this](int block) { BuildRowTextBlock(block); });
    }
    // One file written at a time, in the order of the calls: the files are
    // opened here, after the last texts are written, and written on a
    // thread of their own while the next scenario runs.
    FinishResultWriting();
    // A result file is started at its first write in the run and continued by
    // every later chunk, data file or country that writes the same name.
    lumo::files::OutputFile* result = &outputs_.Open(resultName);
    lumo::files::OutputFile* investor = withInvestor ? &outputs_.Open(investorName) : nullptr;
    const auto blocks = static_cast<std::size_t>(texts.blocks);
    texts.blocks = 0;
    // A block's text is freed once written: the next scenario builds its
    // texts in the other set, so this one would only sit beside it.
    resultWriting_ = std::async(std::launch::async, [&texts, blocks, result, investor] {
        for (std::size_t b = 0; b < blocks; ++b) {
            result->Write(texts.result[b]);
            std::string().swap(texts.result[b]);
        }
        result->Flush();
        if (investor) {
            for (std::size_t b = 0; b < blocks; ++b) {
                investor->Write(texts.investorRows[b]);
                std::string().swap(texts.investorRows[b]);
            }
            investor->Flush();
        }
    });
    currentTexts_ = 1 - currentTexts_;
}
