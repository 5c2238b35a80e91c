#pragma once
// The texts of the Country's elements that a family's steps read in a
// vocabulary of their own (config/model_vocabulary.h names what falls
// outside it).

#include <string_view>
#include <vector>

#include "config/fixed_texts.h"

class Assumptions;

// Names the Country's Name when it spells "Bespoke" otherwise ("bespoke",
// "BESPOKE"): only "Bespoke" lets the deal go without the overrides the
// family requires; `consequence` says which the run requires then ("the
// deal's override of aClosingDate is required").
void NameBespokeSpelling(const Assumptions& set, std::string_view consequence);

// Names a scenario of "lstStressScenarios" that names no item of
// "lstStressScenariosComplete" (it takes the position of the scale's first
// item); the scenario "EXP" too unless `readsExpAndB` (the EDW and UKP
// families, whose scale reads it as the expected case). A set without
// either list is left to the run, which stops naming it.
void NameScaleSlips(const Assumptions& set, bool readsExpAndB);

// The fixed texts of the scale of the EDW and UKP families
// (config/fixed_texts.h): its item "EXP", the expected case, and the
// scenario "B".
std::vector<FixedText> ScaleFixedTexts();
