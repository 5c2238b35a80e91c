// Property values, indexation and loan-to-value of the UK model.

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/dates.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/uk/algo_uk.h"

// The macro picks up `row` from the calling scope, so it works only where a variable of that name
// holds the loan. CalcPropertyGroupCLTV uses LUMO_COLUMN directly for its `first` loan.
#define UK_COLUMN(member) LUMO_COLUMN(UK(), member, row)

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace uk_property_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsUK::List;
const SlotRead kJRegions{kOwn, "aJRegions", {ByCode("cRegionIndex")}};
// The key names both provider columns because CalcPropValueLatestAdj looks up by one or the other,
// depending on the valuation and on aBOEFlag.
const SlotRead kAVMAdj2{kOwn, "aAVMAdj2", {ByCode("propAVMProvider|propAVMProviderLatest")}};
const SlotRead kAVMAdj3{kOwn, "aAVMAdj3", {ByCode("propAVMProvider|propAVMProviderLatest")}};
const SlotRead kPropertyHaircutOLTV{
    kOwn, "aPropertyHaircutOLTV", {ByCode("loanOriginator"), ByCode("propValuationTypeLatest")}};
// The first key is a quarter number that CalcPropIndex derives from the date, not the date itself.
const SlotRead kIndexTable{kOwn, "aIndexTable", {ByBand("cPropValueDateAdj"), ByCode("cRegionIndex")}};
const SlotRead kSustainableDiscount{
    kOwn, "aSustainableDiscount", {ByCode("cRegionIndex")}, {.wording = Wording::kSubscript}};
const WordRead kValuationType{kOwn, "propValuationTypeLatest", "AVM|"};
// The region of the loan's postcode and its tape region.
const Through kRegionIndex{kOwn, "cRegionIndex", "geoRegion"};
}  // namespace uk_property_reads

namespace {

// A column that is absent and a cell that is null count the same, so optional inputs can be tested
// without a separate null check.
bool Present(const DataFieldBase* column, int row) { return column != nullptr && !column->IsNull(row); }

}  // namespace

