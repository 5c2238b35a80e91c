#include "engine/algo_manager.h"

#include <algorithm>
#include <stdexcept>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "engine/country_registry.h"
#include "results/result_catalog.h"

namespace {

std::unique_ptr<DataContainer> MakeDataContainer(int modelCode, Assumptions* assumptions, int rowCount) {
    const CountryClasses* classes = country_registry::Find(modelCode);
    if (!classes || !classes->makeDataContainer) throw std::runtime_error("Not dataContainer country specific");
    return classes->makeDataContainer(assumptions, rowCount);
}

}  // namespace

AlgoManager::AlgoManager(Assumptions* assumptions, AlgoCountryBaseSuper* algorithm, int rowCount, int modelCode)
    : rowCount_(rowCount),
      dataContainer_(MakeDataContainer(modelCode, assumptions, rowCount)),
      assumptions_(assumptions),
      algorithm_(algorithm),
      modelCode_(modelCode),
      firstConfiguredModelCode_(modelCode) {
    if (const CountryClasses* classes = country_registry::Find(modelCode))
        groupStepsInParallel_ = classes->groupStepsRunInParallel;
    dataContainer_->CreateCalculatedFields(assumptions_->runMode_);
    // A chunk has at most one group per row.
    const auto rows = static_cast<std::size_t>(std::max(rowCount, 0));
    for (GroupMap* map : {&dtiGroups_, &borrowerGroups_, &propertyGroups_, &allRowGroups_}) map->Reserve(rows);
}

AlgoManager::~AlgoManager() = default;

std::shared_ptr<AlgoManager> country_registry::MakeRunManager(Assumptions* assumptions,
                                                              AlgoCountryBaseSuper* algorithm, int rowCount,
                                                              int modelCode) {
    if (const FamilyDriver* driver = FindFamilyDriver(*algorithm))
        return driver->make(assumptions, algorithm, rowCount, modelCode);
    return std::make_shared<AlgoManager>(assumptions, algorithm, rowCount, modelCode);
}

void AlgoManager::AddDataRow(std::string_view line) {
    ++currentRow_;
    dataContainer_->ParseDataRow(line, currentRow_);
    FileRow(currentRow_);
}

void AlgoManager::AddParsedDataRow() {
    ++currentRow_;
    FileRow(currentRow_);
}

void AlgoManager::AddAllDataRows() {
    for (int row = 0; row < rowCount_; ++row) AddParsedDataRow();
}

void AlgoManager::FileRow(int row) {
    // Without a report section every row is included, as when no report
    // has start-of-row calculations.
    bool included = true;
    if (resultCatalog_) {
        resultCatalog_->NotifyStartDatarow(row);
        included = resultCatalog_->IsDatarowIncluded(row);
    }
    if (included) {
        anyRowIncluded_ = true;
        algorithm_->IncludeLoan(row);
        dtiGroups_.Add(algorithm_->GetDTIGroupKey(row), row);
        const std::string borrower = algorithm_->GetBorrowerGroupKey(row);
        borrowerGroups_.Add(borrower, row);
        propertyGroups_.Add(algorithm_->GetPropertyGroupKey(row), row);
        allRowGroups_.Add(borrower, row);
    } else {
        algorithm_->ExcludeLoan(row);
        allRowGroups_.Add(algorithm_->GetBorrowerGroupKey(row), row);
    }
}

void AlgoManager::ClearGroups() {
    dtiGroups_.Clear();
    borrowerGroups_.Clear();
    propertyGroups_.Clear();
}
