// Property values, indexation and loan-to-value of the UK model.

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "core/checked_read.h"
#include "core/dates.h"
#include "engine/algo_step_checks.h"
#include "engine/program_lock.h"
#include "models/uk/algo_uk.h"

#define UK_COLUMN(member) LUMO_COLUMN(UK(), member, row)

namespace {

bool Present(const DataFieldBase* column, int row) { return column != nullptr && !column->IsNull(row); }

}  // namespace

void AlgoUK::CalcPropValueLatestAdj(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    if (a.aBOEFlag && UK_COLUMN(currentValuation).GetInt(row) != 4) UK_COLUMN(propAVMValue).StoreNumber(row, 0.0);
    const bool avmValuation = UK_COLUMN(propValuationTypeLatest).GetText(row) == "AVM";
    const bool avmAvailable = Present(t.propAVMValue, row) && t.propAVMValue->GetNumber(row) != 0 &&
                              Present(t.propAVMValuationDate, row);
    if (avmValuation || avmAvailable) UK_COLUMN(cAVMHaircut1).SetNumber(row, a.aAVMHaircut1);
    if (UK_COLUMN(propAVMValuationConfidLatest).GetNumber(row) <= 0) t.propAVMValuationConfidLatest->StoreNumber(row, 1.0);
    if (UK_COLUMN(propAVMValuationConfidence).GetNumber(row) <= 0) t.propAVMValuationConfidence->StoreNumber(row, 1.0);

    const int region = UK_COLUMN(cRegionIndex).GetInt(row);
    const double latest = UK_COLUMN(propValueLatest).GetNumber(row);
    // The two valuations read the two provider columns the other way round.
    const int providerLatest = UK_COLUMN(propAVMProviderLatest).GetInt(row);
    const int providerOrig = UK_COLUMN(propAVMProvider).GetInt(row);
    if (avmValuation) {
        const double band = TableEntry(a.aJRegions, region, "aJRegions", row).GetBandID(latest);
        const int p = a.aBOEFlag ? providerOrig : providerLatest;
        t.cAVMHaircut2OLTV->SetNumber(row, band == 2 ? 0.0 : TableEntry(a.aAVMAdj2, p, "aAVMAdj2", row));
        t.cAVMHaircut3OLTV->SetNumber(
            row, TableEntry(a.aAVMAdj3, p, "aAVMAdj3", row).GetBandID(t.propAVMValuationConfidLatest->GetNumber(row)));
        const double total = t.cAVMHaircut2OLTV->GetNumber(row) + t.cAVMHaircut1->GetNumber(row) +
                             t.cAVMHaircut3OLTV->GetNumber(row);
        t.cTotalAVMAdj->SetNumber(row, total);
        UK_COLUMN(cPropValueLatestOLTVAdj).SetNumber(row, latest * (1 - total));
        t.cValuationTypeRpt->SetNumber(row, total);
    } else {
        const double haircut = TableEntry(a.aPropertyHaircutOLTV, UK_COLUMN(loanOriginator).GetInt(row),
                                          t.propValuationTypeLatest->GetInt(row), "aPropertyHaircutOLTV", row);
        UK_COLUMN(cPropValueLatestOLTVAdj).SetNumber(row, latest * (1 - haircut));
        t.cValuationTypeRpt->SetNumber(row, haircut);
    }
    const int dateLatest = UK_COLUMN(propValueDateLatest).GetInt(row);
    if (avmAvailable) {
        const double avm = t.propAVMValue->GetNumber(row);
        const double band = TableEntry(a.aJRegions, region, "aJRegions", row).GetBandID(avm);
        const int p = a.aBOEFlag ? providerLatest : providerOrig;
        UK_COLUMN(cAVMHaircut2).SetNumber(row, band == 2 ? 0.0 : TableEntry(a.aAVMAdj2, p, "aAVMAdj2", row));
        UK_COLUMN(cAVMHaircut3).SetNumber(
            row, TableEntry(a.aAVMAdj3, p, "aAVMAdj3", row).GetBandID(t.propAVMValuationConfidence->GetNumber(row)));
        const double total =
            t.cAVMHaircut2->GetNumber(row) + t.cAVMHaircut1->GetNumber(row) + t.cAVMHaircut3->GetNumber(row);
        UK_COLUMN(cPropAVMValueCurrAdj).SetNumber(row, avm * (1 - total));
        UK_COLUMN(cPropValueLatestAdj).SetNumber(row, avm * (1 - total));
        t.cValuationTypeRpt->SetNumber(row, total);
        const int avmDate = t.propAVMValuationDate->GetInt(row);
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

void AlgoUK::CalcPropertyGroupCLTV(const LoanGroup& group) {
    if (group.empty()) return;
    DataContainerUK& t = UK();
    {
        const int row = group.back();
        t.cOneRecordProp->SetNumber(row, 1.0);
    }
    if (group.size() == 1) {
        const int row = group.front();
        UK_COLUMN(cTotalBalOrigLoan).SetNumber(row, UK_COLUMN(loanBalOrig).GetNumber(row));
        t.cTotalBalCurrLoanExclPrior->SetNumber(row, t.cLoanMaxDrawableAmt->GetNumber(row));
        t.cPropValueDateLatest->SetDate(row, UK_COLUMN(propValueDateLatest).GetInt(row));
        t.cPropValueLatestOLTV->SetNumber(row, UK_COLUMN(cPropValueLatestOLTVAdj).GetNumber(row));
        return;
    }
    ProgramLock::Guard guard;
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
    for (int row : group) {
        t.cPropValueDateLatest->SetDate(row, latestDate);
        t.cPropValueDateAdj->SetDate(row, adjustedDate);
        t.cPropValueLatestOLTV->SetNumber(row, latestSum / latestCount);
        t.cPropValueLatestAdj->SetNumber(row, adjustedSum / adjustedCount);
        t.cCLTVLoanProportion->SetNumber(row, t.cLoanMaxDrawableAmt->GetNumber(row) / drawable);
        UK_COLUMN(cTotalBalOrigLoan).SetNumber(row, original);
        t.cTotalBalCurrLoanExclPrior->SetNumber(row, drawable);
    }
}

void AlgoUK::CalcPropIndex(int row) {
    const AssumptionsUK& a = *ukAssumptions_;
    Guarded("aIndexTable", row, [&] {
        const int start = a.aIndexStartDate.GetDayNumber();
        const int end = a.aIndexEndDate.GetDayNumber();
        const int valued = std::max(start, std::min(UK_COLUMN(cPropValueDateAdj).GetInt(row), end));
        const int region = UK_COLUMN(cRegionIndex).GetInt(row);
        const int endQuarter = a.IndexQuarter(end);
        UK_COLUMN(cIndexOrig).SetNumber(
            row, TableEntry(a.aIndexTable, std::min(a.IndexQuarter(valued), endQuarter), region, "aIndexTable", row));
        UK_COLUMN(cIndexClose).SetNumber(
            row, TableEntry(a.aIndexTable, std::min(a.IndexQuarter(a.aDateRun.GetDayNumber()), endQuarter), region,
                            "aIndexTable", row));
    });
}

void AlgoUK::CalcIndexation(int row) {
    UK_COLUMN(cIndexation).SetNumber(row, UK_COLUMN(cIndexClose).GetNumber(row) / UK_COLUMN(cIndexOrig).GetNumber(row));
}

void AlgoUK::CalcIndexedPropValue(int row) {
    DataContainerUK& t = UK();
    const double indexed = UK_COLUMN(cIndexation).GetNumber(row) * UK_COLUMN(cPropValueLatestAdj).GetNumber(row);
    UK_COLUMN(cIndexedPropValue).SetNumber(row, indexed);
    const double discount =
        CheckedAt(ukAssumptions_->aSustainableDiscount, static_cast<std::size_t>(UK_COLUMN(cRegionIndex).GetInt(row)));
    // A negative discount never raises the value.
    t.cSustainablePropertyValue->SetNumber(row, indexed * std::min(1 - discount, 1.0));
}

void AlgoUK::CalcLTVBand(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    const double balance = UK_COLUMN(loanBalCurr).GetNumber(row);
    const double withPrior = balance + UK_COLUMN(loanPriorChargeAmt).GetNumber(row);
    UK_COLUMN(cLoanBalCurrPlusPrior).SetNumber(row, withPrior);
    t.cMaxLoanBalCurrPlusCharAndMaxDraw->SetNumber(
        row, std::max(withPrior, a.aDrawnToMaxDrawAmt ? UK_COLUMN(loanMaxDrawableAmt).GetNumber(row) : balance));
    const double cltv = std::min(withPrior / UK_COLUMN(cIndexedPropValue).GetNumber(row), a.aMaxCLTV);
    UK_COLUMN(cCLTV).SetNumber(row, cltv);
    t.cCLTVOrig->SetNumber(row, t.cLoanMaxDrawableAmt->GetNumber(row) / UK_COLUMN(propValueLatest).GetNumber(row));
    t.cCLTVClass->SetNumber(row, std::trunc(BoundSpectrum(a.lstCLTVClass, "lstCLTVClass", row).GetBandID(cltv)));
    UK_COLUMN(cCLTVIndexed).SetNumber(row, cltv);
    UK_COLUMN(cCLTVRpt).SetNumber(row, std::min(withPrior / UK_COLUMN(cPropValueLatestAdj).GetNumber(row), a.aMaxCLTV));
}

void AlgoUK::CalcGroupAggregOLTV(const LoanGroup& group) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    // The first loan of a borrower on a property gives the pair to the others.
    std::map<std::string, std::pair<double, double>> firstOfKey;
    std::map<std::string, double> propertyExposure;
    for (int row : group) {
        const std::string property = UK_COLUMN(propertyID).GetText(row);
        const std::string key = UK_COLUMN(borrowerID).GetText(row) + "." + property;
        auto [entry, isNew] = firstOfKey.try_emplace(
            key, UK_COLUMN(cOLTV).GetNumber(row), UK_COLUMN(cOLTVBand).GetNumber(row));
        (void)isNew;
        t.cAggregOLTV->SetNumber(row, entry->second.first);
        t.cAggregOLTVBand->SetNumber(row, entry->second.second);
        propertyExposure[property] += t.cMaxLoanBalCurrPlusCharAndMaxDraw->GetNumber(row);
    }
    for (int row : group) {
        const double sltv =
            propertyExposure[t.propertyID->GetText(row)] / t.cSustainablePropertyValue->GetNumber(row);
        t.cSLTV->SetNumber(row, sltv);
        t.cSLTVBand->SetNumber(row, BoundSpectrum(a.lstSLTVClass, "lstSLTVClass", row).GetBandID(sltv));
        t.cCLTVOrig->SetNumber(row, t.cTotalBalCurrLoanExclPrior->GetNumber(row) / UK_COLUMN(propValueLatest).GetNumber(row));
    }
}