// Reduces the latest valuation and, where there is one, the AVM valuation by their haircuts, then
// keeps the one with the later date in cPropValueLatestAdj and cPropValueDateAdj. The region index
// must be set before, as it selects the value bands. The group, index and loan-to-value steps
// below build on these columns.
void AlgoUK::CalcPropValueLatestAdj(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    // This has to come before avmAvailable is worked out: a value of zero counts as no AVM
    // valuation, which turns off the whole second half for the loan.
    if (a.aBOEFlag && UK_COLUMN(currentValuation).GetInt(row) != 4) UK_COLUMN(propAVMValue).StoreNumber(row, 0.0);
    const bool avmValuation =
        uk_property_reads::kValuationType.Is(UK_COLUMN(propValuationTypeLatest).GetText(row), "AVM");
    const bool avmAvailable = Present(t.propAVMValue, row) && t.propAVMValue->GetNumber(row) != 0 &&
                              Present(t.propAVMValuationDate, row);
    // Both valuations below add this first haircut, so it is stored once ahead of them and only
    // when at least one of them will read it.
    if (avmValuation || avmAvailable) UK_COLUMN(cAVMHaircut1).SetNumber(row, a.aAVMHaircut1);
    // A confidence of zero or less is replaced by 1 in the input column itself, because the
    // confidence selects the band of aAVMAdj3 further down.
    if (UK_COLUMN(propAVMValuationConfidLatest).GetNumber(row) <= 0) t.propAVMValuationConfidLatest->StoreNumber(row, 1.0);
    if (UK_COLUMN(propAVMValuationConfidence).GetNumber(row) <= 0) t.propAVMValuationConfidence->StoreNumber(row, 1.0);

    namespace r = uk_property_reads;
    const loan_read::Index region = loan_read::Code(UK_COLUMN(cRegionIndex), row);
    const double latest = UK_COLUMN(propValueLatest).GetNumber(row);
    // The two valuations read the two provider columns the other way round.
    const loan_read::Index providerLatest = loan_read::Code(UK_COLUMN(propAVMProviderLatest), row);
    const loan_read::Index providerOrig = loan_read::Code(UK_COLUMN(propAVMProvider), row);
    if (avmValuation) {
        const double band = r::kJRegions(a.aJRegions, region, row).GetBandID(latest);
        // With aBOEFlag the latest valuation goes by propAVMProvider and the AVM value by
        // propAVMProviderLatest; without it the two are exchanged. A change here needs the
        // matching change in the AVM branch below.
        const loan_read::Index p = a.aBOEFlag ? providerOrig : providerLatest;
        // Value band 2 of the region means no second haircut, and aAVMAdj2 is then not looked up
        // at all. The third haircut still needs the provider.
        t.cAVMHaircut2OLTV->SetNumber(row, band == 2 ? 0.0 : r::kAVMAdj2(a.aAVMAdj2, p, row));
        t.cAVMHaircut3OLTV->SetNumber(
            row, r::kAVMAdj3(a.aAVMAdj3, p, row).GetBandID(t.propAVMValuationConfidLatest->GetNumber(row)));
        // The haircuts are added, not compounded: 0.05 + 0.02 + 0.03 takes 10 % off, so 200000
        // becomes 180000.
        const double total = t.cAVMHaircut2OLTV->GetNumber(row) + t.cAVMHaircut1->GetNumber(row) +
                             t.cAVMHaircut3OLTV->GetNumber(row);
        t.cTotalAVMAdj->SetNumber(row, total);
        UK_COLUMN(cPropValueLatestOLTVAdj).SetNumber(row, latest * (1 - total));
        t.cValuationTypeRpt->SetNumber(row, total);
    } else {
        // A valuation that is not an AVM has a single haircut, chosen by originator and valuation
        // type.
        const double haircut =
            r::kPropertyHaircutOLTV(a.aPropertyHaircutOLTV, loan_read::Code(UK_COLUMN(loanOriginator), row),
                                    loan_read::Code(*t.propValuationTypeLatest, row), row);
        UK_COLUMN(cPropValueLatestOLTVAdj).SetNumber(row, latest * (1 - haircut));
        t.cValuationTypeRpt->SetNumber(row, haircut);
    }
    const int dateLatest = UK_COLUMN(propValueDateLatest).GetInt(row);
    if (avmAvailable) {
        const double avm = t.propAVMValue->GetNumber(row);
        const double band = r::kJRegions(a.aJRegions, region, row).GetBandID(avm);
        const loan_read::Index p = a.aBOEFlag ? providerLatest : providerOrig;
        UK_COLUMN(cAVMHaircut2).SetNumber(row, band == 2 ? 0.0 : r::kAVMAdj2(a.aAVMAdj2, p, row));
        UK_COLUMN(cAVMHaircut3).SetNumber(
            row, r::kAVMAdj3(a.aAVMAdj3, p, row).GetBandID(t.propAVMValuationConfidence->GetNumber(row)));
        const double total =
            t.cAVMHaircut2->GetNumber(row) + t.cAVMHaircut1->GetNumber(row) + t.cAVMHaircut3->GetNumber(row);
        UK_COLUMN(cPropAVMValueCurrAdj).SetNumber(row, avm * (1 - total));
        // Provisional: the branch below replaces it with the latest valuation if the AVM is not
        // newer. cPropAVMValueCurrAdj keeps the AVM result either way.
        UK_COLUMN(cPropValueLatestAdj).SetNumber(row, avm * (1 - total));
        t.cValuationTypeRpt->SetNumber(row, total);
        const int avmDate = t.propAVMValuationDate->GetInt(row);
        // The comparison is strict, so on equal dates the latest valuation wins over the AVM.
        if (avmDate > dateLatest) {
            UK_COLUMN(cPropValueDateAdj).SetDate(row, avmDate);
            t.cUpdatedAVMFlag->SetBool(row, true);
        } else {
            UK_COLUMN(cPropValueDateAdj).SetDate(row, dateLatest);
            t.cPropValueLatestAdj->SetNumber(row, t.cPropValueLatestOLTVAdj->GetNumber(row));
        }
    } else {
        UK_COLUMN(cPropValueDateAdj).SetDate(row, dateLatest);
        UK_COLUMN(cPropValueLatestAdj).SetNumber(row, t.cPropValueLatestOLTVAdj->GetNumber(row));
    }
}

