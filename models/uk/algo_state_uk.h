#pragma once
// Pool figures of one UK run, accumulated over every chunk, data file and
// rating scenario: regional counts of the preparation pass, recovery and
// default balances per scenario row and year, interest-only maturities and
// the concentration results of the pool-result getters.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/algo_state.h"
#include "models/uk/loan_year_table.h"

class AlgoStateUK : public AlgoState {
public:
    static constexpr int kScenarioRows = 8;
    static constexpr int kRegions = 14;
    // Region of a loan that neither its postcode nor its tape region places.
    static constexpr int kUnknownRegion = 13;
    static constexpr int kYears = 31;
    // A table of kYears balances a loan row; a chunk's rows take megabytes.
    using BalanceTable = LoanYearTable;

    AlgoStateUK();

    // The row of a scenario index; std::runtime_error naming the scenario when
    // the UK figures have no row for it.
    static int ScenarioRow(int scenario);

    std::vector<std::array<double, kYears>> YearDefaultBalance_;
    std::vector<std::array<double, kYears>> YearRecoveredBalance_;
    // The balance of each loan row in each year 0 to 30, the years of a row
    // side by side (kYears values a row): a loan's recovery step reads and
    // writes its own row in one place. A later chunk overwrites the rows it
    // shares with an earlier one; rows never filed read as 0.
    BalanceTable LoanBalanceByYear_;
    BalanceTable LoanBalanceByYearWA_;

    // Gives both tables at least `rows` rows (new ones at 0), so that the
    // threads of a phase can file their loans' rows without growing them;
    // the new rows' room is first touched by the threads that file them.
    void ReserveLoanRows(int rows);
    // Files both balances of a loan row for every year (growing the tables
    // when the row is beyond them).
    void SetLoanBalances(int row, const std::array<double, kYears>& drawnBasis,
                         const std::array<double, kYears>& currentBasis);
    static double BalanceAt(const BalanceTable& byYear, int year, int row);
    // The kYears balances of a row; null for a row never filed.
    static const double* BalancesOf(const BalanceTable& byYear, int row) {
        const std::size_t end = (static_cast<std::size_t>(row) + 1) * kYears;
        return row >= 0 && end <= byYear.size() ? byYear.data() + (end - kYears) : nullptr;
    }
    std::map<int, double> IOBalanceByMaturityYear_;
    std::vector<std::map<int, double>> IOFoFBalanceByMaturityYear_;
    std::map<int, double> IOWindowBalance_;
    std::map<int, double> IOWindowFoFBalance_;
    std::multimap<double, int> IOWindowRanking_;
    double IOTopFoFWindowYear_ = 0.0;
    std::array<double, kScenarioRows> IOTopConcentrationFF_{};
    std::array<double, 3> IOTopConcentrationValue_{};
    std::array<std::string, 3> IOTopConcentrationText_{};
    std::array<double, kRegions> RegionLoanCount_{};
    std::array<double, kRegions> RegionBalance_{};
    std::array<double, kRegions> RegionCountShare_{};
    std::array<double, kRegions> RegionExcessExposure_{};
    double PoolLoanCount_ = 0.0;
    double PoolBalance_ = 0.0;
    double GeoConcentrationFactor_ = 1.0;
};
