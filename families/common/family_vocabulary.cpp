/*
 * Compares names in an assumption set with the names the family's steps look for, and reports
 * those that would miss. The two checks only read the set and hand each finding to
 * model_vocabulary::Name, with its place and its consequence for the run. ScaleFixedTexts reports
 * nothing itself: it describes the items EXP and B, for a set to return from its FixedTexts.
 */
#include "families/common/family_vocabulary.h"

#include <string>

#include "config/assumptions.h"
#include "config/model_vocabulary.h"
#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/int_text.h"

namespace {

// A list's first item as a finding names it: "AAA (ID 1)".
std::string FirstItem(const LookupList& list) {
    // The list must have an item, since front() of an empty one is undefined; NameScaleSlips
    // returns before this for an empty scale.
    return value_reading::Shown(list.Names().front()) + " (ID " + IntToString(list.GetFirstValue()) + ")";
}

// not a loan's value: a name of the configuration's scale
bool Holds(const LookupList& list, std::string_view name) { return list.GetIndex(name, -1) >= 0; }

}  // namespace

void NameBespokeSpelling(const Assumptions& set, std::string_view consequence) {
    if (!model_vocabulary::SpellsOtherwise(set.countryName_, "Bespoke")) return;
    model_vocabulary::Name("NameBespokeSpelling", __LINE__, name_findings::CountryPlace(set.countryCode_) + ", Name",
                           model_vocabulary::OtherSpelling("Name", set.countryName_, "Bespoke", consequence));
}

void NameScaleSlips(const Assumptions& set, bool readsExpAndB) {
    const LookupList* scenarios = set.FindLookupList("lstStressScenarios");
    const LookupList* scale = set.FindLookupList("lstStressScenariosComplete");
    if (scenarios == nullptr || scale == nullptr || scenarios->ItemCount() == 0 || scale->ItemCount() == 0) return;
    for (const std::string& name : scenarios->Names()) {
        // The comparison minds letter case, so "Aa" does not match "AA". EXP is passed over when
        // the family reads it as the expected case, because ScaleFixedTexts already covers its
        // absence and it would otherwise be named twice.
        if (Holds(*scale, name) || (readsExpAndB && name == "EXP")) continue;
        model_vocabulary::Name("NameScaleSlips", __LINE__,
                               model_vocabulary::ListPlace(set, *scenarios) + "/Items/Item " + name,
                               model_vocabulary::UnknownItem("Name", name, *scale,
                                                             "the scenario takes the scale position of its first "
                                                             "item, " +
                                                                 FirstItem(*scale)));
    }
}

std::vector<FixedText> ScaleFixedTexts() {
    // The placeholders stand for the first item of the list named in the same entry: with AAA as
    // item 1 the text ends in "AAA (ID 1)".
    return {{FixedText::In::kList, "lstStressScenariosComplete", "EXP",
             "the expected case takes the scale position of its first item, {first} (ID {first ID})"},
            {FixedText::In::kList, "lstStressScenarios", "B",
             "the figures of scenario B are read as those of its first item, {first} (ID {first ID})"}};
}
