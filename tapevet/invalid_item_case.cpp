#include "tapevet/invalid_item_case.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/value_reading.h"
#include "tapevet/ignored_names.h"
#include "tapevet/tape_engine.h"

namespace {

std::string LowerCase(const std::string& text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

void NameItemsInAnotherCase(const TapeEngine& engine) {
    for (const auto& rule : engine.FieldRules()) {
        const FieldDef& field = *rule->Field();
        if (!field.List() || field.InvalidItems().empty()) continue;
        const ItemList& list = *field.List();
        // The places of the list's texts by their letters in small case.
        std::unordered_map<std::string, std::vector<int>> known;
        for (std::size_t slot = 0; slot < list.Texts().size(); ++slot)
            known[LowerCase(list.Texts()[slot])].push_back(static_cast<int>(slot));
        for (const auto& [value, unused] : field.InvalidItems()) {
            const auto found = known.find(LowerCase(value));
            if (found == known.end()) continue;
            // A list text the tape writes as the list does is no slip of the
            // list: a value in another case is a fault of its rows, which
            // their Datatype errors name.
            if (std::any_of(found->second.begin(), found->second.end(), [&](int slot) { return field.Held(slot); }))
                continue;
            WarnIgnoredName("Lists/List " + list.Code() + ": the tape's value " + value_reading::Shown(value) +
                            " (field " + field.Code() + ") is no item of the list: " +
                            value_reading::Shown(list.Texts()[static_cast<std::size_t>(found->second.front())]) +
                            " differs only in letter case");
        }
    }
}
