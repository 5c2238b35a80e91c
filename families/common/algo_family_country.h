#pragma once
// The frame the EDW and UKP algorithms share: the chunk's typed loan table
// and lists, the grouping keys ("iBorr_id"; the property key is "iBorr_id"
// followed by "iProperty_id"), the reset of a logical group's run, the
// start of a scenario run on the complete rating scale, the steps the two
// families work out alike (the borrower group's default flags, the
// restructuring hit and the loan's foreclosure frequency; the pool's
// geographic concentration, yearly results, scenario WAFF, portfolio
// adjustment factor, interest-only maturity concentration and the scale
// filling). A family's algorithm derives from it with its family base,
// assumption set, loan table and the order in which its rules bound the
// pool figures (`BoundOrders`: GeoThreshold, GeoExposure, Waff and
// FlooredWarr, each a type of families/common/bound_order.h), and adds its
// own steps.

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_container.h"
#include "core/dates.h"
#include "core/rounding.h"
#include "engine/algo_state.h"
#include "engine/algo_step_checks.h"
#include "families/common/algo_state_reset.h"
#include "families/common/family_checks.h"
#include "families/common/family_loan_steps.h"
#include "families/common/family_pool_results.h"
#include "families/common/family_scale_steps.h"
#include "families/common/pool_sums.h"
#include "results/algo_country_base_super.h"

// What the family frame reads whole (engine/loan_reads.h): the areas of the
// geographic concentration are the items of lstQuarnGeoArea.
namespace family_frame_reads {
inline const loan_read::NeededList kQuarnGeoArea{family_step_reads::GeoConcentration, "lstQuarnGeoArea"};
// Read for the pool, not for a loan, at the scenario being run: declared so
// that the checks before the first loan know the scenario's dimension.
inline const loan_read::SlotRead kLossFloorScalingFactor{family_step_reads::ScenarioFloor, "aLossFloorScalingFactor",
                                                         {loan_read::ByScenario()}};
}  // namespace family_frame_reads

template <class FamilyBase, class AssumptionSet, class LoanTable, class BoundOrders>
class AlgoFamilyCountry : public FamilyBase {
public:
    // `family` names the family in the texts of failures ("EDW", "UKP").
    AlgoFamilyCountry(AssumptionSet* assumptions, AlgoState* state, std::string_view family)
        : FamilyBase(assumptions, state), set_(assumptions), family_(family) {}

    // A logical group's run starts from the run state as built.
    void ResetState() override {
        RestoreBuiltAlgoState(*this->algoState_);
        AssumptionSet& a = *set_;
        a.ScalePosOfScenario_.clear();
        a.ScenarioLossFloor_.assign(AssumptionSet::kScenarioValues, 0.0);
        // The final steps of the last group wrote pool WAFFs into the matrix.
        a.aIOExposureFFMatrix = a.ConfiguredIOExposureFFMatrix();
    }
    // Keeps the chunk's typed table (and the lists the steps read).
    void SetDataContainer(DataContainer* table) override {
        table_ = dynamic_cast<LoanTable*>(table);
        propRegionList_ = set_->FindLookupList("lstPropRegion");
        postcodeList_ = set_->FindLookupList("lstPostcode");
        FamilyBase::SetDataContainer(table);
    }

    std::string GetDTIGroupKey(int row) override { return GetBorrowerGroupKey(row); }
    std::string GetBorrowerGroupKey(int row) override { return InputText(LUMO_COLUMN(Table(), iBorr_id, row), row); }
    std::string GetPropertyGroupKey(int row) override {
        std::string key = GetBorrowerGroupKey(row);
        key += InputText(LUMO_COLUMN(Table(), iProperty_id, row), row);
        return key;
    }

    // "pDefaultFlag" and "pDefaultFlag_B" of a borrower group.
    void PrepareBorrowerGroup(const LoanGroup& group) override {
        family_steps::MarkBorrowerDefault(Table(), group);
    }
    void CalcRestructuringArrangmentHit(int row) override {
        family_steps::CalcRestructuringArrangmentHit(Table(), *set_, row);
    }
    void CalcLoanFF_B(int row) override { family_steps::CalcLoanFF_B(Table(), *set_, row); }

