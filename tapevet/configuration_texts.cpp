#include "tapevet/configuration_texts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "config/model_vocabulary.h"
#include "config/value_reading.h"
#include "core/dates.h"
#include "core/int_text.h"

namespace {

const std::vector<std::string>& DatatypeWords() {
    static const std::vector<std::string> words = {"DECIMAL", "INTEGER", "DATE", "LIST", "BOOLEAN", "TEXT"};
    return words;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string Subject(const ConfigElement& element) { return model_vocabulary::Subject(element.Tag(), element.Text()); }

// Where the element's parent stands: a finding on the element's text shows
// its tag with the text.
std::string ParentPlace(const ConfigElement& element) {
    const std::string& place = element.Place();
    const std::string tail = "/" + element.Tag();
    return place.ends_with(tail) ? place.substr(0, place.size() - tail.size()) : place;
}

std::string AtLine(const ConfigElement& element) {
    const int line = element.Line();
    return line > 0 ? " (line " + std::to_string(line) + ")" : "";
}

// Refuses a switch text that is neither on nor off.
[[noreturn]] void RefuseSwitch(const ConfigElement& element, std::string_view onWord, std::string_view consequence) {
    std::string why = "is neither " + std::string(onWord) + " nor FALSE: " + std::string(consequence);
    if (const auto same = model_vocabulary::SameButCase(element.Text(), {std::string(onWord)}))
        why += " (" + *same + " differs only in letter case)";
    RefuseText(element, why);
}

}  // namespace

void RefuseText(const ConfigElement& element, const std::string& why) {
    throw ConfigurationRefused(ParentPlace(element) + AtLine(element) + ": " + Subject(element) + " " + why);
}

void NameText(const ConfigElement& element, std::string_view function, int line, const std::string& slip) {
    element.Note(ConfigFindings::Kind::kValue, function, line,
                 ParentPlace(element) + ": " + Subject(element) + " " + slip);
}

void RefuseElement(const ConfigElement& element, const std::string& what) {
    throw ConfigurationRefused(element.Place() + AtLine(element) + ": " + what);
}

bool ReadCheckSwitch(const ConfigElement& element) {
    const std::string text = element.Text();
    if (text == "TRUE" || text == "True") return true;
    if (IsRuleSwitchOff(text)) return false;
    RefuseSwitch(element, "TRUE", "the check would check nothing");
}

bool IsRuleSwitchOn(std::string_view text) { return Lower(text) == "true"; }

bool IsRuleSwitchOff(std::string_view text) { return Lower(text) == "false"; }

bool ReadRuleSwitch(const ConfigElement& element) {
    const std::string text = element.Text();
    if (IsRuleSwitchOn(text)) return true;
    if (IsRuleSwitchOff(text)) return false;
    RefuseSwitch(element, "TRUE", "the rule would change nothing");
}

EDatatype ReadDatatype(const ConfigElement& element, std::string_view readAs) {
    const std::string text = element.Text();
    if (text == "TEXT") return EDatatype::Text;
    const EDatatype datatype = ParseDatatype(text);
    if (datatype != EDatatype::Text) return datatype;
    throw ConfigurationRefused(ParentPlace(element) + AtLine(element) + ": " +
                               model_vocabulary::UnknownText(element.Tag(), text, DatatypeWords(), readAs));
}

std::string DatatypeWord(EDatatype datatype) {
    switch (datatype) {
        case EDatatype::Decimal: return "DECIMAL";
        case EDatatype::Integer: return "INTEGER";
        case EDatatype::Date: return "DATE";
        case EDatatype::List: return "LIST";
        case EDatatype::Boolean: return "BOOLEAN";
        default: return "TEXT";
    }
}

std::string ADatatype(EDatatype datatype) {
    return (datatype == EDatatype::Integer ? "an " : "a ") + DatatypeWord(datatype);
}

double ReadNumber(const ConfigElement& element, bool wholeNumber) {
    const std::string text = element.Text();
    std::size_t digits = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
    const bool startsWithNumber =
        wholeNumber ? digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))
                    : !text.empty() && !value_reading::NumberSlip(text).starts_with("is not a number");
    if (!startsWithNumber)
        RefuseText(element, std::string("is not a ") + (wholeNumber ? "whole number" : "number") +
                                ": the rule would compare with none");
    const std::string slip = wholeNumber ? value_reading::WholeNumberSlip(text) : value_reading::NumberSlip(text);
    if (!slip.empty()) NameText(element, "ReadNumber", __LINE__, slip);
    return AtofLike(text);
}

