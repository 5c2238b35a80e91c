#pragma once
// What the row engine made of a batch of consecutive rows, kept apart from
// the engine: batches are checked on several threads at once and then taken
// into the engine one after another in row order, so that every count, row
// list, example and the normalised tape come out as one pass over the tape
// gives them.

#include <cstdint>
#include <exception>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tapevet/field_types.h"
#include "tapevet/transformation_rule.h"
#include "tapevet/unique_values.h"

struct RowBatch {
    // A finding of one cell. `field` is the field rule's position in the
    // engine, -1 for the pseudo code of lines without text. A cell whose
    // unique rules are still to be asked (`deferred` >= 0) holds the finding
    // it has when they all find its value new (severity None: no finding).
    struct Finding {
        std::int32_t row;
        std::int32_t field;
        Severity severity;
        FindingKind kind;
        std::int32_t deferred;
        // The position of the rule that found it among the field's rules
        // (FieldRule::Validate); -1 for a value not of the field's type.
        std::int32_t check = -1;
    };
    // A cell value that unique rules must see in row order.
    struct Deferred {
        std::uint64_t hash;
        std::uint64_t bits;        // the number, or the text's offset in `deferredTexts`
        std::uint32_t textLength;
        std::int32_t field;
        std::int16_t reached;      // the field's first `reached` unique rules
        std::int16_t duplicateAt;  // the unique rule that had seen the value; -1: none had
    };
    struct BusinessHit {
        std::int32_t row;
        std::int32_t severity;
        std::int32_t position;
    };
    // A fault of a whole row, named in a text: a header line, a number of
    // fields other than the definitions', a value a rule emptied, a value
    // with a control character; or, among the warnings, a byte-order mark
    // that begins the row.
    struct RowFinding {
        std::int32_t row;
        std::string text;
    };

    std::int32_t firstRow = 1;
    std::int32_t rowsDone = 0;  // rows handled, the failing one included

    std::string normalised;  // the normalised lines of the rows kept, each with its line feed
    std::uint64_t sizeBytes = 0;

    std::vector<Finding> findings;  // in row order
    std::vector<Deferred> deferred;
    std::string deferredTexts;
    std::vector<std::vector<std::int32_t>> deferredByShard;  // per shard of the unique sets, in row order

    std::vector<BusinessHit> businessHits;  // in row order
    std::vector<RowFinding> rowFindings;    // in row order
    std::vector<RowFinding> rowWarnings;    // in row order
    std::vector<SubRuleTally> tallies;      // every entry of every transformation rule, in rule order
    TransformationCounts counts;
    std::vector<std::vector<std::string>> autoListValues;  // per bound automatic list, first seen first
    std::vector<std::unordered_set<std::string>> autoListSeen;
    std::vector<std::pair<std::int32_t, std::string>> invalidItems;  // field rule position, value

    // A failure ends the batch: everything above stays as it was after the
    // last row before it (and the failing row's normalised line, when the
    // checks failed after it was made).
    std::exception_ptr failure;

    // Empties the batch for `tallyCount` sub-rule entries and `autoLists` lists.
    void Clear(std::size_t tallyCount, std::size_t autoLists) {
        rowsDone = 0;
        normalised.clear();
        sizeBytes = 0;
        findings.clear();
        deferred.clear();
        deferredTexts.clear();
        deferredByShard.resize(UniqueValueSet::kShards);
        for (auto& shard : deferredByShard) shard.clear();
        businessHits.clear();
        rowFindings.clear();
        rowWarnings.clear();
        tallies.resize(tallyCount);
        for (auto& t : tallies) t.Clear();
        counts = TransformationCounts{};
        autoListValues.resize(autoLists);
        autoListSeen.resize(autoLists);
        for (auto& v : autoListValues) v.clear();
        for (auto& s : autoListSeen) s.clear();
        invalidItems.clear();
        failure = nullptr;
    }
};
