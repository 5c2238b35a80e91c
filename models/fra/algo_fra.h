#pragma once
// The French credit algorithm (model code 10): the default steps of the base
// for balances, terms, borrower totals and the default hits (whose columns do
// not enter the French frequency), with the French loan preparation (loan-to-
// value, maturity, valuation dates, region, house-price indexation, jumbo and
// mini-loan hit, market value decline), the French hits and foreclosure
// frequency, and the recovery of a mortgage or of a loan backed by a mutual
// guarantee (security type 3).
//
// "cOLTV", "cCLTV", "cCLTVIndexed" and "cBaseFoF" are French columns under
// base names: the French steps read and write the French columns (members of
// `DataContainerFRA`), while the default steps kept here (`CalcLTVBand` among
// them) work on the base columns (members of `DataContainer`).
//
// The French model keeps no run state and no pool figures: its results are
// the columns of its loan table, and every step writes only its own loan's
// row, so no step takes a lock.

#include <string>
#include <string_view>

#include "engine/algo_country_base.h"
#include "models/common/cell_reads.h"
#include "models/fra/assumptions_fra.h"
#include "models/fra/data_container_fra.h"

class LookupList;
class SpectrumClass;

class AlgoFRA : public AlgoCountryBase {
public:
    explicit AlgoFRA(AssumptionsFRA* assumptions);

    // Keeps the chunk's table typed as the French table (another class is
    // refused) and resolves what every loan of the chunk reads alike.
    void SetCountryDataContainer(DataContainer* table) override;

    // Preparation of the loan.
    void CalcLoanPreCountry(int row) override;
    // cLoanDebtToIncome = borrDTI.
    void CalcDTIClass(int row) override;
    // The French hits and their product.
    void CalcFoFHitTotal(int row) override;
    // Base, arrears and adjusted foreclosure frequency.
    void CalcFoFAdjperLoan(int row) override;
    // Recovery of the loan.
    void CalcLoanRRAndLS(int row) override;

    // Steps the French model switches off.
    void CalcMDI(int row) override;
    void CalcIncomeTax(int row) override;
    void CalcPropIndex(int row) override;
    void CalcIndexation(int row) override;
    void CalcIndexedPropValue(int row) override;
    void CalcLTV(int row) override;
    void CalcDTIBorr(int row) override;
    void CalcBaseFoF(int row) override;
    void CalcEmploymentHit(int row) override;
    void CalcLoanPurposeHit(int row) override;
    void CalcMortgageTypeHit(int row) override;
    void CalcPropPurposeTypeHit(int row) override;
    void CalcFTBHit(int row) override;
    void CalcPropValuePostMVDAdj(int row) override;
    void CalcLoanRecovery(int row, bool isFirstScenario) override;

    // The region names of the Paris index table.
    static bool IsParisGroup(std::string_view region);
    // The guarantor whose credit counts, compared case-sensitively.
    static constexpr std::string_view kCreditedGuarantor = "CL";
    // The security type of a loan backed by a mutual guarantee.
    static constexpr int kGuaranteed = 3;
    // Days from the valuation to the date the valuation index is read at.
    static constexpr int kValuationLagDays = 90;
    // An interest-only loan's OLTV for the report less this.
    static constexpr double kInterestOnlyOLTVReduction = 0.1;

    // The digits of a date's year, its month in two digits and its day in two
    // digits (20180613), written into `out`, which must hold 16 characters.
    static std::string_view DateDigits(int dayNumber, char* out);

protected:
    DataContainerFRA& Fra() const { return *fraTable_; }
    AssumptionsFRA& French() const { return *french_; }

    // Borrower profiles as the French tape codes them.
    enum BorrowerProfile { kEmployee = 1, kSelfEmployed = 2, kCivilServant = 3, kUnemployed = 5 };

private:
    AssumptionsFRA* french_;
    DataContainerFRA* fraTable_ = nullptr;
    // Resolved for each chunk: the list of the region codes (null when the
    // configuration has none) and the run date's digits as a number.
    const LookupList* regionList_ = nullptr;
    long runDateDigits_ = 0;
};
