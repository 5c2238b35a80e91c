#include "models/bra/algo_bra.h"

#include <stdexcept>

#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_id_group_key.h"

AlgoBRA::AlgoBRA(AssumptionsBRA* assumptions) : AlgoCountryBase(assumptions), brazil_(assumptions) {}

void AlgoBRA::SetCountryDataContainer(DataContainer* table) {
    braTable_ = dynamic_cast<DataContainerBRA*>(table);
    if (table != nullptr && braTable_ == nullptr)
        throw std::runtime_error("The Brazilian model needs the Brazilian loan table");
    yearList_ = brazil_->FindLookupList("lstYearPropValueIndexator");
}

std::string AlgoBRA::GetDTIGroupKey(int row) { return LoanIdGroupKey(Table(), row); }
std::string AlgoBRA::GetBorrowerGroupKey(int row) { return LoanIdGroupKey(Table(), row); }
std::string AlgoBRA::GetPropertyGroupKey(int row) { return LoanIdGroupKey(Table(), row); }

int AlgoBRA::Band(const SpectrumClass* spectrum, std::string_view name, double value, int row) {
    return BoundSpectrum(spectrum, name, row).GetBandIDInt(value);
}

void AlgoBRA::CalcLoanPreCountry(int row) {
    CalcTermsAndRatios(row);
    CalcFactors(row);
    CalcFrequency(row);
    CalcLossAndPrepayment(row);
}

void AlgoBRA::CalcGroupTotalBalBorr(const LoanGroup& group) {
    if (group.empty()) return;
    const int last = group.back();
    LUMO_COLUMN(Bra(), cOneRecordBorr, last).SetNumber(last, 1.0);
    AlgoCountryBase::CalcGroupTotalBalBorr(group);
}

// Brazil has no property groups, terms, income, indexation, hit pipeline,
// market value steps or recovery of the base: these steps do nothing.
void AlgoBRA::CalcPropertyGroups(int /*rowCount*/) {}
void AlgoBRA::CalcLoanTerm(int /*row*/) {}
void AlgoBRA::CalcNetIncome(int /*row*/) {}
void AlgoBRA::CalcIncomeTax(int /*row*/) {}
void AlgoBRA::CalcPropIndex(int /*row*/) {}
void AlgoBRA::CalcIndexation(int /*row*/) {}
void AlgoBRA::CalcIndexedPropValue(int /*row*/) {}
void AlgoBRA::CalcLTVBand(int /*row*/) {}
void AlgoBRA::CalcLTV(int /*row*/) {}
void AlgoBRA::CalcDTIBorr(int /*row*/) {}
void AlgoBRA::CalcDTIClass(int /*row*/) {}
void AlgoBRA::CalcBaseFoF(int /*row*/) {}
void AlgoBRA::CalcUnderwriterHit(int /*row*/) {}
void AlgoBRA::CalcEmploymentHit(int /*row*/) {}
void AlgoBRA::CalcFXHit(int /*row*/) {}
void AlgoBRA::CalcLoanPurposeHit(int /*row*/) {}
void AlgoBRA::CalcMortgageTypeHit(int /*row*/) {}
void AlgoBRA::CalcPayFreqHit(int /*row*/) {}
void AlgoBRA::CalcArrearHit(int /*row*/) {}
void AlgoBRA::CalcIRHit(int /*row*/) {}
void AlgoBRA::CalcPropPurposeTypeHit(int /*row*/) {}
void AlgoBRA::CalcFTBHit(int /*row*/) {}
void AlgoBRA::CalcPaymethodHit(int /*row*/) {}
void AlgoBRA::CalcSeasoningHit(int /*row*/) {}
void AlgoBRA::CalcAggressiveLendingHit(int /*row*/) {}
void AlgoBRA::CalcDiffVintageHit(int /*row*/) {}
void AlgoBRA::CalcFoFHitTotal(int /*row*/) {}
void AlgoBRA::CalcFoFAdjperLoan(int /*row*/) {}
void AlgoBRA::CalcBaseMVD(int /*row*/) {}
void AlgoBRA::CalcJumboAdj(const LoanGroup& /*group*/) {}
void AlgoBRA::CalcMVDAdj(int /*row*/) {}
void AlgoBRA::CalcMVDHitTotal(int /*row*/) {}
void AlgoBRA::CalcPropValuePostMVDAdj(int /*row*/) {}
void AlgoBRA::CalcLoanRecovery(int /*row*/, bool /*isFirstScenario*/) {}
void AlgoBRA::CalcLoanRRAndLS(int /*row*/) {}
