/*
 * Turns tape values into normalised texts, and holds the ordered table of sub-rules that says
 * which patterns go with which conversion. CatalogueDefinition builds the table at its first call
 * and hands out rows by number; a row carries two patterns, two descriptions and a body, which may
 * be empty. A body gets the regex groups, the value and its field, and answers with a new text,
 * with "not applied" or with a break. Only the auto number keeps state between calls: a
 * process-wide counter or, inside an AutoNumberScope, that scope's own cursor on its thread.
 */
#include "tapevet/transformation_catalogue.h"

#include "core/checked_read.h"
#include "core/dates.h"

#include <array>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The standard string-to-int conversion of a text, with its failure texts.
int IntegerOf(std::string_view text) { return Stoi(text); }

// An empty text is a result too: the value becomes empty, which differs from NotApplied.
TransformOutcome Applied(std::string text) { return {BoolBreak::Applied, std::move(text)}; }
TransformOutcome NotApplied() { return {BoolBreak::NotApplied, {}}; }

std::string Text(std::string_view view) { return std::string(view); }

// The date n days after 30 December 1899 (day count 0 reads as 1).
void DayCountDate(int n, int& year, int& month, int& day) {
    // 2415019 is the Julian day number of 30 December 1899. So 43831 becomes 2458850, which is 1
    // January 2020, while 0 and 1 both give 31 December 1899.
    if (n == 0) n = 1;
    DayNumberToYMD(n + 2415019, year, month, day);
}

std::string TwoDigits(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

// The year is copied as text and only the quarter is looked up: quarter 2 of "2020" gives
// "2020-06-30". A quarter outside 1 to 4 would index past the table, so it is turned away first.
TransformOutcome QuarterEnd(int quarter, std::string_view year) {
    static const char* const kEnds[] = {"-03-31", "-06-30", "-09-30", "-12-31"};
    if (quarter < 1 || quarter > 4) return NotApplied();
    return Applied(Text(year) + kEnds[quarter - 1]);
}

// The last number handed out, not the next one: from 0 the first value is 1.
std::atomic<int> g_autoNumber{0};

// Set while a batch of rows is transformed on its own thread: the batch
// knows where the sequence stands at its first row.
thread_local int* t_autoNumberCursor = nullptr;

}  // namespace

// Group 1 is the quarter and group 2 the whole year: "Q3-2019" gives "2019-09-30".
TransformOutcome transformQuarterYearToDate(const RegexGroups& groups, const std::string&,
                                            const TransformationField&) {
    return QuarterEnd(IntegerOf(groups[1]), groups[2]);
}

// The same conversion with the groups the other way round, for "2019-Q3".
TransformOutcome transformYearQuarterToDate(const RegexGroups& groups, const std::string&,
                                            const TransformationField&) {
    return QuarterEnd(IntegerOf(groups[2]), groups[1]);
}

// Groups 2 and 4 are the separators, so day, month and year are groups 1, 3 and 5. They are copied
// as text: "15/03/2020" gives "2020-03-15".
TransformOutcome transformDayMonthYearToDate(const RegexGroups& groups, const std::string&,
                                             const TransformationField&) {
    return Applied(Text(groups[5]) + "-" + Text(groups[3]) + "-" + Text(groups[1]));
}

TransformOutcome transformDayMonthShortYearToDate(const RegexGroups& groups, const std::string&,
                                                  const TransformationField&) {
    // The century turns at 70: "69" gives 2069 and "70" gives 1970.
    // transformDayMonthShortYearToYear tests the same limit from the other side, so the two must
    // change together.
    const char* century = IntegerOf(groups[5]) > 69 ? "19" : "20";
    return Applied(century + Text(groups[5]) + "-" + Text(groups[3]) + "-" + Text(groups[1]));
}

// Works on the whole value, not on groups: "43831" gives "2020-01-01".
TransformOutcome transformDayCountToDate(const RegexGroups&, const std::string& value, const TransformationField&) {
    int year = 0, month = 0, day = 0;
    DayCountDate(IntegerOf(value), year, month, day);
    return Applied(std::to_string(year) + "-" + TwoDigits(month) + "-" + TwoDigits(day));
}

TransformOutcome transformDayCountToYear(const RegexGroups&, const std::string& value, const TransformationField&) {
    int year = 0, month = 0, day = 0;
    DayCountDate(IntegerOf(value), year, month, day);
    return Applied(std::to_string(year));
}