// Brings the loans on one property to a common valuation and common balances. It needs the
// adjusted values and dates of CalcPropValueLatestAdj for every loan of the group.
void AlgoUK::CalcPropertyGroupCLTV(const LoanGroup& group) {
    if (group.empty()) return;
    DataContainerUK& t = UK();
    {
        const int row = group.back();
        // Marks one loan per property, the last of the group, so that a sum over the column counts
        // properties.
        t.cOneRecordProp->SetNumber(row, 1.0);
    }
    // For a single loan the totals are its own figures. Its adjusted value and date are left as
    // they are, since a mean over one loan would not change them.
    if (group.size() == 1) {
        const int row = group.front();
        UK_COLUMN(cTotalBalOrigLoan).SetNumber(row, UK_COLUMN(loanBalOrig).GetNumber(row));
        t.cTotalBalCurrLoanExclPrior->SetNumber(row, t.cLoanMaxDrawableAmt->GetNumber(row));
        t.cPropValueDateLatest->SetDate(row, UK_COLUMN(propValueDateLatest).GetInt(row));
        t.cPropValueLatestOLTV->SetNumber(row, UK_COLUMN(cPropValueLatestOLTVAdj).GetNumber(row));
        return;
    }
    // The group reads and writes its own loans only: the property groups run
    // on all threads without a lock.
    // Means over the loans with the latest date. The adjusted mean starts
    // with the first loan's value already counted once, so a first loan whose
    // adjusted date ties with the initial 0 counts twice.
    const int first = group.front();
    int latestDate = 0;
    double latestSum = 0.0;
    int latestCount = 1;
    int adjustedDate = 0;
    double adjustedSum = LUMO_COLUMN(t, cPropValueLatestAdj, first).GetNumber(first);
    int adjustedCount = 1;
    double drawable = 0.0;
    double original = 0.0;
    for (int row : group) {
        const int date = UK_COLUMN(propValueDateLatest).GetInt(row);
        const double value = UK_COLUMN(cPropValueLatestOLTVAdj).GetNumber(row);
        // A later date restarts the mean and an equal one joins it: dates 100, 200, 200 with
        // values 150000, 180000, 200000 end at 380000 / 2 = 190000.
        if (date > latestDate) {
            latestDate = date;
            latestSum = value;
            latestCount = 1;
        } else if (date == latestDate) {
            latestSum += value;
            ++latestCount;
        }
        const int adjusted = UK_COLUMN(cPropValueDateAdj).GetInt(row);
        const double adjustedValue = t.cPropValueLatestAdj->GetNumber(row);
        if (adjusted > adjustedDate) {
            adjustedDate = adjusted;
            adjustedSum = adjustedValue;
            adjustedCount = 1;
        } else if (adjusted == adjustedDate) {
            adjustedSum += adjustedValue;
            ++adjustedCount;
        }
        drawable += t.cLoanMaxDrawableAmt->GetNumber(row);
        original += UK_COLUMN(loanBalOrig).GetNumber(row);
    }
    // A second pass, because the totals are known only after the last loan and because
    // cPropValueLatestAdj is an input above and overwritten here.
    for (int row : group) {
        t.cPropValueDateLatest->SetDate(row, latestDate);
        t.cPropValueDateAdj->SetDate(row, adjustedDate);
        t.cPropValueLatestOLTV->SetNumber(row, latestSum / latestCount);
        t.cPropValueLatestAdj->SetNumber(row, adjustedSum / adjustedCount);
        // The loan's share of the drawable total: 90000 and 30000 give 0.75 and 0.25.
        t.cCLTVLoanProportion->SetNumber(row, t.cLoanMaxDrawableAmt->GetNumber(row) / drawable);
        UK_COLUMN(cTotalBalOrigLoan).SetNumber(row, original);
        t.cTotalBalCurrLoanExclPrior->SetNumber(row, drawable);
    }
}

// Turns the three dates of the assumptions into the day numbers and quarters that CalcPropIndex
// needs, so they need not be converted again for each loan.
AlgoUK::RunDates AlgoUK::MakeRunDates(const AssumptionsUK& a) {
    RunDates d;
    d.start = a.aIndexStartDate.GetDayNumber();
    d.end = a.aIndexEndDate.GetDayNumber();
    d.run = a.aDateRun.GetDayNumber();
    d.startYear = YearOfDayNumber(d.start);
    d.startQuarter = QuarterOfDayNumber(d.start);
    d.endQuarter = a.IndexQuarter(d.end);
    d.closeQuarter = a.IndexQuarter(d.run);
    d.runYear = YearOfDayNumber(d.run);
    d.filled = true;
    return d;
}

