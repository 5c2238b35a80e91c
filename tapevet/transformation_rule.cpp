#include "tapevet/transformation_rule.h"

#include "tapevet/documentation_writer.h"

#include <utility>

std::atomic<int32_t> SubRuleEntry::detailLimit_{50000};

SubRuleEntry::SubRuleEntry(const TransformationFunctionSharedImpl& definition)
    : definition_(definition), removesLoan_(definition.GetName().find("RemoveLoan") != std::string::npos) {}

SubRuleEntry::SubRuleEntry(const SubRuleEntry& other)
    : definition_(other.definition_),
      removesLoan_(other.removesLoan_),
      appliedCount_(other.appliedCount_.load()),
      rowNumbers_(other.rowNumbers_),
      sourceExample_(other.sourceExample_),
      targetExample_(other.targetExample_) {}

TransformOutcome SubRuleEntry::Apply(int32_t row, const std::string& value, const TransformationField& field) {
    if (definition_.HasSearch()) {
        TransformationCounters::searchTests.fetch_add(1);
        if (!definition_.SearchRegex().FullMatch(value)) return {};
    }
    TransformOutcome outcome = RunBody(value, field);
    if (outcome.state == BoolBreak::Applied) {
        if (appliedCount_.load() < detailLimit_.load()) rowNumbers_.push_back(row);
        if (appliedCount_.fetch_add(1) + 1 == 1) {
            sourceExample_ = value;
            targetExample_ = outcome.text;
        }
    }
    return outcome;
}

TransformOutcome SubRuleEntry::RunBody(const std::string& value, const TransformationField& field) const {
    RegexGroups groups;
    if (definition_.HasMatch()) {
        TransformationCounters::matchSearches.fetch_add(1);
        definition_.MatchRegex().Search(value, groups);
    } else if (!definition_.HasBody()) {
        return {BoolBreak::Break, {}};
    }
    TransformationCounters::bodyCalls.fetch_add(1);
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

void TransformationRule::ApplyInPlace(int32_t row, std::string& value, const TransformationField& field,
                                      std::atomic<bool>& removeRow) {
    for (SubRuleEntry& entry : chain_) {
        TransformOutcome outcome = entry.Apply(row, value, field);
        if (outcome.state == BoolBreak::Applied) {
            if (entry.RemovesLoan()) removeRow.exchange(true);
            value = std::move(outcome.text);
            return;
        }
        if (outcome.state == BoolBreak::Break) return;
    }
}

std::string TransformationRule::Apply(int32_t row, const std::string& value, const TransformationField& field,
                                      std::atomic<bool>& removeRow) {
    std::string result = value;
    ApplyInPlace(row, result, field, removeRow);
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
