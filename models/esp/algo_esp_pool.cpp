// The regional concentration of a chunk's current balance.

#include <map>
#include <stdexcept>

#include "engine/algo_step_checks.h"
#include "models/esp/algo_esp.h"

void AlgoESP::CalcPoolConcentration(int rowCount, bool /*isFirstScenario*/) {
    if (rowCount <= 0) return;
    DataContainerESP& dc = Esp();
    AssumptionsESP& a = Spanish();
    const DataFieldBase& region = LUMO_COLUMN(dc, propRegion2, 0);
    const DataFieldDecimal& balance = LUMO_COLUMN(dc, cTotalBalCurrLoan, 0);

    // Every row of the chunk, in row order, by region in ascending order; the
    // first row of a region names it when its entry is missing.
    struct RegionSum {
        double sum = 0.0;
        int firstRow = 0;
    };
    std::map<int, RegionSum> regions;
    double total = 0.0;
    for (int row = 0; row < rowCount; ++row) {
        const double value = balance.GetValue(row);
        auto [it, added] = regions.try_emplace(ValueCode(region, row));
        if (added) it->second.firstRow = row;
        it->second.sum += value;
        total += value;
    }

    // A concentrated region's entry is set to the concentration hit, whatever
    // it was configured (an entry above the hit comes down to it), and
    // nothing puts the configured entry back: a region concentrated in one
    // chunk or scenario keeps the hit for the rest of the run.
    const double threshold = a.aGeoConcHitThreshold * total;
    for (const auto& [code, share] : regions) {
        if (!(share.sum > threshold)) continue;
        if (code < 0 || code >= static_cast<int>(a.aGeoConcentrationHit.size()))
            throw std::out_of_range(AssumptionFailureText("aGeoConcentrationHit", share.firstRow));
        // not a loan's value: the pool's concentrated region, checked above, takes the concentration hit
        a.aGeoConcentrationHit[static_cast<std::size_t>(code)] = a.aGeoConcHit;
    }
}