// Returns the stored dates while they still match the assumptions; otherwise it computes them into
// the caller's `own` and leaves runDates_ untouched. The result may refer to `own`, which must
// therefore live as long as the reference is used.
const AlgoUK::RunDates& AlgoUK::Dates(RunDates& own) const {
    const AssumptionsUK& a = *ukAssumptions_;
    if (runDates_.filled && runDates_.start == a.aIndexStartDate.GetDayNumber() &&
        runDates_.end == a.aIndexEndDate.GetDayNumber() && runDates_.run == a.aDateRun.GetDayNumber())
        return runDates_;
    own = MakeRunDates(a);
    return own;
}

void AlgoUK::CalcPropIndex(int row) {
    const AssumptionsUK& a = *ukAssumptions_;
    RunDates own;
    const RunDates& dates = Dates(own);
    Guarded("aIndexTable", row, [&] {
        // Valuations outside the index period are moved to its nearest end, so one from before the
        // start reads the first quarter.
        const int valued = std::max(dates.start, std::min(UK_COLUMN(cPropValueDateAdj).GetInt(row), dates.end));
        const loan_read::Index region = loan_read::Code(UK_COLUMN(cRegionIndex), row);
        // The index quarter of the valuation date, as AssumptionsUK::IndexQuarter
        // gives it, from one conversion of the date.
        int year = 0, month = 0, day = 0;
        DayNumberToYMD(valued, year, month, day);
        // Quarters count from 1 at the start date. With a start in the second quarter of 1995,
        // August 2000 gives 4 x 5 + 2 + 1 - 2 + 1 = 22.
        const int quarter = 4 * (year - dates.startYear) + (month - 1) / 3 + 1 - dates.startQuarter + 1;
        UK_COLUMN(cIndexOrig).SetNumber(
            row, uk_property_reads::kIndexTable(a.aIndexTable, loan_read::Band(std::min(quarter, dates.endQuarter)),
                                                region, row));
        // The closing index is that of the run date, or of the last index quarter if the run is
        // later.
        UK_COLUMN(cIndexClose).SetNumber(
            row, uk_property_reads::kIndexTable(
                     a.aIndexTable, loan_read::Band(std::min(dates.closeQuarter, dates.endQuarter)), region, row));
    });
}

// Growth since the valuation, from the two values CalcPropIndex stored: 120 then and 150 now give
// 1.25.
void AlgoUK::CalcIndexation(int row) {
    UK_COLUMN(cIndexation).SetNumber(row, UK_COLUMN(cIndexClose).GetNumber(row) / UK_COLUMN(cIndexOrig).GetNumber(row));
}

// Runs after CalcIndexation. With growth of 1.25, a value of 200000 becomes 250000, and a discount
// of 0.1 leaves a sustainable value of 225000.
void AlgoUK::CalcIndexedPropValue(int row) {
    DataContainerUK& t = UK();
    const double indexed = UK_COLUMN(cIndexation).GetNumber(row) * UK_COLUMN(cPropValueLatestAdj).GetNumber(row);
    UK_COLUMN(cIndexedPropValue).SetNumber(row, indexed);
    const double discount = uk_property_reads::kSustainableDiscount(
        ukAssumptions_->aSustainableDiscount, loan_read::Code(UK_COLUMN(cRegionIndex), row), row);
    // A negative discount never raises the value.
    t.cSustainablePropertyValue->SetNumber(row, indexed * std::min(1 - discount, 1.0));
}

void AlgoUK::CalcLTVBand(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    const double balance = UK_COLUMN(loanBalCurr).GetNumber(row);
    const double withPrior = balance + UK_COLUMN(loanPriorChargeAmt).GetNumber(row);
    UK_COLUMN(cLoanBalCurrPlusPrior).SetNumber(row, withPrior);
    // The drawable amount is compared without the prior charge: 90000 + 50000 outweighs a drawable
    // 95000. With the flag off the bare balance takes its place, so the prior charge decides.
    t.cMaxLoanBalCurrPlusCharAndMaxDraw->SetNumber(
        row, std::max(withPrior, a.aDrawnToMaxDrawAmt ? UK_COLUMN(loanMaxDrawableAmt).GetNumber(row) : balance));
    // The cap also catches an indexed value of zero, where a positive balance divides to infinity.
    const double cltv = std::min(withPrior / UK_COLUMN(cIndexedPropValue).GetNumber(row), a.aMaxCLTV);
    UK_COLUMN(cCLTV).SetNumber(row, cltv);
    // A figure for this loan alone; CalcGroupAggregOLTV later overwrites it with the total for the
    // property.
    t.cCLTVOrig->SetNumber(row, t.cLoanMaxDrawableAmt->GetNumber(row) / UK_COLUMN(propValueLatest).GetNumber(row));
    // GetBandID returns a floating-point number, and the class keeps only its whole part.
    t.cCLTVClass->SetNumber(row, std::trunc(BoundSpectrum(a.lstCLTVClass, "lstCLTVClass", row).GetBandID(cltv)));
    UK_COLUMN(cCLTVIndexed).SetNumber(row, cltv);
    // The reported ratio uses the adjusted value before indexation, unlike cCLTV.
    UK_COLUMN(cCLTVRpt).SetNumber(row, std::min(withPrior / UK_COLUMN(cPropValueLatestAdj).GetNumber(row), a.aMaxCLTV));
}

