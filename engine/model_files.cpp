// The files of a run, for the checks before it writes anything.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "config/assumptions.h"
#include "core/run_modes.h"
#include "engine/country_registry.h"
#include "engine/group_names.h"
#include "engine/loan_cache.h"
#include "engine/model.h"

namespace {

// The text of `name` before the first occurrence of `ending`; all of it when
// `ending` does not occur.
std::string Before(const std::string& name, const std::string& ending) {
    const auto cut = name.find(ending);
    return cut == std::string::npos ? name : name.substr(0, cut);
}

// A table path that names a folder or a device reads no table, and no
// output can be written over it.
bool NamesFolderOrDevice(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

}  // namespace

std::string Model::InvestorFileName(const std::string& inputName) {
    std::string stem = Before(inputName, ".csv");
    if (stem == inputName) stem = Before(inputName, ".CSV");
    return stem + "_lumoInv.csv";
}

std::string Model::GroupResultFileName(const std::string& groupName, const std::string& resultName) {
    return Before(resultName, ".csv") + "_" + CleanGroupName(groupName) + ".csv";
}

std::vector<RunFile> Model::RunInputs() const {
    std::vector<RunFile> inputs;
    inputs.push_back({configPath_, "", false, true});
    if (!assumptions_) return inputs;
    const Assumptions& a = *assumptions_;
    for (const std::string& tape : a.dataFileInputs_) inputs.push_back({tape, "", false, true});
    // Override files and the secured model file are read when they exist.
    for (const std::string& file : a.inputOverrideFiles_) inputs.push_back({file, "", false, false});
    for (const std::string& file : a.calculatedOverrideFiles_) inputs.push_back({file, "", false, false});
    inputs.push_back({a.modelSecureFile_, "", false, false});
    // The external tables and lists, or the cache files read in their place,
    // and the binary loan cache that the run reads: each data file's record
    // and the chunks it counts.
    for (const std::string& file : a.ExternalFilesRead())
        if (!NamesFolderOrDevice(file)) inputs.push_back({file, "", false, false});
    if (a.ReadsLargeTablesFromCache())
        for (const std::string& name : a.CachedLargeAssumptions())
            inputs.push_back({a.LargeAssumptionCacheFile(name), "", false, false});
    if (a.useBinaryLoanData_ && !a.serializeBinaryLoanData_) {
        const std::string base = LoanCacheBasePath();
        for (int f = 0; f < static_cast<int>(a.dataFileInputs_.size()); ++f) {
            const std::string record = loan_cache::RecordPath(base, f);
            inputs.push_back({record, "", false, false});
            // A record that cannot be read ends the run when the data file
            // is indexed.
            const std::optional<loan_cache::Record> counted = loan_cache::TryRead(record);
            if (!counted) continue;
            for (std::uint32_t c = 0; c < counted->chunks; ++c)
                inputs.push_back({loan_cache::ChunkPath(base, f, static_cast<int>(c)), "", false, false});
        }
    }
    return inputs;
}

std::vector<std::string> Model::OwnOutputFiles(const std::string& logicalGroup) const {
    const CountryClasses* classes = country_registry::Find(countryCode_);
    if (!assumptions_ || !classes || !classes->ownOutputFiles) return {};
    // A file that a model writes again (two scenarios of one name) is one
    // output.
    std::vector<std::string> files;
    std::set<std::string> seen;
    for (std::string& file : classes->ownOutputFiles(*assumptions_, logicalGroup))
        if (!file.empty() && seen.insert(file).second) files.push_back(std::move(file));
    return files;
}

void Model::CheckDealResultFile() const {
    if (!assumptions_) return;
    const std::string& path = assumptions_->resultDealFile_;
    std::error_code error;
    const bool folder = !path.empty() && (path.back() == '/' || path.back() == '\\' ||
                                          std::filesystem::is_directory(path, error));
    if (!path.empty() && !folder) return;
    // The text the writer ends with when it cannot save it, then why and
    // what to change.
    throw std::runtime_error("Cannot save the deal result XML " + path + ": " +
                             (path.empty() ? "RunOptions names no ResultDealFile"
                                           : "RunOptions/ResultDealFile names a folder") +
                             ", so the run is refused before its first loan: name the file of the deal's results "
                             "there (<ResultDealFile>Result_Deal.xml</ResultDealFile>)");
}

std::vector<RunFile> Model::RunOutputFiles() const {
    std::vector<RunFile> outputs;
    if (!assumptions_) return outputs;
    const Assumptions& a = *assumptions_;
    for (std::size_t f = 0; f < a.resultFileNames_.size(); ++f) {
        for (const std::vector<int>& scenarios : selection_.selectedScenarios) {
            for (const int s : scenarios) {
                if (s < 0 || static_cast<std::size_t>(s) >= a.resultFileNames_[f].size()) continue;
                // Every data file appends to the result file of a scenario.
                outputs.push_back({a.resultFileNames_[f][static_cast<std::size_t>(s)], "result " + std::to_string(s)});
            }
        }
    }
    if (a.runMode_ == kBaseRunLumoInvestor)
        for (const std::string& tape : a.dataFileInputs_) outputs.push_back({InvestorFileName(tape), "investor"});
    outputs.push_back({a.resultDealFile_, ""});
    for (const std::string& file : OwnOutputFiles("")) outputs.push_back({file, ""});
    if (a.serializeLargeAssumptionsData_)
        for (const auto& table : a.LargeAssumptions()) outputs.push_back({a.LargeAssumptionCacheFile(table.first), ""});
    // Of the binary loan cache, the records: the chunks are counted only
    // once the tapes are indexed.
    if (a.serializeBinaryLoanData_)
        for (int f = 0; f < static_cast<int>(a.dataFileInputs_.size()); ++f)
            outputs.push_back({loan_cache::RecordPath(LoanCacheBasePath(), f), ""});
    return outputs;
}

std::vector<RunFile> Model::LogicalGroupOutputFiles() const {
    std::vector<RunFile> outputs;
    if (!assumptions_) return outputs;
    const Assumptions& a = *assumptions_;
    for (const auto& entry : logicalGroups_) {
        const std::string& group = entry.first;
        if (group.empty()) continue;
        const std::string clean = CleanGroupName(group);
        for (std::size_t f = 0; f < a.resultFileNames_.size(); ++f) {
            for (const std::vector<int>& scenarios : selection_.selectedScenarios) {
                for (const int s : scenarios) {
                    if (s < 0 || static_cast<std::size_t>(s) >= a.resultFileNames_[f].size()) continue;
                    const std::string& name = a.resultFileNames_[f][static_cast<std::size_t>(s)];
                    if (name.empty()) continue;
                    outputs.push_back(
                        {GroupResultFileName(group, name), "result " + std::to_string(s) + " of " + clean});
                }
            }
        }
        outputs.push_back({MakeGroupFileName(group, a.resultDealFile_), ""});
        for (const std::string& file : OwnOutputFiles(group)) outputs.push_back({file, ""});
    }
    return outputs;
}

void Model::CheckLogicalGroupFiles() const {
    if (!assumptions_ || logicalGroups_.size() <= 1 || !assumptions_->aRptLogicalGroup) return;
    std::map<std::string, const std::string*> groupOfName;
    for (const auto& entry : logicalGroups_) {
        const std::string& group = entry.first;
        if (group.empty()) continue;
        const auto [earlier, fresh] = groupOfName.emplace(CleanGroupName(group), &group);
        if (!fresh)
            throw std::runtime_error("Logical groups \"" + *earlier->second + "\" and \"" + group +
                                     "\" write the same files (" +
                                     MakeGroupFileName(group, assumptions_->resultDealFile_) + ")");
    }
    std::vector<RunFile> outputs = logFiles_;
    for (RunFile& file : RunOutputFiles()) outputs.push_back(std::move(file));
    for (RunFile& file : LogicalGroupOutputFiles()) outputs.push_back(std::move(file));
    CheckRunFiles(RunInputs(), outputs);
}

namespace {

// Whether `path` names the same file as one of `paths`, by its text or, for
// files that exist, by the file system.
bool SameFileAsOneOf(const std::string& path, const std::vector<std::string>& paths) {
    for (const std::string& other : paths) {
        if (other == path) return true;
        std::error_code error;
        if (std::filesystem::equivalent(path, other, error) && !error) return true;
    }
    return false;
}

}  // namespace

void Model::NoteResultFilesOfScenariosNotRun(const std::vector<int>& scenarios) {
    if (!assumptions_) return;
    const Assumptions& a = *assumptions_;
    std::vector<std::string> kept;
    for (const RunFile& input : RunInputs()) kept.push_back(input.path);
    for (const RunFile& log : logFiles_) kept.push_back(log.path);
    for (const std::string& written : outputs_.FinalPaths()) kept.push_back(written);
    for (const RunFile& output : RunOutputFiles()) kept.push_back(output.path);
    for (const RunFile& output : LogicalGroupOutputFiles()) kept.push_back(output.path);
    // The Codes of each Value, as the scenarios and the result-file keys give
    // them.
    std::map<int, std::string> codes;
    for (const auto& [code, value] : selection_.scenarioValues)
        codes[value] += (codes[value].empty() ? "" : "/") + code;
    for (const std::vector<std::string>& files : a.resultFileNames_) {
        for (std::size_t s = 0; s < files.size(); ++s) {
            const bool runs = std::find(scenarios.begin(), scenarios.end(), static_cast<int>(s)) != scenarios.end();
            if (files[s].empty() || runs) continue;
            const std::string path =
                logicalGroupName_.empty() ? files[s] : GroupResultFileName(logicalGroupName_, files[s]);
            // Only an earlier run's file: a link or a folder is the user's.
            std::error_code error;
            if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)) || error) continue;
            if (SameFileAsOneOf(path, kept)) continue;
            const auto code = codes.find(static_cast<int>(s));
            unwrittenResults_.NoteNotRun(path, (code == codes.end() ? std::string("the scenario") : code->second) +
                                                   " (Value " + std::to_string(s) + ")");
        }
    }
}
