/*
 * Guards the virtual interface of AlgoCountryBaseSuper: which slot a call reaches, in which order
 * the operations are declared, and what the defaults answer. RecordingAlgo logs slot numbers, and
 * the first test compares that log with the numbering of AlgoSlot. On x86-64 with GCC or Clang a
 * second test reads the virtual table positions out of member function pointers, which ties the
 * header's declaration order to the same enum. BareAlgo overrides the one pure operation, so the
 * last two tests see the base class's own behaviour. A change to the interface has to be made in
 * the header's class, its enum, the recorder, the call list and the macro list together.
 */
#include "results/algo_country_base_super.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/serialised_stream.h"

namespace {

// Overrides every operation and records the slot that each call reaches.
class RecordingAlgo : public AlgoCountryBaseSuper {
public:
    // The base constructor only stores the assumptions pointer and no override here reads it, so
    // null is enough.
    RecordingAlgo() : AlgoCountryBaseSuper(nullptr) {}

    // Slot numbers in the order the calls arrive. The order matters as much as the content, since
    // the test compares the whole vector with an ascending sequence.
    std::vector<int> calls;

    // The one override that also runs the base version. The base stores the table and then calls
    // SetCountryDataContainer virtually, which lands in this class again, so a single call logs
    // two slots.
    void SetDataContainer(DataContainer* table) override {
        // Recording comes before delegating: the log then reads 5, 6. The other way round the
        // nested call would log 6 first and the ascending comparison would fail.
        Record(AlgoSlot::SetDataContainer);
        AlgoCountryBaseSuper::SetDataContainer(table);
    }
    // From here on an override does nothing but log the enumerator of its own name. The override
    // keyword makes the compiler reject a signature that drifts from the header, but a wrong
    // enumerator inside Record shows up only when the test runs.
    void ResetState() override { Record(AlgoSlot::ResetState); }
    void ExcludeLoan(int) override { Record(AlgoSlot::ExcludeLoan); }
    void IncludeLoan(int) override { Record(AlgoSlot::IncludeLoan); }
    // The stream parameter stays unnamed because it must not be read: the test passes a reference
    // to raw storage in which no stream was constructed.
    void serialiseInputFields(rmbs::global::OutputSerialisedStream&) override { Record(AlgoSlot::serialiseInputFields); }
    void deserialiseInputFields(rmbs::global::InputSerialisedStream&) override { Record(AlgoSlot::deserialiseInputFields); }
    // Reached through the base class's SetDataContainer, not by a direct call in the test. It logs
    // slot 6 right behind the 5 of the outer call.
    void SetCountryDataContainer(DataContainer*) override { Record(AlgoSlot::SetCountryDataContainer); }
    // Group operations take the rows by const reference and ignore them here, so the contents of
    // the group have no effect on the log.
    void PrepareBorrowerGroup(const LoanGroup&) override { Record(AlgoSlot::PrepareBorrowerGroup); }
    void PreparePropertyGroup(const LoanGroup&) override { Record(AlgoSlot::PreparePropertyGroup); }
    void PrepareLoan(int) override { Record(AlgoSlot::PrepareLoan); }
    void PrepareScenario(bool) override { Record(AlgoSlot::PrepareScenario); }
    void CalcLoanAmortisation(int, bool) override { Record(AlgoSlot::CalcLoanAmortisation); }
    void AmortSet(double, double, double, double, double) override { Record(AlgoSlot::AmortSet); }
    void AmortSetCommon(double) override { Record(AlgoSlot::AmortSetCommon); }
    void ReservedHook1(int, int, int) override { Record(AlgoSlot::ReservedHook1); }
    // The operation must return something, and the empty braces give an empty string, the same
    // answer as the base default. The test discards it.
    std::string GetDTIGroupKey(int) override { Record(AlgoSlot::GetDTIGroupKey); return {}; }
    std::string GetBorrowerGroupKey(int) override { Record(AlgoSlot::GetBorrowerGroupKey); return {}; }
    std::string GetPropertyGroupKey(int) override { Record(AlgoSlot::GetPropertyGroupKey); return {}; }
    std::string GetLogicalGroupKey(int) override { Record(AlgoSlot::GetLogicalGroupKey); return {}; }
    void ReservedHook2(int) override { Record(AlgoSlot::ReservedHook2); }
    void ClearExcludedLoanBal(int) override { Record(AlgoSlot::ClearExcludedLoanBal); }
    // The argument is a row count here and not a row index as in PrepareLoan. Both are plain int,
    // so the compiler cannot tell a mix-up; only the slot number separates such operations.
    void CalcPropertyGroups(int) override { Record(AlgoSlot::CalcPropertyGroups); }
    void CalcPoolConcentration(int, bool) override { Record(AlgoSlot::CalcPoolConcentration); }
    void CheckPoolEligibility(int) override { Record(AlgoSlot::CheckPoolEligibility); }
    void CheckLoanEligibility(int, bool) override { Record(AlgoSlot::CheckLoanEligibility); }
    void CalcGroupMeanPropValue(const LoanGroup&) override { Record(AlgoSlot::CalcGroupMeanPropValue); }
    void CalcGroupMeanPropValueCountry(const LoanGroup&) override { Record(AlgoSlot::CalcGroupMeanPropValueCountry); }
    void CalcLoanPre(int) override { Record(AlgoSlot::CalcLoanPre); }
    void CalcLoanPreCountry(int) override { Record(AlgoSlot::CalcLoanPreCountry); }
    void CalcLoanPreCountryEnd(int) override { Record(AlgoSlot::CalcLoanPreCountryEnd); }
    void CalcLoanTerm(int) override { Record(AlgoSlot::CalcLoanTerm); }
    void CalcMDI(int) override { Record(AlgoSlot::CalcMDI); }
    void CalcGroupTotalBalBorr(const LoanGroup&) override { Record(AlgoSlot::CalcGroupTotalBalBorr); }
    void CalcGroupTotalBalBorrCountry(const LoanGroup&) override { Record(AlgoSlot::CalcGroupTotalBalBorrCountry); }
    void CalcGroupTotalPropValueBorr(const LoanGroup&) override { Record(AlgoSlot::CalcGroupTotalPropValueBorr); }
    void CalcGroupTotalPropValueBorrCountry(const LoanGroup&) override { Record(AlgoSlot::CalcGroupTotalPropValueBorrCountry); }
    void CalcGroupTotalMDIBorr(const LoanGroup&) override { Record(AlgoSlot::CalcGroupTotalMDIBorr); }
    void CalcGroupTotalMDIBorrCountry(const LoanGroup&) override { Record(AlgoSlot::CalcGroupTotalMDIBorrCountry); }
    void CalcPropValueLatestAdj(int) override { Record(AlgoSlot::CalcPropValueLatestAdj); }
    void CalcNetIncome(int) override { Record(AlgoSlot::CalcNetIncome); }
    void CalcIncomeTax(int) override { Record(AlgoSlot::CalcIncomeTax); }
    void CalcGroupPropValueLatestAdj(const LoanGroup&) override { Record(AlgoSlot::CalcGroupPropValueLatestAdj); }
    void CalcGroupSumMthlyIntPmt(const LoanGroup&) override { Record(AlgoSlot::CalcGroupSumMthlyIntPmt); }
    void CalcPropIndex(int) override { Record(AlgoSlot::CalcPropIndex); }
    void CalcIndexation(int) override { Record(AlgoSlot::CalcIndexation); }
    void CalcIndexedPropValue(int) override { Record(AlgoSlot::CalcIndexedPropValue); }
    void CalcLTVBand(int) override { Record(AlgoSlot::CalcLTVBand); }
    void CalcLTV(int) override { Record(AlgoSlot::CalcLTV); }
    void CalcGroupAggregOLTV(const LoanGroup&) override { Record(AlgoSlot::CalcGroupAggregOLTV); }
    void CalcDTIBorr(int) override { Record(AlgoSlot::CalcDTIBorr); }
    void CalcDTIClass(int) override { Record(AlgoSlot::CalcDTIClass); }
    // A long run of operations with the same signature starts here. Swapping two of them in the
    // header would still compile everywhere, which is why their positions are checked by number
    // and not left to the type system.
    void CalcBaseFoF(int) override { Record(AlgoSlot::CalcBaseFoF); }
    void CalcUnderwriterHit(int) override { Record(AlgoSlot::CalcUnderwriterHit); }
    void CalcBankrupcyOrderHit(int) override { Record(AlgoSlot::CalcBankrupcyOrderHit); }
    void CalcEmploymentHit(int) override { Record(AlgoSlot::CalcEmploymentHit); }
    void CalcFXHit(int) override { Record(AlgoSlot::CalcFXHit); }
    void CalcLoanPurposeHit(int) override { Record(AlgoSlot::CalcLoanPurposeHit); }
    void CalcMortgageTypeHit(int) override { Record(AlgoSlot::CalcMortgageTypeHit); }
    void CalcPayFreqHit(int) override { Record(AlgoSlot::CalcPayFreqHit); }
    void CalcArrearHit(int) override { Record(AlgoSlot::CalcArrearHit); }
    void CalcPropPropertyTypeHit(int) override { Record(AlgoSlot::CalcPropPropertyTypeHit); }
    void CalcIRHit(int) override { Record(AlgoSlot::CalcIRHit); }
    void CalcPropPurposeTypeHit(int) override { Record(AlgoSlot::CalcPropPurposeTypeHit); }
    void CalcPriorMortgArrHit(int) override { Record(AlgoSlot::CalcPriorMortgArrHit); }
    void CalcFTBHit(int) override { Record(AlgoSlot::CalcFTBHit); }
    // Reserved steps are logged like the others. They hold a place in the numbering, so removing
    // one would move every later slot down by one.
    void ReservedFFStep1(int) override { Record(AlgoSlot::ReservedFFStep1); }
    void CalcConstructionDepositHit(int) override { Record(AlgoSlot::CalcConstructionDepositHit); }
    void CalcPaymethodHit(int) override { Record(AlgoSlot::CalcPaymethodHit); }
    void CalcSecurityTypeHit(int) override { Record(AlgoSlot::CalcSecurityTypeHit); }
    void CalcGracePeriodLoanHit(int) override { Record(AlgoSlot::CalcGracePeriodLoanHit); }
    void CalcSeasoningHit(int) override { Record(AlgoSlot::CalcSeasoningHit); }
    void CalcAggressiveLendingHit(int) override { Record(AlgoSlot::CalcAggressiveLendingHit); }
    void CalcBorrowerFromMultiFamilyHit(int) override { Record(AlgoSlot::CalcBorrowerFromMultiFamilyHit); }
    void CalcForeignBorrowerHit(int) override { Record(AlgoSlot::CalcForeignBorrowerHit); }
    void ReservedFFStep2(int) override { Record(AlgoSlot::ReservedFFStep2); }
    void CalcDiffVintageHit(int) override { Record(AlgoSlot::CalcDiffVintageHit); }
    void CalcGoodPerformanceAdj(int) override { Record(AlgoSlot::CalcGoodPerformanceAdj); }
    void CalcFoFHitTotal(int) override { Record(AlgoSlot::CalcFoFHitTotal); }
    void CalcCountryFoFHits(int) override { Record(AlgoSlot::CalcCountryFoFHits); }
    void CalcFoFAdjperLoan(int) override { Record(AlgoSlot::CalcFoFAdjperLoan); }
    void AdjustFoFAdjperLoan(int) override { Record(AlgoSlot::AdjustFoFAdjperLoan); }
    void CalcServicerCredit(int) override { Record(AlgoSlot::CalcServicerCredit); }
    void CalcBaseMVD(int) override { Record(AlgoSlot::CalcBaseMVD); }
    void CalcMVDHits(int) override { Record(AlgoSlot::CalcMVDHits); }
    // Takes a group although its neighbours take a row. The signature follows the header, and the
    // test has to pass the group here.
    void CalcJumboAdj(const LoanGroup&) override { Record(AlgoSlot::CalcJumboAdj); }
    void CalcMVDAdj(int) override { Record(AlgoSlot::CalcMVDAdj); }
    void CalcMVDHitTotal(int) override { Record(AlgoSlot::CalcMVDHitTotal); }
    void CalcPropertyGroupCLTV(const LoanGroup&) override { Record(AlgoSlot::CalcPropertyGroupCLTV); }
    void CalcPropValuePostMVDAdj(int) override { Record(AlgoSlot::CalcPropValuePostMVDAdj); }
    void ReservedLoanStep(int) override { Record(AlgoSlot::ReservedLoanStep); }
    void CalcLoanRecovery(int, bool) override { Record(AlgoSlot::CalcLoanRecovery); }
    void CalcPerBorrowerTotals(const LoanGroup&) override { Record(AlgoSlot::CalcPerBorrowerTotals); }
    void CalcBorrowerRRAndLS(const LoanGroup&) override { Record(AlgoSlot::CalcBorrowerRRAndLS); }
    void CalcLoanRRAndLS(int) override { Record(AlgoSlot::CalcLoanRRAndLS); }
    void CalcDealResults() override { Record(AlgoSlot::CalcDealResults); }
    // For a getter returning double the empty braces yield 0.0, and for one returning std::string
    // they yield the empty text, so the same body fits both return types.
    double getEDW_GeoConcentrationExposure() override { Record(AlgoSlot::getEDW_GeoConcentrationExposure); return {}; }
    double getUKP_GeoConcentrationExposure() override { Record(AlgoSlot::getUKP_GeoConcentrationExposure); return {}; }
    double getLTM_GeoConcentrationExposure() override { Record(AlgoSlot::getLTM_GeoConcentrationExposure); return {}; }
    double getEDW_MaxIOMaturityExposure3YPerc() override { Record(AlgoSlot::getEDW_MaxIOMaturityExposure3YPerc); return {}; }
    std::string getEDW_MaxIOMaturityExposurePeriod3Y() override { Record(AlgoSlot::getEDW_MaxIOMaturityExposurePeriod3Y); return {}; }
    double getEDW_finalPortfolioAdjFactor() override { Record(AlgoSlot::getEDW_finalPortfolioAdjFactor); return {}; }
    double getUKP_finalPortfolioAdjFactor() override { Record(AlgoSlot::getUKP_finalPortfolioAdjFactor); return {}; }
    std::string getEDW_MaxIOMaturityExposureYear(int) override { Record(AlgoSlot::getEDW_MaxIOMaturityExposureYear); return {}; }
    std::string getUKP_MaxIOMaturityExposureYear(int) override { Record(AlgoSlot::getUKP_MaxIOMaturityExposureYear); return {}; }
    std::string getEDW_MaxIOMaturityExposureYearPerc(int) override { Record(AlgoSlot::getEDW_MaxIOMaturityExposureYearPerc); return {}; }
    std::string getUKP_MaxIOMaturityExposureYearPerc(int) override { Record(AlgoSlot::getUKP_MaxIOMaturityExposureYearPerc); return {}; }
    std::string getEDW_TestMaturityConcentration() override { Record(AlgoSlot::getEDW_TestMaturityConcentration); return {}; }
    double getUKP_MaxIOMaturityExposure3YPerc() override { Record(AlgoSlot::getUKP_MaxIOMaturityExposure3YPerc); return {}; }
    std::string getUKP_MaxIOMaturityExposurePeriod3Y() override { Record(AlgoSlot::getUKP_MaxIOMaturityExposurePeriod3Y); return {}; }
    std::string getUKP_TestMaturityConcentration() override { Record(AlgoSlot::getUKP_TestMaturityConcentration); return {}; }
    double getEDW_PortfolioAdjFactor() override { Record(AlgoSlot::getEDW_PortfolioAdjFactor); return {}; }
    double getEDW_appliedPaf() override { Record(AlgoSlot::getEDW_appliedPaf); return {}; }
    double getEDW_calculatedPaf() override { Record(AlgoSlot::getEDW_calculatedPaf); return {}; }
    double getWAGL_AM(int) override { Record(AlgoSlot::getWAGL_AM); return {}; }
    double getWAGLInclCC_AM(int) override { Record(AlgoSlot::getWAGLInclCC_AM); return {}; }
    double getWAFF_AM(int) override { Record(AlgoSlot::getWAFF_AM); return {}; }
    double getWARR_AM(int) override { Record(AlgoSlot::getWARR_AM); return {}; }
    double getWARRInclCC_AM(int) override { Record(AlgoSlot::getWARRInclCC_AM); return {}; }
    double getLossTotal() override { Record(AlgoSlot::getLossTotal); return {}; }
    double getUKP_appliedPaf() override { Record(AlgoSlot::getUKP_appliedPaf); return {}; }
    double getUKP_calculatedPaf() override { Record(AlgoSlot::getUKP_calculatedPaf); return {}; }
    double getUS_rFOFLoanConc() override { Record(AlgoSlot::getUS_rFOFLoanConc); return {}; }
    // Carries a name of its own instead of overloading getUS_rFOFLoanConc with an int. Unique
    // names let the macro list below take a member's address without naming its type; an
    // overloaded name would leave the template argument undeducible.
    double getUS_rFOFLoanConcAt(int) override { Record(AlgoSlot::getUS_rFOFLoanConcAt); return {}; }
    double getUS_rFOFAdjustedTop(int) override { Record(AlgoSlot::getUS_rFOFAdjustedTop); return {}; }
    double getUS_rELLoanConc(int) override { Record(AlgoSlot::getUS_rELLoanConc); return {}; }
    double getUS_rFOFLoanGeoConc(int) override { Record(AlgoSlot::getUS_rFOFLoanGeoConc); return {}; }
    double getUS_rELLoanGeoConc(int) override { Record(AlgoSlot::getUS_rELLoanGeoConc); return {}; }
    double getUS_rBLossMultiple(int) override { Record(AlgoSlot::getUS_rBLossMultiple); return {}; }
    double getUS_rWAN() override { Record(AlgoSlot::getUS_rWAN); return {}; }
    double getUS_rGeoMultiple() override { Record(AlgoSlot::getUS_rGeoMultiple); return {}; }
    double getUS_rFOFLoanConcBase() override { Record(AlgoSlot::getUS_rFOFLoanConcBase); return {}; }
    // Empty braces give false for the bool result.
    bool get_UW_FILTER_RESULT(int) override { Record(AlgoSlot::get_UW_FILTER_RESULT); return {}; }
    double getUS_rTopOrigAggrBalance(int) override { Record(AlgoSlot::getUS_rTopOrigAggrBalance); return {}; }
    double getUS_rTopOrigAggrHit(int) override { Record(AlgoSlot::getUS_rTopOrigAggrHit); return {}; }
    std::string getUS_rTopOrigAggrNames(int) override { Record(AlgoSlot::getUS_rTopOrigAggrNames); return {}; }
    std::string getUS_rRptStressScenario() override { Record(AlgoSlot::getUS_rRptStressScenario); return {}; }
    double getUS_rTopOrigAggrLoanCnt(int) override { Record(AlgoSlot::getUS_rTopOrigAggrLoanCnt); return {}; }
    // The only getter here whose argument is a double instead of an int position.
    double getUS_FOFAdjusted(double) override { Record(AlgoSlot::getUS_FOFAdjusted); return {}; }
    void WriteScenarioResults(const std::vector<int>&) override { Record(AlgoSlot::WriteScenarioResults); }
    void CalcGeoConcentration() override { Record(AlgoSlot::CalcGeoConcentration); }
    void CheckRequiredAssumptions() override { Record(AlgoSlot::CheckRequiredAssumptions); }
    double GetDealResult(int, int) override { Record(AlgoSlot::GetDealResult); return {}; }
    double GetDealResultComplete(int, int) override { Record(AlgoSlot::GetDealResultComplete); return {}; }
    std::string GetDealResultTextAt(int, int) override { Record(AlgoSlot::GetDealResultTextAt); return {}; }
    std::string GetDealResultText(int) override { Record(AlgoSlot::GetDealResultText); return {}; }
    double getCummCutOffBal_AM(int) override { Record(AlgoSlot::getCummCutOffBal_AM); return {}; }
    double getPtflEADPrfl_AM(int) override { Record(AlgoSlot::getPtflEADPrfl_AM); return {}; }
    double GetReservedResult1(int, int) override { Record(AlgoSlot::GetReservedResult1); return {}; }
    // Slot 148, the last one before the destructor. The destructor is not overridden to record
    // anything, so the log can never contain 149.
    double GetReservedResult2(int, int) override { Record(AlgoSlot::GetReservedResult2); return {}; }

private:
    // AlgoSlot is a scoped enum and does not convert to int by itself, hence the cast. Storing int
    // lets the log be compared directly with a counted sequence.
    void Record(AlgoSlot slot) { calls.push_back(static_cast<int>(slot)); }
};

// Overrides only what every concrete algorithm must provide.
class BareAlgo : public AlgoCountryBaseSuper {
public:
    // Null assumptions are enough here as well, because the defaults under test never look at
    // them.
    BareAlgo() : AlgoCountryBaseSuper(nullptr) {}
    // Without this override the class would stay abstract and could not be created. It keeps the
    // pointer so that a test can see what the base handed on.
    void SetCountryDataContainer(DataContainer* table) override { countryTable = table; }
    // Starts as null, so a value in it proves that the hook has run. The object does not own the
    // table.
    DataContainer* countryTable = nullptr;
};

// Calls the operations once in enum order and expects the log 0, 1, 2 and so on up to 148. The 148
// calls below produce 149 entries, because SetDataContainer accounts for two of them. A forgotten
// call, a doubled one or a recorder entry with the wrong enumerator breaks the sequence.
TEST(AlgoCountryBaseSuper, EveryOperationReachesItsOwnSlotInOrder) {
    RecordingAlgo recorder;
    // The calls go through a reference to the base class, as a driver that knows only the
    // interface would make them, so they are resolved by virtual dispatch.
    AlgoCountryBaseSuper& algo = recorder;
    // A named group and a named scenario list serve the calls that take a reference. Their values
    // are arbitrary, since the recorder ignores arguments.
    const LoanGroup group{0, 1};
    const std::vector<int> scenarios{1};
    // The streams are only passed on by reference, never touched; the
    // storage that stands in for them holds either whole.
    using rmbs::global::InputSerialisedStream;
    using rmbs::global::OutputSerialisedStream;
    // Two alignas specifiers on one declaration combine to the stricter one, and the larger size
    // is taken, so one buffer suits either type. Both sizeof and alignas need complete types,
    // which is why the stream header is included although the interface only forward-declares the
    // classes.
    alignas(OutputSerialisedStream) alignas(InputSerialisedStream) unsigned char
        storage[std::max(sizeof(OutputSerialisedStream), sizeof(InputSerialisedStream))] = {};
    // No constructor runs, so these pointers serve only to form the references below. An override
    // that started to use its stream would need real stream objects here.
    auto* out = reinterpret_cast<rmbs::global::OutputSerialisedStream*>(storage);
    auto* in = reinterpret_cast<rmbs::global::InputSerialisedStream*>(storage);

    algo.ResetState();
    algo.ExcludeLoan(1);
    algo.IncludeLoan(1);
    algo.serialiseInputFields(*out);
    algo.deserialiseInputFields(*in);
    // Stands for slots 5 and 6 together. A separate call of SetCountryDataContainer would add a
    // second 6 and break the comparison. Null will do, as the base only stores and forwards the
    // pointer.
    algo.SetDataContainer(nullptr);
    // Slot 7. From this line to the end of the list one call adds exactly one entry, so the
    // position in the list gives the slot.
    algo.PrepareBorrowerGroup(group);
    algo.PreparePropertyGroup(group);
    algo.PrepareLoan(1);
    algo.PrepareScenario(true);
    algo.CalcLoanAmortisation(1, true);
    algo.AmortSet(1.0, 1.0, 1.0, 1.0, 1.0);
    algo.AmortSetCommon(1.0);
    algo.ReservedHook1(1, 1, 1);
    // The returned keys are dropped on purpose: this test asks only which override was reached.
    // The values of the defaults are checked with BareAlgo further down.
    algo.GetDTIGroupKey(1);
    algo.GetBorrowerGroupKey(1);
    algo.GetPropertyGroupKey(1);
    algo.GetLogicalGroupKey(1);
    algo.ReservedHook2(1);
    algo.ClearExcludedLoanBal(1);
    algo.CalcPropertyGroups(1);
    algo.CalcPoolConcentration(1, true);
    algo.CheckPoolEligibility(1);
    algo.CheckLoanEligibility(1, true);
    algo.CalcGroupMeanPropValue(group);
    algo.CalcGroupMeanPropValueCountry(group);
    algo.CalcLoanPre(1);
    algo.CalcLoanPreCountry(1);
    algo.CalcLoanPreCountryEnd(1);
    algo.CalcLoanTerm(1);
    algo.CalcMDI(1);
    algo.CalcGroupTotalBalBorr(group);
    algo.CalcGroupTotalBalBorrCountry(group);
    algo.CalcGroupTotalPropValueBorr(group);
    algo.CalcGroupTotalPropValueBorrCountry(group);
    algo.CalcGroupTotalMDIBorr(group);
    algo.CalcGroupTotalMDIBorrCountry(group);
    algo.CalcPropValueLatestAdj(1);
    algo.CalcNetIncome(1);
    algo.CalcIncomeTax(1);
    algo.CalcGroupPropValueLatestAdj(group);
    algo.CalcGroupSumMthlyIntPmt(group);
    algo.CalcPropIndex(1);
    algo.CalcIndexation(1);
    algo.CalcIndexedPropValue(1);
    algo.CalcLTVBand(1);
    algo.CalcLTV(1);
    algo.CalcGroupAggregOLTV(group);
    algo.CalcDTIBorr(1);
    algo.CalcDTIClass(1);
    // Slot 51, the first of the foreclosure frequency steps. A new operation placed among them
    // would need its call at the matching place, or the log would stop ascending there.
    algo.CalcBaseFoF(1);
    algo.CalcUnderwriterHit(1);
    algo.CalcBankrupcyOrderHit(1);
    algo.CalcEmploymentHit(1);
    algo.CalcFXHit(1);
    algo.CalcLoanPurposeHit(1);
    algo.CalcMortgageTypeHit(1);
    algo.CalcPayFreqHit(1);
    algo.CalcArrearHit(1);
    algo.CalcPropPropertyTypeHit(1);
    algo.CalcIRHit(1);
    algo.CalcPropPurposeTypeHit(1);
    algo.CalcPriorMortgArrHit(1);
    algo.CalcFTBHit(1);
    algo.ReservedFFStep1(1);
    algo.CalcConstructionDepositHit(1);
    algo.CalcPaymethodHit(1);
    algo.CalcSecurityTypeHit(1);
    algo.CalcGracePeriodLoanHit(1);
    algo.CalcSeasoningHit(1);
    algo.CalcAggressiveLendingHit(1);
    algo.CalcBorrowerFromMultiFamilyHit(1);
    algo.CalcForeignBorrowerHit(1);
    algo.ReservedFFStep2(1);
    algo.CalcDiffVintageHit(1);
    algo.CalcGoodPerformanceAdj(1);
    algo.CalcFoFHitTotal(1);
    algo.CalcCountryFoFHits(1);
    algo.CalcFoFAdjperLoan(1);
    algo.AdjustFoFAdjperLoan(1);
    algo.CalcServicerCredit(1);
    algo.CalcBaseMVD(1);
    algo.CalcMVDHits(1);
    algo.CalcJumboAdj(group);
    algo.CalcMVDAdj(1);
    algo.CalcMVDHitTotal(1);
    algo.CalcPropertyGroupCLTV(group);
    algo.CalcPropValuePostMVDAdj(1);
    algo.ReservedLoanStep(1);
    algo.CalcLoanRecovery(1, true);
    algo.CalcPerBorrowerTotals(group);
    algo.CalcBorrowerRRAndLS(group);
    algo.CalcLoanRRAndLS(1);
    algo.CalcDealResults();
    // Slot 95, the first of the pool-result getters, directly behind CalcDealResults at 94.
    algo.getEDW_GeoConcentrationExposure();
    algo.getUKP_GeoConcentrationExposure();
    algo.getLTM_GeoConcentrationExposure();
    algo.getEDW_MaxIOMaturityExposure3YPerc();
    algo.getEDW_MaxIOMaturityExposurePeriod3Y();
    algo.getEDW_finalPortfolioAdjFactor();
    algo.getUKP_finalPortfolioAdjFactor();
    algo.getEDW_MaxIOMaturityExposureYear(1);
    algo.getUKP_MaxIOMaturityExposureYear(1);
    algo.getEDW_MaxIOMaturityExposureYearPerc(1);
    algo.getUKP_MaxIOMaturityExposureYearPerc(1);
    algo.getEDW_TestMaturityConcentration();
    algo.getUKP_MaxIOMaturityExposure3YPerc();
    algo.getUKP_MaxIOMaturityExposurePeriod3Y();
    algo.getUKP_TestMaturityConcentration();
    algo.getEDW_PortfolioAdjFactor();
    algo.getEDW_appliedPaf();
    algo.getEDW_calculatedPaf();
    algo.getWAGL_AM(1);
    algo.getWAGLInclCC_AM(1);
    algo.getWAFF_AM(1);
    algo.getWARR_AM(1);
    algo.getWARRInclCC_AM(1);
    algo.getLossTotal();
    algo.getUKP_appliedPaf();
    algo.getUKP_calculatedPaf();
    algo.getUS_rFOFLoanConc();
    algo.getUS_rFOFLoanConcAt(1);
    algo.getUS_rFOFAdjustedTop(1);
    algo.getUS_rELLoanConc(1);
    algo.getUS_rFOFLoanGeoConc(1);
    algo.getUS_rELLoanGeoConc(1);
    algo.getUS_rBLossMultiple(1);
    algo.getUS_rWAN();
    algo.getUS_rGeoMultiple();
    algo.getUS_rFOFLoanConcBase();
    algo.get_UW_FILTER_RESULT(1);
    algo.getUS_rTopOrigAggrBalance(1);
    algo.getUS_rTopOrigAggrHit(1);
    algo.getUS_rTopOrigAggrNames(1);
    algo.getUS_rRptStressScenario();
    algo.getUS_rTopOrigAggrLoanCnt(1);
    algo.getUS_FOFAdjusted(1.0);
    // Slot 138. The driver hooks sit between the named getters and the generic results in the
    // numbering, so the calls keep that order too.
    algo.WriteScenarioResults(scenarios);
    algo.CalcGeoConcentration();
    algo.CheckRequiredAssumptions();
    algo.GetDealResult(1, 1);
    algo.GetDealResultComplete(1, 1);
    algo.GetDealResultTextAt(1, 1);
    algo.GetDealResultText(1);
    algo.getCummCutOffBal_AM(1);
    algo.getPtflEADPrfl_AM(1);
    algo.GetReservedResult1(1, 1);
    algo.GetReservedResult2(1, 1);

    std::vector<int> expected;
    // Stops before Destructor because no call logs it. The upper bound comes from the enum, so an
    // operation added there without a call above leaves the log one entry short and the comparison
    // fails.
    for (int slot = 0; slot < static_cast<int>(AlgoSlot::Destructor); ++slot) expected.push_back(slot);
    EXPECT_EQ(recorder.calls, expected);
    // Fixed numbers catch what the comparison above cannot: an operation added consistently to the
    // enum, the recorder and the call list would still give a matching sequence, but it would move
    // the slots behind it. Change these two only when the interface itself is meant to grow.
    EXPECT_EQ(static_cast<int>(AlgoSlot::Destructor), 149);
    EXPECT_EQ(static_cast<int>(AlgoSlot::FirstFamilySlot), 150);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Itanium C++ ABI: a pointer to a virtual member function holds one plus the
// byte offset of its entry in the virtual table. This proves the declaration
// order, which the families' own slots are appended to.
template <typename F>
std::ptrdiff_t VirtualTableIndex(F function) {
    // Under this ABI a pointer to member function is a pair of pointer-sized words, 16 bytes on
    // ordinary 64-bit targets. The check stops the build if F is something else, such as a plain
    // function pointer, before memcpy could overrun the array.
    static_assert(sizeof(F) == 2 * sizeof(std::ptrdiff_t));
    // The first word holds the encoded table offset, the second the adjustment of the this
    // pointer. Only the first is needed here.
    std::ptrdiff_t parts[2];
    // Copying the bytes is the well-defined way to look inside the pointer; a cast from a member
    // function pointer to an integer is not allowed.
    std::memcpy(parts, &function, sizeof function);
    // For IncludeLoan, the third entry, the byte offset is 16 with 8-byte pointers, so the first
    // word is 17 and (17 - 1) / 8 = 2, its slot number. Casting the divisor keeps the division
    // signed. For a function that is not virtual the word is a code address, and the result would
    // mean nothing.
    return (parts[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// Complements the call test, which compares the recorder with the enum but does not notice the
// order of declarations in the header. The list ends at slot 148, since C++ gives no way to take
// the address of a destructor.
TEST(AlgoCountryBaseSuper, DeclarationOrderIsTheSlotOrder) {
// One name is used three times: as the member, as the enumerator and, through #name, as the text
// of a failure message. This works only while both are spelled alike. EXPECT_EQ lets the test run
// on after a mismatch, and the semicolon inside the macro is why the entries need none.
#define X(name) \
    EXPECT_EQ(VirtualTableIndex(&AlgoCountryBaseSuper::name), static_cast<int>(AlgoSlot::name)) << #name;
    // If a new virtual function were declared between PrepareLoan (9) and PrepareScenario (10),
    // the latter would move to index 11 while its enumerator stayed at 10, and the entries behind
    // it would fail as well. The first failing name therefore points to the place of the change.
    // The backslashes join the list into one logical line; the last entry must not have one, or
    // the #undef behind it would be pulled into that line and stop being a directive.
    X(ResetState) \
    X(ExcludeLoan) \
    X(IncludeLoan) \
    X(serialiseInputFields) \
    X(deserialiseInputFields) \
    X(SetDataContainer) \
    X(SetCountryDataContainer) \
    X(PrepareBorrowerGroup) \
    X(PreparePropertyGroup) \
    X(PrepareLoan) \
    X(PrepareScenario) \
    X(CalcLoanAmortisation) \
    X(AmortSet) \
    X(AmortSetCommon) \
    X(ReservedHook1) \
    X(GetDTIGroupKey) \
    X(GetBorrowerGroupKey) \
    X(GetPropertyGroupKey) \
    X(GetLogicalGroupKey) \
    X(ReservedHook2) \
    X(ClearExcludedLoanBal) \
    X(CalcPropertyGroups) \
    X(CalcPoolConcentration) \
    X(CheckPoolEligibility) \
    X(CheckLoanEligibility) \
    X(CalcGroupMeanPropValue) \
    X(CalcGroupMeanPropValueCountry) \
    X(CalcLoanPre) \
    X(CalcLoanPreCountry) \
    X(CalcLoanPreCountryEnd) \
    X(CalcLoanTerm) \
    X(CalcMDI) \
    X(CalcGroupTotalBalBorr) \
    X(CalcGroupTotalBalBorrCountry) \
    X(CalcGroupTotalPropValueBorr) \
    X(CalcGroupTotalPropValueBorrCountry) \
    X(CalcGroupTotalMDIBorr) \
    X(CalcGroupTotalMDIBorrCountry) \
    X(CalcPropValueLatestAdj) \
    X(CalcNetIncome) \
    X(CalcIncomeTax) \
    X(CalcGroupPropValueLatestAdj) \
    X(CalcGroupSumMthlyIntPmt) \
    X(CalcPropIndex) \
    X(CalcIndexation) \
    X(CalcIndexedPropValue) \
    X(CalcLTVBand) \
    X(CalcLTV) \
    X(CalcGroupAggregOLTV) \
    X(CalcDTIBorr) \
    X(CalcDTIClass) \
    X(CalcBaseFoF) \
    X(CalcUnderwriterHit) \
    X(CalcBankrupcyOrderHit) \
    X(CalcEmploymentHit) \
    X(CalcFXHit) \
    X(CalcLoanPurposeHit) \
    X(CalcMortgageTypeHit) \
    X(CalcPayFreqHit) \
    X(CalcArrearHit) \
    X(CalcPropPropertyTypeHit) \
    X(CalcIRHit) \
    X(CalcPropPurposeTypeHit) \
    X(CalcPriorMortgArrHit) \
    X(CalcFTBHit) \
    X(ReservedFFStep1) \
    X(CalcConstructionDepositHit) \
    X(CalcPaymethodHit) \
    X(CalcSecurityTypeHit) \
    X(CalcGracePeriodLoanHit) \
    X(CalcSeasoningHit) \
    X(CalcAggressiveLendingHit) \
    X(CalcBorrowerFromMultiFamilyHit) \
    X(CalcForeignBorrowerHit) \
    X(ReservedFFStep2) \
    X(CalcDiffVintageHit) \
    X(CalcGoodPerformanceAdj) \
    X(CalcFoFHitTotal) \
    X(CalcCountryFoFHits) \
    X(CalcFoFAdjperLoan) \
    X(AdjustFoFAdjperLoan) \
    X(CalcServicerCredit) \
    X(CalcBaseMVD) \
    X(CalcMVDHits) \
    X(CalcJumboAdj) \
    X(CalcMVDAdj) \
    X(CalcMVDHitTotal) \
    X(CalcPropertyGroupCLTV) \
    X(CalcPropValuePostMVDAdj) \
    X(ReservedLoanStep) \
    X(CalcLoanRecovery) \
    X(CalcPerBorrowerTotals) \
    X(CalcBorrowerRRAndLS) \
    X(CalcLoanRRAndLS) \
    X(CalcDealResults) \
    X(getEDW_GeoConcentrationExposure) \
    X(getUKP_GeoConcentrationExposure) \
    X(getLTM_GeoConcentrationExposure) \
    X(getEDW_MaxIOMaturityExposure3YPerc) \
    X(getEDW_MaxIOMaturityExposurePeriod3Y) \
    X(getEDW_finalPortfolioAdjFactor) \
    X(getUKP_finalPortfolioAdjFactor) \
    X(getEDW_MaxIOMaturityExposureYear) \
    X(getUKP_MaxIOMaturityExposureYear) \
    X(getEDW_MaxIOMaturityExposureYearPerc) \
    X(getUKP_MaxIOMaturityExposureYearPerc) \
    X(getEDW_TestMaturityConcentration) \
    X(getUKP_MaxIOMaturityExposure3YPerc) \
    X(getUKP_MaxIOMaturityExposurePeriod3Y) \
    X(getUKP_TestMaturityConcentration) \
    X(getEDW_PortfolioAdjFactor) \
    X(getEDW_appliedPaf) \
    X(getEDW_calculatedPaf) \
    X(getWAGL_AM) \
    X(getWAGLInclCC_AM) \
    X(getWAFF_AM) \
    X(getWARR_AM) \
    X(getWARRInclCC_AM) \
    X(getLossTotal) \
    X(getUKP_appliedPaf) \
    X(getUKP_calculatedPaf) \
    X(getUS_rFOFLoanConc) \
    X(getUS_rFOFLoanConcAt) \
    X(getUS_rFOFAdjustedTop) \
    X(getUS_rELLoanConc) \
    X(getUS_rFOFLoanGeoConc) \
    X(getUS_rELLoanGeoConc) \
    X(getUS_rBLossMultiple) \
    X(getUS_rWAN) \
    X(getUS_rGeoMultiple) \
    X(getUS_rFOFLoanConcBase) \
    X(get_UW_FILTER_RESULT) \
    X(getUS_rTopOrigAggrBalance) \
    X(getUS_rTopOrigAggrHit) \
    X(getUS_rTopOrigAggrNames) \
    X(getUS_rRptStressScenario) \
    X(getUS_rTopOrigAggrLoanCnt) \
    X(getUS_FOFAdjusted) \
    X(WriteScenarioResults) \
    X(CalcGeoConcentration) \
    X(CheckRequiredAssumptions) \
    X(GetDealResult) \
    X(GetDealResultComplete) \
    X(GetDealResultTextAt) \
    X(GetDealResultText) \
    X(getCummCutOffBal_AM) \
    X(getPtflEADPrfl_AM) \
    X(GetReservedResult1) \
    X(GetReservedResult2)
#undef X
}
#endif

// Samples the defaults for text, double and bool results. No table has been set, so this also
// shows that the defaults answer without one.
TEST(AlgoCountryBaseSuper, DefaultsAnswerEmptyValues) {
    BareAlgo algo;
    EXPECT_EQ(algo.GetDTIGroupKey(0), "");
    EXPECT_EQ(algo.GetBorrowerGroupKey(0), "");
    EXPECT_EQ(algo.GetPropertyGroupKey(0), "");
    EXPECT_EQ(algo.GetLogicalGroupKey(0), "");
    // Exact comparison is fine because the default returns the literal 0.0 and nothing is
    // computed.
    EXPECT_EQ(algo.getEDW_PortfolioAdjFactor(), 0.0);
    EXPECT_EQ(algo.getCummCutOffBal_AM(3), 0.0);
    EXPECT_EQ(algo.getPtflEADPrfl_AM(3), 0.0);
    EXPECT_EQ(algo.GetDealResult(1, 2), 0.0);
    EXPECT_EQ(algo.GetDealResultText(2), "");
    // The nonzero argument shows that the default ignores its input and does not pass it through.
    EXPECT_EQ(algo.getUS_FOFAdjusted(0.7), 0.0);
    EXPECT_FALSE(algo.get_UW_FILTER_RESULT(0));
}

// Follows one algorithm object through two tables, as when it moves from chunk to chunk. After
// each switch both the base's pointer and the country's own must name the new table; a stale one
// would mix the rows of two chunks.
TEST(AlgoCountryBaseSuper, SetDataContainerReplacesBothReferencesPerChunk) {
    BareAlgo algo;
    // Made-up addresses suffice because the pointers are only stored and compared, never
    // dereferenced, and neither class deletes them. DataContainer is merely forward-declared in
    // the interface header, so this avoids needing its definition.
    auto* first = reinterpret_cast<DataContainer*>(0x1000);
    auto* second = reinterpret_cast<DataContainer*>(0x2000);
    algo.SetDataContainer(first);
    EXPECT_EQ(algo.GetDataContainer(), first);
    // This pointer arrives by way of the virtual hook that the base calls after storing its own,
    // so the check covers the forwarding as well as the storing.
    EXPECT_EQ(algo.countryTable, first);
    // A second call on the same object must overwrite, not keep the first table.
    algo.SetDataContainer(second);
    EXPECT_EQ(algo.GetDataContainer(), second);
    EXPECT_EQ(algo.countryTable, second);
}

}  // namespace
