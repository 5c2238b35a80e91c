#pragma once
// Test helpers of the EDW family: the family's deal and chunks
// (families/common/family_test_support.h) with its types and tape columns.

#include <string>
#include <utility>
#include <vector>

#include "families/common/algo_manager_edw.h"
#include "families/common/family_test_support.h"
#include "families/edw/algo_country_base_edw.h"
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
    // Links the family's registration (model codes 5, 15 to 23, 26, 28).
    static void LinkRegistration() { (void)EdwCountryClasses(); }
    // The EDW tape columns with the types the steps read them by.
    static const std::vector<std::pair<std::string, std::string>>& TapeFields() {
        static const std::vector<std::pair<std::string, std::string>> fields = [] {
            std::vector<std::pair<std::string, std::string>> f = {{"rowNumber", "INTEGER"}};
            for (const char* n : {"iOrig_bal", "iCurr_bal", "iCurr_val_Amt", "iOrig_val_amt", "iArrearsBalance",
                                  "iPrimary_inc", "iSecondary_inc", "iPmt_due", "iCurr_int_rate", "iFinal_margin",
                                  "iCurr_margin", "iPrior_balances", "iMax_Bal", "iSubsidy_received", "iRev_margin1",
                                  "iRev_margin2", "iRev_margin3", "iPari_passu", "iGross_rental_income",
                                  "iMortgage_mandate", "iMortgage_inscription", "iDefault_or_foreclosure",
                                  "iSale_price_lower_limit"})
                f.emplace_back(n, "DECIMAL");
            for (const char* n : {"iOrigination_Channel", "iProp_type", "iPurpose", "iOrig_val_type", "iCurr_val_type",
                                  "iGeo_region", "iRestructure_arrangement", "iOccupancy_type", "iBorr_empl_status",
                                  "iForeign_national", "iPmt_freq", "iPmt_type", "iInt_rate_type", "iSubsidy",
                                  "iPrimary_Inc_Verif", "iBankruptcy_arrangment_flag", "iAccount_status",
                                  "iType_of_gurantee_provider", "iLast_county_court_judgements_year"})
                f.emplace_back(n, "INTEGER");
            for (const char* n : {"iLoan_origination_date", "iLoan_maturity_date", "iCurr_val_date",
                                  "iLast_arrears_date", "iPool_Cut_Off_Date", "iInt_Rev_Date1", "iOrig_val_date",
                                  "iDefault_foreclosure_date", "iBKR1To10_reg_date", "iSale_date"})
                f.emplace_back(n, "DATE");
            for (const char* n : {"iLoan_other_1", "iLoan_other_2", "iLoan_other_3", "iLoan_other_4", "iLoan_other_5"})
                f.emplace_back(n, "BOOLEAN");
            for (const char* n : {"iProp_postcode", "iBorr_id", "iGuarantee_provider", "iProperty_id", "iOriginator",
                                  "iLoan_id"})
                f.emplace_back(n, "TEXT");
            return f;
        }();
        return fields;
    }
};

using Row = familytest::Row;
using Deal = familytest::Deal<Traits>;
using Chunk = familytest::Chunk<Traits>;
using familytest::With;

}  // namespace edwtest
