// Rows checked in batches apart from the engine and taken in in row order give
// what checking them one after another gives: unique values meet the rows of
// earlier batches, row lists keep their first rows, examples are the first.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tapevet/run_settings.h"
#include "tapevet/single_field_rules.h"
#include "tapevet/tape_engine.h"
#include "tapevet/transformation_rule_factory.h"

namespace {

using Rows = std::vector<std::int32_t>;

// Field A (text): NDs become empty, then error if not unique. Field B
// (integer): warning above 10, then error if not unique.
std::unique_ptr<TapeEngine> MakeEngine() {
    Settings().Reset();
    Settings().MaxDetailWarnings = 1;
    auto engine = std::make_unique<TapeEngine>();
    auto a = std::make_shared<FieldRule>(engine->DefineField("A", "A", EDatatype::Text, nullptr));
    a->AddUnique(Severity::Error);
    engine->AddFieldRule(a);
    engine->AddTransformation(TransformationRuleFactory::Make("RuleNDToNull", "A"));
    auto b = std::make_shared<FieldRule>(engine->DefineField("B", "B", EDatatype::Integer, nullptr));
    b->AddBound(Severity::Warning, false, true, 10);
    b->AddUnique(Severity::Error);
    engine->AddFieldRule(b);
    return engine;
}

const std::vector<std::string> kLines = {
    "x,1",   // 1
    "y,2",   // 2
    "x,3",   // 3: A seen in row 1
    "ND,4",  // 4: A becomes empty and enters no set
    "y,1",   // 5: A seen in row 2, B seen in row 1
    "z,20",  // 6: B above 10: its unique rule is not reached, 20 enters no set
    "ND,20", // 7: B above 10 again, no unique finding
};

void ExpectFindings(const TapeEngine& engine) {
    const FieldResult& a = *engine.FindResult("A");
    const FieldResult& b = *engine.FindResult("B");
    EXPECT_EQ(a.Count(Severity::Error, finding::Unique), 2);
    EXPECT_EQ(a.Rows(Severity::Error, finding::Unique), (Rows{3, 5}));
    EXPECT_EQ(b.Count(Severity::Error, finding::Unique), 1);
    EXPECT_EQ(b.Rows(Severity::Error, finding::Unique), (Rows{5}));
    // Two findings; the warning limit 1 keeps the first row only.
    EXPECT_EQ(b.Count(Severity::Warning, finding::Maximum), 2);
    EXPECT_EQ(b.Rows(Severity::Warning, finding::Maximum), (Rows{6}));
    const SubRuleEntry& nd = engine.Transformations()[0]->GetSubRules()[0];
    EXPECT_EQ(nd.GetAppliedCount(), 2);
    EXPECT_EQ(nd.GetRowNumbers(), (Rows{4}));
    EXPECT_EQ(nd.GetSourceExample(), "ND");
    EXPECT_EQ(nd.GetTargetExample(), "");
}

TEST(TapevetRowBatches, OneRowAtATime) {
    auto engine = MakeEngine();
    std::string normalised;
    for (std::size_t i = 0; i < kLines.size(); ++i) {
        const auto row = static_cast<std::int32_t>(i + 1);
        const std::string* line = engine->NormaliseRow(TapeLine{kLines[i], true}, row);
        ASSERT_TRUE(line && !line->empty());
        normalised += *line + "\n";
        engine->CheckRow(row);
    }
    EXPECT_EQ(normalised, "x,1\ny,2\nx,3\n,4\ny,1\nz,20\n,20\n");
    ExpectFindings(*engine);
}

TEST(TapevetRowBatches, BatchesCheckedApartAndTakenInInRowOrder) {
    // Batches of rows 1-2, 3-5 and 6-7, each with a row of its own, checked
    // last batch first: only taking them in follows row order.
    auto engine = MakeEngine();
    engine->Prepare();
    const std::vector<std::pair<int, int>> spans = {{1, 2}, {3, 5}, {6, 7}};
    std::vector<RowState> states(spans.size());
    std::vector<RowBatch> batches(spans.size());
    for (std::size_t k = spans.size(); k-- > 0;) {
        engine->PrepareRow(states[k]);
        engine->StartBatch(batches[k], spans[k].first);
        for (int row = spans[k].first; row <= spans[k].second; ++row)
            engine->ProcessLine(TapeLine{kLines[static_cast<std::size_t>(row - 1)], true}, row, states[k], batches[k]);
    }
    std::vector<RowBatch*> order;
    for (auto& b : batches) order.push_back(&b);
    for (int shard = UniqueValueSet::kShards; shard-- > 0;) engine->ResolveUniques(order, shard);
    std::string normalised;
    for (const RowBatch& b : batches) {
        EXPECT_FALSE(b.failure);
        engine->Merge(b);
        normalised += b.normalised;
    }
    EXPECT_EQ(normalised, "x,1\ny,2\nx,3\n,4\ny,1\nz,20\n,20\n");
    ExpectFindings(*engine);
}

TEST(TapevetRowBatches, AFailureKeepsTheRowsBeforeIt) {
    // RuleI15ND reads an all-digit value as an integer: one beyond the int
    // range stops the pass with the conversion's error.
    Settings().Reset();
    auto engine = std::make_unique<TapeEngine>();
    engine->AddFieldRule(std::make_shared<FieldRule>(engine->DefineField("G", "G", EDatatype::Text, nullptr)));
    engine->AddTransformation(TransformationRuleFactory::Make("RuleI15ND", "G"));
    engine->Prepare();
    RowState state;
    engine->PrepareRow(state);
    RowBatch batch;
    engine->StartBatch(batch, 1);
    for (const char* cell : {"3", "9", "99999999999", "4"})
        engine->ProcessLine(TapeLine{cell, true}, batch.firstRow + batch.rowsDone, state, batch);
    ASSERT_TRUE(batch.failure);
    EXPECT_EQ(batch.rowsDone, 3);
    EXPECT_EQ(batch.normalised, "3\nND\n");
    try {
        std::rethrow_exception(batch.failure);
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "stoi argument out of range");
    }
}

}  // namespace
