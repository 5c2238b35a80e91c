#pragma once
// The Australian credit algorithm (model code 12): loan preparation with
// postcode classes and the stressed repayment, borrower-group totals, the
// state, region and postcode concentration of the pool, indexation and
// loan-to-value, the foreclosure-frequency hits, market value decline,
// lenders' mortgage insurance, recovery and loss severity, the scheduled
// amortisation of the pool and the pool results of each scenario slot.
//
// The borrower-group map and the all-rows map are keyed by "loanID", the DTI
// and property maps by "borrowerID" (the base keys). Per-loan results go to
// the loan's own row; the pool sums of the parallel loops go through the
// ordered reduction, so no figure depends on the thread count.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/algo_country_base.h"
#include "engine/loan_findings.h"
#include "models/aus/algo_state_aus.h"
#include "models/aus/assumptions_aus.h"
#include "models/aus/data_container_aus.h"
#include "models/aus/loan_balances_aus.h"

namespace loan_read {
class ItemRead;
}

class LookupList;
class SpectrumClass;

class AlgoAUS : public AlgoCountryBase {
public:
    AlgoAUS(AssumptionsAUS* assumptions, AlgoStateAUS* state);

    // Keeps the chunk's table typed as the Australian table (another class
    // is refused) and resolves the lists every loan of the chunk reads.
    void SetCountryDataContainer(DataContainer* table) override;
    // Sets back the run's pool figures and pool values before a logical
    // group's run.
    void ResetState() override;

    // Checks the scenario slot; in the chunk's first scenario resets the
    // state and region hits, the working LMI table and applies the global
    // adjustments; in every scenario brings the pool values that every loan
    // shares up to date (ratings, notch table, pool texts, floor).
    void PrepareScenario(bool isFirstScenario) override;
    std::string GetBorrowerGroupKey(int row) override;
    // "UPDATE THESE ASSUMPTIONS:[Bank Bill Swap Rate(%)] " unless the deal
    // overrides the rate; run mode 4 takes 0.0175 and checks nothing.
    void CheckRequiredAssumptions() override;
    // Tells, after the whole pool's first scenario, the index keys its
    // loans needed and the tables lacked (engine/loan_findings.h).
    void WriteScenarioResults(const std::vector<int>& scenarios) override;

    // Loan preparation and borrower-group totals (pre-loan loop).
    void CalcLoanPreCountry(int row) override;
    void CalcLoanPreCountryEnd(int row) override;
    void CalcGroupTotalBalBorr(const LoanGroup& group) override;
    // State, region and postcode hits of every row; the top lists in the
    // chunk's first scenario.
    void CalcPoolConcentration(int rowCount, bool isFirstScenario) override;

    // Indexation and loan-to-value. A key of the index tables that a loan's
    // date needs and the table lacks reads 0, and is noted in the whole
    // pool's first scenario.
    void CalcPropIndex(int row) override;
    void CalcIndexation(int row) override;
    void CalcIndexedPropValue(int row) override;
    void CalcLTV(int row) override;

    // Debt-to-income, base foreclosure frequency and the hits.
    void CalcDTIClass(int row) override;
    void CalcBaseFoF(int row) override;
    void CalcBankrupcyOrderHit(int row) override;
    void CalcEmploymentHit(int row) override;
    void CalcMortgageTypeHit(int row) override;
    void CalcPropPurposeTypeHit(int row) override;
    void CalcPriorMortgArrHit(int row) override;
    void CalcFTBHit(int row) override;
    void CalcSeasoningHit(int row) override;
    void CalcForeignBorrowerHit(int row) override;
    void CalcFoFHitTotal(int row) override;
    void CalcFoFAdjperLoan(int row) override;

    // Market value decline, recovery, loss severity and mortgage insurance.
    void CalcBaseMVD(int row) override;
    void CalcMVDHits(int row) override;
    void CalcMVDHitTotal(int row) override;
    void CalcMVDAdj(int row) override;
    void CalcPropValuePostMVDAdj(int row) override;
    void CalcLoanRecovery(int row, bool isFirstScenario) override;
    // Finds the borrower's first loan, which takes the losses of all of
    // them, before the loss step of the borrower's loans.
    void CalcPerBorrowerTotals(const LoanGroup& group) override;
    void CalcLoanRRAndLS(int row) override;

    // Amortisation profile and pool results.
    void CalcLoanAmortisation(int row, bool isFirstScenario) override;
    void CalcDealResults() override;
    double GetDealResult(int index, int resultId) override;
    double GetDealResultComplete(int position, int resultId) override;
    std::string GetDealResultText(int resultId) override;

