#pragma once
// How Tapevet's readers take the texts of its configuration, past what the
// one accessor does for every reader (config/config_element.h: the white
// space around a value dropped, children found by tag, unknown names named):
// the closed vocabularies of its checks (switches, data types, field
// references) and its bounds and numbers, read by the one number and date
// rule of the configurations (config/value_reading.h).
//
// A text a reader does not read whole is named where the element stands,
// with what the run takes instead (a finding of the document, written to
// the log as a warning). A text that would leave a check checking nothing,
// or flagging every row, ends the run instead, naming the element, its line
// and the text (ConfigurationRefused): a switch that is neither on nor off,
// a word that is no data type, a field or list item that does not exist, a
// bound that is no number or date.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_element.h"
#include "tapevet/field_types.h"

// A configuration that the run cannot take as it is written.
class ConfigurationRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws ConfigurationRefused "<place> (line <n>): <what>" for the element
// (its line left out when unknown).
[[noreturn]] void RefuseElement(const ConfigElement& element, const std::string& what);
// The same for the element's text: "<place of its parent> (line <n>):
// <tag>text</tag> <why>".
[[noreturn]] void RefuseText(const ConfigElement& element, const std::string& why);
// Names the element's text where the document keeps its findings, as a
// value not read as written: "<place of its parent>: <tag>text</tag> <slip>".
// `function` and `line` are the source place of the reader.
void NameText(const ConfigElement& element, std::string_view function, int line, const std::string& slip);

// The switch of a check (IsMandatory, IsUnique): on for TRUE or True, off
// for FALSE in any letter case; any other text, the empty one included,
// refused.
bool ReadCheckSwitch(const ConfigElement& element);
// The switch of a transformation rule: on for TRUE, off for FALSE, each in
// any letter case; any other text refused.
bool ReadRuleSwitch(const ConfigElement& element);
// Whether a transformation rule's switch text is TRUE, or FALSE, in any
// letter case (an element named after no rule is ignored only when off).
bool IsRuleSwitchOn(std::string_view text);
bool IsRuleSwitchOff(std::string_view text);

// The data type a Datatype element names: DECIMAL, INTEGER, DATE, LIST,
// BOOLEAN or TEXT (as written); any other text refused, `readAs` saying what
// reading it as a text would do.
EDatatype ReadDatatype(const ConfigElement& element, std::string_view readAs);
// The word a data type is written as.
std::string DatatypeWord(EDatatype datatype);
// The same after its article: "a DECIMAL", "an INTEGER".
std::string ADatatype(EDatatype datatype);

// The one number rule of the configuration: every bound, business-rule
// parameter and General option is read by it. The number is the one the
// text starts with, as C's strtod reads it, exponent forms included
// (4.8e2 is 480); more after it is named, and a text that does not start
// with a number (the empty one included), a number that is not finite and a
// number beyond what the element takes are refused, naming the element and
// its line. A whole number is the number read cut toward zero (a text that
// is not digits alone is named with what it is read as: 2.7 as 2, 2e1 as
// 20); a number of single precision is rounded to it, as the element's
// values are kept.
enum class NumberForm { kWhole, kSingle, kDouble };
struct NumberRule {
    NumberForm form = NumberForm::kDouble;
    // The numbers the element takes, and what they are, as a refusal names
    // them ("the whole numbers of an INTEGER field (-2147483648 to
    // 2147483647)").
    double lowest = 0;
    double highest = 0;
    std::string values;
    // What a number below, or above, them would do ("every value lies above
    // it: the rule would flag every row").
    std::string belowLowest;
    std::string aboveHighest;
    // What a text that is no number would do ("the rule would compare with
    // none"), and a number that is not a number (nan).
    std::string noNumber;
    std::string notANumber;
};
double ReadConfigNumber(const ConfigElement& element, const NumberRule& rule);

// The bound of an INTEGER field (ReadConfigNumber): a whole number of an
// INTEGER value's range. `isMinimum` tells which side the bound is.
int ReadWholeBound(const ConfigElement& element, bool isMinimum);
// The bound of a DECIMAL field (ReadConfigNumber): a number of single
// precision's range, in which a DECIMAL value is kept, read in double
// precision as the bound is kept.
double ReadDecimalBound(const ConfigElement& element, bool isMinimum);
// A year-month-day date as a day number: a date written with more than
// that, or a month rolled over, named and read as the calendar reads it; a
// text that is no date refused.
int ReadDate(const ConfigElement& element);
// Refuses a reference to a field (FieldName, FieldRef) that names none of
// `codes`, the fields the configuration defines: the rule would flag every
// row, or check nothing. `consequence` says which.
void CheckFieldReference(const ConfigElement& reference, const std::vector<std::string>& codes,
                         std::string_view consequence);
