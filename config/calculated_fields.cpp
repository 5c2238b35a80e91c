/*
 * Turns the entries of the calculated fields element into settings in their given order, and
 * throws if a code occurs twice. An entry without a Code takes the one before it, so after an
 * entry A it counts as a second A and ends in that exception.
 */
#include "config/calculated_fields.h"

#include <map>
#include <stdexcept>

#include "config/name_findings.h"
#include "core/int_text.h"

std::vector<CalculatedFieldSetting> ReadCalculatedFields(const ConfigElement& calculatedFields) {
    std::vector<CalculatedFieldSetting> settings;
    std::map<std::string, std::vector<int>> entriesOf;
    std::string code;
    int entry = 0;
    for (const ConfigElement& field : calculatedFields.Children()) {
        ++entry;
        if (field.Has("Code")) {
            code = field.ChildText("Code");
        } else {
            name_findings::Add("ReadCalculatedFields", __LINE__,
                               field.Place() + " " + IntToString(entry) + ": the entry has no Code: it takes " +
                                   (code.empty() ? std::string("the empty one") : code + ", the Code of the entry before it"));
        }
        // An entry without its own Code is placed by its number, so that messages can still point
        // to it.
        const ConfigElement named = field.Placed(field.Has("Code") ? field.Place() : field.Place() + " " + IntToString(entry));
        CalculatedFieldSetting setting;
        setting.code = code;
        setting.place = named.Place();
        // An absent switch means false, and Switch is not asked.
        setting.visible = named.Has("IsVisible") && named.Switch("IsVisible", "the column is not written");
        setting.riVisible = named.Has("IsRIVisible") &&
                            named.Switch("IsRIVisible", "the column is not written in BaseRunLumoInvestor");
        entriesOf[code].push_back(entry);
        settings.push_back(std::move(setting));
    }
    for (const auto& [name, entries] : entriesOf) {
        // Entries before the first Code share the empty name and may repeat. The map is sorted, so
        // the first repeated name in that order is reported.
        if (entries.size() < 2 || name.empty()) continue;
        std::string which;
        for (std::size_t i = 0; i < entries.size(); ++i)
            which += (i == 0 ? "" : i + 1 == entries.size() ? " and " : ", ") + IntToString(entries[i]);
        throw std::runtime_error("CONFIG," + calculatedFields.Place() + ": the calculated field " + name +
                                 " is given " + IntToString(static_cast<int>(entries.size())) + " times (entries " +
                                 which +
                                 ", counted from 1): its column would be written twice and every later column would "
                                 "stand in another's place; give each calculated field once");
    }
    return settings;
}