    // Steps the Australian model keeps empty although the country base
    // fills them.
    void CalcIncomeTax(int row) override;
    void CalcDTIBorr(int row) override;
    void CalcUnderwriterHit(int row) override;
    void CalcFXHit(int row) override;
    void CalcLoanPurposeHit(int row) override;
    void CalcPayFreqHit(int row) override;
    void CalcArrearHit(int row) override;
    void CalcIRHit(int row) override;
    void CalcPaymethodHit(int row) override;
    void CalcAggressiveLendingHit(int row) override;
    void CalcJumboAdj(const LoanGroup& group) override;

    // T(list, spectrum, x): the band ID of x in the spectrum, the display
    // text of that ID in the list, read as a whole number (its leading
    // digits, 0 without). A missing list fails with "invalid map<K, T> key".
    // The number a translation list gives the band of `x`, the loan's
    // `column`, in `spectrum` (the display text of the item whose ID is the
    // band), read through `read`; a band no item carries ends the run naming
    // the list, the band and the loan at `row`.
    static int Translate(const LookupList* list, const loan_read::ItemRead& read, const SpectrumClass& spectrum,
                         const DataFieldBase& column, double x, int row);

    // The rating that every notch beyond the last takes.
    static constexpr int kWorstRating = AssumptionsAUS::kWorstRating;
    // The rate a stratification run takes for the bank bill swap rate.
    static constexpr double kStratsBankBillSwapRate = 0.0175;

protected:
    DataContainerAUS& AUS() const { return *containerAUS_; }
    AssumptionsAUS& Set() const { return *assumptionsAUS_; }
    AlgoStateAUS& State() const { return *stateAUS_; }
    // The current scenario slot.
    std::size_t Slot() const { return static_cast<std::size_t>(Scenario()); }
    // Whether the loan's certification type reads "RDM".
    bool IsReducedDoc(int row) const;
    // The value code of the loan's "loanConforming" text in
    // "lstLoanConforming" (a text the list does not know gives the first
    // item's value).
    int ConformityCode(int row) const;
    // loanMVDAdj when it holds a value other than 0, else 1.
    double MVDFactor(int row) const;
    // The first non-blank loanTextOther1 to 3 of the pool, in row order.
    void SetPoolTexts();
    // The pool values of the pre-loan step that every loan shares.
    void PreparePoolValues();
    // The concentration lists and hits of the chunk's first scenario.
    void BuildConcentration(int rowCount);

    AssumptionsAUS* assumptionsAUS_;
    DataContainerAUS* containerAUS_ = nullptr;
    AlgoStateAUS* stateAUS_;
    // Copies the keys of the groups counted since the last copy out of the
    // chunk's table, for the later chunks of the run (KeptKeys).
    void KeepCountedGroupKeys();
    // Enters the kept keys of the chunks before into the run's counted
    // groups; the loops of the next chunk only read them.
    void EnterKeptGroupKeys();

    // Per row of the chunk: the row of the borrower's first loan (-1 until
    // its property group is met), and whether the row's "loanID" group is
    // counted: 1, or 2 on the first row of a group counted since the keys
    // were last kept. A group's rows are written together by the thread of
    // the group; rows of different groups are different words and bytes, so
    // the parallel loops write no shared word.
    std::vector<int> firstRowOfBorrower_;
    std::vector<std::uint8_t> groupCounted_;
    // Whether a group was counted since the keys were last kept.
    std::atomic<bool> groupsCountedSinceKept_{false};
    // The keys of the groups counted in this chunk, one text per block of
    // rows (each key's end in `ends`): the table and its texts go with the
    // chunk, the counted keys stay for the chunks after it.
    struct KeptKeys {
        std::string text;
        std::vector<std::size_t> ends;
    };
    std::vector<KeptKeys> keptKeys_;

    // The amortisation step's loans by row of the chunk, and those of the
    // loops not yet added to the profile, in the loans' order: added when
    // the deal results read the profile (or before a new chunk's loans).
    PendingLoanBalances loanBalances_;
    // Adds the pending loans to the run state's amortisation profile.
    void AddPendingLoanBalances() { loanBalances_.AddPending(State().amortisationProfile_); }

    // The index keys the loans' dates needed and the tables lacked.
    LoanFindings indexKeys_;
    // The entry of `table` (the index table `name`) for an area at a date;
    // 0 when the table has none, noted in the whole pool's first scenario.
    double IndexAt(const TextDoubleMap& table, const char* name, const std::string& area, int dayNumber, int row);

    // Days per year of the remaining terms in years and months.
    static constexpr double kDaysPerYear = 365.25;

    // The lists the loan steps read, resolved with each chunk's table; null
    // when the configuration has none of the code.
    struct Lists {
        const LookupList* translateStateClass = nullptr;
        const LookupList* translateCountryRegion = nullptr;
        const LookupList* translateCapitalCity = nullptr;
        const LookupList* translateMVDRegion = nullptr;
        const LookupList* capitalCity = nullptr;
        const LookupList* mvdArea = nullptr;
        const LookupList* confidenceRegions = nullptr;
        LookupList* loanConforming = nullptr;
    } lists_;
};
