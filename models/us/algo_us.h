#pragma once
// The credit algorithm of the United States model (code 13). It replaces the
// pre-loan step with the US tape checks and derived columns, the
// foreclosure-frequency and loss-severity phases with one step each, adds
// pool checks, a small-pool concentration adjustment and the US pool result
// getters, and switches off every default step of the base it does not use.
// Its pool figures live in the Model-owned run state AlgoStateUS.
//
// Rows are grouped by "borrowerID" in the three grouping maps (the base
// keys) and by the "loanGroup" text into logical groups.

#include <string>
#include <string_view>
#include <vector>

#include "core/checked_read.h"
#include "engine/algo_country_base.h"
#include "engine/loan_findings.h"
#include "engine/loan_reads.h"
#include "models/us/algo_state_us.h"
#include "models/us/algo_us_support.h"
#include "models/us/assumptions_us.h"
#include "models/us/data_container_us.h"
#include "models/us/payment_shock_memo.h"

// The due-diligence grades the steps compare the loan's dueDilgenceResults
// with, in capitals (the derived columns write the grade so): outside Alt-A
// Y (else N); in Alt-A the timeline of D and F, the frequency of NR and NSC,
// the severity of C, HCU, HC and NR.
namespace us_grade_reads {
inline const loan_read::WordRead kDueDiligence{&AssumptionsUS::List, "dueDilgenceResults",
                                               "*Y|N|D|F|C|HCU|HC|NR|NSC|"};
}  // namespace us_grade_reads

class AlgoUS : public AlgoCountryBase {
public:
    // Column 7 of the stress tables is the base case.
    static constexpr int kBaseCase = 7;

    AlgoUS(AssumptionsUS* assumptions, AlgoStateUS* state);

    // Clears the run state in place: the Model owns it.
    void ResetState() override;
    // Keeps the chunk's table typed as the US table; another class is refused.
    void SetCountryDataContainer(DataContainer* table) override;
    // Refuses a scenario value without run-state entry, resolves the lists of
    // the steps and keeps the first-scenario flag for the pool checks.
    void PrepareScenario(bool isFirstScenario) override;
    // A run date that is no date stops the run before its first loan.
    void CheckRequiredAssumptions() override;

    // The "loanGroup" text (empty when the tape has no such column).
    std::string GetLogicalGroupKey(int row) override;

    // Report operators of the small-pool adjustment.
    void AmortSet(double a1, double a2, double a3, double a4, double a5) override;
    void AmortSetCommon(double x) override;

    // Pool checks: the effective number of loans and the geographic
    // multiple, with the two pool exceptions, which judge the whole pool;
    // the first pass counts its loans.
    void PrepareLoan(int row) override;
    void CheckPoolEligibility(int loanCount) override;

    // Loan checks: the tape warnings and defaults of the pre-loan step, then
    // the derived columns; the exclusion checks after the loss severity.
    void CalcLoanPre(int row) override;
    void CalcLoanPreCountryEnd(int row) override;
    void CheckLoanEligibility(int row, bool isFirstScenario) override;
    // What a loan that the checks include adds to the run state's pool
    // figures (the FoF and loss-severity sums), in the checks' loop.
    void AddToPoolSums(int row, bool isFirstScenario);
    // Borrower-group markers of the pre-loan phase.
    void CalcGroupTotalBalBorr(const LoanGroup& group) override;

    // The foreclosure frequency and the loss severity of a loan.
    void CalcBaseFoF(int row) override;
    void CalcLoanRecovery(int row, bool isFirstScenario) override;
    // Sorts the originator records, largest balance first.
    void CalcDealResults() override;
    void WriteScenarioResults(const std::vector<int>& scenarios) override;

    // Result getters.
    double getWAFF_AM(int index) override;
    double getWARR_AM(int index) override;
    double getLossTotal() override;
    double getUS_rFOFLoanConc() override;
    double getUS_rFOFLoanConcAt(int index) override;
    double getUS_rFOFAdjustedTop(int index) override;
    double getUS_rELLoanConc(int index) override;
    double getUS_rFOFLoanGeoConc(int index) override;
    double getUS_rELLoanGeoConc(int index) override;
    double getUS_rBLossMultiple(int index) override;
    double getUS_rWAN() override;
    double getUS_rGeoMultiple() override;
    double getUS_rFOFLoanConcBase() override;
    double getUS_rTopOrigAggrBalance(int index) override;
    double getUS_rTopOrigAggrHit(int index) override;
    std::string getUS_rTopOrigAggrNames(int index) override;
    std::string getUS_rRptStressScenario() override;
    double getUS_rTopOrigAggrLoanCnt(int index) override;
    double getUS_FOFAdjusted(double x) override;