// Gives a borrower's loans on the same property a common original ratio and works out the
// sustainable ratio from the property's whole exposure. It must follow CalcPropertyGroupCLTV,
// CalcIndexedPropValue and CalcLTVBand, whose results it reads.
void AlgoUK::CalcGroupAggregOLTV(const LoanGroup& group) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    // Shared by the single-loan path and the general one, so both derive the ratios in the same
    // way.
    auto finish = [&](int row, double exposure) {
        const double sltv = exposure / t.cSustainablePropertyValue->GetNumber(row);
        t.cSLTV->SetNumber(row, sltv);
        t.cSLTVBand->SetNumber(row, BoundSpectrum(a.lstSLTVClass, "lstSLTVClass", row).GetBandID(sltv));
        t.cCLTVOrig->SetNumber(row, t.cTotalBalCurrLoanExclPrior->GetNumber(row) / UK_COLUMN(propValueLatest).GetNumber(row));
    };
    if (group.size() == 1) {
        // Most borrowers have one loan: it is the first of its key and the
        // only loan on its property.
        const int row = group.front();
        (void)UK_COLUMN(propertyID);
        (void)UK_COLUMN(borrowerID);
        t.cAggregOLTV->SetNumber(row, UK_COLUMN(cOLTV).GetNumber(row));
        t.cAggregOLTVBand->SetNumber(row, UK_COLUMN(cOLTVBand).GetNumber(row));
        double exposure = 0.0;
        exposure += t.cMaxLoanBalCurrPlusCharAndMaxDraw->GetNumber(row);
        finish(row, exposure);
        return;
    }
    // The first loan of a borrower on a property gives the pair to the
    // others; every property's exposure sums its loans in group order. Both
    // are found by key, so a borrower with thousands of loans costs a pass.
    struct First {
        double oltv;
        double band;
    };
    std::unordered_map<std::string, First> firstOfKey;
    std::unordered_map<std::string, double> propertyExposure;
    firstOfKey.reserve(group.size());
    propertyExposure.reserve(group.size());
    // Holds pointers into propertyExposure. They stay valid while the map grows, because an
    // unordered_map does not move its elements on a rehash.
    std::vector<const double*> exposureOfRow;
    exposureOfRow.reserve(group.size());
    for (int row : group) {
        std::string property = UK_COLUMN(propertyID).GetText(row);
        // The dot keeps the parts apart: borrower 1 on property 23 and borrower 12 on property 3
        // would otherwise share a key. The key is built before `property` is moved away below.
        std::string key = UK_COLUMN(borrowerID).GetText(row) + "." + property;
        const auto [first, isNew] = firstOfKey.try_emplace(std::move(key), First{0.0, 0.0});
        // Filled in only for a new key, so the group order decides which loan supplies the ratio
        // and band.
        if (isNew) first->second = {UK_COLUMN(cOLTV).GetNumber(row), UK_COLUMN(cOLTVBand).GetNumber(row)};
        t.cAggregOLTV->SetNumber(row, first->second.oltv);
        t.cAggregOLTVBand->SetNumber(row, first->second.band);
        // Keyed by property alone, so different borrowers' loans on it add up together.
        double& exposure = propertyExposure.try_emplace(std::move(property), 0.0).first->second;
        exposure += t.cMaxLoanBalCurrPlusCharAndMaxDraw->GetNumber(row);
        exposureOfRow.push_back(&exposure);
    }
    // Done after the loop because a property's sum is complete only then: loans of 140000 and
    // 60000 must both see 200000, not 140000 for the first.
    for (std::size_t k = 0; k < group.size(); ++k) finish(group[k], *exposureOfRow[k]);
}
