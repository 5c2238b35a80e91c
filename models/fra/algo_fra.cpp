#include "models/fra/algo_fra.h"

#include <charconv>
#include <stdexcept>

#include "core/dates.h"
#include "core/int_text.h"
#include "core/lookup_list.h"
#include "core/spectrum.h"
#include "engine/algo_step_checks.h"

AlgoFRA::AlgoFRA(AssumptionsFRA* assumptions) : AlgoCountryBase(assumptions), french_(assumptions) {}

void AlgoFRA::SetCountryDataContainer(DataContainer* table) {
    fraTable_ = dynamic_cast<DataContainerFRA*>(table);
    if (table != nullptr && fraTable_ == nullptr)
        throw std::runtime_error("The French model needs the French loan table");
    // Found without entering anything; a missing list stops the first loan.
    regionList_ = french_->FindLookupList("lstRegionIndex");
    char digits[16];
    runDateDigits_ = AtolLike(DateDigits(french_->aDateRun.GetDayNumber(), digits));
}

bool AlgoFRA::IsParisGroup(std::string_view region) {
    for (const std::string_view name : AssumptionsFRA::kParisGroup)
        if (region == name) return true;
    return false;
}

std::string_view AlgoFRA::DateDigits(int dayNumber, char* out) {
    int year, month, day;
    DayNumberToYMD(dayNumber, year, month, day);
    char* end = std::to_chars(out, out + 12, year).ptr;
    for (int part : {month, day}) {
        *end++ = static_cast<char>('0' + part / 10);
        *end++ = static_cast<char>('0' + part % 10);
    }
    return std::string_view(out, static_cast<std::size_t>(end - out));
}

void AlgoFRA::CalcDTIClass(int row) {
    DataContainerFRA& dc = Fra();
    dc.cLoanDebtToIncome->SetNumber(row, LUMO_COLUMN(dc, borrDTI, row).GetNumber(row));
}

// Switched off: the French preparation and recovery take their place, and
// the hits of these steps are not part of the French frequency.
void AlgoFRA::CalcMDI(int /*row*/) {}
void AlgoFRA::CalcIncomeTax(int /*row*/) {}
void AlgoFRA::CalcPropIndex(int /*row*/) {}
void AlgoFRA::CalcIndexation(int /*row*/) {}
void AlgoFRA::CalcIndexedPropValue(int /*row*/) {}
void AlgoFRA::CalcLTV(int /*row*/) {}
void AlgoFRA::CalcDTIBorr(int /*row*/) {}
void AlgoFRA::CalcBaseFoF(int /*row*/) {}
void AlgoFRA::CalcEmploymentHit(int /*row*/) {}
void AlgoFRA::CalcLoanPurposeHit(int /*row*/) {}
void AlgoFRA::CalcMortgageTypeHit(int /*row*/) {}
void AlgoFRA::CalcPropPurposeTypeHit(int /*row*/) {}
void AlgoFRA::CalcFTBHit(int /*row*/) {}
void AlgoFRA::CalcPropValuePostMVDAdj(int /*row*/) {}
void AlgoFRA::CalcLoanRecovery(int /*row*/, bool /*isFirstScenario*/) {}