    // The loan's figures added to the pool sums at the scenario's position:
    // the performing or arrears balances and frequencies, the market value
    // decline, the largest foreclosure time, the remaining recoveries of a
    // defaulted property by month; in a chunk's first scenario also the
    // balances, remaining term, defaulted balance and the interest-only
    // balances by maturity year (every loan enters its year). Safe inside
    // the run driver's parallel loops.
    void AccumulatePoolResults(bool isFirstScenario, int row) override {
        LoanTable& t = Table();
        AlgoState& s = State();
        const auto p = static_cast<std::size_t>(set_->CurrentScalePos_);
        const double weight = t.pBalForWeighting->GetValue(row);
        const double frequency = t.cLoanFF_B->GetValue(row);
        if (t.pPaymentsInArrears_B->GetValue(row) <= kArrearsOfAPerformingLoan) {
            pool_sums::Add(CheckedAt(s.PerformingFFBalance_, p), weight * frequency);
            if (isFirstScenario) pool_sums::Add(s.PerformingBalance_, weight);
        } else {
            pool_sums::Add(CheckedAt(s.ArrearsFFBalance_, p), weight * frequency);
            if (isFirstScenario) pool_sums::Add(s.ArrearsBalance_, weight);
        }
        pool_sums::Add(CheckedAt(s.MVDBalance_, p), t.cMVD_BP->GetValue(row) * weight);
        if (isFirstScenario) {
            pool_sums::Add(s.TotalBalance_, weight);
            pool_sums::Add(s.RTMBalance_, weight * t.pRTM->GetValue(row));
        }
        pool_sums::RaiseTo(CheckedAt(s.MaxForeclosureTime_, p), t.cForeclosureTime_BP->GetValue(row));
        const double remaining = t.cRemainingRecoveriesOnOutstandingDef_BP->GetValue(row);
        if (t.cMinIDUniqueFlag_BP->GetBool(row) && remaining != 0) {
            // Whole months, rounded up.
            const int months = TruncatedIndex(RoundUpDecimals(0, t.cRemainingRecoveriesTiming_BP->GetValue(row)));
            pool_sums::AddToEntry(CheckedAt(s.RemainingRecoveriesByTiming_, p), months, remaining);
        }
        if (!isFirstScenario) return;
        if (t.pDefaultFlag_B->GetInt(row) == 1 && !t.pRecoveriesProcessCompletedFlag_BP->GetBool(row))
            pool_sums::Add(s.DefaultedBalance_, LUMO_COLUMN(t, iCurr_bal, row).GetNumber(row));
        const int year = YearOfDayNumber(LUMO_COLUMN(t, iLoan_maturity_date, row).GetInt(row));
        pool_sums::RaiseTo(s.MaxMaturityYear_, year);
        pool_sums::LowerTo(s.MinMaturityYear_, year);
        double& ioBalance = pool_sums::EntryOf(s.IOBalanceByMaturityYear_, year);
        double& ioCurrent = pool_sums::EntryOf(s.IOCurrBalByMaturityYear_, year);
        if (LUMO_COLUMN(t, iPmt_type, row).GetInt(row) != kInterestOnlyPaymentType) return;
        const double current = LUMO_COLUMN(t, iCurr_bal, row).GetNumber(row);
        pool_sums::Add(ioBalance, weight);
        pool_sums::Add(ioCurrent, current);
        const int status = LUMO_COLUMN(t, iAccount_status, row).GetInt(row);
        if (status != kDefaultedAccountStatus) pool_sums::AddToEntry(s.IOCurrBalNotDefaultedByMaturityYear_, year, current);
        if (status == 1) pool_sums::AddToEntry(s.IOCurrBalStatus1ByMaturityYear_, year, current);
        if (status == 2) pool_sums::AddToEntry(s.IOCurrBalStatus2ByMaturityYear_, year, current);
    }

