/*
 * Builds the sentences that report a text a model does not know, and the place each sentence
 * stands for. A caller tests a text with SameButCase or SpellsOtherwise, or looks it up in a list
 * itself, then takes a sentence from one function and a place from another and hands both to Name,
 * which files them in name_findings. Nothing is stored here: the places come from the set's record
 * of loaded assumptions.
 */
#include "config/model_vocabulary.h"

#include <cctype>

#include "config/assumptions.h"
#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/int_text.h"
#include "core/lookup_list.h"

namespace model_vocabulary {

namespace {

// std::toupper is defined only for values of unsigned char and EOF, so a char that may be negative
// is cast first.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool EqualButCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

// The letters and digits of a text, in upper case.
std::string Letters(std::string_view text) {
    std::string letters;
    for (const char c : text)
        if (std::isalnum(static_cast<unsigned char>(c))) letters += Upper(c);
    return letters;
}

// An empty known text or item name would leave a gap in the sentence, so words stand in for it.
std::string Shown(std::string_view text) { return text.empty() ? "the empty text" : value_reading::Shown(text); }

}  // namespace

std::string Subject(std::string_view tag, std::string_view text) {
    return tag.empty() ? "\"" + value_reading::Shown(text) + "\"" : value_reading::Element(tag, text);
}

std::string Listed(const std::vector<std::string>& texts) {
    std::string listed;
    for (std::size_t i = 0; i < texts.size(); ++i)
        listed += (i == 0 ? "" : i + 1 == texts.size() ? " and " : ", ") + Shown(texts[i]);
    return listed;
}

std::optional<std::string> SameButCase(std::string_view text, const std::vector<std::string>& known) {
    // An exact match anywhere in the list must win first: with "j" and "J" both known, "j" is a
    // known text and not a variant of "J".
    for (const std::string& word : known)
        if (word == text) return std::nullopt;
    for (const std::string& word : known)
        if (EqualButCase(word, text)) return word;
    return std::nullopt;
}

bool SpellsOtherwise(std::string_view text, std::string_view word) {
    // Without the check for emptiness, "..." would spell any word that has no letters or digits
    // either.
    return text != word && !Letters(text).empty() && Letters(text) == Letters(word);
}

std::string UnknownText(std::string_view tag, std::string_view text, const std::vector<std::string>& known,
                        std::string_view readAs) {
    std::string finding = Subject(tag, text) + " is none of " + Listed(known) + ": " + std::string(readAs);
    if (const std::optional<std::string> same = SameButCase(text, known))
        finding += " (" + Shown(*same) + " differs only in letter case)";
    return finding;
}

std::string OtherSpelling(std::string_view tag, std::string_view text, std::string_view word,
                          std::string_view readAs) {
    return Subject(tag, text) + " is not read as " + std::string(word) + ", which it spells otherwise: " +
           std::string(readAs);
}

std::string UnknownItem(std::string_view tag, std::string_view text, const LookupList& list, std::string_view readAs) {
    std::string finding = Subject(tag, text) + " names no item of " + list.GetCode() + ": " + std::string(readAs);
    for (const std::string& name : list.Names()) {
        // EqualButCase also holds for identical texts, so the hint is true only if the caller has
        // already found that no item bears this exact name.
        if (!EqualButCase(name, text)) continue;
        finding += " (the item " + Shown(name) + " differs only in letter case)";
        break;
    }
    return finding;
}

std::string MissingItem(const LookupList& list, std::string_view item, std::string_view readAs) {
    std::string finding =
        "it has no item " + value_reading::Shown(item) + ", which the model reads: " + std::string(readAs);
    for (const std::string& name : list.Names()) {
        if (!EqualButCase(name, item)) continue;
        finding += " (the item " + Shown(name) + " differs only in letter case)";
        break;
    }
    return finding;
}

std::string ListPlace(const Assumptions& set, const LookupList& list) {
    return name_findings::CountryPlace(set.countryCode_) + ", Lists/List " + list.GetCode();
}

std::string AssumptionPlace(const Assumptions& set, std::string_view name) {
    const std::vector<LoadedAssumption>& loaded = set.LoadedAssumptions();
    // Searched from the back, so that an assumption applied twice reports its later element.
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        if (it->name != name) continue;
        return (it->place.empty() ? "" : it->place + ", ") + "assumption " + it->name;
    }
    return "assumption " + std::string(name);
}

std::string CellPlace(const Assumptions& set, std::string_view name, int idx1) {
    return AssumptionPlace(set, name) + ", Cell [" + IntToString(idx1) + "]";
}

int LastElement(const Assumptions& set) {
    const std::vector<LoadedAssumption>& loaded = set.LoadedAssumptions();
    return loaded.empty() ? 0 : loaded.back().element;
}

void Name(std::string_view function, int line, const std::string& place, const std::string& text) {
    // The store drops repeated texts; with the place in front, the same remark about two places
    // stays two findings.
    name_findings::AddValue(function, line, place + ": " + text);
}

}  // namespace model_vocabulary