namespace {

// Refuses a bound beyond the values of its field's type: `above` when it
// lies above them all.
[[noreturn]] void RefuseBeyond(const ConfigElement& element, bool isMinimum, bool above, const std::string& values) {
    const bool flagsEvery = isMinimum == above;
    RefuseText(element, "lies beyond " + values + ": " +
                            (flagsEvery ? std::string(above ? "every value lies below it" : "every value lies above it") +
                                              ": the rule would flag every row"
                                        : std::string(above ? "no value lies above it" : "no value lies below it") +
                                              ": the rule would check nothing"));
}

}  // namespace

int ReadWholeBound(const ConfigElement& element, bool isMinimum) {
    const std::string text = element.Text();
    const std::size_t sign = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
    if (sign >= text.size() || !std::isdigit(static_cast<unsigned char>(text[sign])))
        RefuseText(element, "is not a whole number: the rule would compare with none");
    const double number = AtofLike(text);
    const double whole = std::trunc(number);
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()))
        RefuseBeyond(element, isMinimum, number > 0,
                     "the whole numbers of an INTEGER field (" + std::to_string(std::numeric_limits<int>::min()) +
                         " to " + std::to_string(std::numeric_limits<int>::max()) + ")");
    const int bound = static_cast<int>(whole);
    // Digits alone (after a sign) are the whole number as written.
    if (text.find_first_not_of("0123456789", sign) != std::string::npos)
        NameText(element, "ReadWholeBound", __LINE__, "is not a whole number: it is read as " + std::to_string(bound));
    return bound;
}

double ReadDecimalBound(const ConfigElement& element, bool isMinimum) {
    const double bound = ReadNumber(element);
    if (std::isnan(bound)) RefuseText(element, "is no number a value compares with: the rule would flag every row");
    if (std::fabs(bound) > std::numeric_limits<float>::max())
        RefuseBeyond(element, isMinimum, bound > 0, "the numbers of a DECIMAL field (single precision)");
    return bound;
}

int ReadDate(const ConfigElement& element) {
    const std::string text = element.Text();
    const DateTextReading reading = ReadDateText(text);
    if (reading.form == DateTextReading::kNoDate)
        RefuseText(element, "is not a date (year-month-day): the rule would compare with none");
    const std::string slip = value_reading::DateSlip(text);
    if (!slip.empty()) NameText(element, "ReadDate", __LINE__, slip);
    return reading.dayNumber;
}

void NameNumberSlip(const ConfigElement& element, bool wholeNumber) {
    const std::string text = element.Text();
    const std::string slip = wholeNumber ? value_reading::WholeNumberSlip(text) : value_reading::NumberSlip(text);
    if (!slip.empty()) NameText(element, "NameNumberSlip", __LINE__, slip);
}

void CheckFieldReference(const ConfigElement& reference, const std::vector<std::string>& codes,
                         std::string_view consequence) {
    const std::string text = reference.Text();
    if (std::find(codes.begin(), codes.end(), text) != codes.end()) return;
    std::string why = "names no field of FieldsAndBaseValidation: " + std::string(consequence);
    if (const auto same = model_vocabulary::SameButCase(text, codes))
        why += " (" + *same + " differs only in letter case)";
    RefuseText(reference, why);
}
