#pragma once
// The chunk manager of the LTM family: the AlgoManager of a chunk whose
// algorithm belongs to the family, with the families' preparation walk and
// the family's scenario pipeline in place of the phase pipeline. The run driver
// builds one per chunk and pass (engine/country_registry.h).

#include "families/common/algo_manager_family.h"
#include "families/ltm/algo_family_ltm.h"

class AlgoManagerLTM : public AlgoManagerFamily {
public:
    // As an AlgoManager; the algorithm must be one of the family.
    AlgoManagerLTM(Assumptions* assumptions, AlgoCountryBaseSuper* algorithm, int rowCount, int modelCode);

    // One scenario run of the chunk.
    void Run(bool isFirstScenario, int dataFileIndex) override;

    // The algorithm as the family's algorithm (the same object).
    AlgoFamilyLTM* FamilyAlgorithm() const { return familyAlgorithm_; }

private:
    AlgoFamilyLTM* familyAlgorithm_;
};
