#include "families/edw/data_container_edw.h"

#include <string_view>

#include "config/assumptions.h"

DataContainerEDW::DataContainerEDW(Assumptions* assumptions, int rowCount) : DataContainer(assumptions, rowCount) {}

void DataContainerEDW::BindInputField(const std::string& name, int position) {
    DataFieldBase* column = GetInputField(position);
    // A table-type definition made no column: nothing to bind.
    if (column == nullptr) return;
    LUMO_FAMILY_BIND(rowNumber)
    LUMO_EDW_INPUT_FIELDS(LUMO_FAMILY_BIND) {}
    BindCountryInputField(name, position);
}

void DataContainerEDW::CreateCalculatedFields(int runMode) {
    LUMO_EDW_CALC_FIELDS(LUMO_FAMILY_ADD_D, LUMO_FAMILY_ADD_I, LUMO_FAMILY_ADD_A, LUMO_FAMILY_ADD_B, LUMO_FAMILY_ADD_L,
                         LUMO_FAMILY_ADD_C, LUMO_FAMILY_ADD_D)
    // Year outer, series inner: the seven columns of year 0, then of year 1...
    for (int year = 0; year < kYears; ++year) {
        const std::string suffix = std::to_string(year);
        const auto y = static_cast<std::size_t>(year);
        LUMO_EDW_YEAR_SERIES(LUMO_FAMILY_ADD_SERIES)
    }
    CreateCountryCalculatedFields(runMode);
}

namespace {

// The tape columns the EDW family's steps read, in the order of the example's
// field definitions; a step that reads one the definitions leave out ends
// the run at the first loan it reads it for.
constexpr std::string_view kEdwColumnsRead[] = {
    "iBorr_id", "iProperty_id", "iOrigination_Channel", "iProp_type", "iPurpose", "iOrig_bal", "iCurr_bal",
    "iMax_Bal", "iLoan_origination_date", "iLoan_maturity_date", "iPool_Cut_Off_Date", "iOrig_val_amt",
    "iOrig_val_type", "iOrig_val_date", "iCurr_val_type", "iProp_postcode", "iGeo_region", "iArrearsBalance",
    "iLast_arrears_date", "iPmt_due", "iPrimary_inc", "iSecondary_inc", "iPrimary_Inc_Verif", "iBorr_empl_status",
    "iForeign_national", "iOccupancy_type", "iGross_rental_income", "iRestructure_arrangement", "iPmt_freq",
    "iPmt_type", "iInt_rate_type", "iCurr_int_rate", "iCurr_margin", "iFinal_margin", "iRev_margin1",
    "iRev_margin2", "iRev_margin3", "iInt_Rev_Date1", "iPrior_balances", "iPari_passu", "iSubsidy",
    "iSubsidy_received", "iBankruptcy_arrangment_flag", "iLoan_other_1", "iLoan_other_2", "iLoan_other_3",
    "iLoan_other_4", "iLoan_other_5", "iAccount_status", "iMortgage_mandate", "iMortgage_inscription",
    "iBKR1To10_reg_date", "iDefault_or_foreclosure", "iDefault_foreclosure_date", "iSale_date",
    "iSale_price_lower_limit", "iType_of_gurantee_provider", "iGuarantee_provider",
    "iLast_county_court_judgements_year"
};

}  // namespace

TapeColumnsRead DataContainerEDW::TapeColumnsTheModelReads() const {
    TapeColumnsRead columns = DataContainer::TapeColumnsTheModelReads();
    for (const std::string_view name : kEdwColumnsRead) columns.push_back({name});
    return columns;
}