    void CalcGeoConcentration() override {
        const AssumptionSet& a = *set_;
        const int areas = a.lstQuarnGeoArea != nullptr ? a.lstQuarnGeoArea->ItemCount() : 0;
        ::CalcGeoConcentration<BoundOrders>(State(), a.aPopulationDistrib, a.aGeoConcThresholdFactor, areas);
    }
    void FillYearlyResults() override {
        ::FillYearlyResults(State(), set_->CurrentScalePos_);
    }
    // The pool's yearly recovery sums at the scenario's position, gathered
    // in one row of the algorithm while the driver's loop adds to them
    // (OpenYearlyRecoverySums to CloseYearlyRecoverySums): a loan then adds
    // its whole profile in one ordered call, and each sum still takes the
    // loans' figures one by one in group order, from the value it held.
    void OpenYearlyRecoverySums() override {
        AlgoState& s = State();
        const auto p = static_cast<std::size_t>(set_->CurrentScalePos_);
        for (std::size_t y = 0; y < kYearCount; ++y) {
            yearlyRecoverySums_[y] = CheckedAt(s.FFRecoveryBalanceByYear_[y], p);
            yearlyRecoverySums_[kYearCount + y] = CheckedAt(s.FFBalanceByYear_[y], p);
        }
        yearlyRecoverySumsOpen_ = true;
    }
    void CloseYearlyRecoverySums() override {
        if (!yearlyRecoverySumsOpen_) return;
        yearlyRecoverySumsOpen_ = false;
        AlgoState& s = State();
        const auto p = static_cast<std::size_t>(set_->CurrentScalePos_);
        for (std::size_t y = 0; y < kYearCount; ++y) {
            s.FFRecoveryBalanceByYear_[y][p] = yearlyRecoverySums_[y];
            s.FFBalanceByYear_[y][p] = yearlyRecoverySums_[kYearCount + y];
        }
    }

    void CalcScenarioWAFF(bool /*isFirstScenario*/) override {
        family_steps::CalcScenarioWAFF<BoundOrders>(*set_, State());
    }
    void CalcPortfolioAdjFactor(int /*scenarioValue*/, bool isLast) override {
        family_steps::CalcPortfolioAdjFactor<BoundOrders>(*set_, State(), isLast);
    }
    void CalcIOMaturityConcentration(int scenarioValue, bool isLast) override {
        if (isLast) family_steps::CalcIOMaturityConcentration(*set_, State(), scenarioValue);
    }
    void InterpolateScenarioScale(std::vector<double>& scale) override {
        ::InterpolateScenarioScale(scale, set_->CurrentScalePos_, set_->PreviousScalePos_);
    }
    void CopyScenarioScale(std::vector<double>& scale) override {
        ::CopyScenarioScale(scale, set_->CurrentScalePos_, set_->PreviousScalePos_);
    }

    AlgoState& State() const { return *this->algoState_; }
    LoanTable& Table() const {
        if (table_ == nullptr) {
            const std::string family(family_);
            throw std::runtime_error(family + " model: the loan table is not one of the " + family + " family");
        }
        return *table_;
    }

protected:
    // The start of a scenario run on the scale: the scenario value (checked
    // against the per-scenario figures), the positions of "EXP", of the
    // scenario and of the value below it (the scenario's own in the first
    // run), the value of "B".
    int SetScalePositions(bool isFirstScenario) {
        AssumptionSet& a = *set_;
        const int s = CheckedScenarioValue(a.aScenario, AssumptionSet::kScenarioValues, family_);
        LookupList& scenarios = a.GetLookupList("lstStressScenarios");
        LookupList& scale = a.GetLookupList("lstStressScenariosComplete");
        // The positions index the run state's scale vectors.
        const auto position = [&](std::string_view name) {
            return CheckedScalePosition(scale.GetValue(name), family_);
        };
        a.ExpScalePos_ = position("EXP");
        a.ScenarioValueB_ = scenarios.GetValue("B");
        // not a loan's value: the scenario's
        a.CurrentScalePos_ = position(scenarios.GetNameOfValue(s));
        const int previous = s - 1 < 1 ? 1 : s - 1;
        // not a loan's value: the scenario's
        a.PreviousScalePos_ = isFirstScenario ? a.CurrentScalePos_ : position(scenarios.GetNameOfValue(previous));
        return s;
    }
    // The scenario's loss floor and scale position, and whether the
    // restructuring hit applies (not when all but one of its entries are 1).
    void SetScenarioFloor(int s) {
        AssumptionSet& a = *set_;
        a.ScenarioLossFloor_[static_cast<std::size_t>(s)] =
            PoolTableEntry(a.aLossFloorScalingFactor, s, "aLossFloorScalingFactor") * a.aPortfolioLossFloorAAA;
        a.ScalePosOfScenario_[s] = a.CurrentScalePos_;
        int ones = 0;
        for (double hit : a.aRestructuringArrangmentHit)
            if (hit == 1.0) ++ones;
        if (ones == static_cast<int>(a.aRestructuringArrangmentHit.size()) - 1) a.RestructuringHitActive_ = false;
    }

