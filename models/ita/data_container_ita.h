#pragma once
// The loan table of the Italian model: the base table plus the Italian tape
// columns (ranks, multi-property and public-entity flags, amortisation
// method, appraised value, the four property value conditions) and the
// Italian calculated columns (court and out-of-court recovery, the Italian
// hits and report figures). The Italian algorithm reaches every column
// through the member of its name.

#include <cstdint>
#include <string>
#include <vector>

#include "core/data_container.h"

// The Italian input columns, in the order the binder compares them.
// "loanCurrCoupon" and "loanProductType" are base columns too: the base binds
// its member of the name to the same column.
#define LUMO_ITA_INPUT_FIELDS(X) \
    X(loanEconomicRank) \
    X(loanLegalRank) \
    X(loanIRTypeForEntireLife) \
    X(loanFractionated) \
    X(borrIndustrialSectorRAE) \
    X(borrIndustrialSectorSAE) \
    X(loanCurrCoupon) \
    X(loanMortgageAmount) \
    X(loanFlagMultiProperty) \
    X(loanFlagAdditionalGuarantees) \
    X(loanProductType) \
    X(loanTeaserRateEffective) \
    X(loanFloatRateBaseIndex) \
    X(borrFlagDefaultable) \
    X(borrIndustrialSector) \
    X(loanFlagPublicEntity) \
    X(loanClass) \
    X(borrCreditScoreBasedCRIF) \
    X(borrCreditScoreFromLenderITA) \
    X(loanCapStrikeRate) \
    X(loanFlagOriginationPriorGroup) \
    X(propFlagMultiLoans) \
    X(borrProfile) \
    X(loanPreAmortizingEndDate) \
    X(loanFlag1stInstallmentArrears) \
    X(loanAmortisationMethod) \
    X(propInsuranceCost) \
    X(loanPropertyValueAdjRRCond1) \
    X(loanPropertyValueAdjRRCond2) \
    X(loanPropertyValueAdjRRCond3) \
    X(loanPropertyValueAdjRRCond4) \
    X(propValueOrigAPV) \
    X(loanIRSwitchDate) \
    X(loanIRSwitchOptionFrequency) \
    X(loanIRSwitchtoFixedRateType) \
    X(loanIRSwitchtoFixedSpreadAfter) \
    X(loanIRSwitchtoFloatRateType) \
    X(loanIRSwitchtoFloatSpreadAfter) \
    X(loanCapRateType)

// The Italian calculated columns, in creation order, with their defaults.
// Every one is a Decimal column filled with its default and reset to it
// before every scenario but the first.
#define LUMO_ITA_CALC_FIELDS(X) \
    X(cJumboBand, "0.0") \
    X(cIndexedPropValueAdj, "0.0") \
    X(cTribunalTiming, "0.0") \
    X(cForeclosureCostVariable, "0.0") \
    X(cCarryTimeHorizonLegal, "0.0") \
    X(cLoanCarryCostLegal, "0.0") \
    X(cLoanCarryCostDPO, "0.0") \
    X(cCarryTimeHorizonDPO, "0.0") \
    X(cLoanForeclosureCostLegal, "0.0") \
    X(cLoanForeclosureCostDPO, "0.0") \
    X(cLoanRRFullIncLC, "0.0") \
    X(cLoanRRFullExcLC, "0.0") \
    X(cLoanRRDPOIncLC, "0.0") \
    X(cLoanRRDPOExcLC, "0.0") \
    X(cDefaultableBorrowerHit, "1.0") \
    X(cPublicEntityHit, "1.0") \
    X(cOriginationPriorGroupHit, "1.0") \
    X(cPreAmortizingHit, "1.0") \
    X(cAmortisationMethodHit, "1.0") \
    X(cProductTypeHit, "1.0") \
    X(cRegionConcentrationPDHit, "1.0") \
    X(cProvinceConcentrationPDHit, "1.0") \
    X(cCreditScoreFromLenderHit, "1.0") \
    X(cCreditScoreBasedCRIFHit, "1.0") \
    X(cMVDRegionHit, "1.0") \
    X(cMVDProvinceHit, "1.0") \
    X(cPropertyValueAdjRRCond1, "1.0") \
    X(cPropertyValueAdjRRCond2, "1.0") \
    X(cPropertyValueAdjRRCond3, "1.0") \
    X(cPropertyValueAdjRRCond4, "1.0") \
    X(cSmallPropertyMVDHit, "1.0") \
    X(cEmployeeLoanHit, "1.0") \
    X(cRptRegionMacroBorr, "0.0") \
    X(cPropertyValueAdjTotal, "0.0") \
    X(cRptPropValueLatest, "0.0") \
    X(cRptOptionSwitch, "0.0") \
    X(cRptPropMthValuationAndOrig, "0.0") \
    X(cStandardCarryCostLegal, "0.0") \
    X(cStandardCarryCostDPO, "0.0") \
    X(cCarryCostRateStandard, "0.0") \
    X(cOTMHit, "1.0")

class DataContainerITA : public DataContainer {
public:
    DataContainerITA(const ListSource* assumptions, int rowCount);

    void BindCountryInputField(const std::string& name, int position) override;

    // The tape columns the steps read (core/tape_columns_read.h).

    TapeColumnsRead TapeColumnsTheModelReads() const override;
    void CreateCountryCalculatedFields(int runMode) override;

    // The latest property value the tape gave the row. The preparation step
    // writes the original value over the tape's latest one, and input
    // columns keep their values from one scenario to the next; so the tape's
    // value is taken the first time the row is prepared in this chunk and
    // returned from then on, whatever `current` holds.
    double TapePropValueLatest(int row, double current) {
        const auto r = static_cast<std::size_t>(row);
        if (!tapePropValueLatestKept_[r]) {
            tapePropValueLatest_[r] = current;
            tapePropValueLatestKept_[r] = 1;
        }
        return tapePropValueLatest_[r];
    }

#define LUMO_ITA_DECLARE_INPUT(name) DataFieldBase* name = nullptr;
    LUMO_ITA_INPUT_FIELDS(LUMO_ITA_DECLARE_INPUT)
#undef LUMO_ITA_DECLARE_INPUT

    // "cMVDProvinceHit" is a base column too: the Italian column takes the
    // name over, and the Italian steps read and write this member; the base
    // member keeps the base column, which stays at its default.
#define LUMO_ITA_DECLARE_CALC(name, defaultText) DataFieldDecimal* name = nullptr;
    LUMO_ITA_CALC_FIELDS(LUMO_ITA_DECLARE_CALC)
#undef LUMO_ITA_DECLARE_CALC

private:
    // One entry per row; written by the thread that prepares the row.
    std::vector<double> tapePropValueLatest_;
    std::vector<std::uint8_t> tapePropValueLatestKept_;
};
