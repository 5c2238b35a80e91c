/*
 * Reports the texts a model relies on by name that the configured lists and spectrums do not hold.
 * NameMissingFixedTexts takes the fixed texts from the set, looks each up in its field list or
 * spectrum, and for a missing one records what is read in its place.
 */
#include "config/fixed_texts.h"

#include <algorithm>

#include "config/assumptions.h"
#include "config/model_vocabulary.h"
#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/int_text.h"
#include "core/lookup_list.h"
#include "core/spectrum.h"

namespace {

// `readAs` with its placeholders filled.
std::string Filled(std::string readAs, const std::string& first, int firstId) {
    const auto fill = [&](const std::string& mark, const std::string& by) {
        // The search resumes after the inserted text, so a value that contains the mark cannot
        // loop for ever.
        for (std::size_t at = readAs.find(mark); at != std::string::npos; at = readAs.find(mark, at + by.size()))
            readAs.replace(at, mark.size(), by);
    };
    // Filled before {first}, so that a name put in by the next call is not searched for this mark.
    fill("{first ID}", IntToString(firstId));
    fill("{first}", value_reading::Shown(first));
    return readAs;
}

// " (the band X differs only in letter case)" for a band of `names` that
// does.
std::string SameButCase(const std::vector<std::string>& names, const std::string& text, const char* kind) {
    const std::optional<std::string> same = model_vocabulary::SameButCase(text, names);
    return same ? std::string(" (the ") + kind + " " + value_reading::Shown(*same) + " differs only in letter case)"
                : std::string();
}

}  // namespace

// With no texts listed, the loop in NameMissingFixedTexts has nothing to check.
std::vector<FixedText> Assumptions::FixedTexts() const { return {}; }

void NameMissingFixedTexts(const Assumptions& set) {
    const std::string country = name_findings::CountryPlace(set.countryCode_);
    for (const FixedText& fixed : set.FixedTexts()) {
        if (fixed.in == FixedText::In::kList) {
            const LookupList* list = set.FindFieldList(fixed.code);
            // An absent or empty list is passed over without a finding, and -1 marks a text that
            // is not found; past this line the list has a first item to name.
            if (list == nullptr || list->ItemCount() == 0 || list->GetIndex(fixed.text, -1) >= 0) continue;
            model_vocabulary::Name(
                "NameMissingFixedTexts", __LINE__, model_vocabulary::ListPlace(set, *list),
                model_vocabulary::MissingItem(*list, fixed.text,
                                              Filled(fixed.readAs, list->Names().front(), list->GetFirstValue())));
            continue;
        }
        const SpectrumClass* spectrum = set.FindSpectrum(fixed.code);
        if (spectrum == nullptr || spectrum->Names().empty()) continue;
        const std::vector<std::string>& names = spectrum->Names();
        if (std::find(names.begin(), names.end(), fixed.text) != names.end()) continue;
        // For a band, {first ID} is filled with 0.
        model_vocabulary::Name("NameMissingFixedTexts", __LINE__, country + ", Lists/Spectrum " + fixed.code,
                               "it has no band " + value_reading::Shown(fixed.text) + ", which the model reads: " +
                                   Filled(fixed.readAs, names.front(), 0) + SameButCase(names, fixed.text, "band"));
    }
}
