#include "families/ukp/data_container_ukp.h"

#include <string_view>

#include "config/assumptions.h"

DataContainerUKP::DataContainerUKP(Assumptions* assumptions, int rowCount) : DataContainer(assumptions, rowCount) {}

void DataContainerUKP::BindInputField(const std::string& name, int position) {
    DataFieldBase* column = GetInputField(position);
    // A table-type definition made no column: nothing to bind.
    if (column == nullptr) return;
    LUMO_FAMILY_BIND(rowNumber)
    LUMO_UKP_INPUT_FIELDS(LUMO_FAMILY_BIND) {}
    BindCountryInputField(name, position);
}

void DataContainerUKP::CreateCalculatedFields(int runMode) {
    LUMO_UKP_CALC_FIELDS(LUMO_FAMILY_ADD_D, LUMO_FAMILY_ADD_I, LUMO_FAMILY_ADD_A, LUMO_FAMILY_ADD_B, LUMO_FAMILY_ADD_L,
                         LUMO_FAMILY_ADD_C, LUMO_FAMILY_ADD_D)
    // Year outer, series inner: the five columns of year 0, then of year 1...
    for (int year = 0; year < kYears; ++year) {
        const std::string suffix = std::to_string(year);
        const auto y = static_cast<std::size_t>(year);
        LUMO_UKP_YEAR_SERIES(LUMO_FAMILY_ADD_SERIES)
    }
    CreateCountryCalculatedFields(runMode);
}

namespace {

// The tape columns the UKP family's steps read, in the order of the example's
// field definitions; a step that reads one the definitions leave out ends
// the run at the first loan it reads it for.
constexpr std::string_view kUkpColumnsRead[] = {
    "iBorr_id", "iProperty_id", "iOrig_bal", "iCurr_bal", "iMax_Bal", "iCurr_val_Amt", "iOrig_val_amt",
    "iArrearsBalance", "iPmt_due", "iPrimary_inc", "iSecondary_inc", "iCurr_int_rate", "iFinal_margin",
    "iPrior_balances", "iSubordinated_claims", "iGross_rental_income", "iDefault_or_foreclosure",
    "iCCJ_value_satisfied_primary", "iCCJ_value_unsatisfied_primary", "iCCJ_value_satisfied_secondary",
    "iCCJ_value_unsatisfied_secondary", "iSale_price", "iOrigination_Channel", "iCurr_int_rate_index",
    "iRevised_int_rate_index", "iPurpose", "iOrig_val_type", "iCurr_val_type", "iGeo_region",
    "iRestructure_arrangement", "iOccupancy_type", "iBorr_empl_status", "iPmt_type", "iInt_rate_type",
    "iPrimary_Inc_Verif", "iAccount_status", "iBankruptcy_flag_primary", "iBankruptcy_flag_secondary",
    "iFirst_time_buyer", "iProp_type", "iPool_Cut_Off_Date", "iLoan_origination_date", "iLoan_maturity_date",
    "iCurr_val_date", "iOrig_val_date", "iLast_arrears_date", "iFinal_step_date", "iDefault_foreclosure_date",
    "iSale_date", "iLoan_other_1", "iLoan_other_2", "iLoan_other_3", "iLoan_other_4", "iLoan_other_5",
    "iProp_postcode"
};

}  // namespace

TapeColumnsRead DataContainerUKP::TapeColumnsTheModelReads() const {
    TapeColumnsRead columns = DataContainer::TapeColumnsTheModelReads();
    for (const std::string_view name : kUkpColumnsRead) columns.push_back({name});
    return columns;
}
