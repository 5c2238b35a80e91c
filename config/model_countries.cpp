/*
 * Walks the root's Country elements in document order, carrying the latest Code along, and
 * collects those whose Code maps to the model. CheckOneCountryOfModel works from that list alone:
 * none or one entry passes, and two or more end in an exception that names each of them.
 */
#include "config/model_countries.h"

#include <stdexcept>

#include "core/codes.h"
#include "core/int_text.h"

std::vector<ModelCountry> CountriesOfModel(const ConfigElement& root, int modelCode) {
    std::vector<ModelCountry> countries;
    // A Country's own Code decides for all of it, wherever the Code stands
    // among its children; a Country without one runs under the Code of the
    // Country before it.
    std::string code;
    int position = 0;
    for (const ConfigElement& country : root.Children("Country")) {
        ++position;
        const bool ownCode = country.Has("Code");
        if (ownCode) code = country.ChildText("Code");
        // Countries that stand before the first Code have none to run under, so they belong to no
        // model; their positions are still counted.
        if (!code.empty() && CountryModelCode(code) == modelCode) countries.push_back({position, code, ownCode});
    }
    return countries;
}

void CheckOneCountryOfModel(const ConfigElement& root, int modelCode) {
    const std::vector<ModelCountry> countries = CountriesOfModel(root, modelCode);
    if (countries.size() < 2) return;
    std::string names;
    for (std::size_t i = 0; i < countries.size(); ++i) {
        const ModelCountry& country = countries[i];
        // Two entries join as "A and B", three as "A, B and C".
        if (i > 0) names += i + 1 == countries.size() ? " and " : ", ";
        const std::string how = country.ownCode
                                    ? "Code " + country.code
                                    : "no Code: it runs under the Code " + country.code + " of a Country before it";
        names += "Country " + IntToString(country.position) + " (" + how + ")";
    }
    throw std::runtime_error("CONFIG," + names + (countries.size() == 2 ? " both" : " all") +
                             " belong to the model that runs: the run would mix their settings; keep one Country "
                             "of the model (Countries are counted from 1 in document order)");
}
