/*
 * Drives the algorithm's steps in a fixed order, first over a chunk's loans in PrepareLoans and
 * then per scenario in RunPipeline. ForEachGroup carries the loan loops, and each call finishes
 * before the next starts, so a later loop can rely on what an earlier one stored for all loans.
 * Within a loop the groups may run side by side, while the steps of one group keep their order.
 * Results pass from step to step through the algorithm's state, not through return values.
 */
#include "families/common/family_run_steps.h"

#include <cstdio>
#include <string>
#include <utility>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "core/parallel_groups.h"
#include "core/debug_log.h"
#include "results/result_algo.h"
#include "results/result_catalog.h"

namespace family_run {

namespace {

// The scale value at which the EDW and UKP final steps run.
constexpr int kLastScenarioValue = 7;
// The source line of the EDW and UKP drivers' debug record.
constexpr int kPipelineDebugLine = 64;

// Scenario 7 gives "assumptions_->aScenario=7"; 32 characters are ample for six significant digits
// with sign and exponent.
std::string ScenarioDebugText(int scenario) {
    char number[32];
    std::snprintf(number, sizeof number, "%.6g", static_cast<double>(scenario));
    return std::string("assumptions_->aScenario=") + number;
}

}  // namespace

// Cuts the list into consecutive slices without splitting a group. With 10 rows per slice, groups
// of 6, 3, 5 and 12 rows run as {6, 3}, {5} and {12}. An empty list calls nothing.
void ForEachGroup(std::span<const LoanGroup> groups, const std::function<void(const LoanGroup&)>& body,
                  long long rowsPerSlice) {
    std::size_t begin = 0;
    while (begin < groups.size()) {
        // The test `end == begin` admits the first group whatever its size; without it a group
        // larger than the limit would leave the slice empty and the outer loop would not advance.
        std::size_t end = begin;
        long long rows = 0;
        while (end < groups.size() &&
               (end == begin || rowsPerSlice <= 0 || rows + static_cast<long long>(groups[end].size()) <= rowsPerSlice))
            rows += static_cast<long long>(groups[end++].size());
        const int count = static_cast<int>(end - begin);
        // The index handed to the body counts from the start of the slice, so `begin` is added
        // back.
        parallel_groups::ForEachGroupInBlocks(count, parallel_groups::GroupsPerBlock(count), rows,
                                              [&](int i) { body(groups[begin + static_cast<std::size_t>(i)]); });
        begin = end;
    }
}

// With three input files index 2 is the last.
bool IsLastDataFile(const AlgoManager& manager, int dataFileIndex) {
    return dataFileIndex == static_cast<int>(manager.GetAssumptions()->dataFileInputs_.size()) - 1;
}

void PrepareLoans(AlgoManager& manager, int dataFileIndex) {
    AlgoCountryBaseSuper& algorithm = *manager.GetAlgorithm();
    algorithm.CheckRequiredAssumptions();
    // A separate loop, so that all borrower groups are prepared before the first property group.
    ForEachGroup(manager.BorrowerGroups().Groups(),
                 [&algorithm](const LoanGroup& group) { algorithm.PrepareBorrowerGroup(group); });
    // Every loan adds its balance by year to the pool.
    ForEachGroup(
        manager.PropertyGroups().Groups(),
        [&algorithm](const LoanGroup& group) {
            algorithm.PreparePropertyGroup(group);
            for (int row : group) algorithm.PrepareLoan(row);
        },
        kRowsPerSliceOfYearSums);
    if (IsLastDataFile(manager, dataFileIndex)) algorithm.CalcGeoConcentration();
}

void StartScenario(AlgoManager& manager, const char* function, int line) {
    const int scenario = manager.GetAssumptions()->aScenario;
    if (DebugLogEnabled) rmbs::logWriter::WriteDebugRecord("Debug", function, line, ScenarioDebugText(scenario));
    // A manager without a catalogue skips the reports, but the overridden fields are locked all
    // the same.
    if (ResultCatalog* catalog = manager.GetResultCatalog())
        for (int k = 0; k < catalog->ReportCount(); ++k) catalog->GetReport(k)->SetScenario(scenario);
    manager.GetDataContainer()->LockOverriddenFields();
}

void EndScenario(AlgoManager& manager) {
    const int scenario = manager.GetAssumptions()->aScenario;
    if (ResultCatalog* catalog = manager.GetResultCatalog())
        for (int k = 0; k < catalog->ReportCount(); ++k) catalog->GetReport(k)->EndScenario(scenario);
}

void RunPipeline(AlgoManagerFamily& manager, AlgoFamilyPipeline& algo, bool isFirstScenario, int dataFileIndex,
                 const char* function) {
    // Taken before the scenario starts and handed back after the last loan loop. If a step throws
    // in between, neither NotifyEndOfRows nor EndScenario is reached.
    AlgoManagerFamily::EndOfRowWork endOfRowWork = manager.TakeEndOfRowWork();
    StartScenario(manager, function, kPipelineDebugLine);
    algo.PrepareScenario(isFirstScenario);
    // Every group loop of the run walks the groups in the maps' order.
    const std::span<const LoanGroup> borrowers = manager.BorrowerGroups().Groups();
    const std::span<const LoanGroup> properties = manager.PropertyGroups().Groups();

    // Every prepared loan sets the run date that the later steps read (the
    // last one's stays, when the loop ends).
    ForEachGroup(properties, [&](const LoanGroup& group) {
        for (int row : group) {
            algo.PrepareLoanData(row);
            algo.CalcApplLoanInterestRate(row);
        }
        // Runs once all loans of the property have their data and interest rate.
        algo.CalcPropertyFields_BP(group, isFirstScenario);
    });
    // The first scenario adds every loan's balance by month to the pool.
    ForEachGroup(
        borrowers,
        [&](const LoanGroup& group) {
            // A loop of its own, so that the indexed values of all the borrower's loans exist
            // before the borrower fields are worked out; the loan steps after it follow those
            // fields.
            for (int row : group) algo.CalcPropValueIndexed_BP(row);
            algo.CalcBorrowerFields_B(group, isFirstScenario);
            for (int row : group) {
                algo.CalcCLTVIndexedIO(row);
                algo.CalcOLTVAndDTI_B(row);
            }
        },
        isFirstScenario ? kRowsPerSliceOfMonthSums : kWholeList);
    // A pool step between two loops: it runs on the calling thread, after all borrower fields and
    // before the first foreclosure frequency step.
    algo.CalcGeoConcentrationAdj(isFirstScenario);
    ForEachGroup(borrowers, [&](const LoanGroup& group) {
        for (int row : group) {
            algo.CalcBaseFoF_B(row);
            algo.CalcBaseFofLenderAdj_B(row);
            algo.CalcBorrowerHits(row);
            algo.CalcLoanHits(row);
            algo.CalcRestructuringArrangmentHit(row);
            algo.CalcOtherHits(row);
            algo.CalcFoFAdjperLoan_B(row);
            algo.CalcLoanFF_B(row);
        }
    });
    ForEachGroup(properties, [&](const LoanGroup& group) {
        for (int row : group) {
            algo.CalcJumboFactor_BP(row);
            algo.CalcMVD_BP(row);
            algo.CalcNetProceeds_BP(row);
        }
        // Takes the whole property, so it waits for the net proceeds of each of its loans.
        algo.CalcPariPassuNetProceeds_BP(group, isFirstScenario);
    });
    {
        // Closed on a failure as well: what the loop added stands as it would
        // in the pool itself.
        struct YearlyRecoverySums {
            AlgoFamilyPipeline& algo;
            explicit YearlyRecoverySums(AlgoFamilyPipeline& a) : algo(a) { algo.OpenYearlyRecoverySums(); }
            // A destructor is implicitly noexcept, so an exception leaving CloseYearlyRecoverySums
            // would end the program.
            ~YearlyRecoverySums() { algo.CloseYearlyRecoverySums(); }
            // A copy would close the same sums twice.
            YearlyRecoverySums(const YearlyRecoverySums&) = delete;
            YearlyRecoverySums& operator=(const YearlyRecoverySums&) = delete;
        } sums(algo);
        // The enclosing block ends right after this loop, which closes the sums before
        // FillYearlyResults reads them.
        ForEachGroup(
            borrowers,
            [&](const LoanGroup& group) {
                algo.CalcCLTVIndexed_B(group);
                for (int row : group) {
                    algo.CalcFinalRR_B(row, isFirstScenario);
                    algo.AddFloatingBalance(row);
                    algo.AccumulatePoolResults(isFirstScenario, row);
                }
            },
            kRowsPerSliceOfYearSums);
    }
    // The yearly results depend on the sums alone: one filling gives what
    // one per borrower group would.
    if (!borrowers.empty()) algo.FillYearlyResults();
    manager.NotifyEndOfRows(std::move(endOfRowWork));
    algo.CalcAmortisationProfile(isFirstScenario);
    algo.CalcScenarioWAFF(isFirstScenario);
    if (manager.GetAssumptions()->aScenario == kLastScenarioValue) {
        const bool isLast = IsLastDataFile(manager, dataFileIndex);
        // Comes first because the final results multiply the performing WAFF by the factor applied
        // here.
        algo.CalcPortfolioAdjFactor(kLastScenarioValue, isLast);
        // Ascending order matters: each value works from the scale position of the value below it.
        for (int value = 1; value <= kLastScenarioValue; ++value) algo.CalcFinalScenarioResults(value, isLast);
        // Cannot be merged with the loop above: the concentration of value 1 already reads the
        // exposure matrix at ScenarioValueB_, or one beyond it, and those entries are filled by
        // the final results of other values. Value 1 must also come first, since it builds the
        // maturity windows and sets the test the others use.
        for (int value = 1; value <= kLastScenarioValue; ++value) algo.CalcIOMaturityConcentration(value, isLast);
    }
    // Placed after the final steps, so the reports hear of the end when the pool figures stand.
    EndScenario(manager);
}

}  // namespace family_run
