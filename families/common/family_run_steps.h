#pragma once
// The parts of a chunk run that the three family drivers share: the
// preparation walk of the first pass, the scenario's report hooks and debug
// record, and the EDW and UKP scenario pipeline, which the two families run
// in the same order over their own steps. The steps that work through the
// loans, group by group, in the first pass and in a scenario run, run on all
// threads; they add to the pool figures (and leave the run date of the last
// loan) through pool_sums, so that every figure is the one of a walk over
// the groups one after the other. The pool steps run on the calling thread.

#include <functional>
#include <span>

#include "engine/algo_manager.h"
#include "families/common/algo_manager_family.h"
#include "families/common/algo_family_pipeline.h"

namespace family_run {

// The pool contributions a loop keeps until it ends (OrderedPoolSum, about
// 16 bytes an addition) stay bounded when the loop runs in slices of groups
// of about so many rows, one after the other: a loop whose steps add a
// loan's figures by month, or by year. Every slice starts and ends the
// team, so a loop that adds little runs whole (kWholeList).
inline constexpr long long kRowsPerSliceOfMonthSums = 16384;
inline constexpr long long kRowsPerSliceOfYearSums = 16384;
inline constexpr long long kWholeList = 0;

// body(group) for every group of the list on the threads of the parallel
// loops, in slices of about `rowsPerSlice` rows (a slice of fewer rows than
// kRowsWorthTheTeam runs on the calling thread); a failure in any group is
// rethrown after the loop (the one of the first failing group).
void ForEachGroup(std::span<const LoanGroup> groups, const std::function<void(const LoanGroup&)>& body,
                  long long rowsPerSlice = kWholeList);

// Whether the chunk belongs to the run's last data file: the final pool
// steps of a family act only there.
bool IsLastDataFile(const AlgoManager& manager, int dataFileIndex);

// The first pass of a chunk: the required-assumption check, every borrower
// group, then each property group followed by its loans (each loop on all
// threads), and the geographic concentration in the chunks of the last data
// file.
void PrepareLoans(AlgoManager& manager, int dataFileIndex);

// The start of a scenario run: the debug record of the driver's function
// (text "assumptions_->aScenario=" and the scenario, six significant digits),
// every report told the scenario, the overridden columns locked.
void StartScenario(AlgoManager& manager, const char* function, int line);
// Every report told that the scenario run ended.
void EndScenario(AlgoManager& manager);

// A scenario run of the EDW or UKP family, start and end included.
void RunPipeline(AlgoManagerFamily& manager, AlgoFamilyPipeline& algorithm, bool isFirstScenario, int dataFileIndex,
                 const char* function);

}  // namespace family_run
