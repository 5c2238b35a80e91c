#pragma once
// The Countries of a document that belong to the model being run: every
// Country whose Code names the model, and one without Code after such a
// Country, which runs under the Code before it. The run reads one Country of
// its model; a second one would mix their settings, so a run of the model
// refuses them before it reads anything else.

#include <string>
#include <vector>

#include "config/config_element.h"

// One Country element of the model: its position among the root's Country
// elements (from 1, in document order) and the Code it runs under.
struct ModelCountry {
    int position = 0;
    std::string code;
    // False when the element has no Code and runs under the Code of a
    // Country before it.
    bool ownCode = true;
};

// The Country elements of `root` that belong to `modelCode`.
std::vector<ModelCountry> CountriesOfModel(const ConfigElement& root, int modelCode);

// Throws std::runtime_error "CONFIG,Country 1 (Code UK) and Country 2 (Code
// UK) both belong to the model that runs: ..." when more than one Country
// of the document belongs to `modelCode`.
void CheckOneCountryOfModel(const ConfigElement& root, int modelCode);
