// The job above the pool run: the configured countries in turn, the scenario
// runs of each chunk with their result files, and the logical groups.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/assumptions.h"
#include "config/deal_results_writer.h"
#include "core/data_container.h"
#include "core/debug_log.h"
#include "core/time_profiler.h"
#include "engine/algo_manager.h"
#include "engine/group_names.h"
#include "engine/model.h"
#include "core/parallel_groups.h"
#include "results/result_catalog.h"

namespace {

constexpr int kBaseRunLumoInvestor = 1;
// Rows of a result file whose texts one thread builds at a time, at least.
constexpr int kRowsPerBlock = 512;

// The text of `name` before the first occurrence of `ending`; all of it when
// `ending` does not occur.
std::string Before(const std::string& name, const std::string& ending) {
    const auto cut = name.find(ending);
    return cut == std::string::npos ? name : name.substr(0, cut);
}

std::string InvestorFileName(const std::string& inputName) {
    std::string stem = Before(inputName, ".csv");
    if (stem == inputName) stem = Before(inputName, ".CSV");
    return stem + "_lumoInv.csv";
}

class OutputFile {
public:
    OutputFile(const std::string& path, bool append) : file_(std::fopen(path.c_str(), append ? "ab" : "wb")) {
        if (!file_) throw std::runtime_error("Cannot open file " + path);
    }
    ~OutputFile() {
        if (file_) std::fclose(file_);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    void Write(const std::string& text, const std::string& path) {
        if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size())
            throw std::runtime_error("Cannot write file " + path);
    }
    void Close(const std::string& path) {
        const int failed = std::fclose(file_);
        file_ = nullptr;
        if (failed) throw std::runtime_error("Cannot write file " + path);
    }

private:
    std::FILE* file_;
};

}  // namespace

void Model::RunModel() {
    for (std::size_t i = 0; i < selection_.countryCodes.size(); ++i) {
        const int code = selection_.countryCodes[i];
        const std::vector<int>& scenarios = selection_.selectedScenarios[i];
        SetCountrySpecifics(code);
        rmbs::logWriter::WriteDebugRecord("Debug", "Model::RunModel", 130, "Run ALL");
        logicalGroupName_.clear();
        algorithm_->logicalGroupName_.clear();
        RunPool(scenarios, code, nullptr, 0);
        WriteDealResults(code, assumptions_->resultDealFile_);
        resultCatalog_.reset();

        if (logicalGroups_.size() > 1 && assumptions_->aRptLogicalGroup) {
            for (const auto& [group, loans] : logicalGroups_) {
                if (group.empty()) continue;
                rmbs::logWriter::WriteDebugRecord("Debug", "Model::RunModel", 142, "Run LOGICAL GROUP:");
                rmbs::logWriter::WriteDebugRecord("Debug", "Model::RunModel", 143, "c_it->first=" + group);
                const std::string name = MakeGroupFileName(group, assumptions_->resultDealFile_);
                RunLogicalGroup(scenarios, code, loans, group);
                WriteDealResults(code, name);
                resultCatalog_.reset();
            }
            logicalGroupName_.clear();
            algorithm_->logicalGroupName_.clear();
        }
    }
}

void Model::WriteDealResults(int modelCode, const std::string& path) {
    ConfigParser writer(configPath_);
    if (resultCatalog_ && anyLoanIncluded_) {
        CatalogDealResults<ResultCatalog> values(*resultCatalog_);
        writer.WriteDealResults(&values, assumptions_->runMode_, modelCode, path);
    } else {
        writer.WriteDealResults(nullptr, assumptions_->runMode_, modelCode, path);
    }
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
        if (k == 0) {
            manager.Run(true, dataFileIndex);
        } else {
            manager.GetDataContainer()->ResetCalculatedFields();
            manager.Run(false, dataFileIndex);
        }
        algorithm_->WriteScenarioResults(scenarios);

        std::string resultName;
        if (f < a.resultFileNames_.size() && scenario >= 0 &&
            static_cast<std::size_t>(scenario) < a.resultFileNames_[f].size())
            resultName = a.resultFileNames_[f][static_cast<std::size_t>(scenario)];
        if (!logicalGroupName_.empty() && !resultName.empty())
            resultName = Before(resultName, ".csv") + "_" + CleanGroupName(logicalGroupName_) + ".csv";
        // The investor file takes the chunk's rows once, after its last scenario.
        std::string investorName;
        if (a.runMode_ == kBaseRunLumoInvestor && k + 1 == scenarios.size() && f < a.dataFileInputs_.size())
            investorName = InvestorFileName(a.dataFileInputs_[f]);

        TimeProfiler::Enter("WRITE_RESULT", "Model::Run");
        WriteResultFile(resultName, investorName, rowCount);
        TimeProfiler::Leave();
    }
}

void Model::WriteResultFile(const std::string& resultName, const std::string& investorName, int rowCount) {
    DataContainer& table = *runManager_->GetDataContainer();
    if (table.outputFields_.empty()) return;
    // A scenario without a configured result file writes no rows.
    if (resultName.empty()) return;
    const bool append = !writtenResultFiles_.insert(resultName).second;
    OutputFile result(resultName, append);
    std::unique_ptr<OutputFile> investor;
    if (!investorName.empty())
        investor = std::make_unique<OutputFile>(investorName, !writtenInvestorFiles_.insert(investorName).second);

    // The rows' texts are built in parallel, in blocks of consecutive rows,
    // and written in row order.
    const int blockCount = std::max(1, std::min(parallel_groups::ThreadCount() * 4, rowCount / kRowsPerBlock));
    std::vector<std::string> rows(static_cast<std::size_t>(blockCount));
    std::vector<std::string> investorRows(investor ? rows.size() : 0);
    parallel_groups::ForEachGroup(blockCount, [&](int block) {
        const int first = static_cast<int>(static_cast<long long>(rowCount) * block / blockCount);
        const int last = static_cast<int>(static_cast<long long>(rowCount) * (block + 1) / blockCount);
        std::string& text = rows[static_cast<std::size_t>(block)];
        for (int row = first; row < last; ++row) table.AppendRowText(row, text);
        if (investor) {
            std::string& investorText = investorRows[static_cast<std::size_t>(block)];
            for (int row = first; row < last; ++row) table.AppendInvestorRowText(row, investorText);
        }
    });
    for (const std::string& text : rows) result.Write(text, resultName);
    result.Close(resultName);
    if (investor) {
        for (const std::string& text : investorRows) investor->Write(text, investorName);
        investor->Close(investorName);
    }
}
