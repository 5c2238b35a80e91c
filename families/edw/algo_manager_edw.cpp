/*
 * Hands a chunk's run to the shared family pipeline; the constructor first obtains the algorithm
 * as an AlgoFamilyEDW and throws for one of another family, so Run dereferences a checked pointer.
 */
#include "families/edw/algo_manager_edw.h"

#include "families/common/family_run_steps.h"

AlgoManagerEDW::AlgoManagerEDW(Assumptions* assumptions, AlgoCountryBaseSuper* algorithm, int rowCount,
                               int modelCode)
    : AlgoManagerFamily(assumptions, algorithm, rowCount, modelCode),
      familyAlgorithm_(FamilyAlgorithmOf<AlgoFamilyEDW>(algorithm, "AlgoManagerEDW", "EDW")) {}

void AlgoManagerEDW::Run(bool isFirstScenario, int dataFileIndex) {
    family_run::RunPipeline(*this, *familyAlgorithm_, isFirstScenario, dataFileIndex, "AlgoManagerEDW::Run");
}
