#pragma once
// The fixed texts a model's steps compare with the configuration's own: an
// item a step looks up in a list by its name ("INVALID POSTCODE" of the
// UK's lstRegionIndex, "EXP" of a family's scale), or a band a step tells
// by its name ("Class -1" of the EDW family's lstICRBuckets). A list or
// spectrum without the text gives the step another item or band, or none,
// without a word: each model declares the texts its steps compare
// (Assumptions::FixedTexts), and the run names every one the configuration
// lacks before the first loan, with what the run takes instead (a value not
// read as written, config/name_findings.h).

#include <string>
#include <vector>

class Assumptions;

struct FixedText {
    enum class In {
        kList,      // the name of an item (or an alias) of a list
        kSpectrum,  // the name of a band of a spectrum
    };
    In in = In::kList;
    // The Code of the list or spectrum.
    std::string code;
    // The text, as the steps compare it (exactly).
    std::string text;
    // What the run takes without it: "{first}" stands for the name of the
    // first item or band, "{first ID}" for the ID of the first item.
    std::string readAs;
};

// Names each text of set.FixedTexts() that its list or spectrum lacks:
// "Country UK, Lists/List lstRegionIndex: it has no item INVALID POSTCODE,
// which the model reads: <readAs>", then " (the item X differs only in
// letter case)" when one does. A list or spectrum the configuration does
// not give, or gives without an item, is left to what names that.
void NameMissingFixedTexts(const Assumptions& set);
