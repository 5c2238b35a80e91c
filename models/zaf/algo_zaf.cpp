#include "models/zaf/algo_zaf.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_id_group_key.h"
#include "models/common/cell_reads.h"

AlgoZAF::AlgoZAF(AssumptionsZAF* assumptions, AlgoStateZAF* state)
    : AlgoCountryBase(assumptions, state), southAfrica_(assumptions), state_(state) {}

void AlgoZAF::SetCountryDataContainer(DataContainer* table) {
    zafTable_ = dynamic_cast<DataContainerZAF*>(table);
    if (table != nullptr && zafTable_ == nullptr)
        throw std::runtime_error("The South African model needs the South African loan table");
}

void AlgoZAF::ResetState() {
    selfEmployedShare_ = nonOwnerOccupiedShare_ = remortgageShare_ = 0.0;
    state_->Clear();
}

void AlgoZAF::PrepareScenario(bool isFirstScenario) { southAfrica_->isFirstScenario_ = isFirstScenario ? 1 : 0; }

std::string AlgoZAF::GetDTIGroupKey(int row) { return LoanIdGroupKey(Table(), row); }
std::string AlgoZAF::GetBorrowerGroupKey(int row) { return LoanIdGroupKey(Table(), row); }
std::string AlgoZAF::GetPropertyGroupKey(int row) { return LoanIdGroupKey(Table(), row); }

int AlgoZAF::Months(double fromDay, double toDay) {
    const double months = (toDay - fromDay) / 30.5;
    return static_cast<int>(months >= 0 ? months + 0.50000000001 : months - 0.50000000001);
}

double AlgoZAF::Instalment(double rate, int months, double amount) {
    if (rate == 0) return amount / months;
    const double growth = std::pow(1 + rate, months);
    return rate * amount * growth / (growth - 1);
}

double AlgoZAF::CompositionHit(double hit, double limit, double share) {
    return (hit - 1) * std::max(limit - share, 0.0) + 1;
}

double AlgoZAF::TruncatedBand(const SpectrumClass* spectrum, std::string_view name, double value, int row) {
    return std::trunc(BandID(spectrum, name, value, row));
}

double AlgoZAF::LargestMonthsInArrears(int row) const {
    const DataContainerZAF& dc = Zaf();
    return std::max({LUMO_COLUMN(dc, cLargestMonthsInArrsIn3Months, row).GetValue(row),
                     LUMO_COLUMN(dc, cLargestMonthsInArrsIn12Months, row).GetValue(row),
                     LUMO_COLUMN(dc, cLargestMonthsInArrsIn24Months, row).GetValue(row)});
}

bool AlgoZAF::DebtReviewDisapplied(int row) const {
    return LUMO_COLUMN(Zaf(), loanFlagDebtReview, row).GetNumber(row) != 0 &&
           SouthAfrica().aDisapplyVintageAdj == kDisapplyVintageAdj;
}

// South Africa computes no annuity of the base, no FX, mortgage type, payment
// frequency, rate, payment method, seasoning or aggressive lending hit, no
// base decline or jumbo averaging and no loss severity after its recovery:
// these steps do nothing, so none of them reads an unconfigured base table or
// overwrites the recovery rate and loss severity of the recovery step.
void AlgoZAF::CalcMDI(int /*row*/) {}
void AlgoZAF::CalcFXHit(int /*row*/) {}
void AlgoZAF::CalcMortgageTypeHit(int /*row*/) {}
void AlgoZAF::CalcPayFreqHit(int /*row*/) {}
void AlgoZAF::CalcIRHit(int /*row*/) {}
void AlgoZAF::CalcPaymethodHit(int /*row*/) {}
void AlgoZAF::CalcSeasoningHit(int /*row*/) {}
void AlgoZAF::CalcAggressiveLendingHit(int /*row*/) {}
void AlgoZAF::CalcBaseMVD(int /*row*/) {}
void AlgoZAF::CalcJumboAdj(const LoanGroup& /*group*/) {}
void AlgoZAF::CalcMVDAdj(int /*row*/) {}
void AlgoZAF::CalcLoanRRAndLS(int /*row*/) {}
