/*
 * Runs a value through a chain of sub-rules and records what each one changed. ApplyInPlace asks
 * the entries in order; SubRuleEntry::Apply tests the search pattern, RunBody does the match and
 * calls the body, and the outcome decides whether the chain ends. The record goes straight into
 * the entry or, when the caller passes a tally, into that tally, which Merge later adds to the
 * entry. Merging in row order gives the same counts, rows and examples as running the rows one by
 * one.
 */
#include "tapevet/transformation_rule.h"

#include "tapevet/documentation_writer.h"

#include <algorithm>
#include <utility>

std::atomic<int32_t> SubRuleEntry::detailLimit_{50000};

// Any definition with "RemoveLoan" in its name removes the loan, so renaming a definition can
// switch this on or off.
SubRuleEntry::SubRuleEntry(const TransformationFunctionSharedImpl& definition)
    : definition_(definition), removesLoan_(definition.GetName().find("RemoveLoan") != std::string::npos) {}

// Written out because std::atomic cannot be copied, while AddSubRule and the growth of the chain's
// vector copy entries.
SubRuleEntry::SubRuleEntry(const SubRuleEntry& other)
    : definition_(other.definition_),
      removesLoan_(other.removesLoan_),
      emptiesUnread_(other.emptiesUnread_),
      appliedCount_(other.appliedCount_.load()),
      rowNumbers_(other.rowNumbers_),
      sourceExample_(other.sourceExample_),
      targetExample_(other.targetExample_) {}

TransformOutcome SubRuleEntry::Apply(int32_t row, const std::string& value, const TransformationField& field,
                                    SubRuleTally* tally, TransformationCounts* counts) {
    if (definition_.HasSearch()) {
        if (counts) ++counts->searchTests;
        else TransformationCounters::searchTests.fetch_add(1);
        // Without a match the value goes on to the next entry, since ApplyInPlace stops only at
        // Applied or Break.
        if (!definition_.SearchRegex().FullMatch(value)) return {};
    }
    TransformOutcome outcome = RunBody(value, field, counts);
    if (outcome.state != BoolBreak::Applied) return outcome;
    if (tally) {
        // Tested before the count goes up: with a limit of 2 the first two applications store
        // their rows and the third only counts.
        if (tally->count < detailLimit_.load(std::memory_order_relaxed)) tally->rows.push_back(row);
        if (++tally->count == 1) {
            tally->sourceExample = value;
            tally->targetExample = outcome.text;
        }
        return outcome;
    }
    // The vector and the example strings have no lock, so without a tally only one thread at a
    // time may use the entry.
    if (appliedCount_.load() < detailLimit_.load()) rowNumbers_.push_back(row);
    if (appliedCount_.fetch_add(1) + 1 == 1) {
        sourceExample_ = value;
        targetExample_ = outcome.text;
    }
    return outcome;
}

void SubRuleEntry::Merge(const SubRuleTally& tally) {
    if (tally.count == 0) return;
    // The entry keeps the rows of its first applications, up to the limit.
    const auto limit = static_cast<std::size_t>(std::max<int32_t>(detailLimit_.load(), 0));
    // With a limit of 3, an entry that holds rows 2 and 5 takes only row 8 from a tally of rows 8
    // and 9, while its count still rises by 2.
    for (const int32_t row : tally.rows) {
        if (rowNumbers_.size() >= limit) break;
        rowNumbers_.push_back(row);
    }
    // fetch_add returns the count from before this batch; 0 means that no earlier batch applied,
    // so this one holds the first example.
    if (appliedCount_.fetch_add(tally.count) == 0) {
        sourceExample_ = tally.sourceExample;
        targetExample_ = tally.targetExample;
    }
}

TransformOutcome SubRuleEntry::RunBody(const std::string& value, const TransformationField& field,
                                       TransformationCounts* counts) const {
    RegexGroups groups;
    if (definition_.HasMatch()) {
        if (counts) ++counts->matchSearches;
        else TransformationCounters::matchSearches.fetch_add(1);
        // The result of the search is not looked at: the body runs either way and decides on the
        // outcome itself.
        definition_.MatchRegex().Search(value, groups);
    } else if (!definition_.HasBody()) {
        // With nothing to match and nothing to run the entry is a pure stop: the chain ends with
        // the value unchanged and uncounted.
        return {BoolBreak::Break, {}};
    }
    if (counts) ++counts->bodyCalls;
    else TransformationCounters::bodyCalls.fetch_add(1);
    return definition_.Body()(groups, value, field);
}

void SubRuleEntry::WriteDocumentation() const {
    DocumentationWriter::WriteLine("<BR>");
    DocumentationWriter::WriteLineBr("<b><i>SUB-RULE</i></b>: " + GetName());
    DocumentationWriter::WriteLineBr("Source pattern              : " + GetSourcePattern());
    DocumentationWriter::WriteLineBr("Source pattern regex        : " + GetSearchPattern());
    DocumentationWriter::WriteLineBr("Target pattern              : " + GetTargetPattern());
    DocumentationWriter::WriteLineBr("Transformation pattern regex: " + GetMatchPattern());
}

TransformationRule::TransformationRule(std::string name, std::string fieldCode)
    : name_(std::move(name)), fieldCode_(std::move(fieldCode)) {}

bool TransformationRule::ApplyInPlace(int32_t row, std::string& value, const TransformationField& field,
                                      std::atomic<bool>& removeRow, SubRuleTally* tallies,
                                      TransformationCounts* counts, std::string* emptied) {
    for (std::size_t i = 0; i < chain_.size(); ++i) {
        SubRuleEntry& entry = chain_[i];
        TransformOutcome outcome = entry.Apply(row, value, field, tallies ? tallies + i : nullptr, counts);
        if (outcome.state == BoolBreak::Applied) {
            // The flag is set here and never cleared, so a removal survives later rules that are
            // run with the same flag.
            if (entry.RemovesLoan()) removeRow.exchange(true);
            // Must be worked out before the moves below, which take the contents out of both
            // strings.
            const bool lost = entry.EmptiesUnread() && !value.empty() && outcome.text.empty();
            if (lost && emptied) *emptied = std::move(value);
            value = std::move(outcome.text);
            return lost;
        }
        if (outcome.state == BoolBreak::Break) return false;
    }
    return false;
}

void TransformationRule::Merge(const SubRuleTally* tallies) {
    for (std::size_t i = 0; i < chain_.size(); ++i) chain_[i].Merge(tallies[i]);
}

std::string TransformationRule::Apply(int32_t row, const std::string& value, const TransformationField& field,
                                      std::atomic<bool>& removeRow) {
    std::string result = value;
    static_cast<void>(ApplyInPlace(row, result, field, removeRow));
    return result;
}

void TransformationRule::WriteDocumentation() const {
    DocumentationWriter::WriteLine("<li>");
    DocumentationWriter::WriteLine("<b>");
    DocumentationWriter::WriteLineBr(HtmlEscape(fieldCode_) + "</b>");
    DocumentationWriter::WriteLineBr("<b>INTERNAL FACTORY FUNCTION</b>            : " + name_);
    for (const SubRuleEntry& entry : chain_) entry.WriteDocumentation();
    DocumentationWriter::WriteLine("<BR>");
    DocumentationWriter::WriteLine("</li>");
}
