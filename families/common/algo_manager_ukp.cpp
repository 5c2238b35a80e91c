/*
 * Ties an AlgoFamilyUKP algorithm to the shared family_run steps, which do all the work of a
 * scenario run and of the loan preparation.
 */
#include "families/common/algo_manager_ukp.h"

#include <stdexcept>

#include "families/common/family_run_steps.h"

AlgoManagerUKP::AlgoManagerUKP(Assumptions* assumptions, AlgoCountryBaseSuper* algorithm, int rowCount,
                               int modelCode)
    : AlgoManager(assumptions, algorithm, rowCount, modelCode),
      familyAlgorithm_(dynamic_cast<AlgoFamilyUKP*>(algorithm)) {
    // A null algorithm fails the cast too, so Run never dereferences a null familyAlgorithm_.
    if (familyAlgorithm_ == nullptr)
        throw std::runtime_error("AlgoManagerUKP: the algorithm is not one of the UKP family");
}

void AlgoManagerUKP::Run(bool isFirstScenario, int dataFileIndex) {
    family_run::RunPipeline(*this, *familyAlgorithm_, isFirstScenario, dataFileIndex, "AlgoManagerUKP::Run");
}

void AlgoManagerUKP::PrepareLoans(int dataFileIndex) { family_run::PrepareLoans(*this, dataFileIndex); }
