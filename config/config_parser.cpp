#include "config/config_parser.h"

#include "config/config_document.h"

const ConfigDocument& ConfigParser::RunDocument() const {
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
                value = readSection();
                read = true;
            }
            return value;
        }
    };

    ReadOnce<std::vector<FieldDefinition>> fields[2];
    ReadOnce<OverriddenFieldCodes> overridden;
    ReadOnce<std::vector<CalculatedFieldSetting>> calculated;
};

ConfigParser::CountryDefinitions& ConfigParser::DefinitionsOf(int modelCode) const {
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
    for (const auto& [group, read] : {std::pair{"InputFields", &codes.input},
                                      std::pair{"CalculatedFields", &codes.calculated}})
        for (const ConfigElement& field : overridden.Child(group).Children())
            if (field.Has("Code")) read->push_back(field.ChildText("Code"));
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