    // The yearly outstanding balances "pOutstandingBalance0" to "...30" of a
    // row over a remaining term of `years` (the years past it keep their
    // column values).
    void SetYearlyBalances(int row, double years) {
        LoanTable& t = Table();
        YearlyBalanceTerms loan;
        loan.balance = t.pAssumedCurrBal->GetValue(row);
        loan.defaulted = t.pDefaultFlag_B->GetInt(row) == 1;
        loan.completed = t.pRecoveriesProcessCompletedFlag_BP->GetBool(row);
        loan.years = years;
        loan.accumulates = t.pCapitalAccumulationFlag->GetBool(row);
        // Read only when capital builds up.
        loan.straightLine = loan.accumulates && LUMO_COLUMN(t, iPmt_type, row).GetInt(row) == kStraightLinePayment;
        loan.rate = t.cApplLoanInterestRate->GetValue(row);
        ForEachYearlyBalance(loan, [&t, row](int y, double balance) {
            t.pOutstandingBalance[static_cast<std::size_t>(y)]->SetNumber(row, balance);
        });
    }

    // The row's recovery and frequency-weighted balances by year added to
    // the pool's yearly sums at the scenario's position (a loan without a
    // weighting balance adds no frequency).
    void AddYearlyRecoveries(int row) {
        LoanTable& t = Table();
        const double frequency = t.pBalForWeighting->GetValue(row) != 0 ? t.cLoanFF_B->GetValue(row) : 0.0;
        std::array<double, 2 * kYearCount> figures;
        for (std::size_t y = 0; y < kYearCount; ++y) {
            const double balance = t.pOutstandingBalance[y]->GetValue(row);
            figures[y] = balance * frequency * t.cFinalRRYears_B[y]->GetValue(row);
            figures[kYearCount + y] = frequency * balance;
        }
        if (yearlyRecoverySumsOpen_) {
            pool_sums::Add(std::span<double>(yearlyRecoverySums_), std::span<const double>(figures));
            return;
        }
        AlgoState& s = State();
        const auto p = static_cast<std::size_t>(set_->CurrentScalePos_);
        for (std::size_t y = 0; y < kYearCount; ++y) {
            pool_sums::Add(CheckedAt(s.FFRecoveryBalanceByYear_[y], p), figures[y]);
            pool_sums::Add(s.FFBalanceByYear_[y][p], figures[kYearCount + y]);
        }
    }

    // The text of a tape column at a row, in a buffer of the calling
    // thread's.
    static const std::string& InputText(const DataFieldBase& column, int row) {
        if (const auto* text = dynamic_cast<const DataFieldText*>(&column)) return text->GetTextRef(row);
        thread_local std::string buffer;
        buffer.clear();
        column.AppendText(row, buffer);
        return buffer;
    }

    AssumptionSet* set_;
    LoanTable* table_ = nullptr;
    // Lists of the configuration, resolved with each chunk's table; null
    // when the configuration has no such list.
    LookupList* propRegionList_ = nullptr;
    LookupList* postcodeList_ = nullptr;

private:
    // Up to this share of the payments in arrears a loan counts as
    // performing.
    static constexpr double kArrearsOfAPerformingLoan = 0.1;
    static constexpr int kInterestOnlyPaymentType = 6;
    static constexpr int kDefaultedAccountStatus = 3;

    std::string_view family_;
    static constexpr std::size_t kYearCount = AlgoState::kYears;
    // The recovery sums by year, then the frequency-weighted balances.
    std::array<double, 2 * kYearCount> yearlyRecoverySums_{};
    bool yearlyRecoverySumsOpen_ = false;
};
