/*
 * Runs the shared family pipeline for a chunk whose algorithm is checked once, at construction, to
 * belong to the EDW family.
 */
#include "families/common/algo_manager_edw.h"

#include <stdexcept>

#include "families/common/family_run_steps.h"

AlgoManagerEDW::AlgoManagerEDW(Assumptions* assumptions, AlgoCountryBaseSuper* algorithm, int rowCount,
                               int modelCode)
    : AlgoManager(assumptions, algorithm, rowCount, modelCode),
      familyAlgorithm_(dynamic_cast<AlgoFamilyEDW*>(algorithm)) {
    // The cast yields null for another family's algorithm and for a null pointer; Run dereferences
    // the result without a further check.
    if (familyAlgorithm_ == nullptr)
        throw std::runtime_error("AlgoManagerEDW: the algorithm is not one of the EDW family");
}

void AlgoManagerEDW::Run(bool isFirstScenario, int dataFileIndex) {
    family_run::RunPipeline(*this, *familyAlgorithm_, isFirstScenario, dataFileIndex, "AlgoManagerEDW::Run");
}

void AlgoManagerEDW::PrepareLoans(int dataFileIndex) { family_run::PrepareLoans(*this, dataFileIndex); }
