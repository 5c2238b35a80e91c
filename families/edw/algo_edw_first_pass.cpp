// The first pass of the EDW family: per borrower group the default flags,
// per property group the area and valuation of the property with the area
// counts of the pool, per loan the terms, the applicable rate and the yearly
// outstanding balances of the pool. The region, valuation and rate rules are
// the scenario runs' as well.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "families/common/family_pool_results.h"
#include "families/common/pool_sums.h"
#include "families/edw/algo_country_base_edw.h"

namespace {

// The number the first two characters of a postcode start with (leading
// blanks skipped, a sign allowed), as decimal text without leading zeros;
// empty when they start with no number.
std::string PostcodeNumberText(std::string_view postcode) {
    const std::string_view head = postcode.substr(0, 2);
    std::size_t i = 0;
    while (i < head.size() && std::isspace(static_cast<unsigned char>(head[i]))) ++i;
    bool negative = false;
    if (i < head.size() && (head[i] == '+' || head[i] == '-')) negative = head[i++] == '-';
    if (i >= head.size() || !std::isdigit(static_cast<unsigned char>(head[i]))) return {};
    int value = 0;
    for (; i < head.size() && std::isdigit(static_cast<unsigned char>(head[i])); ++i) value = value * 10 + (head[i] - '0');
    return std::to_string(negative ? -value : value);
}

}  // namespace

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace edw_first_pass_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsEDW::List;
const SlotRead kGeoRegionToGeoArea{kOwn, "aGeoRegionToGeoArea", {ByCode("iGeo_region")}};
// The table's last entry stands for a postcode the list lacks.
const ItemRead kPostcode{kOwn, "lstPostcode", "iProp_postcode", Miss::kFallBack,
                         "its area is the one the last entry of aPostcodeToGeoRegion gives a postcode the list lacks"};
const SlotRead kPostcodeToGeoRegion{kOwn, "aPostcodeToGeoRegion", {ByPlace("iProp_postcode", "lstPostcode")}};
}  // namespace edw_first_pass_reads

#define IN(member) LUMO_COLUMN(t, member, row)

void AlgoCountryBaseEDW::SetRegionNumber(int row, bool flagOther) {
    DataContainerEDW& t = Table();
    const DataFieldBase& region = IN(iGeo_region);
    t.pGeoRegion->SetNumber(row, region.GetInt(row));
    bool byPostcode = region.IsNull(row);
    if (!byPostcode) {
        if (propRegionList_ == nullptr) ThrowAssumptionFailure("lstPropRegion", row);
        byPostcode = region.GetInt(row) == propRegionList_->ItemCount();
    }
    if (!byPostcode) {
        const int area = TruncatedIndex(t.pGeoRegion->GetValue(row));
        t.pRegionNumber->SetNumber(row, edw_first_pass_reads::kGeoRegionToGeoArea(edwAssumptions_->aGeoRegionToGeoArea,
                                                                                  loan_read::Code(area, region), row));
        return;
    }
    if (postcodeList_ == nullptr) ThrowAssumptionFailure("lstPostcode", row);
    // The last entry of the table stands for a postcode the list lacks.
    const int unknown = postcodeList_->ItemCount();
    int index = unknown;
    const DataFieldBase& postcode = IN(iProp_postcode);
    if (postcode.IsNull(row)) {
        if (flagOther) t.rOtherPostcode->SetBool(row, true);
    } else {
        if (flagOther) t.rOtherRegion->SetBool(row, true);
        const std::string_view written = InputText(postcode, row);
        const std::string number = PostcodeNumberText(written);
        if (number.empty()) {
            if (flagOther) t.rOtherPostcode->SetBool(row, true);
        } else {
            index = edw_first_pass_reads::kPostcode.IndexOf(*postcodeList_, number, postcode, row, unknown, written);
        }
    }
    t.pRegionNumber->SetNumber(row, edw_first_pass_reads::kPostcodeToGeoRegion(edwAssumptions_->aPostcodeToGeoRegion,
                                                                               loan_read::Band(index, &postcode), row));
}

void AlgoCountryBaseEDW::PreparePropertyGroup(const LoanGroup& group) {
    DataContainerEDW& t = Table();
    family_steps::PreparePropertyGroup(t, State(), group, [&](int row) {
        family_steps::MarkRecoveriesCompleted(t, row, IN(iSale_price_lower_limit));
        SetRegionNumber(row, false);
    });
}

void AlgoCountryBaseEDW::SetApplicableRate(int row) {
    DataContainerEDW& t = Table();
    const AssumptionsEDW& a = *edwAssumptions_;
    const int rateType = IN(iInt_rate_type).GetInt(row);
    const bool fixed = rateType == 3 || rateType == 4 || rateType == 5;
    if (rateType == 3) {
        t.pOrigFixedRatePeriodYear->SetNumber(row, t.pOTM->GetValue(row) / 12.0);
    } else if (fixed) {
        const double days = IN(iInt_Rev_Date1).GetNumber(row) - IN(iLoan_origination_date).GetNumber(row);
        t.pOrigFixedRatePeriodYear->SetNumber(row, RoundDecimals(0, days / 365.25));
    }
    const std::array<const DataFieldBase*, 5> margins = {&IN(iCurr_margin), &IN(iRev_margin1), &IN(iRev_margin2),
                                                         &IN(iRev_margin3), &IN(iFinal_margin)};
    bool found = false;
    double margin = 0.0;
    for (const DataFieldBase* column : margins) {
        if (column->IsNull(row)) continue;
        const double value = column->GetNumber(row);
        if (!found || value > margin) margin = value;
        found = true;
    }
    t.pApplLoanMargin->SetNumber(row, margin / 100.0);
    const double current = IN(iCurr_int_rate).GetNumber(row) / 100.0;
    double rate;
    if (fixed) {
        rate = t.pOrigFixedRatePeriodYear->GetValue(row) >= 10.0 || rateType == 3
                   ? current
                   : std::max(a.aAssumedLoanMargin + a.aAssumedRefRate, current);
    } else {
        rate = std::max(a.aAssumedRefRate + std::max(a.aAssumedLoanMargin, t.pApplLoanMargin->GetValue(row)), current);
    }
    t.cApplLoanInterestRate->SetNumber(row, rate);
}

void AlgoCountryBaseEDW::PrepareLoan(int row) {
    DataContainerEDW& t = Table();
    const double current = IN(iCurr_bal).GetNumber(row);
    t.pAssumedCurrBal->SetNumber(
        row, t.pDefaultFlag_B->GetInt(row) == 1 ? current : std::max(IN(iMax_Bal).GetNumber(row), current));
    family_steps::SetLoanTerms(t, *edwAssumptions_, row);
    t.pRTMYears->SetNumber(row, RoundUpDecimals(0, t.pRTM->GetValue(row)));
    t.pCapitalAccumulationFlag->SetBool(row, family_steps::AccumulatesCapital(IN(iPmt_type).GetInt(row)));
    SetApplicableRate(row);
    SetYearlyBalances(row, t.pRTMYears->GetValue(row));
    AddYearlyBalances(State(), t.pOutstandingBalance, row);
}

#undef IN