TransformOutcome transformDayMonthYearToYear(const RegexGroups& groups, const std::string&,
                                             const TransformationField&) {
    return Applied(Text(groups[5]));
}

TransformOutcome transformDayMonthShortYearToYear(const RegexGroups& groups, const std::string&,
                                                  const TransformationField&) {
    return Applied((IntegerOf(groups[5]) < 70 ? "20" : "19") + Text(groups[5]));
}

// An empty value counts as not applied, since nothing would change.
TransformOutcome transformNonEmptyToEmpty(const RegexGroups&, const std::string& value, const TransformationField&) {
    return value.empty() ? NotApplied() : Applied({});
}

TransformOutcome transformToConstant(const std::string& literal) { return Applied(literal); }

// An empty value is replaced as well, without asking the list. transformUnlistedToLastItem differs
// here: it leaves an empty value alone.
TransformOutcome transformUnlistedToConstant(const std::string& bound, const RegexGroups&, const std::string& value,
                                             const TransformationField& field) {
    if (!value.empty() && field.ListKnows(value)) return NotApplied();
    return Applied(bound);
}

// The first parameter is unused; it is there so that Bound can take this function.
TransformOutcome transformUnlistedToLastItem(const std::string&, const RegexGroups&, const std::string& value,
                                             const TransformationField& field) {
    if (value.empty() || field.ListKnows(value)) return NotApplied();
    return Applied(field.LastListItemName());
}

TransformOutcome generateAutoNumber(const RegexGroups&, const std::string& value, const TransformationField&) {
    // Both branches give the number after the stored one: fetch_add returns the old value, hence
    // the + 1. With a cursor set, the shared counter is not touched.
    const int number = t_autoNumberCursor ? ++*t_autoNumberCursor : g_autoNumber.fetch_add(1) + 1;
    std::string next = std::to_string(number);
    // The number is used up even when the value already equals it, so the sequence counts calls
    // and not changes.
    if (value == next) return NotApplied();
    return Applied(std::move(next));
}

// Values 1 to 5 answer with a break and carry no text; others, such as 0 or 6, become the bound
// text.
TransformOutcome transformIntegerOutsideOneToFive(const std::string& bound, const RegexGroups&,
                                                  const std::string& value, const TransformationField&) {
    const int n = IntegerOf(value);
    if (n >= 1 && n <= 5) return {BoolBreak::Break, {}};
    return Applied(bound);
}

void ResetAutoNumberSequence() { g_autoNumber = 0; }

int AutoNumberSequenceValue() { return g_autoNumber.load(); }

// Moves the shared counter past numbers drawn elsewhere, as scope cursors never write back to it.
// From 10, a call with 5 makes the next shared number 16.
void AdvanceAutoNumberSequence(int calls) { g_autoNumber.fetch_add(calls); }

// A scope started at 10 hands out 11 first. The thread keeps a pointer into this object, so the
// scope must stay in place and end on the thread that made it; nested scopes must end in reverse
// order.
AutoNumberScope::AutoNumberScope(int start) : cursor_(start), previous_(t_autoNumberCursor) {
    t_autoNumberCursor = &cursor_;
}

AutoNumberScope::~AutoNumberScope() { t_autoNumberCursor = previous_; }

