/*
 * Turns the text of a configuration element into a switch, data type, number or date, or checks
 * that it names a known field. A reader ends in one of three ways: it returns the value, returns
 * it after NameText has left a finding on the element, or throws ConfigurationRefused. Both kinds
 * of message take their place and subject from the same helpers, so they name an element alike.
 * The bounds of INTEGER and DECIMAL fields pass through ReadConfigNumber, which gets its limits
 * and refusal wording from a NumberRule. Nothing is kept between calls, so readers may be called
 * in any order.
 */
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

// Only the refusal in ReadDatatype uses this list; ParseDatatype decides what is accepted. A new
// data type needs its word here and in DatatypeWord as well.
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
    // With the tag Code, a place "/A/B/Code" becomes "/A/B". A place that does not end in the tag
    // is kept whole.
    return place.ends_with(tail) ? place.substr(0, place.size() - tail.size()) : place;
}

std::string AtLine(const ConfigElement& element) {
    const int line = element.Line();
    return line > 0 ? " (line " + std::to_string(line) + ")" : "";
}

// Refuses a switch text that is neither on nor off.
[[noreturn]] void RefuseSwitch(const ConfigElement& element, std::string_view onWord, std::string_view consequence) {
    std::string why = "is neither " + std::string(onWord) + " nor FALSE: " + std::string(consequence);
    // The hint helps ReadCheckSwitch, which refuses "true" and "tRUE". ReadRuleSwitch has already
    // accepted every casing of TRUE, so it gets no hint here.
    if (const auto same = model_vocabulary::SameButCase(element.Text(), {std::string(onWord)}))
        why += " (" + *same + " differs only in letter case)";
    RefuseText(element, why);
}

}  // namespace

void RefuseText(const ConfigElement& element, const std::string& why) {
    throw ConfigurationRefused(ParentPlace(element) + AtLine(element) + ": " + Subject(element) + " " + why);
}

// Unlike RefuseText this returns, so the caller must still go on to return the value it read.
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

// False here does not mean off: an empty text or "TRUE1" is neither on nor off, so a caller has to
// ask IsRuleSwitchOff too.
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
    // TEXT has to be taken first: below, a Text result from ParseDatatype counts as an unknown
    // word, so TEXT itself would be refused.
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

double ReadConfigNumber(const ConfigElement& element, const NumberRule& rule) {
    const std::string text = element.Text();
    const bool whole = rule.form == NumberForm::kWhole;
    const std::string slip = value_reading::NumberSlip(text);
    // This relies on the opening words of NumberSlip's message. If they were reworded there, a
    // text without a number would go on to AtofLike instead of being refused here.
    if (text.empty() || slip.starts_with("is not a number"))
        RefuseText(element, std::string("is not a ") + (whole ? "whole number" : "number") + ": " + rule.noNumber);
    double number = AtofLike(text);
    // Must come before the range tests: comparisons with nan are false, so it would pass both of
    // them.
    if (std::isnan(number)) RefuseText(element, "is no number a value compares with: " + rule.notANumber);
    // Cut before the range tests, so 2147483647.9 becomes 2147483647 and is still accepted as an
    // INTEGER bound.
    if (whole) number = std::trunc(number);
    if (number < rule.lowest) RefuseText(element, "lies beyond " + rule.values + ": " + rule.belowLowest);
    if (number > rule.highest) RefuseText(element, "lies beyond " + rule.values + ": " + rule.aboveHighest);
    // Rounded after the range tests, since converting a double beyond float's range is undefined;
    // a kSingle rule therefore needs limits that a float can hold.
    if (rule.form == NumberForm::kSingle) number = static_cast<double>(static_cast<float>(number));
    const std::size_t sign = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
    // One leading sign is skipped, so "-12" passes unnamed, while "5.0" is named although its
    // value is exactly 5. This finding replaces the one from NumberSlip, so a text is named once.
    if (whole && text.find_first_not_of("0123456789", sign) != std::string::npos)
        NameText(element, "ReadConfigNumber", __LINE__,
                 "is not a whole number: it is read as " + std::to_string(static_cast<long long>(number)));
    else if (!slip.empty())
        NameText(element, "ReadConfigNumber", __LINE__, slip);
    return number;
}

namespace {

// A bound beyond the values of its field's type: a minimum above them all,
// or a maximum below them all, would flag every row; the other way round
// it would check nothing.
NumberRule BoundRule(bool isMinimum, NumberForm form, double lowest, double highest, std::string values) {
    NumberRule rule;
    rule.form = form;
    rule.lowest = lowest;
    rule.highest = highest;
    rule.values = std::move(values);
    rule.belowLowest = isMinimum ? "no value lies below it: the rule would check nothing"
                                 : "every value lies above it: the rule would flag every row";
    rule.aboveHighest = isMinimum ? "every value lies below it: the rule would flag every row"
                                  : "no value lies above it: the rule would check nothing";
    rule.noNumber = "the rule would compare with none";
    rule.notANumber = "the rule would flag every row";
    return rule;
}

}  // namespace

int ReadWholeBound(const ConfigElement& element, bool isMinimum) {
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // The number comes back already cut and within int's limits, which a double holds exactly, so
    // the cast changes nothing.
    return static_cast<int>(ReadConfigNumber(
        element, BoundRule(isMinimum, NumberForm::kWhole, lowest, highest,
                           "the whole numbers of an INTEGER field (" + std::to_string(std::numeric_limits<int>::min()) +
                               " to " + std::to_string(std::numeric_limits<int>::max()) + ")")));
}

double ReadDecimalBound(const ConfigElement& element, bool isMinimum) {
    // The lower limit is the negated maximum because numeric_limits<float>::min() is the smallest
    // positive normal number, not the most negative one.
    constexpr double highest = std::numeric_limits<float>::max();
    return ReadConfigNumber(element, BoundRule(isMinimum, NumberForm::kDouble, -highest, highest,
                                               "the numbers of a DECIMAL field (single precision)"));
}

int ReadDate(const ConfigElement& element) {
    const std::string text = element.Text();
    const DateTextReading reading = ReadDateText(text);
    if (reading.form == DateTextReading::kNoDate)
        RefuseText(element, "is not a date (year-month-day): the rule would compare with none");
    const std::string slip = value_reading::DateSlip(text);
    // Reached only for a text that gave a day number, so a refused date leaves no finding as well.
    if (!slip.empty()) NameText(element, "ReadDate", __LINE__, slip);
    return reading.dayNumber;
}

void CheckFieldReference(const ConfigElement& reference, const std::vector<std::string>& codes,
                         std::string_view consequence) {
    const std::string text = reference.Text();
    // The match is exact, letter case included; with no codes at all, every reference is refused.
    if (std::find(codes.begin(), codes.end(), text) != codes.end()) return;
    std::string why = "names no field of FieldsAndBaseValidation: " + std::string(consequence);
    // If the codes hold "LoanId", a reference "LOANID" is still refused, but the message points to
    // "LoanId".
    if (const auto same = model_vocabulary::SameButCase(text, codes))
        why += " (" + *same + " differs only in letter case)";
    RefuseText(reference, why);
}
