#pragma once
// The fixed catalogue of 28 sub-rule definitions from which the named
// transformation rules are assembled, and the bodies they run.

#include "tapevet/transformation_function.h"

#include <string>

// The definition with catalogue number 1 to 28. The whole catalogue is built,
// patterns compiled, on the first call.
const TransformationFunctionSharedImpl& CatalogueDefinition(int number);
constexpr int kCatalogueSize = 28;

// The bodies. Each receives the groups of the match pattern's first match,
// the value and the field; the bound bodies take their bound text first.
TransformOutcome transformQuarterYearToDate(const RegexGroups& groups, const std::string& value,
                                            const TransformationField& field);
TransformOutcome transformYearQuarterToDate(const RegexGroups& groups, const std::string& value,
                                            const TransformationField& field);
TransformOutcome transformDayMonthYearToDate(const RegexGroups& groups, const std::string& value,
                                             const TransformationField& field);
TransformOutcome transformDayMonthShortYearToDate(const RegexGroups& groups, const std::string& value,
                                                  const TransformationField& field);
TransformOutcome transformDayCountToDate(const RegexGroups& groups, const std::string& value,
                                         const TransformationField& field);
TransformOutcome transformDayCountToYear(const RegexGroups& groups, const std::string& value,
                                         const TransformationField& field);
TransformOutcome transformDayMonthYearToYear(const RegexGroups& groups, const std::string& value,
                                             const TransformationField& field);
TransformOutcome transformDayMonthShortYearToYear(const RegexGroups& groups, const std::string& value,
                                                  const TransformationField& field);
TransformOutcome transformNonEmptyToEmpty(const RegexGroups& groups, const std::string& value,
                                          const TransformationField& field);
TransformOutcome transformToConstant(const std::string& literal);
TransformOutcome transformUnlistedToConstant(const std::string& bound, const RegexGroups& groups,
                                             const std::string& value, const TransformationField& field);
TransformOutcome transformUnlistedToLastItem(const std::string& bound, const RegexGroups& groups,
                                             const std::string& value, const TransformationField& field);
TransformOutcome generateAutoNumber(const RegexGroups& groups, const std::string& value,
                                    const TransformationField& field);
TransformOutcome transformIntegerOutsideOneToFive(const std::string& bound, const RegexGroups& groups,
                                                  const std::string& value, const TransformationField& field);

// The process-wide sequence of generateAutoNumber starts at zero with the
// program; tests that need a known start reset it.
void ResetAutoNumberSequence();
// The number the sequence last gave (0 before the first).
int AutoNumberSequenceValue();
// Moves the sequence on by `calls` numbers given out by batches.
void AdvanceAutoNumberSequence(int calls);
// The name of the sub-rule definition whose body gives out the numbers.
inline constexpr const char* kAutoNumberDefinition = "rule_generate_auto_number";

// While it lives, generateAutoNumber on this thread gives the numbers after
// `start` (start + 1 first) and leaves the process-wide sequence alone: a
// batch of rows transformed on its own thread numbers them as one pass over
// the tape would, and the pass moves the sequence on afterwards.
class AutoNumberScope {
public:
    explicit AutoNumberScope(int start);
    ~AutoNumberScope();
    AutoNumberScope(const AutoNumberScope&) = delete;
    AutoNumberScope& operator=(const AutoNumberScope&) = delete;

private:
    int cursor_;
    int* previous_;
};
