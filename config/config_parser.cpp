/*
 * Reads the field sections of one Country of the run configuration and keeps each result for later
 * asks. The three section readers go through DefinitionsOf to the entry of their model code, whose
 * ReadOnce slots run the reading on the first ask. That reading takes its elements from
 * RunDocument, so a const call may parse the file and fill the caches.
 */
#include "config/config_parser.h"

#include <string>
#include <string_view>
#include <tuple>

#include "config/config_document.h"

namespace {

// A field of an override file is the field of its place among the Fields:
// one without a Code (commented out) keeps its place, which no column takes,
// so that the later fields still reach their own columns.
std::string OverriddenCode(const ConfigElement& field, std::string_view kind) {
    // Fields with the Codes A, none and C give "A", "" and "C", so C stays third.
    if (field.Has("Code")) return field.ChildText("Code");
    field.Note(ConfigFindings::Kind::kName, "ReadOverriddenFieldCodes", __LINE__,
               field.Place() + ": the field has no Code: its field of the " + std::string(kind) +
                   " override file is skipped, and the later fields keep their places");
    return {};
}

}  // namespace

const ConfigDocument& ConfigParser::RunDocument() const {
    // If the parse throws, the pointer stays null and the next ask parses again.
    if (!runDocument_) runDocument_ = std::make_shared<ConfigDocument>(ConfigDocument::FromFile(configPath_));
    return *runDocument_;
}

struct ConfigParser::CountryDefinitions {
    // A section read the first time it is asked for; none when the Country
    // does not have it.
    template <class T>
    struct ReadOnce {
        bool read = false;
        std::optional<T> value;

        template <class Read>
        const std::optional<T>& Get(Read&& readSection) {
            if (!read) {
                // The value is set before the flag, so a reading that throws is tried again at the
                // next ask. An absent section is kept as an empty optional and not searched for
                // twice.
                value = readSection();
                read = true;
            }
            return value;
        }
    };

    // Index 0 holds FieldsAndBaseValidation and index 1 FieldsNotVisible, as FieldDefinitions
    // picks them.
    ReadOnce<std::vector<FieldDefinition>> fields[2];
    ReadOnce<OverriddenFieldCodes> overridden;
    ReadOnce<std::vector<CalculatedFieldSetting>> calculated;
};

ConfigParser::CountryDefinitions& ConfigParser::DefinitionsOf(int modelCode) const {
    // A new model code enters the map as a null pointer, filled below. The entry lives outside the
    // map's node, and references given to callers stay valid as other codes are added.
    std::shared_ptr<CountryDefinitions>& definitions = definitions_[modelCode];
    if (!definitions) definitions = std::make_shared<CountryDefinitions>();
    return *definitions;
}

const std::optional<std::vector<FieldDefinition>>& ConfigParser::FieldDefinitions(int modelCode,
                                                                                  bool notVisible) const {
    return DefinitionsOf(modelCode).fields[notVisible ? 1 : 0].Get([&]() -> std::optional<std::vector<FieldDefinition>> {
        const ConfigElement section = SelectedCountry(ConfigElement::Root(RunDocument()), modelCode)
                                          .Child("RezaDedi")
                                          .Child(notVisible ? "FieldsNotVisible" : "FieldsAndBaseValidation");
        // None tells the caller that the section is absent, which differs from a section holding
        // no fields.
        if (!section) return std::nullopt;
        return ReadFieldSection(section);
    });
}

const std::optional<OverriddenFieldCodes>& ConfigParser::OverriddenFields(int modelCode) const {
    return DefinitionsOf(modelCode).overridden.Get([&]() -> std::optional<OverriddenFieldCodes> {
        const ConfigElement overridden =
            SelectedCountry(ConfigElement::Root(RunDocument()), modelCode).Child("Model").Child("OverriddenFields");
        if (!overridden) return std::nullopt;
        return ReadOverriddenFieldCodes(overridden);
    });
}

OverriddenFieldCodes ReadOverriddenFieldCodes(const ConfigElement& overridden) {
    OverriddenFieldCodes codes;
    // Each tuple points at the list it fills, so the loop writes straight into `codes` and the two
    // groups never mix.
    for (const auto& [group, kind, read] : {std::tuple{"InputFields", "input", &codes.input},
                                            std::tuple{"CalculatedFields", "calculated", &codes.calculated}})
        for (const ConfigElement& field : overridden.Child(group).Children())
            read->push_back(OverriddenCode(field, kind));
    return codes;
}

const std::optional<std::vector<CalculatedFieldSetting>>& ConfigParser::CalculatedFields(int modelCode) const {
    return DefinitionsOf(modelCode).calculated.Get([&]() -> std::optional<std::vector<CalculatedFieldSetting>> {
        const ConfigElement calculated =
            SelectedCountry(ConfigElement::Root(RunDocument()), modelCode).Child("RunOptions").Child("CalculatedFields");
        if (!calculated) return std::nullopt;
        return ReadCalculatedFields(calculated);
    });
}
