#pragma once
// A transformation sub-rule definition: a search pattern that decides whether
// the sub-rule acts on a value, a match pattern whose groups feed the body,
// two descriptive texts, and the body that computes the new value.

#include "tapevet/transformation_regex.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// The outcome of a sub-rule.
enum class BoolBreak : int {
    NotApplied = 0,  // value unchanged, the chain goes on
    Applied = 1,     // value replaced by the outcome's text, the chain stops, counted
    Break = 2,       // value unchanged, the chain stops, not counted
};

struct TransformOutcome {
    BoolBreak state = BoolBreak::NotApplied;
    std::string text;
};

// What a body needs to know of the field it transforms. The row engine hands
// its field definition through an adapter; tests use their own.
class TransformationField {
public:
    virtual ~TransformationField() = default;
    // True when the field has a list that knows `value` as an item name or an
    // alias (exact comparison); false for a field without a list.
    virtual bool ListKnows(const std::string& value) const = 0;
    // The list's last item name; empty for a field without a list.
    virtual std::string LastListItemName() const = 0;
};

// A field with no list, for rules that do not look at the field.
class NoListField : public TransformationField {
public:
    bool ListKnows(const std::string&) const override { return false; }
    std::string LastListItemName() const override { return {}; }
};

using TransformationBody =
    std::function<TransformOutcome(const RegexGroups& groups, const std::string& value, const TransformationField& field)>;

// The process-wide counters printed at the end of a run as "m,s,t: ".
struct TransformationCounters {
    static std::atomic<uint32_t> searchTests;    // whole-value tests of a search pattern
    static std::atomic<uint32_t> matchSearches;  // searches of a match pattern
    static std::atomic<uint32_t> bodyCalls;      // body calls
};

// The same counts kept by one thread for a batch of rows and added to the
// process-wide counters when the batch is taken in.
struct TransformationCounts {
    uint32_t searchTests = 0;
    uint32_t matchSearches = 0;
    uint32_t bodyCalls = 0;
    void AddToProcess() const;
};

// "m,s,t: " and the three counters separated by ", " (no line end).
std::string TransformationCountersText();

class TransformationFunctionSharedImpl {
public:
    // Compiles the non-empty patterns; throws TransformRuleException (after
    // two lines on standard error) for a pattern that does not compile.
    TransformationFunctionSharedImpl(std::string name, std::string searchPattern, std::string matchPattern,
                                     std::string sourcePattern, std::string targetPattern,
                                     TransformationBody body);

    const std::string& GetName() const { return name_; }
    const std::string& GetSearchPattern() const { return searchPattern_; }
    const std::string& GetMatchPattern() const { return matchPattern_; }
    const std::string& GetSourcePattern() const { return sourcePattern_; }
    const std::string& GetTargetPattern() const { return targetPattern_; }
    bool HasSearch() const { return !noSearch_; }
    bool HasMatch() const { return !noMatch_; }
    bool HasBody() const { return static_cast<bool>(body_); }

    const TransformationRegex& SearchRegex() const { return searchRegex_; }
    const TransformationRegex& MatchRegex() const { return matchRegex_; }
    const TransformationBody& Body() const { return body_; }

private:
    std::string name_;
    std::string searchPattern_;
    bool noSearch_ = true;
    bool noMatch_ = true;
    std::string matchPattern_;
    std::string sourcePattern_;
    std::string targetPattern_;
    TransformationRegex searchRegex_;
    TransformationRegex matchRegex_;
    TransformationBody body_;
};

// Throws TransformRuleException with `detail`.
[[noreturn]] void ThrowTransformRuleException(const std::string& detail);
