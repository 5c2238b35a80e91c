// The 14-digit texts of result cells, by the kind of value a result column
// holds: zeros and whole numbers (codes, counts, unset figures), short
// decimals (rates and factors of the assumptions) and full doubles
// (computed figures), and a mix of them in the shares of a result file.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/cell_number.h"

namespace {

std::vector<double> Values(int kind) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> values;
    for (int i = 0; i < 100000; ++i) {
        const int k = kind < 3 ? kind : (i % 10 < 4 ? 0 : (i % 10 < 6 ? 1 : 2));
        if (k == 0)
            values.push_back(i % 3 == 0 ? 0.0 : std::floor(unit(random) * 1000));
        else if (k == 1)
            values.push_back(std::floor(unit(random) * 10000) / 1000);
        else
            values.push_back(unit(random) * std::pow(10.0, std::floor(unit(random) * 10) - 3));
    }
    return values;
}

void BM_General14(benchmark::State& state) {
    const std::vector<double> values = Values(static_cast<int>(state.range(0)));
    std::string text;
    text.reserve(values.size() * 24);
    for (auto _ : state) {
        text.clear();
        for (const double value : values) cellnumber::AppendGeneral14(value, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
// 0: zeros and whole numbers, 1: short decimals, 2: full doubles, 3: the mix.
BENCHMARK(BM_General14)->DenseRange(0, 3);

}  // namespace