    // Base steps the US model switches off.
    void CalcPropertyGroups(int) override {}
    void CalcGroupMeanPropValue(const LoanGroup&) override {}
    void CalcLoanTerm(int) override {}
    void CalcMDI(int) override {}
    void CalcGroupTotalPropValueBorr(const LoanGroup&) override {}
    void CalcGroupTotalMDIBorr(const LoanGroup&) override {}
    void CalcNetIncome(int) override {}
    void CalcIncomeTax(int) override {}
    void CalcPropIndex(int) override {}
    void CalcIndexation(int) override {}
    void CalcIndexedPropValue(int) override {}
    void CalcLTVBand(int) override {}
    void CalcLTV(int) override {}
    void CalcDTIBorr(int) override {}
    void CalcDTIClass(int) override {}
    void CalcUnderwriterHit(int) override {}
    void CalcEmploymentHit(int) override {}
    void CalcFXHit(int) override {}
    void CalcLoanPurposeHit(int) override {}
    void CalcMortgageTypeHit(int) override {}
    void CalcPayFreqHit(int) override {}
    void CalcArrearHit(int) override {}
    void CalcIRHit(int) override {}
    void CalcPropPurposeTypeHit(int) override {}
    void CalcFTBHit(int) override {}
    void CalcPaymethodHit(int) override {}
    void CalcSeasoningHit(int) override {}
    void CalcAggressiveLendingHit(int) override {}
    void CalcDiffVintageHit(int) override {}
    void CalcFoFHitTotal(int) override {}
    void CalcFoFAdjperLoan(int) override {}
    void CalcBaseMVD(int) override {}
    void CalcJumboAdj(const LoanGroup&) override {}
    void CalcMVDAdj(int) override {}
    void CalcMVDHitTotal(int) override {}
    void CalcPropValuePostMVDAdj(int) override {}
    void CalcLoanRRAndLS(int) override {}

    // Parts of the derived columns.
    void set_rtt_adjustment(int row);
    void SelectCreditScore(int row);
    void CountCleanMonths(int row);
    // A name looked up in a list of an index table: the loan's value, read
    // through its declared reader, or a month of the run.
    struct IndexKey {
        IndexKey(std::string_view text) : name(text) {}
        IndexKey(const char* text) : name(text) {}
        IndexKey(const std::string& text) : name(text) {}
        IndexKey(std::string_view text, const loan_read::ItemRead& reader, const DataFieldBase& cell, int at)
            : name(text), read(&reader), column(&cell), row(at) {}
        std::string_view name;
        const loan_read::ItemRead* read = nullptr;
        const DataFieldBase* column = nullptr;
        int row = 0;
    };
    // The cell of a list-indexed table at the items named key1 (first list)
    // and key2 (second list), looked up without entering them; the fallback
    // when either is not an item.
    static double LookupIndexTable(const IndexKey& key1, const IndexKey& key2, const ListIndexedMatrix& table,
                                   double fallback);

    // Parts of the foreclosure frequency: the payment-shock projection, the
    // foreclosure timeline, the documentation score (added to the score x),
    // the frequency under one column of the stress tables (7 the base case)
    // and the frequency implied by the delinquency status.
    void ProjectPaymentShock(int row);
    void CalcForeclosureTimeline(int row);
    void CalcDocScore(int row, double& x);
    void CalcScenarioFoF(int row, int scenario);
    double CalcDelinquentFoF(int row, int scenario);

    // Parts of the loss severity: the severity of a first lien under one
    // column of the stress tables, its bounds (in place) and the liability
    // of a non-qualified mortgage as a share of the balance.
    void CalcSeverity(int row, int scenario, double decline);
    void BoundSeverity(int row, int scenario, double& severity) const;
    double CalcQmAdjustment(int row) const;

    // The small-pool adjustment A(x, p), uncapped or capped at N defaults.
    double SmallPoolRate(double x, double p, bool capped) const;

    // Guarded (engine/algo_step_checks.h) for a step whose failure text
    // names the step: when a read past an assumption table fails it, a
    // -dlog warning before the run's Error record names the table.
    template <class LookUps>
    void GuardedNamingTables(std::string_view step, int row, LookUps&& lookUps) const {
        Guarded(step, row, [&] {
            try {
                lookUps();
            } catch (const TableReadFailure& failure) {
                WarnTableReadPast(step, failure.Table());
                throw;
            } catch (const VectorSubscriptError& failure) {
                WarnTableReadPast(step, assumptions_->TableHolding(failure.Vector()));
                throw;
            }
        });
    }
    void WarnTableReadPast(std::string_view step, std::string_view table) const;

