#pragma once
// The Brazilian credit algorithm (model code 14). All of its loan-level work
// is one per-loan step of the pre-loan phase: seasoning, region, loan-to-value
// and payment-to-income, nine risk factors and their product, a scenario DTI
// class, the foreclosure frequency by LTV band and DTI class floored by the
// arrears and lumpy-instalment default rates, the market value decline, the
// loss given default without mortgage insurance and four yearly prepayment
// rates. Every other calculation step of the interface does nothing: there is
// no hit pipeline, no recovery step and no deal result. The model keeps no
// run state; each loan writes only its own row.

#include <string>
#include <string_view>

#include "engine/algo_country_base.h"
#include "models/bra/assumptions_bra.h"
#include "models/bra/data_container_bra.h"

class LookupList;
class SpectrumClass;

class AlgoBRA : public AlgoCountryBase {
public:
    explicit AlgoBRA(AssumptionsBRA* assumptions);

    // Keeps the chunk's table typed as the Brazilian table (a table of
    // another class is refused) and finds "lstYearPropValueIndexator" once
    // per chunk.
    void SetCountryDataContainer(DataContainer* table) override;

    // Every group is one loan id.
    std::string GetDTIGroupKey(int row) override;
    std::string GetBorrowerGroupKey(int row) override;
    std::string GetPropertyGroupKey(int row) override;

    // The twenty steps of a loan, in this order: preparation (steps 1 to 11),
    // factors and frequency (12 to 17), decline, loss and prepayment (18 to 20).
    void CalcLoanPreCountry(int row) override;
    // Borrower-group totals; "cOneRecordBorr" on the group's last row.
    void CalcGroupTotalBalBorr(const LoanGroup& group) override;

    // Steps the base fills that Brazil leaves empty.
    void CalcPropertyGroups(int rowCount) override;
    void CalcLoanTerm(int row) override;
    void CalcNetIncome(int row) override;
    void CalcIncomeTax(int row) override;
    void CalcPropIndex(int row) override;
    void CalcIndexation(int row) override;
    void CalcIndexedPropValue(int row) override;
    void CalcLTVBand(int row) override;
    void CalcLTV(int row) override;
    void CalcDTIBorr(int row) override;
    void CalcDTIClass(int row) override;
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
    void CalcBaseMVD(int row) override;
    void CalcJumboAdj(const LoanGroup& group) override;
    void CalcMVDAdj(int row) override;
    void CalcMVDHitTotal(int row) override;
    void CalcPropValuePostMVDAdj(int row) override;
    void CalcLoanRecovery(int row, bool isFirstScenario) override;
    void CalcLoanRRAndLS(int row) override;

    // The seasoning above which the LTV factor applies, in months.
    static constexpr int kSeasoningForLTVFactor = 48;
    // Arrears months above this count as this plus one.
    static constexpr int kMaxArrearsMonths = 5;
    // The asset type whose DTI the remaining-term adjustment raises.
    static constexpr int kAdjustedAssetType = 1;
    // The lender type that prepays at the home builders' rates.
    static constexpr int kHomeBuilderLender = 2;
    // The region whose house prices fall by the Rio / Federal District table.
    static constexpr int kRioAndFederalDistrict = 1;
    // The last column of the prepayment tables.
    static constexpr int kLastCprColumn = 4;

protected:
    DataContainerBRA& Bra() const { return *braTable_; }
    const AssumptionsBRA& Brazil() const { return *brazil_; }

    // Steps 1 to 11: year codes, maturity, seasoning, terms, region, LTVs,
    // payment-to-income, lumpy instalments and arrears months.
    void CalcTermsAndRatios(int row);
    // Steps 12 to 14: the nine factors, their product and the seasoning class.
    void CalcFactors(int row);
    // Steps 15 to 17: the scenario DTI class and the foreclosure frequencies.
    void CalcFrequency(int row);
    // Steps 18 to 20: market value decline, loss given default, prepayments.
    void CalcLossAndPrepayment(int row);

    // The truncated band ID of a value in a bound spectrum. Not the shared
    // Band: the seasoning class stores it, and an ID no int holds reads
    // INT_MIN here (the spectrum's integer band), not -1.
    static int Band(const SpectrumClass* spectrum, std::string_view name, double value, int row);

private:
    // The value code of a calendar year in "lstYearPropValueIndexator". A
    // year the list does not hold is entered into it (under the program lock,
    // looked up without entering first) and takes the first item's code;
    // the run says so, naming the loan's `date`.
    int YearCode(int year, const DataFieldBase& date, int row) const;

    AssumptionsBRA* brazil_;
    DataContainerBRA* braTable_ = nullptr;
    LookupList* yearList_ = nullptr;
};
