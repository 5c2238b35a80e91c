#pragma once
// The Dutch credit algorithm (model code 1): the default steps of the base
// with the Dutch loan preparation (perpetual loans, the instalment rate from
// the interest table, the borrower's guarantee flags and the year-by-year
// capital accumulation), indexation by month, the Dutch foreclosure-frequency
// hits, the recovery and loss severity with the national mortgage guarantee
// (NHG), and the guarantee result files and getters.
//
// Loans are grouped by borrower in all three grouping maps; borrower results
// are held on the borrower's last loan.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/algo_country_base.h"
#include "models/common/column_text_match.h"
#include "models/ned/algo_state_ned.h"
#include "models/ned/assumptions_ned.h"
#include "models/ned/data_container_ned.h"

class AlgoNED : public AlgoCountryBase {
public:
    // The maturity date of a perpetual loan, 1 January 2099.
    static constexpr int kPerpetualMaturityDay = 2487705;
    // Loans originated from 31 December 2006 take the interest table.
    static constexpr int kInterestTableFromDay = 2454101;
    // A fixed rate counts as long-term when the reset is this many days after
    // origination or more: ten years from the interest-table date on, five
    // years before it.
    static constexpr int kLongFixedDays = 3652;
    static constexpr int kLongFixedDaysBefore2007 = 1826;
    // Term caps in months: perpetual loans, and every loan's capped term.
    static constexpr double kPerpetualTermMonths = 1200;
    static constexpr double kTermCapMonths = 360;
    // The current balance net of savings never falls below this.
    static constexpr double kBalanceFloor = 1e-12;
    static constexpr int kYears = DataContainerNED::kYears;

    AlgoNED(AssumptionsNED* assumptions, AlgoStateNED* state);

    // Keeps the chunk's table typed as the Dutch table; a table of another
    // class is refused.
    void SetCountryDataContainer(DataContainer* table) override;
    // Clears the guarantee sums (before each logical-group run).
    void ResetState() override;
    // Refuses a scenario value without run-state entry and resolves the texts
    // of the chunk's text columns.
    void PrepareScenario(bool isFirstScenario) override;

    // Preparation: adjusted balances and values, regions, terms, the
    // instalment rate and instalment, borrower totals and guarantee flags.
    void CalcLoanPreCountry(int row) override;
    void CalcMDI(int row) override;
    void CalcGroupTotalPropValueBorrCountry(const LoanGroup& group) override;

    // Property values, indexation and loan-to-value.
    void CalcPropValueLatestAdj(int row) override;
    void CalcGroupPropValueLatestAdj(const LoanGroup& group) override;
    void CalcPropIndex(int row) override;
    void CalcIndexedPropValue(int row) override;
    void CalcLTV(int row) override;

    // Debt-to-income and foreclosure frequency.
    void CalcDTIBorr(int row) override;
    void CalcDTIClass(int row) override;
    void CalcBaseFoF(int row) override;
    void CalcMortgageTypeHit(int row) override;
    void CalcConstructionDepositHit(int row) override;
    void CalcGoodPerformanceAdj(int row) override;
    void CalcCountryFoFHits(int row) override;
    void AdjustFoFAdjperLoan(int row) override;
    void CalcServicerCredit(int row) override;

    // Market value decline, recovery and loss severity with the guarantee.
    // All of a borrower's recovery except the run-state sums is worked out
    // at the end of the market value steps of the borrower's last loan (see
    // CalcLoanRecovery); the recovery steps then add the sums in group order.
    void CalcJumboAdj(const LoanGroup& group) override;
    void CalcPropValuePostMVDAdj(int row) override;
    void CalcMVDHits(int row) override;
    void CalcMVDHitTotal(int row) override;
    void CalcLoanRecovery(int row, bool isFirstScenario) override;
    void CalcPerBorrowerTotals(const LoanGroup& group) override;
    void CalcBorrowerRRAndLS(const LoanGroup& group) override;

    // Guarantee results: written after the last scenario of every chunk.
    void WriteScenarioResults(const std::vector<int>& scenarios) override;
    double GetDealResult(int index, int resultId) override;

    // The names of the two guarantee files of the current run: the plain
    // names in the whole-pool run, the logical group's name before ".csv" in
    // a group run.
    std::string LossSeverityFileName() const;
    std::string RecoveryRateFileName() const;

