// The first pass of the UKP family: per borrower group the default flags,
// per property group the step-rate check, the area and valuation of the
// property with the area counts of the pool, per loan the terms, the
// applicable rate and the yearly outstanding balances of the pool. The
// region, valuation and rate rules are the scenario runs' as well.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/int_text.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "engine/list_item_reads.h"
#include "families/common/family_pool_results.h"
#include "families/common/pool_sums.h"
#include "families/ukp/algo_country_base_ukp.h"

namespace {

// The look-up's answer for a postcode the list does not hold.
constexpr int kUnknownPostcode = 9999;
// Rate index 13 stands for no usable index; 11 follows the adjusted
// reference rate; 12, like rate type 5, steps to its final rate.
constexpr int kNoIndex = 13;
constexpr int kAdjustedIndex = 11;
constexpr int kStepIndex = 12;
constexpr int kStepRateType = 5;
constexpr int kFixedRateType = 3;

// The outward code: the text before the first blank, unless the text starts
// with a blank or has none.
std::string_view OutwardCode(std::string_view postcode) {
    const std::size_t blank = postcode.find(' ');
    return blank != std::string_view::npos && blank > 0 ? postcode.substr(0, blank) : postcode;
}

}  // namespace

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace ukp_first_pass_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsUKP::List;
const SlotRead kGeoRegionToGeoArea{kOwn, "aGeoRegionToGeoArea", {ByCode("iGeo_region")}};
// A postcode the list lacks takes the item "Other".
const ItemRead kPostcode{kOwn, "lstPostcode", "iProp_postcode", Miss::kFallBack,
                         "its outward code reads as the item Other"};
const SlotRead kPostcodeToGeoRegion{kOwn, "aPostcodeToGeoRegion", {ByCode("iProp_postcode", "lstPostcode")}};
const SlotRead kInterestRateIndexValues{kOwn, "aInterestRateIndexValuesMatrix", {ByFixed()}};
}  // namespace ukp_first_pass_reads

#define IN(member) LUMO_COLUMN(t, member, row)

int AlgoCountryBaseUKP::PostcodeValue(int row) {
    DataContainerUKP& t = Table();
    if (postcodeList_ == nullptr) ThrowAssumptionFailure("lstPostcode", row);
    const DataFieldBase& postcode = IN(iProp_postcode);
    int value = kUnknownPostcode;
    if (postcode.IsNull(row)) {
        t.rOtherPostcode->SetBool(row, true);
    } else {
        t.rOtherRegion->SetBool(row, true);
        // A failure of the look-up itself counts as a postcode the list lacks.
        try {
            value = ukp_first_pass_reads::kPostcode.ValueOf(*postcodeList_, OutwardCode(InputText(postcode, row)),
                                                            postcode, row, kUnknownPostcode);
        } catch (const std::exception&) {
            value = kUnknownPostcode;
        }
        if (value != kUnknownPostcode) return value;
        t.rOtherPostcode->SetBool(row, true);
    }
    // Without the item "Other" there is no area for the postcode.
    if (postcodeList_->GetIndex("Other", -1) < 0)
        ThrowNoListItem("lstPostcode", row, "Other",
                        ", which a loan takes whose postcode the list lacks: iProp_postcode " +
                            (postcode.IsNull(row) ? std::string("empty") : std::string(InputText(postcode, row))));
    return postcodeList_->GetValueOrDefault("Other", kUnknownPostcode);
}

void AlgoCountryBaseUKP::SetRegionNumber(int row) {
    DataContainerUKP& t = Table();
    const AssumptionsUKP& a = *ukpAssumptions_;
    const DataFieldBase& region = IN(iGeo_region);
    t.pGeoRegion->SetNumber(row, region.GetInt(row));
    // A region whose code is the item count of "lstPropRegion" (its last,
    // unspecified item) leaves the area to the postcode, as a missing one does.
    bool byRegion = !region.IsNull(row);
    if (byRegion) {
        if (propRegionList_ == nullptr) ThrowAssumptionFailure("lstPropRegion", row);
        byRegion = region.GetInt(row) != propRegionList_->ItemCount();
    }
    if (byRegion) {
        const int index = TruncatedIndex(t.pGeoRegion->GetValue(row));
        t.pRegionNumber->SetNumber(
            row, ukp_first_pass_reads::kGeoRegionToGeoArea(a.aGeoRegionToGeoArea, loan_read::Code(index, region), row));
        return;
    }
    const int value = PostcodeValue(row);
    t.pRegionNumber->SetNumber(row, TruncatedIndex(ukp_first_pass_reads::kPostcodeToGeoRegion(
                                        a.aPostcodeToGeoRegion, loan_read::Code(value, IN(iProp_postcode)), row)));
}

