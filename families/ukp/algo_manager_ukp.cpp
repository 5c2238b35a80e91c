/*
 * Drives a UKP chunk through the shared family pipeline, using the algorithm that the constructor
 * resolved to its family type.
 */
#include "families/ukp/algo_manager_ukp.h"

#include "families/common/family_run_steps.h"

AlgoManagerUKP::AlgoManagerUKP(Assumptions* assumptions, AlgoCountryBaseSuper* algorithm, int rowCount,
                               int modelCode)
    : AlgoManagerFamily(assumptions, algorithm, rowCount, modelCode),
      familyAlgorithm_(FamilyAlgorithmOf<AlgoFamilyUKP>(algorithm, "AlgoManagerUKP", "UKP")) {}

void AlgoManagerUKP::Run(bool isFirstScenario, int dataFileIndex) {
    // Passes itself along for the shared steps to work on.
    family_run::RunPipeline(*this, *familyAlgorithm_, isFirstScenario, dataFileIndex, "AlgoManagerUKP::Run");
}
