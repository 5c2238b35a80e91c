#pragma once
// The UKP family's mark on the pipeline operations: AlgoCountryBaseUKP
// derives from it, and the family's run driver claims the algorithms that
// do.

#include "families/common/algo_family_pipeline.h"

class AlgoFamilyUKP : public AlgoFamilyPipeline {
public:
    using AlgoFamilyPipeline::AlgoFamilyPipeline;
};
