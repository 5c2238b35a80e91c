#include "tapevet/business_rules.h"

#include <stdexcept>

#include "tapevet/dom_text.h"
#include "tapevet/tape_engine.h"
#include "tapevet/tape_values.h"
#include "core/checked_read.h"
#include "tapevet/text_numbers.h"

using xercesc::DOMElement;

void BaseBusinessRule::RegisterParameter(const std::string& name, EDatatype datatype, const std::string& value) {
    const auto it = parameters_.find(name);
    if (it == parameters_.end()) return;
    Parameter& p = *it->second;
    if (p.datatype != datatype) return;
    switch (datatype) {
        case EDatatype::Decimal:
            *static_cast<InternalLink<double>&>(p).member = static_cast<double>(StringToFloat(value));
            break;
        case EDatatype::Integer:
            *static_cast<InternalLink<int>&>(p).member = Stoi(value);
            break;
        case EDatatype::Date:
            *static_cast<InternalLink<double>&>(p).member = static_cast<double>(DateToDayNumber(value));
            break;
        case EDatatype::Text:
            *static_cast<InternalLink<std::string>&>(p).member = value;
            break;
        default:
            throw std::runtime_error("RegisterParameter unknown EDatatype");
    }
}

const std::vector<int>& BaseBusinessRule::FieldSlots(const RowValues& row) {
    if (!resolved_) {
        for (const auto& code : fields_) slots_.push_back(row.IndexOf(code));
        resolved_ = true;
    }
    return slots_;
}

BRFieldsMissing::BRFieldsMissing(Severity severity) : BaseBusinessRule("BRFieldsMissing", severity) {
    Bind("MaxMissing", EDatatype::Integer, &MaxMissing);
}

bool BRFieldsMissing::IsConfigured() const {
    return !Fields().empty() && MaxMissing >= 0 && MaxMissing < static_cast<int>(Fields().size());
}

int BRFieldsMissing::Evaluate(const RowValues& row, int&) {
    int missing = 0;
    for (const int slot : FieldSlots(row)) {
        if (slot < 0 || !row.At(slot).empty()) continue;
        if (++missing > MaxMissing) return static_cast<int>(GetSeverity());
    }
    return 0;
}

BRGermanRTM::BRGermanRTM(Severity severity) : BaseBusinessRule("BRGermanRTM", severity) {
    Bind("CutOffDate", EDatatype::Date, &CutOffDate);
    Bind("MaxYearRTM", EDatatype::Integer, &MaxYearRTM);
}

bool BRGermanRTM::IsConfigured() const { return Fields().size() == 1 && MaxYearRTM > -1 && CutOffDate >= 0; }

int BRGermanRTM::Evaluate(const RowValues& row, int&) {
    const auto& slots = FieldSlots(row);
    if (slots.empty() || slots[0] < 0) throw std::runtime_error("BRGermanRTM internal problem");
    const double day = DateToDayNumber(row.At(slots[0]));
    if (MaxYearRTM * 365.25 > day - CutOffDate) return 0;
    return static_cast<int>(GetSeverity());
}

BRMaxRatio::BRMaxRatio(Severity severity) : BaseBusinessRule("BRMaxRatio", severity) {
    Bind("MaxRatio", EDatatype::Decimal, &MaxRatio);
}

bool BRMaxRatio::IsConfigured() const { return Fields().size() == 2 && MaxRatio >= 0; }

int BRMaxRatio::Evaluate(const RowValues& row, int&) {
    const auto& slots = FieldSlots(row);
    if (slots.size() != 2 || slots[0] < 0 || slots[1] < 0) return 0;
    double part = 0;
    double whole = 0;
    if (!ParseDecimal(row.At(slots[0]), part) || !ParseDecimal(row.At(slots[1]), whole) || !(whole > 0)) return 0;
    return part / whole > MaxRatio ? static_cast<int>(GetSeverity()) : 0;
}

std::shared_ptr<BaseBusinessRule> BusinessRuleCatalog(const std::string& code, Severity severity) {
    if (code == "BRFieldsMissing") return std::make_shared<BRFieldsMissing>(severity);
    if (code == "BRGermanRTM") return std::make_shared<BRGermanRTM>(severity);
    if (code == "BRMaxRatio") return std::make_shared<BRMaxRatio>(severity);
    throw std::runtime_error("Unknown BusinessRuleCatalog:" + code);
}

void ReadBusinessRules(const DOMElement* section, Severity severity, TapeEngine& engine) {
    const std::string sectionName = xmldom::Name(section);
    std::shared_ptr<BaseBusinessRule> current;
    std::vector<std::shared_ptr<BaseBusinessRule>> read;
    for (const auto* description : xmldom::Children(section)) {
        for (const auto* part : xmldom::Children(description)) {
            const std::string name = xmldom::Name(part);
            if (name == "Code") {
                current = BusinessRuleCatalog(tapedom::Value(part), severity);
                engine.AddBusinessRule(current);
                read.push_back(current);
            } else if (!current) {
                continue;  // fields or parameters before the section's first rule have no rule to act on
            } else if (name == "Fields") {
                for (const auto* ref : xmldom::Children(part, "FieldRef")) current->AddField(tapedom::Value(ref));
            } else if (name == "ValueParameters") {
                for (const auto* parameter : xmldom::Children(part, "Parameter")) {
                    std::string code, value;
                    EDatatype datatype = EDatatype::NoType;
                    for (const auto* p : xmldom::Children(parameter)) {
                        const std::string pName = xmldom::Name(p);
                        if (pName == "Code") code = tapedom::Value(p);
                        else if (pName == "Datatype") datatype = ParseDatatype(tapedom::Value(p));
                        else if (pName == "Value") {
                            value = tapedom::Value(p);
                            current->RegisterParameter(code, datatype, value);
                        }
                    }
                }
            }
        }
    }
    engine.SizeBusinessResults(severity);
    // A rule without its fields or parameters would fire on every row.
    for (size_t i = 0; i < read.size(); ++i) {
        const std::string rule = read[i]->Code() + " (rule " + std::to_string(i + 1) + " of " + sectionName + ")";
        if (!read[i]->IsConfigured())
            throw std::runtime_error("Business rule " + rule +
                                     " is not configured: fields or parameters missing or of the wrong type");
        // A ratio of a field that is none would never fire, unseen.
        if (read[i]->Code() == "BRMaxRatio")
            for (const std::string& code : read[i]->Fields()) {
                const FieldResult* field = engine.FindResult(code);
                if (!field || !field->Field())
                    throw std::runtime_error("Business rule " + rule + " names " + code + ", which is no field");
            }
    }
}
