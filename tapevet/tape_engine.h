#pragma once
// The validation engine built from "FieldsAndBaseValidation": the fields with
// their checks and transformation rules, the business rules and automatic
// lists, and everything the data pass counts for the result document.

#include <xercesc/dom/DOMElement.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tapevet/auto_list.h"
#include "tapevet/business_rules.h"
#include "tapevet/field_def.h"
#include "tapevet/field_result.h"
#include "tapevet/field_rule.h"
#include "tapevet/item_list.h"
#include "tapevet/transformation_rule.h"

// One line of the data tape or header file: its text without the line end
// (a carriage return before the line feed belongs to the line end) and
// whether a line feed ended it.
struct TapeLine {
    std::string_view text;
    bool lineEnd = false;
};

class TapeEngine {
public:
    // The pseudo field code under which data lines without text are counted.
    static constexpr const char* kNoFieldCode = "0";

    // Builds the engine from the section with the lists current at this
    // moment; takes the detail limits of the run settings as they stand.
    TapeEngine(const xercesc::DOMElement* section, const ListRegistry& lists);
    // An engine without fields (for building one field by field).
    TapeEngine();

    void ReadFieldDefinitions(const xercesc::DOMElement* section, const ListRegistry& lists);
    // Registers a field; throws MapMultiEntryException for a code defined twice.
    std::shared_ptr<FieldDef> DefineField(const std::string& code, const std::string& name, EDatatype datatype,
                                          std::shared_ptr<ItemList> list);
    void AddFieldRule(std::shared_ptr<FieldRule> rule) { fieldRules_.push_back(std::move(rule)); }
    void AddTransformation(TransformationRule rule) {
        transformations_.push_back(std::make_unique<TransformationRule>(std::move(rule)));
    }
    void AddBusinessRule(std::shared_ptr<BaseBusinessRule> rule) { businessRules_.push_back(std::move(rule)); }
    // Sizes the hit counters and row lists of a severity to its number of rules.
    void SizeBusinessResults(Severity severity);
    // Binds an automatic list to its field; throws when the code is no field.
    void BindAutoList(const std::shared_ptr<AutoList>& list);

    // --- the data pass ---
    // Sets the column order of the data tape from the header file's line.
    void CheckHeaderLine(const TapeLine& line);
    // Splits, transforms and joins one line. Null for a line without text
    // (counted under the pseudo code); otherwise the normalised line, which
    // is empty for a removed row.
    const std::string* NormaliseRow(const TapeLine& line, std::int32_t row);
    // Fills the row's cells from the line; false for a line without text.
    bool SplitRow(const TapeLine& line, int expectedFields);
    void BuildNormalisedLine();
    // Runs the field checks, the business rules and the automatic lists on
    // the current row; returns the bytes of its values.
    std::int64_t CheckRow(std::int32_t row);

    // --- what the result document reads ---
    const FieldResult* FindResult(const std::string& code) const;
    const FieldResult& NoFieldResult() const { return *FindResult(kNoFieldCode); }
    const std::vector<std::string>& ConfigurationOrder() const { return configOrder_; }
    const std::vector<std::shared_ptr<FieldRule>>& FieldRules() const { return fieldRules_; }
    const std::vector<std::unique_ptr<TransformationRule>>& Transformations() const { return transformations_; }
    const std::vector<std::shared_ptr<BaseBusinessRule>>& BusinessRules() const { return businessRules_; }
    const std::vector<std::int32_t>& BusinessCounts(Severity severity) const {
        return businessCounts_[static_cast<size_t>(severity)];
    }
    const std::vector<std::vector<std::int32_t>>& BusinessRows(Severity severity) const {
        return businessRows_[static_cast<size_t>(severity)];
    }
    const std::vector<std::shared_ptr<AutoList>>& AutoLists() const { return autoLists_; }
    std::int32_t ErrorDetailLimit() const { return errorDetailLimit_; }
    std::int32_t WarningDetailLimit() const { return warningDetailLimit_; }
    // Row numbers the result document writes at most for a finding.
    std::size_t RowCap(Severity severity, FindingKind kind) const;

    const RowValues& Row() const { return row_; }
    const std::string& NormalisedLine() const { return normalised_; }

private:
    void ReadField(const xercesc::DOMElement* fieldElement, const ListRegistry& lists);
    void PrepareFirstRow();

    std::unordered_map<std::string, std::unique_ptr<FieldResult>> results_;
    RowValues row_;
    std::vector<int> headerOrder_;  // row positions in the order of the tape's columns
    std::vector<std::string> configOrder_;
    std::string normalised_;
    std::vector<std::shared_ptr<FieldRule>> fieldRules_;
    std::vector<std::unique_ptr<TransformationRule>> transformations_;
    std::vector<std::shared_ptr<BaseBusinessRule>> businessRules_;
    std::vector<std::int32_t> businessCounts_[kSeverityCount];
    std::vector<std::vector<std::int32_t>> businessRows_[kSeverityCount];
    std::vector<std::shared_ptr<AutoList>> autoLists_;
    std::int32_t errorDetailLimit_ = 50000;
    std::int32_t warningDetailLimit_ = 50000;

    // Resolved at the first row that has text.
    struct BoundTransform {
        TransformationRule* rule;
        FieldDef* field;
        int slot;
    };
    std::vector<BoundTransform> boundTransforms_;
    std::vector<std::pair<AutoList*, int>> boundAutoLists_;
    std::atomic<bool> removal_{false};
    bool prepared_ = false;

    // Reading state of the field elements: stays in force from one element to the next.
    std::string code_;
    std::string name_;
    std::string listCode_;
    EDatatype datatype_ = EDatatype::Text;
    std::shared_ptr<FieldRule> currentRule_;
};
