#include "models/ned/data_container_ned.h"

#include <string_view>

DataContainerNED::DataContainerNED(Assumptions* assumptions, int rowCount) : DataContainer(assumptions, rowCount) {}

void DataContainerNED::BindCountryInputField(const std::string& name, int position) {
#define LUMO_NED_BIND(member)              \
    if (name == #member) {                 \
        member = GetInputField(position);  \
        return;                            \
    }
    LUMO_NED_INPUT_FIELDS(LUMO_NED_BIND)
#undef LUMO_NED_BIND
}

void DataContainerNED::CreateCountryCalculatedFields(int /*runMode*/) {
#define LUMO_NED_ADD_D(name, text) name = AddCalculatedFieldDecimal(true, true, #name, text);
#define LUMO_NED_ADD_N(name, text) name = AddCalculatedFieldDecimal(false, true, #name, text);
#define LUMO_NED_ADD_T(name, text) name = AddCalculatedFieldText(true, #name, text);
#define LUMO_NED_ADD_B(name, text) name = AddCalculatedFieldBoolean(true, #name, text);
#define LUMO_NED_ADD_A(name, text) name = AddCalculatedFieldDate(true, #name, text);
    LUMO_NED_CALC_FIELDS_HEAD(LUMO_NED_ADD_D, LUMO_NED_ADD_N, LUMO_NED_ADD_T, LUMO_NED_ADD_B)
    // Year outer, series inner: all eleven columns of year 0, then of year 1...
    for (int year = 0; year < kYears; ++year) {
        const std::string suffix = std::to_string(year);
        const auto k = static_cast<std::size_t>(year);
        // No series is reset between the scenario runs of a chunk: the
        // Dutch steps keep those that no scenario changes (see
        // algo_ned_kept_series.cpp) and write every cell of the others that
        // any run writes in every run.
#define LUMO_NED_ADD_SERIES(name) name[k] = AddCalculatedFieldDecimal(true, false, #name + suffix, "0.0");
        LUMO_NED_YEAR_SERIES(LUMO_NED_ADD_SERIES)
#undef LUMO_NED_ADD_SERIES
    }
    LUMO_NED_CALC_FIELDS_TAIL(LUMO_NED_ADD_D, LUMO_NED_ADD_A, LUMO_NED_ADD_B)
#undef LUMO_NED_ADD_D
#undef LUMO_NED_ADD_N
#undef LUMO_NED_ADD_T
#undef LUMO_NED_ADD_B
#undef LUMO_NED_ADD_A
}

namespace {

// The tape columns the Dutch steps read, in the order of the example's
// field definitions; a step that reads one the definitions leave out ends
// the run at the first loan it reads it for.
constexpr std::string_view kNedColumnsRead[] = {
    "loanID", "borrowerID", "propertyID", "loanDateOrig", "loanMaturityDate", "loanTermOrig", "loanTermMaturity",
    "loanBalOrig", "loanBalCurr", "loanBalOrigAdj", "loanBalCurrAdj", "loanPriorChargeAmt", "loanAssoLoanBalOrig",
    "loanAssoLoanBalCurr", "loanPayFreq", "loanPayInstallment", "loanMortgageType", "loanPurposeType",
    "loanFlagFTB", "loanPayHoliday", "loanIRType", "loanInterestResetDate", "loanIREffective", "loanOriginator",
    "loanArrsMonths", "loanIsFlexible", "loanDenominationCurrency", "loanWorstArrearsLast5yAmt", "loanOther1",
    "loanOther2", "loanPrimaryServicer", "loanSpecialServicer", "borrEmplType", "borrCertificationType",
    "borrPrimaryGrossIncome", "borrSecondaryGrossIncome", "guarGrossIncome", "borrAge", "propPurposeType",
    "propValueOrig", "propValueLatest", "propValueDateLatest", "propForeclosureValue", "propRegion2", "propNewOld",
    "loanConstructionDeposit", "loanNHGguarantee", "loanSaving", "borrBKRCode", "borrSavingDepositWithOrigAmt",
    "loanOtherClaimsAmt"
};

}  // namespace

TapeColumnsRead DataContainerNED::TapeColumnsTheModelReads() const {
    TapeColumnsRead columns = DataContainer::TapeColumnsTheModelReads();
    for (const std::string_view name : kNedColumnsRead) columns.push_back({name});
    return columns;
}
