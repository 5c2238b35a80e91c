#pragma once
// Test helpers of the EDW family: the family's deal and chunks
// (families/common/family_test_support.h) with its types and tape columns.

#include <string>
#include <utility>
#include <vector>

#include "families/common/algo_manager_edw.h"
#include "families/common/family_test_support.h"
#include "families/edw/algo_country_base_edw.h"
#include "families/common/register_family_drivers.h"
#include "families/edw/register_edw.h"

namespace edwtest {

struct Traits {
    using Assumptions = AssumptionsEDW;
    using State = AlgoState;
    using Algorithm = AlgoCountryBaseEDW;
    using Manager = AlgoManagerEDW;
    using Table = DataContainerEDW;
    static constexpr int kModelCode = 5;
    static constexpr bool kBespoke = true;
    // The family's registration and run driver, its model codes by text
    // and the calculated columns of its loan table.
    static CountryClasses Classes() { return EdwCountryClasses(); }
    static country_registry::FamilyDriver Driver() { return EdwFamilyDriver(); }
    static void LinkRegistration() { (void)Classes(); }
    static const std::vector<std::pair<const char*, int>>& CodeTexts() {
        static const std::vector<std::pair<const char*, int>> codes = {
            {"GRE", 5},  {"ESE", 15}, {"PTE", 16}, {"ITE", 17}, {"NLE", 18}, {"BEE", 19},
            {"IEE", 20}, {"FRE", 21}, {"BSP", 22}, {"SKE", 23}, {"SWI", 26}, {"GEE", 28}};
        return codes;
    }
    static constexpr std::size_t kModelCodeCount = kEdwModelCodes.size();
    static constexpr int kCalculatedColumns = 375;
    // The EDW tape columns with the types the steps read them by.
    static const std::vector<familytest::TapeField>& TapeFields() {
        // Decimals, integers, dates, Booleans, texts.
        static const std::vector<familytest::TapeField> fields = familytest::TapeColumns(
            {"iOrig_bal", "iCurr_bal", "iCurr_val_Amt", "iOrig_val_amt", "iArrearsBalance", "iPrimary_inc",
             "iSecondary_inc", "iPmt_due", "iCurr_int_rate", "iFinal_margin", "iCurr_margin", "iPrior_balances",
             "iMax_Bal", "iSubsidy_received", "iRev_margin1", "iRev_margin2", "iRev_margin3", "iPari_passu",
             "iGross_rental_income", "iMortgage_mandate", "iMortgage_inscription", "iDefault_or_foreclosure",
             "iSale_price_lower_limit"},
            {"iOrigination_Channel", "iProp_type", "iPurpose", "iOrig_val_type", "iCurr_val_type", "iGeo_region",
             "iRestructure_arrangement", "iOccupancy_type", "iBorr_empl_status", "iForeign_national", "iPmt_freq",
             "iPmt_type", "iInt_rate_type", "iSubsidy", "iPrimary_Inc_Verif", "iBankruptcy_arrangment_flag",
             "iAccount_status", "iType_of_gurantee_provider", "iLast_county_court_judgements_year"},
            {"iLoan_origination_date", "iLoan_maturity_date", "iCurr_val_date", "iLast_arrears_date",
             "iPool_Cut_Off_Date", "iInt_Rev_Date1", "iOrig_val_date", "iDefault_foreclosure_date",
             "iBKR1To10_reg_date", "iSale_date"},
            {"iLoan_other_1", "iLoan_other_2", "iLoan_other_3", "iLoan_other_4", "iLoan_other_5"},
            {"iProp_postcode", "iBorr_id", "iGuarantee_provider", "iProperty_id", "iOriginator", "iLoan_id"});
        return fields;
    }
};

using Row = familytest::Row;
using Deal = familytest::Deal<Traits>;
using Chunk = familytest::Chunk<Traits>;
using familytest::With;

}  // namespace edwtest