    // The name of a variant table for the failures of its reads.
    us::StemName Stem(std::string_view stem) const { return {stem, assumptions_->VariantSuffix()}; }

    AlgoStateUS& State() const { return *state_; }
    DataContainerUS& Us() const { return *container_; }
    AssumptionsUS& Set() const { return *assumptions_; }

private:
    // The lists the steps read, resolved at the start of each scenario run;
    // null for a list the configuration does not give.
    struct Lists {
        const LookupList* regionIndex = nullptr;         // "lstRegionIndex"
        const LookupList* regionsStateAndMsa = nullptr;  // "lstRptRegionsStateAndMSAGeo"
        const LookupList* mersId = nullptr;              // "lstMersID"
        const LookupList* mersDescription = nullptr;     // "lstMersDescription"
        const LookupList* aggregatorQuality = nullptr;   // "lstAggregatorQuality"
        const LookupList* originatorQuality = nullptr;   // "lstOriginatorQuality"
        const LookupList* ssComplete = nullptr;          // "lstSSComplete"
        const LookupList* qm = nullptr;                  // "lstQM"
    };

    // The codes of the mortgage types in "lstQM" (INT_MIN without the list).
    struct QmCodes {
        int nqm = 0;
        int hpqm = 0;
        int shqm = 0;
    };

    // The loans of the unreviewed retail balance whose originator
    // lstMersID lacks: they read its first item's review, as the model has
    // it, and the run says so once.
    LoanFindings unlistedOriginators_;
    // The loans of an originator and an aggregator lstMersID lacks: their
    // vintage adjustment reads the aggregator review of its first item.
    LoanFindings unlistedAggregators_;

    // Whether an AltA due-diligence grade adds 0.05 to the severities.
    bool DueDiligenceAddOn(int row) const;
    // Fills monthDecay_ from "aARMInfoCPR" and sizes the kept projections to
    // the chunk, forgetting them in its first scenario run and when a table
    // they read has changed.
    void PrepareProjections(bool isFirstScenario);
    // The 121 months of a loan's payment-shock projection.
    PaymentShockResult ProjectMonths(const PaymentShockTerms& terms, int row) const;
    // The geographic multiple, at least 1, and the odds of a rate raised by it.
    double GeoFactor() const;
    double GeoOdds(double rate) const;
    // The quantile probability of a scenario column of the FoF stress table.
    double Quantile(int scenario) const;
    // x(i): the balance-weighted FoF of scenario i (0 without balance);
    // e(i): its expected loss over its FoF balance; the concentration factor
    // A(x(i), p(i)) / x(i) (0 when x(i) is not above 0).
    double ScenarioRate(int index) const;
    double ExpectedLossRate(int index) const;
    double Factor(int index) const;

    // The originator record at a position counted from 1; null outside.
    const OriginatorAggregate* OriginatorAt(int index) const;

    // The US assumption set (the base keeps the same object as Assumptions).
    AssumptionsUS* assumptions_;
    AlgoStateUS* state_;
    DataContainerUS* container_ = nullptr;
    Lists lists_;
    QmCodes qmCodes_;
    // The findings that excluded each row of the chunk in an earlier
    // scenario (empty for a row not excluded). Its zero balance would let
    // such a row pass the balance checks in a later scenario: it stays
    // excluded with these findings.
    std::vector<std::string> exclusionsOfChunk_;
    // The monthly decay factor (1 - c)^0.08333 of the prepayment rate c of
    // each month of the payment-shock projection, the same for every loan:
    // taken at the start of each scenario run; empty when "aARMInfoCPR"
    // does not reach month 120 (each loan then reads the table itself).
    std::vector<double> monthDecay_;
    // The assumptions a payment-shock projection reads besides its loan, as
    // the kept projections were made with them.
    struct ProjectionTables {
        std::vector<double> cpr;
        std::vector<double> baseRates;
        std::vector<double> shockHits;
        bool qualifyPaymentBool = false;
        int qualifyPaymentType = 0;
        int productVariant = 0;
        bool legacyLoan = false;
    };
    ProjectionTables projectionTables_;
    PaymentShockMemo paymentShocks_;
};
