#pragma once
// A parsed fragment of a configuration as the tests hand it to the readers:
// it converts to the DOM element, to the ConfigElement the readers take (read
// by the shape its tag has in a configuration), and to the list or spectrum
// definition the list reader makes of it.

#include <string>
#include <string_view>

#include "config/config_element.h"
#include "config/list_reading.h"
#include "config/table_reading.h"

#include <xercesc/dom/DOM.hpp>

namespace config_test {

// The shape path of a fragment by its tag; "" (a whole document) for a tag
// of no known place.
inline std::string_view ShapeOfTag(std::string_view tag) {
    static constexpr std::pair<std::string_view, std::string_view> kShapes[] = {
        {"List", "Country/Lists/List"},
        {"Spectrum", "Country/Lists/Spectrum"},
        {"Lists", "Country/Lists"},
        {"Assumption", "Country/Model/Assumptions/ModelAssumptions/AssumptionGroup/Assumption"},
        {"AssumptionGroup", "Country/Model/Assumptions/ModelAssumptions/AssumptionGroup"},
        {"AllowedToOverrideAssumptions", "Country/Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions"},
        {"Assumptions", "Country/Model/Assumptions"},
        {"Matrix1D", "Country/Model/Assumptions/ModelAssumptions/AssumptionGroup/Assumption/Matrix1D"},
        {"Matrix2D", "Country/Model/Assumptions/ModelAssumptions/AssumptionGroup/Assumption/Matrix2D"},
        {"Matrix3D", "Country/Model/Assumptions/ModelAssumptions/AssumptionGroup/Assumption/Matrix3D"},
        {"Matrix1DSpectrum",
         "Country/Model/Assumptions/ModelAssumptions/AssumptionGroup/Assumption/Matrix1DSpectrum"},
        {"Map1D", "Country/Model/Assumptions/ModelAssumptions/AssumptionGroup/Assumption/Map1D"},
        {"Map2D", "Country/Model/Assumptions/ModelAssumptions/AssumptionGroup/Assumption/Map2D"},
        {"ValuesByOmission", "Country/Model/ValuesByOmission"},
        {"OverriddenFields", "Country/Model/OverriddenFields"},
        {"Reports", "Country/Model/Reports"},
        {"MainResults", "Country/Model/Reports/MainResults"},
        {"SharedResults", "Country/Model/Reports/SharedResults"},
        {"FilterResults", "Country/Model/Reports/FilterResults"},
        {"Result", "Country/Model/Reports/MainResults/Result"},
        {"Calculations", "Country/Model/Reports/MainResults/Result/Calculations"},
        {"Calculation", "Country/Model/Reports/MainResults/Result/Calculations/Calculation"},
        {"Args", "Country/Model/Reports/MainResults/Result/Calculations/Calculation/Args"},
        {"RezaDedi", "Country/RezaDedi"},
        {"FieldsAndBaseValidation", "Country/RezaDedi/FieldsAndBaseValidation"},
        {"FieldsNotVisible", "Country/RezaDedi/FieldsNotVisible"},
        {"RunOptions", "Country/RunOptions"},
        {"StressScenarios", "Country/RunOptions/StressScenarios"},
        {"CalculatedFields", "Country/RunOptions/CalculatedFields"},
        {"DataFiles", "Country/RunOptions/DataFiles"},
        {"Filters", "Country/RunOptions/Filters"},
        {"Country", "Country"},
        {"General", "General"},
    };
    for (const auto& [known, shape] : kShapes)
        if (known == tag) return shape;
    return "";
}

class Fragment {
public:
    Fragment(const xercesc::DOMElement* element) : element_(element) {}  // NOLINT: converts by design

    operator const xercesc::DOMElement*() const { return element_; }  // NOLINT
    const xercesc::DOMElement* operator->() const { return element_; }
    const xercesc::DOMElement* get() const { return element_; }

    // Read by the shape of its tag.
    operator ConfigElement() const { return Read(); }  // NOLINT
    ConfigElement Read() const { return As(ShapeOfTag(Tag())); }
    // Read by the shape at `shapePath` (a fragment of another tag: "<F>").
    ConfigElement As(std::string_view shapePath, std::string place = {}) const {
        return ConfigElement::Fragment(element_, shapePath, std::move(place));
    }
    operator ListDefinition() const { return ReadList(As("Country/Lists/List")); }            // NOLINT
    // A table element, read as a table of its tag's data type (a tag of no
    // table: as a Matrix1D).
    operator TableRead() const {  // NOLINT
        const std::string tag = Tag();
        static constexpr std::pair<std::string_view, int> kCodes[] = {
            {"Matrix2D", 7}, {"Matrix3D", 8}, {"Matrix1DSpectrum", 9}, {"Map1D", 10}, {"Map2D", 11}};
        int code = 6;
        std::string shape = "Country/Model/Assumptions/ModelAssumptions/AssumptionGroup/Assumption/Matrix1D";
        for (const auto& [known, value] : kCodes)
            if (known == tag) {
                code = value;
                shape = "Country/Model/Assumptions/ModelAssumptions/AssumptionGroup/Assumption/" + tag;
            }
        return ReadTable(As(shape), "table", code);
    }
    operator SpectrumDefinition() const { return ReadSpectrum(As("Country/Lists/Spectrum")); }  // NOLINT

private:
    std::string Tag() const {
        std::string tag;
        for (const XMLCh* c = element_->getTagName(); *c != 0; ++c) tag.push_back(static_cast<char>(*c));
        return tag;
    }

    const xercesc::DOMElement* element_;
};

}  // namespace config_test