namespace {

TransformationBody Plain(TransformOutcome (*body)(const RegexGroups&, const std::string&,
                                                  const TransformationField&)) {
    return body;
}

// The closure owns its copy of the literal, as it outlives the call that builds the table.
TransformationBody Constant(std::string literal) {
    return [literal = std::move(literal)](const RegexGroups&, const std::string&, const TransformationField&) {
        return transformToConstant(literal);
    };
}

// Fixes the first argument of a four-parameter function, so that it fits the three-parameter body
// the table stores.
TransformationBody Bound(TransformOutcome (*body)(const std::string&, const RegexGroups&, const std::string&,
                                                  const TransformationField&),
                         std::string bound) {
    return [body, bound = std::move(bound)](const RegexGroups& groups, const std::string& value,
                                            const TransformationField& field) {
        return body(bound, groups, value, field);
    };
}

// The order of the rows is part of the contract: a sub-rule's number is its position, counted from
// 1. Inserting or moving a row renumbers those after it.
std::vector<TransformationFunctionSharedImpl> BuildCatalogue() {
    // The four shared pattern texts.
    const std::string kEmpty;
    const std::string kAnyNonEmpty = "^(.+)$";
    // Takes "-12.50" and "12.", but not ".5" or "1,000": a digit must come before the point.
    const std::string kDecimal = "^([-])?(\\d)+([.])?(\\d)*$";
    const std::string kDigits = "^(\\d+)$";

    // The separator of day, month and year is one of "/", "-" and "." as
    // the definitions' source patterns say: a bare "." would take any
    // character, and compact values such as 20200315 would pass for
    // separated dates.
    const std::string kSep = "(/|-|[.])";
    // Each separator is matched on its own, so "15/03-2020" passes too. The bodies' group numbers
    // fit this pattern, whose groups hold whole numbers.
    const std::string kDayMonthYearMatch = "^(\\d+)" + kSep + "(\\d+)" + kSep + "(\\d+)$";
    // Checks the digit counts. A repeated group such as (\d){2} keeps only its last digit, so the
    // year cannot be taken from here.
    const std::string kDayMonthShortYearSearch = "^(\\d){1,2}" + kSep + "(\\d){1,2}" + kSep + "(\\d){2}$";

    std::vector<TransformationFunctionSharedImpl> c;
    c.reserve(kCatalogueSize);
    // Dates
    c.emplace_back("rule_date_break", "^(\\d){4}-(\\d){2}-(\\d){2}$", kEmpty, "YYYY-MM-DD", "BREAKING RULE",
                   TransformationBody());
    // Two rows share this name, one for each order of quarter and year. The first pattern wants a
    // four-digit year starting with 1 or 2; the second captures it whole.
    c.emplace_back("rule_date_quarter", "^Q([1-4])-([1-2])(\\d){3}$", "^Q([1-4])-(\\d+)$", "QQ-YYYY", "YYYY-MM-DD",
                   Plain(transformQuarterYearToDate));
    c.emplace_back("rule_date_quarter", "^([1-2])(\\d){3}-Q([1-4])$", "^(\\d+)-Q([1-4])$", "YYYY-QQ", "YYYY-MM-DD",
                   Plain(transformYearQuarterToDate));
    c.emplace_back("rule_date_SEP_DDMMYY", kDayMonthShortYearSearch, kDayMonthYearMatch,
                   "DD/MM/YY WITH SEPARATOR [/, -, .]", "20YY-MM-DD IF YY < 70 OTHERWISE 19YY-MM-DD",
                   Plain(transformDayMonthShortYearToDate));
    // The optional text falls in group 6 of the second pattern, which the body does not read:
    // "15/03/2020 approx" gives "2020-03-15".
    c.emplace_back("rule_date_SEP_DDMMYYYY_TEXT", "^(\\d){1,2}" + kSep + "(\\d){1,2}" + kSep + "([1-2])(\\d){3}( .*)?",
                   "^(\\d+)" + kSep + "(\\d+)" + kSep + "(\\d+)( .*)?",
                   "DD/MM/YYYY + < OPTIONAL TEXT> WITH SEPARATOR [/, -, .]", "YYYY-MM-DD",
                   Plain(transformDayMonthYearToDate));
    // Five digits at most keep the day count far from int overflow, and leave out compact dates
    // such as 20200315.
    c.emplace_back("rule_date_LEQ_5_DIGIT", "^\\d{1,5}$", kEmpty, "Integer: between 1 and 5 digits",
                   "1900-01-01 + INTEGER REPRESENTING #DAYS", Plain(transformDayCountToDate));
    c.emplace_back("rule_date_ANY_2100", kEmpty, kEmpty, "Trasnformed any character to 2100-01-01", "2100-01-01",
                   Constant("2100-01-01"));
    c.emplace_back("rule_date_ELSE_NULL", kAnyNonEmpty, kEmpty, "Transformed any character not null to null", "",
                   Constant(""));
    // Years
    c.emplace_back("rule_year_SEP_DDMMYYYY", "^(\\d){1,2}" + kSep + "(\\d){1,2}" + kSep + "([1-2])(\\d){3}$",
                   kDayMonthYearMatch, "DD/MM/YYYY WITH SEPARATOR [/, -, .]", "YYYY",
                   Plain(transformDayMonthYearToYear));
    c.emplace_back("rule_year_SEP_DDMMYY", kDayMonthShortYearSearch, kDayMonthYearMatch,
                   "DD/MM/YY with separator [/, -, .]", "20YY IF YY < 70 OTHERWISE 19YY",
                   Plain(transformDayMonthShortYearToYear));
    // The blank after the year is required here, unlike in the date rule with optional text: a
    // bare "15/03/2020" does not match.
    c.emplace_back("rule_year_SEP_DDMMYYYY_TEXT", "^(\\d){1,2}" + kSep + "(\\d){1,2}" + kSep + "([1-2])(\\d){3} .*",
                   "^(\\d+)" + kSep + "(\\d+)" + kSep + "(\\d+) .*", "DD/MM/YYYY + <TEXT> with separator [/, -, .]", "YYYY",
                   Plain(transformDayMonthYearToYear));
    c.emplace_back("rule_year_break_4_DIGIT", kDigits, kEmpty, "Error if grater then >0", "BREAKING SUBRULE",
                   TransformationBody());
    c.emplace_back("rule_year_LEQ_5_DIGIT", "^\\d{1,5}$", kEmpty, "INTEGER: BETWEEN ONE AND 5 DIGITS",
                   "1900 + INTEGER REPRESENTING #DAYS", Plain(transformDayCountToYear));
    c.emplace_back("rule_year_ANY_2100", kEmpty, kEmpty, "ANY CHARACTER", "2100", Constant("2100"));
    // Numbers, codes and lists
    c.emplace_back("rule_decimal_break", kDecimal, kEmpty, "DECIMAL", "BREAKING SUBRULE", TransformationBody());
    c.emplace_back("rule_unsigned_integer_break", kDigits, kEmpty, "DECIMAL", "BREAKING SUBRULE",
                   TransformationBody());
    c.emplace_back(kAutoNumberDefinition, kEmpty, kEmpty, "Generated sequence of integer numbers", "Integer",
                   Plain(generateAutoNumber));
    c.emplace_back("rule_ND_to_NULL", "^ND$", kEmpty, "Transformed ND to NULL", "NULL", Constant(""));
    // Takes any text that starts with ND, "ND" itself included, whereas the row before takes "ND"
    // alone.
    c.emplace_back("rule_NDNumber_to_ND", "^ND.*$", kEmpty, "Transformed ND[NUMBER] to ND", "ND", Constant("ND"));
    c.emplace_back("rule_NDNumber_to_0", "^ND.*$", kEmpty, "Transformed ND[NUMBER] to 0", "0", Constant("0"));
    c.emplace_back("rule_NDNumber_to_NULL", "^ND.*$", kEmpty, "Transformed ND[NUMBER] to Null", "Null",
                   Constant(""));
    c.emplace_back("rule_list_unfind_to_ND", kEmpty, kEmpty, "Transformed value not in the list of the field to ND",
                   "ND", Bound(transformUnlistedToConstant, "ND"));
    c.emplace_back("rule_list_unfind_to_LastOne", kEmpty, kEmpty,
                   "Transformed unknown value to the last element of the list", " ",
                   Bound(transformUnlistedToLastItem, ""));
    // Digits only, so that the body's integer conversion is not given letters or a sign.
    c.emplace_back("rule_Int_15_ND", kDigits, kEmpty, "NOT INTEGER IN [1...5]", "ND",
                   Bound(transformIntegerOutsideOneToFive, "ND"));
    c.emplace_back("rule_ELSE_to_NULL", kEmpty, kEmpty, "Field not used in the model and transformed to null", "Null",
                   Plain(transformNonEmptyToEmpty));
    c.emplace_back("rule_Zero_to_NULL", "(0)+([.])?(0)*$", kEmpty, "Transformed 0 to Null", "Null", Constant(""));
    c.emplace_back("RuleRemoveLoanIfLessEqualZero", "((^[-])[0-9]*)|(^([-])?(0))+([.])?(0)*$|^ND.*$", kEmpty,
                   "Loan removed: Current Balance is less than or equal to 0", "Loan Removed", Constant(""));
    c.emplace_back("rule_ELSE_to_NULL", kEmpty, kEmpty, "Tranformed null to ND", "ND", Constant("ND"));
    return c;
}

}  // namespace

// Rows are found by number because names repeat. The table is built once, even when threads arrive
// together, and lives until the program ends, so the reference stays valid.
const TransformationFunctionSharedImpl& CatalogueDefinition(int number) {
    static const std::vector<TransformationFunctionSharedImpl> catalogue = BuildCatalogue();
    // The limit is the constant, not the table's size: adding or dropping a row means changing
    // kCatalogueSize too. Number 17 reads index 16, the auto number row.
    if (number < 1 || number > kCatalogueSize)
        throw std::out_of_range("no transformation sub-rule " + std::to_string(number));
    return catalogue[static_cast<std::size_t>(number - 1)];
}
