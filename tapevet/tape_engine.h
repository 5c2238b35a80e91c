#pragma once
// The validation engine built from "FieldsAndBaseValidation": the fields with
// their checks and transformation rules, the business rules and automatic
// lists, and everything the data pass counts for the result document.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "config/config_element.h"
#include "tapevet/auto_list.h"
#include "tapevet/business_rules.h"
#include "tapevet/field_def.h"
#include "tapevet/field_result.h"
#include "tapevet/field_rule.h"
#include "tapevet/item_list.h"
#include "tapevet/read_elements.h"
#include "tapevet/row_batch.h"
#include "tapevet/transformation_rule.h"

// One line of the data tape or header file: its text without the line end
// (a carriage return before the line feed belongs to the line end) and
// whether a line feed ended it; whether a byte-order mark began it, which is
// no part of its text (MakeTapeLine).
struct TapeLine {
    std::string_view text;
    bool lineEnd = false;
    bool byteOrderMark = false;
};

// The row one thread works on: its cells and its normalised line.
struct RowState {
    RowValues row;
    std::string normalised;
    std::atomic<bool> removal{false};
    // The value of a column that the header file names no field for.
    std::string unread;
};

class TapeEngine {
public:
    // The pseudo field code under which data lines without text are counted.
    static constexpr const char* kNoFieldCode = "0";

    // Builds the engine from the "FieldsAndBaseValidation" section with the
    // lists of the configuration; takes the detail limits of the run settings
    // as they stand.
    TapeEngine(const ConfigElement& section, const ListRegistry& lists);
    // An engine without fields (for building one field by field).
    TapeEngine();

    // A FieldName of a comparison, checked once every field is defined
    // (tapevet/field_reading.cpp).
    struct FieldReference;
    // Defines a field, with its checks and transformation rules, for each
    // child element of the section (tapevet/field_reading.cpp).
    void ReadFieldDefinitions(const ConfigElement& section, const ListRegistry& lists);
    // Registers a field; throws MapMultiEntryException for a code defined twice.
    std::shared_ptr<FieldDef> DefineField(const std::string& code, const std::string& name, EDatatype datatype,
                                          std::shared_ptr<ItemList> list);
    void AddFieldRule(std::shared_ptr<FieldRule> rule) { fieldRules_.push_back(std::move(rule)); }
    TransformationRule& AddTransformation(TransformationRule rule) {
        transformations_.push_back(std::make_unique<TransformationRule>(std::move(rule)));
        return *transformations_.back();
    }
    // A business rule, and the element it was read from, which the result
    // document fills with its counts.
    void AddBusinessRule(std::shared_ptr<BaseBusinessRule> rule, ConfigElement element = {});
    // Sizes the hit counters and row lists of a severity to its number of rules.
    void SizeBusinessResults(Severity severity);
    // Binds an automatic list to its field; throws when the code is no field.
    void BindAutoList(const std::shared_ptr<AutoList>& list);

    // --- the data pass ---
    // Sets the column order of the data tape from the header file's line,
    // its codes read by the one CSV rule (core/csv_quotes.h) without the
    // blanks around them; a column without a code is read into no field.
    // Throws for a code that is no field or is given twice, and for a quote
    // that no quote of the line closes.
    void CheckHeaderLine(const TapeLine& line);
    // After CheckHeaderLine: the fields the header file names no column
    // for, in configuration order (their values are empty in every row),
    // and the columns it names no field for (counted from 1).
    const std::vector<std::string>& FieldsWithoutColumn() const { return fieldsWithoutColumn_; }
    const std::vector<int>& UnnamedColumns() const { return unnamedColumns_; }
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

