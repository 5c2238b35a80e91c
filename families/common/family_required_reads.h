#pragma once
// What the family steps read of Lists whatever the loans hold
// (CountryClasses::requiredReads): the rating scale every scenario run
// places its scenario on, and the band of the years since closing that the
// portfolio adjustment factor reads in the run of the last scenario value.

#include "config/step_reads.h"

namespace family_reads {

// "lstStressScenarios" and "lstStressScenariosComplete", read at the start
// of every scenario run (the positions of the scenario, of the one below it
// and of the expected case on the complete scale).
StepReads RatingScale();
// The steps of EDW and UKP: the rating scale, and "lstPAFYears" in the run
// of scenario value 7.
StepReads EdwAndUkp();

}  // namespace family_reads