void AlgoCountryBaseUKP::CheckInterestRateStep(int row) {
    DataContainerUKP& t = Table();
    const bool stepRate =
        IN(iCurr_int_rate_index).GetInt(row) == kStepIndex || IN(iInt_rate_type).GetInt(row) == kStepRateType;
    if (stepRate && IN(iFinal_step_date).IsNull(row))
        throw std::runtime_error(
            "Final Step Date field must be filled when interest rate type is 5 or when interest rate index is 12!"
            ",Loan: " + IntToString(row) + ": iInt_rate_type " + IN(iInt_rate_type).GetText(row) +
            ", iCurr_int_rate_index " + IN(iCurr_int_rate_index).GetText(row) + ", iFinal_step_date empty");
}

void AlgoCountryBaseUKP::PreparePropertyGroup(const LoanGroup& group) {
    DataContainerUKP& t = Table();
    family_steps::PreparePropertyGroup(t, State(), group, [&](int row) {
        CheckInterestRateStep(row);
        family_steps::MarkRecoveriesCompleted(t, row, IN(iSale_price));
        SetRegionNumber(row);
    });
}

void AlgoCountryBaseUKP::SetApplicableRate(int row, bool firstPass) {
    DataContainerUKP& t = Table();
    const AssumptionsUKP& a = *ukpAssumptions_;
    const DataFieldBase& revised = IN(iRevised_int_rate_index);
    const DataFieldBase& current = IN(iCurr_int_rate_index);
    int index = kNoIndex;
    if (!revised.IsNull(row) && revised.GetInt(row) != kNoIndex)
        index = revised.GetInt(row);
    else if (!current.IsNull(row) && current.GetInt(row) != kNoIndex)
        index = current.GetInt(row);
    t.rApplIRIndex->SetInt(row, index);
    t.cApplIRIndex->SetInt(row, index);
    const double margin = t.pFinalMargin->GetValue(row);
    double floating = margin + a.aAssumedRefRate;
    if (t.cApplIRIndex->GetInt(row) == kAdjustedIndex) {
        const std::vector<double>& matrix = a.aInterestRateIndexValuesMatrix;
        const auto& entry = ukp_first_pass_reads::kInterestRateIndexValues;
        // The first pass runs before any scenario start: the same adjusted
        // reference rate, worked out here.
        const double adjusted =
            firstPass ? a.aAssumedRefRate - entry(matrix, loan_read::Fixed(1), row) : a.AdjustedRefRate_;
        floating = margin + entry(matrix, loan_read::Fixed(2), row) + adjusted;
    }
    t.pFloatingIntRate->SetNumber(row, floating);
    const double rate = IN(iCurr_int_rate).GetNumber(row);
    t.cApplLoanInterestRate->SetNumber(
        row, IN(iInt_rate_type).GetInt(row) == kFixedRateType ? rate : std::max(rate, t.pFloatingIntRate->GetValue(row)));
}

void AlgoCountryBaseUKP::PrepareLoan(int row) {
    DataContainerUKP& t = Table();
    const AssumptionsUKP& a = *ukpAssumptions_;
    const double current = IN(iCurr_bal).GetNumber(row);
    t.pAssumedCurrBal->SetNumber(
        row, t.pDefaultFlag_B->GetInt(row) == 1 ? current : std::max(current, IN(iMax_Bal).GetNumber(row)));
    family_steps::SetLoanTerms(t, *ukpAssumptions_, row);
    const double remaining = t.pRTM->GetValue(row);
    t.pRTMYears->SetNumber(row, remaining > 0 ? remaining : 0.0);
    const int paymentType = IN(iPmt_type).GetInt(row);
    // Whole years here: 30 months add 2 (the scenario runs add 2.5).
    const int extension = paymentType == family_steps::kInterestOnly ? a.aAssumedIOMaturityExtension / 12 : 0;
    t.pRTMYearsIOExtn->SetNumber(row, t.pRTMYears->GetValue(row) + extension);
    const DataFieldBase& finalMargin = IN(iFinal_margin);
    if (!finalMargin.IsNull(row)) t.pFinalMargin->SetNumber(row, finalMargin.GetNumber(row));
    t.pCapitalAccumulationFlag->SetBool(row, family_steps::AccumulatesCapital(paymentType));
    SetApplicableRate(row, true);
    SetYearlyBalances(row, t.pRTMYearsIOExtn->GetValue(row));
    AddYearlyBalances(State(), t.pOutstandingBalance, row);
}

#undef IN
