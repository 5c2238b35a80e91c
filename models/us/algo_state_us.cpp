#include "models/us/algo_state_us.h"

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "core/int_text.h"

namespace {

// Every Reset gives its state a number never given before.
std::uint64_t NewNamesEpoch() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// What a thread found of the names of one state (of one epoch): a loan then
// finds its names without the lock.
struct FoundNames {
    std::uint64_t epoch = 0;
    std::unordered_map<std::string, double*> states;
    std::unordered_map<std::string, OriginatorFigures*> originators;
};

FoundNames& FoundNamesOf(std::uint64_t epoch) {
    thread_local FoundNames found;
    if (found.epoch != epoch) {
        found.states.clear();
        found.originators.clear();
        found.epoch = epoch;
    }
    return found;
}

}  // namespace

AlgoStateUS::AlgoStateUS() { Reset(); }

void AlgoStateUS::Reset() {
    waffByKey_.clear();
    warrByKey_.clear();
    poolBalance_ = 0.0;
    loanBalances_.clear();
    effectiveLoanCount_ = 0.0;
    poolLoans_ = 0.0;
    checkedLoans_ = 0.0;
    firstBucket_ = 0;
    oneBucket_ = true;
    balanceByState_.clear();
    balanceByGeo_.clear();
    geoMultiple_ = 1.0;
    lossTotal_ = 0.0;
    fofBalanceByScenario_ = {};
    balanceByScenario_ = {};
    expectedLossByScenario_ = {};
    baseFofBalance_ = 0.0;
    balanceByStateName_.clear();
    originatorRecords_.assign(1, OriginatorAggregate{});
    originatorFigures_.clear();
    namesEpoch_ = NewNamesEpoch();
}

int AlgoStateUS::ScenarioEntry(int scenario) {
    if (scenario < 0 || scenario >= kScenarios)
        throw std::runtime_error("US model: scenario " + IntToString(scenario) +
                                 " has no entry in the US pool figures (scenario values 0 to 6)");
    return scenario;
}

double& AlgoStateUS::StateBalanceOf(const std::string& name) {
    FoundNames& found = FoundNamesOf(namesEpoch_);
    if (const auto it = found.states.find(name); it != found.states.end()) return *it->second;
    double* entry;
    {
        std::lock_guard<std::mutex> hold(*namesLock_);
        entry = &balanceByStateName_[name];
    }
    found.states.emplace(name, entry);
    return *entry;
}

OriginatorFigures& AlgoStateUS::OriginatorFiguresOf(const std::string& name) {
    FoundNames& found = FoundNamesOf(namesEpoch_);
    if (const auto it = found.originators.find(name); it != found.originators.end()) return *it->second;
    OriginatorFigures* figures;
    {
        std::lock_guard<std::mutex> hold(*namesLock_);
        const auto [it, entered] = originatorFigures_.try_emplace(name);
        figures = &it->second;
        if (entered) {
            figures->owner = this;
            figures->name = &it->first;
            // The records are only filed when a loop ends, on the calling
            // thread: while the threads run they are read, never changed.
            for (std::size_t k = 0; k < originatorRecords_.size(); ++k) {
                const OriginatorAggregate& record = originatorRecords_[k];
                if (record.name != name) continue;
                figures->balance = record.balance;
                figures->loanCount = record.loanCount;
                figures->hit = record.hit;
                figures->record = k;
                break;
            }
            // A new name's balance starts with its first loan's: -0.0 plus a
            // balance is that balance, bit for bit.
            if (figures->record == OriginatorFigures::kNoRecord) figures->balance = -0.0;
        }
    }
    found.originators.emplace(name, figures);
    return *figures;
}

void AlgoStateUS::FileOriginator(void* target, long long finite) {
    auto& figures = *static_cast<OriginatorFigures*>(target);
    auto& records = figures.owner->originatorRecords_;
    if (figures.record == OriginatorFigures::kNoRecord) {
        // A name first met by a loan without a finite balance starts at +0.0,
        // which differs from -0.0 plus what follows only while that is -0.0.
        if (finite == 0 && figures.balance == 0.0 && std::signbit(figures.balance)) figures.balance = 0.0;
        figures.record = records.size();
        records.push_back({*figures.name, 0.0, 0, 0.0});
    }
    OriginatorAggregate& record = records[figures.record];
    record.balance = figures.balance;
    record.loanCount = static_cast<int>(figures.loanCount);
    record.hit = figures.hit;
}

void AlgoStateUS::RelinkOriginatorRecords() {
    // From the back, so that a name's first record is the one it follows.
    for (std::size_t k = originatorRecords_.size(); k-- > 0;) {
        const auto it = originatorFigures_.find(originatorRecords_[k].name);
        if (it != originatorFigures_.end()) it->second.record = k;
    }
}
