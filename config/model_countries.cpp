#include "config/model_countries.h"

#include <stdexcept>

#include "core/codes.h"
#include "core/int_text.h"
#include "core/xml_dom.h"

std::vector<ModelCountry> CountriesOfModel(const xercesc::DOMElement* root, int modelCode) {
    std::vector<ModelCountry> countries;
    if (root == nullptr) return countries;
    // As the readers keep it: set by every Code, never cleared between
    // Countries.
    bool selected = false;
    std::string code;
    int position = 0;
    for (const xercesc::DOMElement* country : xmldom::Children(root, "Country")) {
        ++position;
        bool belongs = false;
        bool ownCode = false;
        std::string codeHere = code;
        std::string otherCode;
        for (const xercesc::DOMElement* child : xmldom::Children(country)) {
            if (xmldom::Name(child) == "Code") {
                code = xmldom::FirstChildText(child);
                selected = CountryModelCode(code) == modelCode;
                if (selected) {
                    belongs = true;
                    ownCode = true;
                    codeHere = code;
                } else {
                    otherCode = code;
                }
            } else if (selected) {
                belongs = true;
            }
        }
        if (belongs) countries.push_back({position, codeHere, ownCode, ownCode ? std::string() : otherCode});
    }
    return countries;
}

void CheckOneCountryOfModel(const xercesc::DOMElement* root, int modelCode) {
    const std::vector<ModelCountry> countries = CountriesOfModel(root, modelCode);
    if (countries.size() < 2) return;
    std::string names;
    for (std::size_t i = 0; i < countries.size(); ++i) {
        const ModelCountry& country = countries[i];
        if (i > 0) names += i + 1 == countries.size() ? " and " : ", ";
        std::string how;
        if (country.ownCode)
            how = "Code " + country.code;
        else if (!country.otherCode.empty())
            how = "Code " + country.otherCode + ", the elements before it read under the Code " + country.code +
                  " of a Country before it";
        else
            how = "no Code: it runs under the Code " + country.code + " of a Country before it";
        names += "Country " + IntToString(country.position) + " (" + how + ")";
    }
    throw std::runtime_error("CONFIG," + names + (countries.size() == 2 ? " both" : " all") +
                             " belong to the model that runs: the run would mix their settings; keep one Country "
                             "of the model (Countries are counted from 1 in document order)");
}
