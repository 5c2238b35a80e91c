// Transformation rules over tape-like cells: the per-cell cost of the date,
// decimal and removal chains, and of a cell as long as a tape line allows.

#include "tapevet/transformation_rule_factory.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

// The rule is made once, outside the timed loop, so the figures hold the cost of applying it and
// not of making it.
void RunRule(benchmark::State& state, const char* key, const std::vector<std::string>& cells) {
    TransformationRule rule = TransformationRuleFactory::Make(key, "F");
    const NoListField field;
    std::atomic<bool> removed{false};
    std::string value;
    int32_t row = 0;
    for (auto _ : state) {
        for (const std::string& cell : cells) {
            // The rule works on the string in place, so each cell is copied afresh and `cells`
            // stays as given for the next pass. The copy is part of the measured time.
            value = cell;
            // The row number runs on across passes: with the nine dates, the second pass begins at
            // row 10.
            rule.ApplyInPlace(++row, value, field, removed);
            benchmark::DoNotOptimize(value);
        }
    }
    // Counts cells rather than passes, so lists of different lengths compare by items per second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cells.size()));
}

const std::vector<std::string> kDates = {"2015-06-30", "31/12/2010", "Q2-2015", "2015-Q3", "42185",
                                         "1/1/05",     "ND",         "",        "30.06.2015 x"};
const std::vector<std::string> kDecimals = {"125000.50", "-3", "ND", "", "1,5", "99999999.99"};
const std::vector<std::string> kBalances = {"125000.50", "0", "-0.0", "ND5", "0.5", "250000"};

void BM_DateDefaultNull(benchmark::State& state) { RunRule(state, "RuleDateDefaultNull", kDates); }
void BM_DecimalNull(benchmark::State& state) { RunRule(state, "RuleDecimalNull", kDecimals); }
void BM_RemoveLoanIfLessEqualZero(benchmark::State& state) {
    RunRule(state, "RuleRemoveLoanIfLessEqualZero", kBalances);
}
void BM_DateDefaultNullLongCell(benchmark::State& state) {
    // Both cells are 31998 characters: 11 of date and space plus 31987 letters, and a run of
    // digits alone.
    RunRule(state, "RuleDateDefaultNull", {"01/02/2010 " + std::string(31987, 'x'), std::string(31998, '7')});
}

BENCHMARK(BM_DateDefaultNull);
BENCHMARK(BM_DecimalNull);
BENCHMARK(BM_RemoveLoanIfLessEqualZero);
BENCHMARK(BM_DateDefaultNullLongCell);

}  // namespace
