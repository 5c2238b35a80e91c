#pragma once
// The pool figures of the United States model, accumulated over every chunk,
// data file and scenario of a country run (the members of the base run
// state are not used). The US FoF and loss-severity steps add to them from
// the calculation phases, the pool checks fill the balances, and the report
// getters read them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/algo_state.h"

// One record per distinct origination name.
struct OriginatorAggregate {
    std::string name;
    double balance = 0.0;
    int loanCount = 0;
    double hit = 0.0;
};

// The running figures of one origination name, which the threads of a loop
// add to in loan order; its record is filled from them when the loop ends.
struct OriginatorFigures {
    double balance = 0.0;
    double loanCount = 0.0;
    double hit = 0.0;
    // Index of the name's record in originatorRecords_; none until the loop
    // that first meets the name ends.
    std::size_t record = kNoRecord;
    static constexpr std::size_t kNoRecord = static_cast<std::size_t>(-1);
    class AlgoStateUS* owner = nullptr;
    const std::string* name = nullptr;
};

class AlgoStateUS : public AlgoState {
public:
    // Per-scenario figures by scenario number 0 to 6.
    static constexpr int kScenarios = 7;
    using ScenarioFigures = std::array<double, kScenarios>;

    AlgoStateUS();

    // Back to the start values, in place (the Model owns the object).
    void Reset();

    // The entry of a scenario number; a number outside 0 to 6 ends the run.
    static int ScenarioEntry(int scenario);

    std::map<int, double> waffByKey_;
    std::map<int, double> warrByKey_;
    double poolBalance_ = 0.0;
    std::vector<double> loanBalances_;
    double effectiveLoanCount_ = 0.0;
    // The pool checks judge the whole pool: the loans the first pass counts,
    // the loans whose first-scenario checks have run, and whether every row
    // the pool sums have taken shares the first row's frequency bucket.
    double poolLoans_ = 0.0;
    double checkedLoans_ = 0.0;
    long long firstBucket_ = 0;
    bool oneBucket_ = true;
    std::map<int, double> balanceByState_;
    std::map<int, double> balanceByGeo_;
    double geoMultiple_ = 1.0;
    double lossTotal_ = 0.0;
    ScenarioFigures fofBalanceByScenario_{};
    ScenarioFigures balanceByScenario_{};
    ScenarioFigures expectedLossByScenario_{};
    double baseFofBalance_ = 0.0;
    std::map<std::string, double> balanceByStateName_;
    // Starts with one record of the empty name.
    std::vector<OriginatorAggregate> originatorRecords_;

    // The entry of a state name in balanceByStateName_, entered at 0 when
    // new. Safe from the threads of a loop: the threads enter names under
    // a lock and keep what they found, so that a loan's balance goes by an
    // ordered sum into an entry whose place never moves.
    double& StateBalanceOf(const std::string& name);
    // The running figures of an origination name, from its record when it
    // has one; safe from the threads of a loop as StateBalanceOf is.
    OriginatorFigures& OriginatorFiguresOf(const std::string& name);
    // Lists the name of `figures` (an OriginatorFigures*) among the records
    // when it is not there yet, and fills its record from the figures;
    // `finite` is 0 when the loan that calls it first had no finite
    // balance. For OrderedPoolSum::DeferSet, in loan order after the sums.
    static void FileOriginator(void* figures, long long finite);
    // After the records are reordered: each name's figures follow its record.
    void RelinkOriginatorRecords();

private:
    // The names that the threads found; a new number at every Reset, so
    // that what a thread kept of an earlier run is never used.
    std::map<std::string, OriginatorFigures> originatorFigures_;
    std::unique_ptr<std::mutex> namesLock_ = std::make_unique<std::mutex>();
    std::uint64_t namesEpoch_ = 0;
};
