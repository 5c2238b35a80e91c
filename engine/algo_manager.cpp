#include "engine/algo_manager.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "core/parallel_groups.h"
#include "engine/country_registry.h"
#include "engine/uninitialized_vector.h"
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
    if (const CountryClasses* classes = country_registry::Find(modelCode)) {
        groupStepsInParallel_ = classes->groupStepsRunInParallel;
        reportsLeaveOutExcluded_ = classes->reportsLeaveOutRowsItsChecksExclude;
    }
    dataContainer_->CreateCalculatedFields(assumptions_->runMode_);
    // A chunk has at most one group per row. The rows filed all at once
    // reserve room only in the maps that keep groups of their own.
    if (!groupStepsInParallel_) {
        const auto rows = static_cast<std::size_t>(std::max(rowCount, 0));
        for (GroupMap* map : {&dtiGroups_, &borrowerGroups_, &propertyGroups_, &allRowGroups_}) map->Reserve(rows);
    }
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

void AlgoManager::AddAllDataRows() { FileParsedRows(rowCount_); }

void AlgoManager::FileParsedRows(int count) {
    if (!groupStepsInParallel_) {
        for (int i = 0; i < count; ++i) AddParsedDataRow();
        return;
    }
    if (count <= 0) return;
    const int first = currentRow_ + 1;
    const auto rows = static_cast<std::size_t>(count);
    // The reports and the inclusion take the rows one after the other.
    std::vector<char> included(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        const int row = ++currentRow_;
        bool in = true;
        if (resultCatalog_) {
            resultCatalog_->NotifyStartDatarow(row);
            in = resultCatalog_->IsDatarowIncluded(row);
        }
        included[i] = in ? 1 : 0;
        if (in) {
            anyRowIncluded_ = true;
            algorithm_->IncludeLoan(row);
        } else {
            algorithm_->ExcludeLoan(row);
        }
    }
    // A row's keys come from its own columns. A map whose rows and keys are
    // those of another map shares that map's groups instead of filing its
    // own copy of them (in many models every key is the borrower's).
    //
    // The keys are worked out, and hashed, on all threads; the maps then
    // file them in row order (a large chunk's maps each on all threads).
    // Each block of rows keeps its keys in one text of its own, so that a
    // row's keys cost no allocation of their own, nor a release after the
    // filing. The keys' list is left unwritten until the loop that works
    // them out writes every one, on the rows' own threads.
    struct Key {
        std::uint32_t offset, length;
        std::size_t hash;
    };
    struct Keys {
        Key dti, borrower, property;
    };
    constexpr int kRowsPerBlock = 256;
    UninitializedVector<Keys> keys(rows);
    // A line of cache each, as the blocks' threads append to them at once.
    struct alignas(64) Text {
        std::string text;
    };
    std::vector<Text> texts(rows / kRowsPerBlock + 1);
    const auto textOf = [&](std::size_t i, const Key& key) {
        return std::string_view(texts[i / kRowsPerBlock].text).substr(key.offset, key.length);
    };
    // Set (only ever to true) by the threads that find a difference; read
    // after the loop, which the threads have all left.
    std::atomic<bool> dtiDiffers{false}, propertyDiffers{false}, propertyDiffersFromDti{false};
    parallel_groups::ForEachGroupInBlocks(count, kRowsPerBlock, count, [&](int i) {
        const int row = first + i;
        const auto at = static_cast<std::size_t>(i);
        // A block runs on one thread: its text is that thread's alone.
        std::string& text = texts[at / kRowsPerBlock].text;
        const auto keep = [&text](const std::string& key) {
            const Key kept{static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(key.size()),
                           KeyNumbering::Hash(key)};
            text += key;
            return kept;
        };
        Keys& k = keys[at];
        if (included[at]) {
            const std::string dti = algorithm_->GetDTIGroupKey(row);
            const std::string borrower = algorithm_->GetBorrowerGroupKey(row);
            const std::string property = algorithm_->GetPropertyGroupKey(row);
            k.dti = keep(dti);
            k.borrower = keep(borrower);
            k.property = keep(property);
            if (dti != borrower) dtiDiffers.store(true, std::memory_order_relaxed);
            if (property != borrower) propertyDiffers.store(true, std::memory_order_relaxed);
            if (property != dti) propertyDiffersFromDti.store(true, std::memory_order_relaxed);
        } else {
            k = Keys{};
            k.borrower = keep(algorithm_->GetBorrowerGroupKey(row));
        }
    });
    // Sharing needs maps that hold no rows yet; otherwise every map files
    // the rows after those it holds.
    GroupMap* maps[] = {&dtiGroups_, &borrowerGroups_, &propertyGroups_, &allRowGroups_};
    bool files[] = {true, true, true, true};
    if (std::all_of(std::begin(maps), std::end(maps), [](const GroupMap* map) { return map->empty(); })) {
        const bool allIncluded = std::all_of(included.begin(), included.end(), [](char in) { return in != 0; });
        if (!dtiDiffers.load(std::memory_order_relaxed)) {
            dtiGroups_.ShareGroupsOf(borrowerGroups_);
            files[0] = false;
        }
        if (!propertyDiffers.load(std::memory_order_relaxed)) {
            propertyGroups_.ShareGroupsOf(borrowerGroups_);
            files[2] = false;
        } else if (!propertyDiffersFromDti.load(std::memory_order_relaxed)) {
            propertyGroups_.ShareGroupsOf(dtiGroups_);
            files[2] = false;
        }
        if (allIncluded) {
            allRowGroups_.ShareGroupsOf(borrowerGroups_);
            files[3] = false;
        }
        // Maps filed on all threads make their room themselves, in parallel.
        if (count < kRowsFiledOnAllThreads)
            for (int map = 0; map < 4; ++map)
                if (files[map]) maps[map]->Reserve(rows);
    } else {
        for (GroupMap* map : maps) map->CopySharedGroups();
    }
    // The key each map files a row under; all rows only take the excluded
    // rows too.
    static constexpr Key Keys::*kKeyOf[] = {&Keys::dti, &Keys::borrower, &Keys::property, &Keys::borrower};
    if (count >= kRowsFiledOnAllThreads) {
        // Many rows: each map files them on all threads, one map after the other.
        const bool allIncluded = std::all_of(included.begin(), included.end(), [](char in) { return in != 0; });
        UninitializedVector<KeyNumbering::KeyText> list;
        UninitializedVector<int> listRows;
        for (int map = 0; map < 4; ++map) {
            if (!files[map]) continue;
            const Key Keys::*keyOf = kKeyOf[map];
            if (map == 3 || allIncluded) {
                list.resize(rows);
                listRows.resize(rows);
                parallel_groups::ForEachGroupInBlocks(count, kRowsPerBlock, [&](int i) {
                    const auto at = static_cast<std::size_t>(i);
                    const Key& key = keys[at].*keyOf;
                    list[at] = KeyNumbering::KeyText::Of(textOf(at, key), key.hash);
                    listRows[at] = first + i;
                });
            } else {
                list.clear();
                listRows.clear();
                for (std::size_t i = 0; i < rows; ++i) {
                    if (included[i] == 0) continue;
                    const Key& key = keys[i].*keyOf;
                    list.push_back(KeyNumbering::KeyText::Of(textOf(i, key), key.hash));
                    listRows.push_back(first + static_cast<int>(i));
                }
            }
            maps[map]->AddAll(list, listRows);
        }
        return;
    }
    parallel_groups::ForEachGroupInBlocks(4, 1, count, [&](int map) {
        if (!files[map]) return;
        GroupMap& target = *maps[map];
        const Key Keys::*keyOf = kKeyOf[map];
        const bool includedOnly = map != 3;
        // Most keys are new to the map: its table's slot is a miss in the
        // cache, asked for this many rows ahead (with no branch around the
        // prefetch, which GCC would drop; an excluded row's hash is 0).
        constexpr std::size_t kAhead = 8;
        for (std::size_t i = 0; i < rows; ++i) {
            target.Prefetch((keys[std::min(i + kAhead, rows - 1)].*keyOf).hash);
            if (includedOnly && included[i] == 0) continue;
            const Key& key = keys[i].*keyOf;
            target.Add(textOf(i, key), key.hash, first + static_cast<int>(i));
        }
    });
}

void AlgoManager::FileRow(int row) {
    // A row filed on its own goes into every map's own groups.
    for (GroupMap* map : {&dtiGroups_, &borrowerGroups_, &propertyGroups_, &allRowGroups_}) map->CopySharedGroups();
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

void AlgoManager::TakeGroupStorage(AlgoManager& previous) {
    dtiGroups_.TakeStorage(previous.dtiGroups_);
    borrowerGroups_.TakeStorage(previous.borrowerGroups_);
    propertyGroups_.TakeStorage(previous.propertyGroups_);
    allRowGroups_.TakeStorage(previous.allRowGroups_);
}

void AlgoManager::ClearGroups() {
    allRowGroups_.TakeSharedGroups(borrowerGroups_);
    dtiGroups_.Clear();
    borrowerGroups_.Clear();
    propertyGroups_.Clear();
}
