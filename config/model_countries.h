#pragma once
// The Countries of a document that belong to the model being run. The
// readers of the model's settings take every Country whose Code names the
// model (and one without Code after such a Country, which runs under the
// Code before it): two such Countries would mix their settings, the later
// replacing the earlier's assumptions, lists and data files or adding to
// them, so a run of the model refuses them before it reads anything else.

#include <string>
#include <vector>

#include <xercesc/util/XercesDefs.hpp>
XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

// One Country element of the model: its position among the root's Country
// elements (from 1, in document order) and the Code it runs under.
struct ModelCountry {
    int position = 0;
    std::string code;
    // False when the element's own Code does not name the model (or it has
    // none) and elements of it run under the Code of a Country before it.
    bool ownCode = true;
    // The element's own Code when it names another model; empty otherwise.
    std::string otherCode;
};

// The Country elements of `root` that a reader of `modelCode` reads: one
// whose Code names the model, or whose children follow such a Code (the
// Code carries over from one Country to the next, as the readers keep it).
std::vector<ModelCountry> CountriesOfModel(const xercesc::DOMElement* root, int modelCode);

// Throws std::runtime_error "CONFIG,Country 1 (Code UK) and Country 2 (Code
// UK) both belong to the model that runs: ..." when more than one Country
// of the document belongs to `modelCode`.
void CheckOneCountryOfModel(const xercesc::DOMElement* root, int modelCode);
