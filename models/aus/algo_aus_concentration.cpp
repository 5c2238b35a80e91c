// Geographic concentration of the pool: the state, region and postcode hits
// with their top lists (chunk's first scenario), and every scenario the
// hits of each row and the pool balance of the included loans.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/checked_read.h"
#include "core/int_text.h"
#include "core/lookup_list.h"
#include "core/parallel_groups.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/list_item_reads.h"
#include "engine/loan_reads.h"
#include "models/aus/algo_aus.h"
#include "models/aus/largest_first_sort.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h):
// the state and region classes are what the translation lists give the
// bands of the loan's postcode; the hits and sums are sized by the state
// and region lists, which a class outside them names.
namespace aus_concentration_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsAUS::List;
const SlotRead kByState{kOwn, "lstCountryState", {ByCode("propPostCodeInt")}};
const SlotRead kByRegion{kOwn, "lstCountryRegion", {ByCode("propPostCodeInt")}, {.wording = Wording::kSubscript}};
const SlotRead kGeographicLimit{kOwn, "aGeographicLimit", {ByCode("propPostCodeInt")}};
const SlotRead kGeographicPenalty{kOwn, "aGeographicPenalty", {ByCode("propPostCodeInt")}};
const ItemRead kTranslateCountryRegion{kOwn, "lstTranslateCountryRegion", "propPostCodeInt", Miss::kRefuse};
}  // namespace aus_concentration_reads

namespace {

struct RegionRecord {
    int regionClass = 0;
    double balance = 0.0;
};

struct PostcodeRecord {
    int postcode = 0;
    double balance = 0.0;
    int firstRow = 0;
};

// The hit of a share above its limit: the excess share scaled into the
// penalty, never below 1.
double ExcessHit(double share, double limit, double penalty) {
    return std::max(1.0, (share - limit) / share * (penalty - 1) + 1);
}

// Rows of one block of the per-scenario hits: a few look-ups each.
constexpr int kConcentrationRowsPerBlock = 2048;

}  // namespace

void AlgoAUS::CalcPoolConcentration(int rowCount, bool isFirstScenario) {
    if (isFirstScenario) BuildConcentration(rowCount);

    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    AlgoStateAUS& s = State();
    s.poolBalance_ = 0.0;
    // Each row writes only its own cells and reads the hits, so the blocks
    // of rows run on all threads; the pool balance takes the rows' balances
    // in row order.
    const int blocks = rowCount <= 0 ? 0 : (rowCount - 1) / kConcentrationRowsPerBlock + 1;
    parallel_groups::ForEachGroupInBlocks(blocks, 1, rowCount, [&](int block) {
        const int end = std::min(rowCount, (block + 1) * kConcentrationRowsPerBlock);
        for (int row = block * kConcentrationRowsPerBlock; row < end; ++row) {
            // The hits are sized by the state and region lists: a class
            // outside them names the list.
            namespace r = aus_concentration_reads;
            const DataFieldBase& postcode = LUMO_COLUMN(t, propPostCodeInt, row);
            LUMO_COLUMN(t, cGeographicConcentrationHit, row)
                .SetNumber(row, r::kByState(a.acGeographicHit,
                                            loan_read::Code(LUMO_COLUMN(t, cStateClass, row).GetInt(row), postcode),
                                            row));
            LUMO_COLUMN(t, cRegionConcentrationHit, row)
                .SetNumber(row, r::kByRegion(a.regionHit_,
                                             loan_read::Code(LUMO_COLUMN(t, cRegionClass, row).GetInt(row), postcode),
                                             row));
            const auto hit = a.postcodeHit_.find(LUMO_COLUMN(t, propPostCodeInt, row).GetInt(row));
            if (hit != a.postcodeHit_.end())
                LUMO_COLUMN(t, cPostcodeConcentrationHit, row).SetNumber(row, hit->second);
            ClearExcludedLoanBal(row);
            OrderedPoolSum::Add(s.poolBalance_, LUMO_COLUMN(t, loanBalCurr, row).GetNumber(row));
        }
    });
}

