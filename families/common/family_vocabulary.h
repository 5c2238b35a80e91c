#pragma once
// The texts of the Country's elements that a family's steps read in a
// vocabulary of their own (config/model_vocabulary.h names what falls
// outside it).

#include <string_view>

class Assumptions;

// Names the Country's Name when it spells "Bespoke" otherwise ("bespoke",
// "BESPOKE"): only "Bespoke" lets the deal go without the overrides the
// family requires; `consequence` says which the run requires then ("the
// deal's override of aClosingDate is required").
void NameBespokeSpelling(const Assumptions& set, std::string_view consequence);

// Names what the family's scale reads and the lists do not hold: a
// scenario of "lstStressScenarios" that names no item of
// "lstStressScenariosComplete" (it takes the position of the scale's first
// item) and, when `readsExpAndB` (the EDW and UKP families), the scale's
// item "EXP" and the scenario "B". A set without either list is left to
// the run, which stops naming it.
void NameScaleSlips(const Assumptions& set, bool readsExpAndB);
