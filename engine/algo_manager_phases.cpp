// The phase pipeline of a chunk: the order in which the algorithm's steps run
// over the loans and groups, and which loops run on several threads.

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "core/debug_log.h"
#include "core/time_profiler.h"
#include "engine/algo_manager.h"
#include "engine/algo_step_checks.h"
#include "engine/country_registry.h"
#include "engine/loan_fof_steps.h"
#include "core/parallel_groups.h"
#include "results/result_catalog.h"

namespace {

const char* const kRunFunction = "AlgoManager::Run";

// Every row of the map's groups, group after group.
std::vector<int> RowsInGroupOrder(const GroupMap& map) {
    std::vector<int> rows;
    for (const LoanGroup& group : map) rows.insert(rows.end(), group.begin(), group.end());
    return rows;
}

void ForEachGroupInParallel(const GroupMap& map, const std::function<void(const LoanGroup&)>& step) {
    const auto& groups = map.Groups();
    parallel_groups::ForEachGroup(static_cast<int>(groups.size()),
                                  [&](int i) { step(groups[static_cast<std::size_t>(i)]); });
}

}  // namespace

void AlgoManager::ForEachGroupInOrder(const GroupMap& map, const std::function<void(const LoanGroup&)>& step) {
    if (groupStepsInParallel_) {
        ForEachGroupInParallel(map, step);
        return;
    }
    for (const LoanGroup& group : map) step(group);
}

void AlgoManager::RunAlongsideEndOfRowReports(int count, std::function<void(int)> body) {
    alongsideReports_ = {count, std::move(body)};
}

void AlgoManager::PrepareLoans(int dataFileIndex) {
    algorithm_->CheckRequiredAssumptions();
    // A preparation step that works a loan's columns out sees the overridden
    // ones as the scenario runs will.
    dataContainer_->LockOverriddenFields();
    ForEachGroupInOrder(borrowerGroups_, [this](const LoanGroup& group) {
        for (int row : group) algorithm_->PrepareLoan(row);
    });
    if (dataFileIndex == static_cast<int>(assumptions_->dataFileInputs_.size()) - 1)
        algorithm_->CalcGeoConcentration();
}

void AlgoManager::CalculatePreLoansForGroup(const LoanGroup& group) {
    for (int row : group) {
        algorithm_->CalcLoanPre(row);
        algorithm_->CalcLoanTerm(row);
    }
    algorithm_->CalcGroupTotalBalBorr(group);
}

void AlgoManager::CalculatePostLoansForGroup(const LoanGroup& group) { algorithm_->CalcGroupTotalPropValueBorr(group); }

void AlgoManager::CalculationGroupPreLoans(const GroupMap& groups) {
    TimeProfiler::Enter("LOAN_CALCS_PRE", "AlgoManager::CalculationGroupPreLoans");
    ForEachGroupInParallel(groups, [this](const LoanGroup& group) { CalculatePreLoansForGroup(group); });
}

void AlgoManager::CalculateRecoveryForGroup(const LoanGroup& group, bool isFirstScenario) {
    for (int row : group) algorithm_->CalcLoanRecovery(row, isFirstScenario);
    algorithm_->CalcPerBorrowerTotals(group);
    algorithm_->CalcBorrowerRRAndLS(group);
    for (int row : group) algorithm_->CalcLoanRRAndLS(row);
}

bool AlgoManager::ReportsTakeRow(int row) const {
    return !reportsLeaveOutExcluded_ || LUMO_COLUMN(*dataContainer_, cLoanCount, row).GetInt(row) != 0;
}

void AlgoManager::RunEndOfRowReports(const GroupMap& order, AlongsideWork alongside) {
    std::vector<int> rows;
    if (resultCatalog_) {
        rows.reserve(static_cast<std::size_t>(std::max(rowCount_, 0)));
        for (const LoanGroup& group : order)
            for (int row : group)
                if (ReportsTakeRow(row)) rows.push_back(row);
    }
    std::optional<ResultCatalog::EndOfRowPass> reports;
    if (resultCatalog_) reports.emplace(*resultCatalog_, std::move(rows));
    const int reportTasks = reports ? reports->TaskCount() : 0;
    const int otherTasks = alongside.body ? alongside.count : 0;
    std::exception_ptr otherFailure;
    try {
        parallel_groups::ForEachGroupInBlocks(reportTasks + otherTasks, 1, rowCount_, [&](int task) {
            if (task < reportTasks)
                reports->RunTask(task);
            else
                alongside.body(task - reportTasks);
        });
    } catch (...) {
        otherFailure = std::current_exception();
    }
    // The reports' failures come first, as they would row by row.
    if (reports) reports->Finish();
    if (otherFailure) std::rethrow_exception(otherFailure);
}

