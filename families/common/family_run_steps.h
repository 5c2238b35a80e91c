#pragma once
// The parts of a chunk run that the three family drivers share: the
// preparation walk of the first pass, the scenario's report hooks and debug
// record, and the EDW and UKP scenario pipeline, which the two families run
// in the same order over their own steps. Everything runs on the calling
// thread, one step after another.

#include "engine/algo_manager.h"
#include "families/common/algo_family_pipeline.h"

namespace family_run {

// Whether the chunk belongs to the run's last data file: the final pool
// steps of a family act only there.
bool IsLastDataFile(const AlgoManager& manager, int dataFileIndex);

// The first pass of a chunk: the required-assumption check, every borrower
// group, then each property group followed by its loans, and the geographic
// concentration in the chunks of the last data file.
void PrepareLoans(AlgoManager& manager, int dataFileIndex);

// The start of a scenario run: the debug record of the driver's function
// (text "assumptions_->aScenario=" and the scenario, six significant digits),
// every report told the scenario, the overridden columns locked.
void StartScenario(AlgoManager& manager, const char* function, int line);
// Every report told that the scenario run ended.
void EndScenario(AlgoManager& manager);

// The end-of-row report calculations of every included row, borrower group
// by borrower group.
void NotifyEndOfRows(AlgoManager& manager);

// A scenario run of the EDW or UKP family, start and end included.
void RunPipeline(AlgoManager& manager, AlgoFamilyPipeline& algorithm, bool isFirstScenario, int dataFileIndex,
                 const char* function);

}  // namespace family_run