void AlgoAUS::BuildConcentration(int rowCount) {
    DataContainerAUS& t = AUS();
    AssumptionsAUS& a = Set();
    AlgoStateAUS& s = State();
    const LookupList& states = a.GetLookupList("lstCountryState");
    const LookupList& regions = a.GetLookupList("lstCountryRegion");

    // Balances by state class, by region class and by postcode (in the order
    // the postcodes are first met), every row included or not.
    const std::size_t stateCount = static_cast<std::size_t>(states.ItemCount()) + 1;
    std::vector<double> stateBalance(stateCount, 0.0);
    std::vector<int> stateFirstRow(stateCount, -1);
    std::vector<RegionRecord> regionRecords(static_cast<std::size_t>(regions.ItemCount()) + 1);
    for (std::size_t i = 0; i < regionRecords.size(); ++i) regionRecords[i].regionClass = static_cast<int>(i);
    std::vector<bool> regionMet(regionRecords.size(), false);
    int regionsMet = 0;
    std::vector<PostcodeRecord> postcodes;
    std::unordered_map<int, std::size_t> postcodePosition;

    s.poolBalance_ = 0.0;
    s.maxBalances_.reserve(s.maxBalances_.size() + static_cast<std::size_t>(std::max(0, rowCount)));
    for (int row = 0; row < rowCount; ++row) {
        const double balance = LUMO_COLUMN(t, loanBalCurr, row).GetNumber(row);
        s.poolBalance_ += balance;
        s.maxBalances_.push_back(LUMO_COLUMN(t, cTotalMaxBal, row).GetValue(row));

        // The sums are sized by the state and region lists: a class outside
        // them names the list.
        const DataFieldBase& postcodeColumn = LUMO_COLUMN(t, propPostCodeInt, row);
        const int stateClass = LUMO_COLUMN(t, cStateClass, row).GetInt(row);
        aus_concentration_reads::kByState(stateBalance, loan_read::Code(stateClass, postcodeColumn), row);
        const auto state = static_cast<std::size_t>(stateClass);
        if (stateFirstRow[state] < 0) stateFirstRow[state] = row;
        stateBalance[state] += balance;

        const int regionClass = LUMO_COLUMN(t, cRegionClass, row).GetInt(row);
        aus_concentration_reads::kByRegion(regionRecords, loan_read::Code(regionClass, postcodeColumn), row);
        // Its name and text are the region's in the concentration results.
        if (!regions.CarriesValue(regionClass)) [[unlikely]]
            ThrowNoListItem("lstCountryRegion", row, "of ID " + IntToString(regionClass),
                            ", the region class lstTranslateCountryRegion gives the loan's propPostCodeInt");
        const auto region = static_cast<std::size_t>(regionClass);
        regionRecords[region].balance += balance;
        if (!regionMet[region]) {
            regionMet[region] = true;
            ++regionsMet;
        }

        const int postcode = LUMO_COLUMN(t, propPostCodeInt, row).GetInt(row);
        const auto [at, added] = postcodePosition.try_emplace(postcode, postcodes.size());
        if (added) postcodes.push_back({postcode, 0.0, row});
        postcodes[at->second].balance += balance;
    }
    SortLargestFirst(s.maxBalances_);
    const double pool = s.poolBalance_;

    // States: the share above the state's limit, rounded as the limits are
    // given, scaled into its penalty.
    for (std::size_t k = 1; k < stateCount; ++k) {
        const double share = RoundDecimals(13, stateBalance[k] / pool);
        double hit = 1.0;
        if (share > 0) {
            const int row = stateFirstRow[k];
            const loan_read::Index state = loan_read::Code(static_cast<int>(k), LUMO_COLUMN(t, propPostCodeInt, row));
            const double limit = aus_concentration_reads::kGeographicLimit(a.aGeographicLimit, state, row);
            const double penalty = aus_concentration_reads::kGeographicPenalty(a.aGeographicPenalty, state, row);
            const double excess = RoundDecimals(15, (share - limit) / share);
            hit = std::max(1.0, excess * (penalty - 1) + 1);
        }
        a.acGeographicHit[k] = hit;
    }

    // Regions: the largest first; ties keep the order of their classes.
    const std::size_t regionTop =
        std::min(static_cast<std::size_t>(std::max(0, a.aRegionTopNumber)), regionRecords.size());
    std::stable_sort(regionRecords.begin(), regionRecords.end(),
                     [](const RegionRecord& x, const RegionRecord& y) { return x.balance > y.balance; });
    a.acTopRegionString.emplace_back();
    a.acTopRegionConcent.push_back(0.0);
    a.acTopRegionConcentRatio.push_back(0.0);
    a.acTopRegionHit.push_back(0.0);
    const std::size_t regionTotal = a.acTopRegionConcent.size() - 1;
    for (std::size_t i = 0; i < regionTop && i < static_cast<std::size_t>(regionsMet); ++i) {
        const RegionRecord& record = regionRecords[i];
        const double share = record.balance / pool;
        // not a loan's value: a region of the pool's top list, which every loan's region class was checked
        // against above
        const std::string& name = regions.GetNameOfValue(record.regionClass);
        const bool exempt = name == "ACT" || name == "TAS" || name == "NT";
        const double hit = exempt ? 1.0 : ExcessHit(share, a.aRegionLimit, a.aRegionPenalty);
        CheckedAt(a.regionHit_, static_cast<std::size_t>(record.regionClass)) = hit;
        // not a loan's value: as above
        a.acTopRegionString.push_back(regions.GetDisplayNameOfValue(record.regionClass));
        a.acTopRegionConcent.push_back(record.balance);
        a.acTopRegionConcentRatio.push_back(share);
        a.acTopRegionHit.push_back(hit);
        a.acTopRegionConcent[regionTotal] += record.balance;
        a.acTopRegionConcentRatio[regionTotal] += share;
    }

    // Postcodes: the largest first; ties keep the order they were met in.
    const std::size_t postcodeTop =
        std::min(static_cast<std::size_t>(std::max(0, a.aPostcodeTopNumber)), postcodes.size());
    std::stable_sort(postcodes.begin(), postcodes.end(),
                     [](const PostcodeRecord& x, const PostcodeRecord& y) { return x.balance > y.balance; });
    a.acTopPostcodeString.emplace_back();
    a.acTopPostcodeLimit.push_back(0.0);
    a.acTopPostcodeActual.push_back(0.0);
    a.acTopPostcodeHit.push_back(0.0);
    const std::size_t postcodeTotal = a.acTopPostcodeLimit.size() - 1;
    for (std::size_t i = 0; i < postcodeTop; ++i) {
        const PostcodeRecord& record = postcodes[i];
        const double share = record.balance / pool;
        const double hit = ExcessHit(share, a.aPostcodeLimit, a.aPostcodePenalty);
        a.postcodeHit_.try_emplace(record.postcode, hit);
        const SpectrumClass& regionBands =
            BoundSpectrum(a.lstPostcodeRegionIntermClass, "lstPostcodeRegionIntermClass", record.firstRow);
        const int regionClass =
            Translate(lists_.translateCountryRegion, aus_concentration_reads::kTranslateCountryRegion, regionBands,
                      LUMO_COLUMN(t, propPostCodeInt, record.firstRow), record.postcode, record.firstRow);
        // not a loan's value: the region of a postcode of the pool's top list, which the loan it was first met
        // in was checked against above
        a.acTopPostcodeString.push_back(regions.GetDisplayNameOfValue(regionClass) + " (" +
                                        IntToString(record.postcode) + ")");
        a.acTopPostcodeLimit.push_back(record.balance);
        a.acTopPostcodeActual.push_back(share);
        a.acTopPostcodeHit.push_back(hit);
        a.acTopPostcodeLimit[postcodeTotal] += record.balance;
        a.acTopPostcodeActual[postcodeTotal] += share;
    }
}