void AlgoManager::Run(bool isFirstScenario, int /*dataFileIndex*/) {
    // The work to run beside the reports belongs to this run only.
    AlongsideWork alongside = std::move(alongsideReports_);
    alongsideReports_ = {};
    AlgoCountryBaseSuper& algo = *algorithm_;
    const int scenario = assumptions_->aScenario;
    rmbs::logWriter::WriteDebugRecord("Debug", kRunFunction, 270,
                                      "assumptions_->aScenario=" + std::to_string(scenario));
    if (resultCatalog_)
        for (int k = 0; k < resultCatalog_->ReportCount(); ++k) resultCatalog_->GetReport(k)->SetScenario(scenario);
    dataContainer_->LockOverriddenFields();

    TimeProfiler::Enter("LOAN_CALCS", kRunFunction);
    algo.PrepareScenario(isFirstScenario);

    const bool everyRowFirst =
        country_registry::Needs(firstConfiguredModelCode_, &CountryClasses::runsPreLoansOverEveryRowFirst);
    CalculationGroupPreLoans(everyRowFirst ? allRowGroups_ : borrowerGroups_);
    ForEachGroupInOrder(propertyGroups_, [&algo](const LoanGroup& group) { algo.CalcGroupSumMthlyIntPmt(group); });
    algo.CalcPropertyGroups(rowCount_);
    algo.CalcPoolConcentration(rowCount_, isFirstScenario);
    if (everyRowFirst && assumptions_->filterPreLoanEnable_) {
        CalculationGroupPreLoans(borrowerGroups_);
        TimeProfiler::Leave();
    }
    TimeProfiler::Leave();

    TimeProfiler::Enter("LOAN_CALCS_POST", kRunFunction);
    ForEachGroupInParallel(borrowerGroups_, [this](const LoanGroup& group) { CalculatePostLoansForGroup(group); });
    TimeProfiler::Leave();

    TimeProfiler::Enter("LOAN_CALCS_DTI", kRunFunction);
    ForEachGroupInParallel(dtiGroups_, [&algo](const LoanGroup& group) {
        algo.CalcGroupTotalMDIBorr(group);
        for (int row : group) {
            algo.CalcNetIncome(row);
            algo.CalcDTIBorr(row);
            algo.CalcDTIClass(row);
        }
    });
    TimeProfiler::Leave();

    TimeProfiler::Enter("LOAN_CALCS_FF", kRunFunction);
    ForEachGroupInParallel(borrowerGroups_, [&algo](const LoanGroup& group) {
        for (int row : group) algo.CalcPropValueLatestAdj(row);
    });
    ForEachGroupInOrder(propertyGroups_, [&algo](const LoanGroup& group) { algo.CalcPropertyGroupCLTV(group); });
    ForEachGroupInParallel(borrowerGroups_, [&algo](const LoanGroup& group) {
        algo.CalcGroupPropValueLatestAdj(group);
        for (int row : group) {
            algo.CalcPropIndex(row);
            algo.CalcIndexation(row);
            algo.CalcIndexedPropValue(row);
            algo.CalcLTVBand(row);
        }
        algo.CalcGroupAggregOLTV(group);
        for (int row : group) RunLoanFoFSteps(algo, row);
    });
    TimeProfiler::Leave();

    TimeProfiler::Enter("LOAN_CALCS_RR", kRunFunction);
    auto marketValue = [&algo](const LoanGroup& group) {
        for (int row : group) algo.CalcBaseMVD(row);
        algo.CalcJumboAdj(group);
        for (int row : group) algo.CalcMVDHits(row);
        for (int row : group) {
            algo.CalcMVDHitTotal(row);
            algo.CalcMVDAdj(row);
            algo.CalcPropValuePostMVDAdj(row);
        }
    };
    if (groupStepsInParallel_) {
        // A group's recovery reads only the group's own rows: it follows its
        // market value decline on the same thread, in the same loop.
        ForEachGroupInParallel(propertyGroups_, [&](const LoanGroup& group) {
            marketValue(group);
            CalculateRecoveryForGroup(group, isFirstScenario);
        });
    } else {
        ForEachGroupInParallel(propertyGroups_, marketValue);
        for (const LoanGroup& group : propertyGroups_) CalculateRecoveryForGroup(group, isFirstScenario);
    }
    TimeProfiler::Leave();

    TimeProfiler::Enter("LOAN_CALCS_RR_LE", kRunFunction);
    ForEachGroupInOrder(propertyGroups_, [&algo, isFirstScenario](const LoanGroup& group) {
        for (int row : group) algo.CheckLoanEligibility(row, isFirstScenario);
    });
    algo.CheckPoolEligibility(rowCount_);
    TimeProfiler::Leave();

    TimeProfiler::Enter("LOAN_CALCS_RR_AMMO", kRunFunction);
    if (groupStepsInParallel_) {
        // The amortisation of a loan touches its own rows only, and what it
        // adds to the pool it adds in order: the loop takes the loans one by
        // one in group order, so that the threads share a large group too
        // and the pool sums see the loans in the same order. The reports
        // then take the rows in that order, each group of reports that
        // share no calculation on a thread of its own, while the other
        // threads do the work handed in for this phase.
        const std::vector<int> rows = RowsInGroupOrder(propertyGroups_);
        parallel_groups::ForEachGroup(static_cast<int>(rows.size()), [&](int i) {
            algo.CalcLoanAmortisation(rows[static_cast<std::size_t>(i)], isFirstScenario);
        });
        RunEndOfRowReports(propertyGroups_, std::move(alongside));
    } else {
        for (const LoanGroup& group : propertyGroups_)
            for (int row : group) {
                algo.CalcLoanAmortisation(row, isFirstScenario);
                if (resultCatalog_ && ReportsTakeRow(row)) resultCatalog_->NotifyEndDatarow(row);
            }
    }
    TimeProfiler::Leave();

    TimeProfiler::Leave();
    algo.CalcDealResults();
    if (resultCatalog_)
        for (int k = 0; k < resultCatalog_->ReportCount(); ++k) resultCatalog_->GetReport(k)->EndScenario(scenario);
}
