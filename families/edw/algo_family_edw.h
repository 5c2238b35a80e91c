#pragma once
// The EDW family's mark on the pipeline operations: AlgoCountryBaseEDW
// derives from it, and the family's run driver claims the algorithms that
// do.

#include "families/common/algo_family_pipeline.h"

class AlgoFamilyEDW : public AlgoFamilyPipeline {
public:
    using AlgoFamilyPipeline::AlgoFamilyPipeline;
};