    // --- the data pass in batches of consecutive rows ---
    // Binds the transformation rules, automatic lists and rules to the row
    // layout; runs before the first row (once). Throws the out-of-range error
    // for a transformation rule whose field is not defined.
    void Prepare();
    // Readies a thread's row (after Prepare).
    void PrepareRow(RowState& state) const;
    // Empties a batch whose first row is `firstRow`.
    void StartBatch(RowBatch& batch, std::int32_t firstRow) const;
    // Splits, transforms, joins and checks one line into the batch, changing
    // nothing in the engine: batches may run on several threads at once. A
    // failure is left in the batch, which then takes no further line.
    void ProcessLine(const TapeLine& line, std::int32_t row, RowState& state, RowBatch& batch);
    // Asks the unique rules about the values of one shard, the batches given
    // in row order. Different shards may run on different threads at once.
    void ResolveUniques(const std::vector<RowBatch*>& batches, int shard) const;
    // Takes a batch into the engine's counts, rows, examples and lists; the
    // batches must come in row order, their unique values resolved.
    void Merge(const RowBatch& batch);
    // Whether `line`, the tape's first, is a header line: more than half of
    // its cells are codes or names of fields (after Prepare).
    bool IsHeaderLine(const TapeLine& line) const;
    // The number of fields of a line's text as the split cuts it: the commas
    // between a field's quotes are its own (two quotes in a row between them
    // are a quote of it), and the character after a closing quote separates.
    // `unclosed`, when given, is set to the number of the field (from 1)
    // that a quote opens and no quote of the line closes, or left.
    static int CountFields(std::string_view text, int* unclosed = nullptr);
    // How many numbers of the auto-number sequence each row with text takes;
    // -1 when that depends on the values (the rows must then be transformed
    // in order on one thread).
    int AutoNumbersPerRow() const { return autoNumbersPerRow_; }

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
    // The elements each field and business rule was read from, in the order
    // read: the places of their results.
    const std::vector<FieldElements>& FieldsRead() const { return fieldElements_; }
    const std::vector<BusinessRuleElement>& BusinessRulesRead() const { return businessRuleElements_; }
    std::int32_t ErrorDetailLimit() const { return errorDetailLimit_; }
    // The faults of whole rows, in row order (a header line, a number of
    // fields other than the definitions', a value a rule emptied): the first
    // ones, as many as the error detail limit (at least one), and how many
    // there were.
    const std::vector<RowBatch::RowFinding>& RowFindings() const { return rowFindings_; }
    std::int64_t RowFindingCount() const { return rowFindingCount_; }
    // What is unusual in a row and harms none of its values (a byte-order
    // mark that begins it), as the faults above: the first ones, as many as
    // the warning detail limit (at least one), and how many there were.
    const std::vector<RowBatch::RowFinding>& RowWarnings() const { return rowWarnings_; }
    std::int64_t RowWarningCount() const { return rowWarningCount_; }
    std::int32_t WarningDetailLimit() const { return warningDetailLimit_; }
    // Row numbers the result document writes at most for a finding.
    std::size_t RowCap(Severity severity, FindingKind kind) const;

    const RowValues& Row() const { return own_.row; }
    const std::string& NormalisedLine() const { return own_.normalised; }

private:
    // One field element; `previous` is the code of the field before it, and
    // the FieldName elements of its comparisons join `references`, checked
    // once every field is defined.
    void ReadField(const ConfigElement& field, const ListRegistry& lists, const std::string& previous,
                   std::vector<FieldReference>& references);
    bool Split(const TapeLine& line, RowState& state) const;
    void Transform(std::int32_t row, RowState& state, RowBatch& batch);
    void BuildLine(const RowValues& row, std::string& out) const;
    void CheckInto(std::int32_t row, RowState& state, RowBatch& batch);
    // What the row engine does with a line before its values are checked:
    // false when the line is no row to write and check (a header line, a
    // removed row).
    bool Normalise(const TapeLine& line, std::int32_t row, RowState& state, RowBatch& batch);
    // Names the row whose field `field` (from 1) a quote opens that no quote
    // of the line closes: a line end inside quotes cut it from the line after.
    void NameUnclosedQuote(const TapeLine& line, std::int32_t row, int field, RowBatch& batch) const;
    // Names each value of a row that holds a control character, in the
    // order of the fields.
    void NameControlCharacters(std::int32_t row, const RowValues& values, RowBatch& batch) const;

    std::unordered_map<std::string, std::unique_ptr<FieldResult>> results_;
    // Row positions in the order of the tape's columns; -1 for a column the
    // header file names no field for.
    std::vector<int> headerOrder_;
    std::vector<std::string> fieldsWithoutColumn_;
    std::vector<int> unnamedColumns_;
    std::vector<std::string> configOrder_;
    // Per slot, whether the field is a BOOLEAN (see BuildLine).
    std::vector<bool> booleanSlots_;
    std::vector<std::shared_ptr<FieldRule>> fieldRules_;
    std::vector<std::unique_ptr<TransformationRule>> transformations_;
    std::vector<std::shared_ptr<BaseBusinessRule>> businessRules_;
    std::vector<std::int32_t> businessCounts_[kSeverityCount];
    std::vector<std::vector<std::int32_t>> businessRows_[kSeverityCount];
    std::vector<std::shared_ptr<AutoList>> autoLists_;
    std::vector<FieldElements> fieldElements_;
    std::vector<BusinessRuleElement> businessRuleElements_;
    std::int32_t errorDetailLimit_ = 50000;
    std::int32_t warningDetailLimit_ = 50000;
    std::vector<RowBatch::RowFinding> rowFindings_;
    std::int64_t rowFindingCount_ = 0;
    std::vector<RowBatch::RowFinding> rowWarnings_;
    std::int64_t rowWarningCount_ = 0;
    // The codes and names of the fields, which a header line's cells are.
    std::unordered_set<std::string> fieldNames_;
    bool headerFromFile_ = false;

    // Resolved before the first row.
    struct BoundTransform {
        TransformationRule* rule;
        FieldDef* field;
        int slot;
        std::size_t firstTally;  // the position of its first entry among a batch's tallies
    };
    std::vector<BoundTransform> boundTransforms_;
    std::size_t tallyCount_ = 0;
    std::vector<std::pair<AutoList*, int>> boundAutoLists_;
    std::vector<FieldResult*> ruleResults_;  // the result of each field rule's field
    int autoNumbersPerRow_ = 0;
    bool prepared_ = false;

    // The row and batch of the one-row-at-a-time calls (NormaliseRow, CheckRow).
    RowState own_;
    std::unique_ptr<RowBatch> ownBatch_;
};
