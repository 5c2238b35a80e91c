#pragma once
// The base of the country algorithms: the common credit calculation on the
// columns of the base loan table. A country keeps these steps, replaces some
// of them (an empty override switches a step off) or fills the hooks that
// they call. Every country provides SetCountryDataContainer, CalcPropIndex
// and CalcLoanRecovery.
//
// Steps write only the rows of their loan or group and touch no pool figure,
// so none of them takes the program lock. A step that cannot read a column,
// a spectrum or a table cell it needs throws "ASSUMPTION,<name>,Loan: <row>".

#include <string>

#include "results/algo_country_base_super.h"

class DataFieldDecimal;

class AlgoCountryBase : public AlgoCountryBaseSuper {
public:
    // The divisor that turns a number of days into months.
    static constexpr double kDaysPerMonth = 30.4375;

    explicit AlgoCountryBase(Assumptions* assumptions);
    AlgoCountryBase(Assumptions* assumptions, AlgoState* algoState);
    ~AlgoCountryBase() override;

    // Filing, binary loan cache and grouping keys.
    void ExcludeLoan(int row) override;
    void IncludeLoan(int row) override;
    void serialiseInputFields(rmbs::global::OutputSerialisedStream& stream) override;
    void deserialiseInputFields(rmbs::global::InputSerialisedStream& stream) override;
    void SetCountryDataContainer(DataContainer* table) override = 0;
    std::string GetDTIGroupKey(int row) override;
    std::string GetBorrowerGroupKey(int row) override;
    std::string GetPropertyGroupKey(int row) override;
    void ClearExcludedLoanBal(int row) override;

    // Property groups.
    void CalcPropertyGroups(int rowCount) override;
    void CalcGroupMeanPropValue(const LoanGroup& group) override;

    // Loan preparation, terms and borrower totals.
    void CalcLoanPre(int row) override;
    void CalcLoanTerm(int row) override;
    void CalcMDI(int row) override;
    void CalcGroupTotalBalBorr(const LoanGroup& group) override;
    void CalcGroupTotalPropValueBorr(const LoanGroup& group) override;
    void CalcGroupTotalMDIBorr(const LoanGroup& group) override;
    void CalcNetIncome(int row) override;
    void CalcIncomeTax(int row) override;

    // Indexation, loan-to-value and debt-to-income.
    void CalcPropIndex(int row) override = 0;
    void CalcIndexation(int row) override;
    void CalcIndexedPropValue(int row) override;
    void CalcLTVBand(int row) override;
    void CalcLTV(int row) override;
    void CalcDTIBorr(int row) override;
    void CalcDTIClass(int row) override;

    // Base foreclosure frequency and the hits that multiply it.
    void CalcBaseFoF(int row) override;
    void CalcUnderwriterHit(int row) override;
    void CalcEmploymentHit(int row) override;
    void CalcFXHit(int row) override;
    void CalcLoanPurposeHit(int row) override;
    void CalcMortgageTypeHit(int row) override;
    void CalcPayFreqHit(int row) override;
    void CalcArrearHit(int row) override;
    void CalcIRHit(int row) override;
    void CalcPropPurposeTypeHit(int row) override;
    void CalcFTBHit(int row) override;
    void CalcPaymethodHit(int row) override;
    void CalcSeasoningHit(int row) override;
    void CalcAggressiveLendingHit(int row) override;
    void CalcDiffVintageHit(int row) override;
    void CalcFoFHitTotal(int row) override;
    void CalcFoFAdjperLoan(int row) override;

    // Market value decline, recovery and loss severity.
    void CalcBaseMVD(int row) override;
    void CalcJumboAdj(const LoanGroup& group) override;
    void CalcMVDAdj(int row) override;
    void CalcMVDHitTotal(int row) override;
    void CalcPropValuePostMVDAdj(int row) override;
    void CalcLoanRecovery(int row, bool isFirstScenario) override = 0;
    void CalcLoanRRAndLS(int row) override;

    // True when the item name of the row's originator in "lstUnderwriter" is
    // one of the underwriter filter names of the assumption set.
    bool get_UW_FILTER_RESULT(int row) override;

protected:
    // The prior mortgage arrears hit of the larger of the two arrears bands'
    // hits ("aPriorMtgArrs1to6Hit", "aPriorMtgArrs7to12Hit" by
    // "lstPriorArrsClass1to6Class", "lstPriorArrsClass7to12Class"), for the
    // models whose CalcPriorMortgArrHit is this one; the months of the band
    // that gave it are kept.
    void CalcPriorMortgArrHitOfArrearsBands(int row);

    // The other hits of the flags "loanOther1" to "loanOther<count>" (at most
    // kOtherHitCount), for the models whose own hit step sets them: where a
    // flag is true (not 0), "cOther<k>Hit" = "aOther<k>Hit"[scenario]; a hit
    // whose flag is not true keeps its value.
    static constexpr int kOtherHitCount = 5;
    void CalcFlaggedOtherHits(int row, int count);

    // Whose gross income CalcNetIncome takes the tax from.
    enum class Earner { kPrimary, kSecondary, kGuarantor };
    // The gross income of `earner` on the loan's row: the tape's column
    // ("borrPrimaryGrossIncome", "borrSecondaryGrossIncome",
    // "guarGrossIncome"). A model that adjusts the incomes before the tax
    // gives its adjusted ones here and keeps the base's net incomes.
    virtual double GrossIncome(Earner earner, int row);

    // Whether the borrower totals of CalcGroupTotalBalBorr ("cTotalBalOrigBorr"
    // and the others) sum the balances of the borrower's loans; a model that
    // weighs every loan alone keeps each loan's own figures in them.
    virtual bool SumsBalancesOverBorrower() const { return true; }

    // The property values after the market value decline, with the jumbo
    // adjustment `jumboAdj`: CalcPropValuePostMVDAdj takes the property's
    // weighted "cWAJumboAdj", a model may take the loan's own "cJumboAdj".
    void CalcPropValuePostMVDAdjOf(int row, const DataFieldDecimal& jumboAdj);

    // The current chunk's loan table.
    DataContainer& Table() const { return *dataContainer_; }
    // The current rating scenario of the assumption set.
    int Scenario() const;
};