    AlgoStateNED& State() const { return *state_; }

private:
    DataContainerNED& Ned() const { return *ned_; }
    const AssumptionsNED& Dutch() const { return *dutch_; }

    // What the year series that no scenario changes are worked out from, per
    // loan: the series are kept from one scenario run of a chunk to the next
    // (their columns are not reset), and a borrower's are worked out again
    // only when an input of one of its loans differs from the last time.
    // Compared bit for bit.
    struct LoanSeriesInputs {
        double years = 0, balance = 0, monthlyRate = 0, current = 0;
        int last = -1;
        bool applied = false, linear = false, known = false;
        bool operator==(const LoanSeriesInputs& other) const;
    };
    struct GuaranteeSeriesInputs {
        double original = 0, years = 0, seasoned = 0, monthlyRate = 0;
        int last = -1;
        bool guaranteed = false, known = false;
        bool operator==(const GuaranteeSeriesInputs& other) const;
    };
    // Forgets every kept input (a new chunk, or the first scenario run of one).
    void ForgetSeriesInputs();
    // Keeps a loan's inputs; true when its series were worked out from these
    // very inputs already. The series count as worked out only once
    // MarkSeriesKnown has been called for the borrower.
    template <class Inputs>
    static bool KeepSeriesInputs(std::vector<Inputs>& kept, int row, const Inputs& inputs);
    template <class Inputs>
    static void MarkSeriesKnown(std::vector<Inputs>& kept, const LoanGroup& group);
    // Brings the group's cells of the series back to their defaults, as the
    // reset between scenario runs does for the other columns.
    static void RestoreSeries(const LoanGroup& group, std::initializer_list<const DataContainerNED::YearColumns*> series);

    // Step 5 of the borrower preparation: guarantee markers, the capital
    // accumulation and outstanding balance of one loan by year, added to the
    // borrower totals on the last row. The inputs come first for every loan
    // of the borrower (ReadLoanSeriesInputs writes the markers and the
    // remaining years), then the series unless none of them changed.
    void CalcBorrowerYearSeries(const LoanGroup& group);
    LoanSeriesInputs ReadLoanSeriesInputs(int row, int last);
    void CalcLoanYearSeries(int row, const LoanSeriesInputs& in);
    // The recovery steps up to the run state: a loan's exposure and costs,
    // the borrower sums, and the borrower's recovery and loss on its last
    // row with the guaranteed balances, payout and year vectors. They write
    // only the borrower's rows.
    void ComputeLoanRecovery(int row);
    void ComputeBorrowerTotals(const LoanGroup& group);
    void ComputeBorrowerRRAndLS(const LoanGroup& group);
    void CalcGuaranteedBalances(const LoanGroup& group, int last);
    void CalcGuaranteeYears(int last, int scenario, double netRecovery);
    // The rest of the borrower recovery: the borrower's figures, read back
    // from its last row, go to the run-state sums, in group order.
    void FileBorrowerRecovery(int last, int scenario);
    // Whether the recovery of the row's borrower was worked out ahead in
    // this scenario run.
    bool WorkedOut(int row) const;
    void WriteGuaranteeFile(const std::string& path, const char* title,
                            const AlgoStateNED::ScenarioVector& wa,
                            const AlgoStateNED::ScenarioYearTable& weighted) const;

    AssumptionsNED* dutch_;
    AlgoStateNED* state_;
    DataContainerNED* ned_ = nullptr;
    // The words the steps look for in text columns, resolved per scenario run.
    ColumnTextMatch mortgageTypes_;
    ColumnTextMatch rateTypes_;
    ColumnTextMatch newOrOld_;

    // The work done ahead: raised by every PrepareScenario; per row the
    // borrower group it belongs to in the recovery phase, and per last row
    // the scenario run whose recovery was worked out (0 for none).
    std::uint32_t scenarioRun_ = 0;
    std::vector<const LoanGroup*> groupOfRow_;
    std::vector<std::uint32_t> workedOut_;
    // Per row, the inputs its kept year series were worked out from.
    std::vector<LoanSeriesInputs> loanSeriesInputs_;
    std::vector<GuaranteeSeriesInputs> guaranteeSeriesInputs_;
};

// The two guarantee files, loss severity and recovery rate, of the whole-pool
// run (an empty group name) or of a logical group's run.
std::vector<std::string> GuaranteeFileNames(const std::string& logicalGroup);
