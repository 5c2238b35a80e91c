#include "models/us/algo_us.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

#include "core/debug_log.h"
#include "models/common/program_lock.h"
#include "models/common/run_date_check.h"

AlgoUS::AlgoUS(AssumptionsUS* assumptions, AlgoStateUS* state)
    : AlgoCountryBase(assumptions, state), assumptions_(assumptions), state_(state) {}

void AlgoUS::ResetState() { state_->Reset(); }

void AlgoUS::SetCountryDataContainer(DataContainer* table) {
    auto* us = dynamic_cast<DataContainerUS*>(table);
    if (table != nullptr && us == nullptr) throw std::runtime_error("US model: the loan table is not the US one");
    container_ = us;
}

void AlgoUS::CheckRequiredAssumptions() {
    RefuseRunDateOfNoDate(assumptions_->aDateRun, "every loan's seasoning and remaining term");
}

void AlgoUS::PrepareScenario(bool isFirstScenario) {
    AlgoStateUS::ScenarioEntry(assumptions_->aScenario);
    // Taken here, not only from the loan checks: a chunk without an included
    // row runs no loan check, and its pool sums must still be filled once.
    assumptions_->isFirstScenario_ = isFirstScenario;
    const AssumptionsUS& a = *assumptions_;
    lists_.regionIndex = a.FindLookupList("lstRegionIndex");
    lists_.regionsStateAndMsa = a.FindLookupList("lstRptRegionsStateAndMSAGeo");
    lists_.mersId = a.FindLookupList("lstMersID");
    lists_.mersDescription = a.FindLookupList("lstMersDescription");
    lists_.aggregatorQuality = a.FindLookupList("lstAggregatorQuality");
    lists_.originatorQuality = a.FindLookupList("lstOriginatorQuality");
    lists_.ssComplete = a.FindLookupList("lstSSComplete");
    lists_.qm = a.FindLookupList("lstQM");
    // The codes GetValue gives the names (the first item's for a name the
    // list lacks), read without entering them.
    const auto code = [this](const char* name) {
        // not a loan's value: the model's own names of the list
        return lists_.qm == nullptr ? INT_MIN : lists_.qm->GetValueOrDefault(name, lists_.qm->GetFirstValue());
    };
    qmCodes_ = {code("NQM"), code("HPQM"), code("SHQM")};
    PrepareProjections(isFirstScenario);
    // A chunk's first scenario starts with no loan excluded.
    if (isFirstScenario && container_ != nullptr)
        exclusionsOfChunk_.assign(static_cast<std::size_t>(std::max(container_->RowCount(), 0)), std::string());
}

void AlgoUS::WarnTableReadPast(std::string_view step, std::string_view table) const {
    if (table.empty()) return;
    // Once: every thread that reads past the table fails alike.
    rmbs::logWriter::WriteDebugRecordOnce("Warning", "AlgoUS::" + std::string(step), __LINE__,
                                          "a read past the assumption table " + std::string(table) + " ends the run");
}

std::string AlgoUS::GetLogicalGroupKey(int row) {
    const DataFieldBase* group = container_->loanGroup;
    return group == nullptr ? std::string() : group->GetText(row);
}

void AlgoUS::CalcGroupTotalBalBorr(const LoanGroup& group) {
    if (group.empty()) return;
    DataContainerUS& t = *container_;
    for (std::size_t k = 0; k < group.size(); ++k)
        t.cTotalBalCurrBorr->SetNumber(group[k], k + 1 == group.size() ? 1.0 : 0.0);
    t.cBorrowerCountUnique->SetInt(group.front(), static_cast<int>(group.size()));
}

void AlgoUS::CalcDealResults() {
    // Equal balances keep the order in which the loans first named them.
    std::stable_sort(state_->originatorRecords_.begin(), state_->originatorRecords_.end(),
                     [](const OriginatorAggregate& a, const OriginatorAggregate& b) { return a.balance > b.balance; });
    state_->RelinkOriginatorRecords();
}

namespace {

// A map entry read without entering the key.
double ValueAt(const std::map<int, double>& map, int key) {
    const auto it = map.find(key);
    return it == map.end() ? 0.0 : it->second;
}

}  // namespace

// The figures that AMORTSET and AMORTSETCOMMON keep are read under the
// program lock: reports may set and read them on several threads at once.
double AlgoUS::getWAFF_AM(int index) {
    ProgramLock::Guard lock;
    return ValueAt(state_->waffByKey_, index);
}
double AlgoUS::getWARR_AM(int index) {
    ProgramLock::Guard lock;
    return ValueAt(state_->warrByKey_, index);
}
double AlgoUS::getLossTotal() {
    ProgramLock::Guard lock;
    return state_->lossTotal_;
}
double AlgoUS::getUS_rWAN() { return state_->effectiveLoanCount_; }
double AlgoUS::getUS_rGeoMultiple() { return assumptions_->aRptGeographicConcentration ? state_->geoMultiple_ : 0.0; }

const OriginatorAggregate* AlgoUS::OriginatorAt(int index) const {
    const auto& records = state_->originatorRecords_;
    if (index < 1 || index > static_cast<int>(records.size())) return nullptr;
    return &records[static_cast<std::size_t>(index) - 1];
}

double AlgoUS::getUS_rTopOrigAggrBalance(int index) {
    const OriginatorAggregate* record = OriginatorAt(index);
    return record == nullptr ? 0.0 : record->balance;
}

double AlgoUS::getUS_rTopOrigAggrHit(int index) {
    const OriginatorAggregate* record = OriginatorAt(index);
    return record == nullptr ? 0.0 : record->hit;
}

std::string AlgoUS::getUS_rTopOrigAggrNames(int index) {
    const OriginatorAggregate* record = OriginatorAt(index);
    return record == nullptr ? std::string() : record->name;
}

double AlgoUS::getUS_rTopOrigAggrLoanCnt(int index) {
    const OriginatorAggregate* record = OriginatorAt(index);
    return record == nullptr ? 0.0 : static_cast<double>(record->loanCount);
}

std::string AlgoUS::getUS_rRptStressScenario() {
    const LookupList* list = assumptions_->FindLookupList("lstStressScenarios");
    // not a loan's value: the scenario the pool getters report
    return list == nullptr ? std::string() : list->GetNameOfValue(assumptions_->aRptStressScenario);
}

// What the steps read for loans the lists lack, told once the run is over.
void AlgoUS::WriteScenarioResults(const std::vector<int>& /*scenarios*/) {
    if (!logicalGroupName_.empty()) return;
    unlistedOriginators_.Tell("AlgoUS::CalcLoanRecovery", "", "us unlisted originators",
                              [](std::size_t /*originators*/, long long loans) {
                                  return std::to_string(loans) + (loans == 1 ? " loan" : " loans") +
                                         " of the unreviewed retail balance " + (loans == 1 ? "has" : "have") +
                                         " an originator lstMersID lacks, read with the review of its first item: "
                                         "run with -dlog true to list " + (loans == 1 ? "it" : "them");
                              });
    unlistedAggregators_.Tell("AlgoUS::CalcBaseFoF", "", "us unlisted aggregators",
                              [](std::size_t /*aggregators*/, long long loans) {
                                  return std::to_string(loans) + (loans == 1 ? " loan has" : " loans have") +
                                         " an originator and an aggregator lstMersID lacks, the vintage adjustment "
                                         "read with the aggregator review of its first item: run with -dlog true to "
                                         "list " + (loans == 1 ? "it" : "them");
                              });
}
