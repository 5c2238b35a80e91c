// Regions from post codes, the market value and balances of a loan, the
// house-price index, loan-to-value figures and the debt-to-income class.

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "core/dates.h"
#include "core/debug_log.h"
#include "core/parallel_groups.h"
#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/ger/algo_ger.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h):
// the regions of a post code the maps lack are the model's defaults.
namespace ger_preparation_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsGER::List;
const KeyRead kPropertyHPI{kOwn, "aMapZipToHPI", "propPostCodeGer", Miss::kFallBack,
                           "the property is read in house-price region 6, decline region 3 and state 10"};
const KeyRead kPropertyPPI{kOwn, "aMapZipToPPI", "propPostCodeGer", Miss::kFallBack,
                           "the property is read in decline region 3"};
const KeyRead kPropertyState{kOwn, "aMapZipToState", "propPostCodeGer", Miss::kFallBack,
                             "the property is read in state 10"};
const KeyRead kBorrowerPPI{kOwn, "aMapZipToPPI", "borrPostCodeGer", Miss::kFallBack,
                           "the borrower is read in region 3 and state 10"};
const KeyRead kBorrowerHPI{kOwn, "aMapZipToHPI", "borrPostCodeGer", Miss::kFallBack,
                           "the borrower's report region is read as region 6"};
const KeyRead kBorrowerState{kOwn, "aMapZipToState", "borrPostCodeGer", Miss::kFallBack,
                             "the borrower is read in state 10"};
// The decline region the base steps read is the one aMapZipToPPI gives the
// property's post code.
const Through kRegionMVD{kOwn, "cRegionMVD", "propPostCodeGer"};
const Through kRegionIndex{kOwn, "cRegionIndex", "propPostCodeGer"};
const SlotRead kPropTypetoMap{kOwn, "aPropTypetoMap", {ByCode("propPropertyType")}};
// IDX1, the year of the valuation (1 the year of the index start); IDX2, the
// region aMapZipToHPI gives the property's post code. The step's failure
// names both tables as aIndexTablePropType.
const SlotRead kIndexTableFlat{kOwn, "aIndexTableFlat", {ByBand("propValueDateLatest"), ByCode("cRegionIndex")}};
const SlotRead kIndexTableHouse{kOwn, "aIndexTableHouse", {ByBand("propValueDateLatest"), ByCode("cRegionIndex")}};
// The OLTV band (the shared step's band of cOLTV, CalcLTV): the original
// balance and the internal and external prior charges over the market value,
// the original value or else the lender's value over the configuration's
// divisor.
const Through kOLTVOfBalance{kOwn, "cOLTVBand", "loanBalOrig"};
const Through kOLTVOfInternalPrior{kOwn, "cOLTVBand", "loanInternalPriorCharge"};
const Through kOLTVOfExternalPrior{kOwn, "cOLTVBand", "loanPriorChargeAmt"};
const Through kOLTVOfValue{kOwn, "cOLTVBand", "propValueOrig"};
const Through kOLTVOfLenderValue{kOwn, "cOLTVBand", "propValueOrigLender"};
}  // namespace ger_preparation_reads

namespace {

// Region defaults of a post code that a map does not know.
constexpr int kDefaultRegionIndex = 6;
constexpr int kDefaultRegionMVD = 3;
constexpr int kDefaultState = 10;
// Loan-to-value figures are capped here; a ratio that is no number (0 / 0)
// takes the cap too.
constexpr double kLTVCap = 2.0;
// The smallest market value, so that the ratios never divide by 0.
constexpr double kMinMarketValue = 0.01;
// Rows of one block of the region look-ups: a few look-ups each, so a block
// is a short stretch of work that keeps the threads evenly loaded.
constexpr int kRegionRowsPerBlock = 2048;

// The map's value of the loan's post code, or the default when the map
// lacks it (said by the read).
int Region(const loan_read::KeyRead& read, const IntIntMap& map, const DataFieldBase& postCode, int row, int fallback) {
    const int* region = read.Find(map, postCode.GetInt(row), postCode, row);
    return region == nullptr ? fallback : *region;
}

double CappedLTV(double ratio) { return ratio < kLTVCap ? ratio : kLTVCap; }

}  // namespace

void AlgoGER::CalcPoolConcentration(int rowCount, bool /*isFirstScenario*/) {
    DataContainerGER& dc = Ger();
    const AssumptionsGER& a = German();
    // Each row writes only its own cells and the maps are only read, so the
    // blocks of rows run on all threads.
    const int blocks = rowCount <= 0 ? 0 : (rowCount - 1) / kRegionRowsPerBlock + 1;
    parallel_groups::ForEachGroupInBlocks(blocks, 1, rowCount, [&](int block) {
        const int end = std::min(rowCount, (block + 1) * kRegionRowsPerBlock);
        for (int row = block * kRegionRowsPerBlock; row < end; ++row) {
            // A post code the index map knows takes the region of each other
            // map that knows it, and that map's default otherwise. The stores
            // skip overridden columns.
            namespace r = ger_preparation_reads;
            const DataFieldBase& property = LUMO_COLUMN(dc, propPostCodeGer, row);
            DataFieldInteger& regionIndex = LUMO_COLUMN(dc, cRegionIndex, row);
            DataFieldInteger& regionMVD = LUMO_COLUMN(dc, cRegionMVD, row);
            DataFieldInteger& propertyState = LUMO_COLUMN(dc, cPropRegionState, row);
            const int* index = r::kPropertyHPI.Find(a.aMapZipToHPI, property.GetInt(row), property, row);
            if (index == nullptr) {
                regionIndex.SetInt(row, kDefaultRegionIndex);
                regionMVD.SetInt(row, kDefaultRegionMVD);
                propertyState.SetInt(row, kDefaultState);
            } else {
                regionIndex.SetInt(row, *index);
                regionMVD.SetInt(row, Region(r::kPropertyPPI, a.aMapZipToPPI, property, row, kDefaultRegionMVD));
                propertyState.SetInt(row, Region(r::kPropertyState, a.aMapZipToState, property, row, kDefaultState));
            }

            // The borrower's regions hang on the MVD-region map; the report
            // region keeps its value for a post code that map does not know.
            const DataFieldBase& borrower = LUMO_COLUMN(dc, borrPostCodeGer, row);
            DataFieldInteger& borrowerRegion = LUMO_COLUMN(dc, cBorrRegion, row);
            DataFieldInteger& borrowerState = LUMO_COLUMN(dc, cBorrRegionState, row);
            const int* mvdRegion = r::kBorrowerPPI.Find(a.aMapZipToPPI, borrower.GetInt(row), borrower, row);
            if (mvdRegion == nullptr) {
                borrowerRegion.SetInt(row, kDefaultRegionMVD);
                borrowerState.SetInt(row, kDefaultState);
            } else {
                borrowerRegion.SetInt(row, *mvdRegion);
                LUMO_COLUMN(dc, cBorrRegionRpt, row)
                    .SetInt(row, Region(r::kBorrowerHPI, a.aMapZipToHPI, borrower, row, kDefaultRegionIndex));
                borrowerState.SetInt(row, Region(r::kBorrowerState, a.aMapZipToState, borrower, row, kDefaultState));
            }
        }
    });
}

void AlgoGER::CalcLoanPreCountry(int row) {
    DataContainerGER& dc = Ger();
    const AssumptionsGER& a = German();

    const loan_read::Index propertyType = loan_read::Code(LUMO_COLUMN(dc, propPropertyType, row), row);
    LUMO_COLUMN(dc, cPropertyIndex, row)
        .SetNumber(row, ger_preparation_reads::kPropTypetoMap(a.aPropTypetoMap, propertyType, row));

    // The lender's valuation is a lending value: the divisor turns it into a
    // market value when the tape gives none.
    const DataFieldBase& valueOrig = LUMO_COLUMN(dc, propValueOrig, row);
    const double value = valueOrig.IsNull(row)
                             ? LUMO_COLUMN(dc, propValueOrigLender, row).GetNumber(row) / a.aDTIDefault
                             : valueOrig.GetNumber(row);
    LUMO_COLUMN(dc, cPropMarketVal, row).SetNumber(row, value < kMinMarketValue ? kMinMarketValue : value);

    LUMO_COLUMN(dc, cLoanBalCurrInclPrior, row)
        .SetNumber(row, (LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row) +
                         LUMO_COLUMN(dc, loanInternalPriorCharge, row).GetNumber(row)) +
                            LUMO_COLUMN(dc, loanPriorChargeAmt, row).GetNumber(row));
}

void AlgoGER::CalcPropIndex(int row) {
    DataContainerGER& dc = Ger();
    const AssumptionsGER& a = German();

    const DataFieldBase& valuationDate = LUMO_COLUMN(dc, propValueDateLatest, row);
    const int valued =
        valuationDate.IsNull(row) ? a.aMinValuationDate.GetDayNumber() : valuationDate.GetInt(row);
    const int start = a.aIndexStartDate.GetDayNumber();
    const int day = std::max(start, std::min(valued, a.aIndexEndDate.GetDayNumber()));
    const int startYear = a.aIndexStartDate.GetYear();
    const int column = std::min(YearOfDayNumber(day) - startYear + 1, a.aIndexEndDate.GetYear() - startYear + 1);

    const bool flat = LUMO_COLUMN(dc, cPropertyIndex, row).GetValue(row) == 1.0;
    const Matrix2D& table = flat ? a.aIndexTableFlat : a.aIndexTableHouse;
    const loan_read::SlotRead& read =
        flat ? ger_preparation_reads::kIndexTableFlat : ger_preparation_reads::kIndexTableHouse;
    const DataFieldBase& regionCell = LUMO_COLUMN(dc, cRegionIndex, row);
    const int region = regionCell.GetInt(row);
    DataFieldDecimal& indexation = LUMO_COLUMN(dc, cIndexation, row);
    try {
        Guarded("aIndexTablePropType", row, [&] {
            indexation.SetNumber(
                row, read(table, loan_read::Band(column, &valuationDate), loan_read::Code(regionCell, row), row));
        });
    } catch (const std::exception&) {
        // The record's text names both tables as one; the log says which
        // one lacks the cell.
        rmbs::logWriter::WriteDebugRecordOnce(
            "Warning", "AlgoGER::CalcPropIndex", __LINE__,
            std::string("assumption ") + (flat ? "aIndexTableFlat" : "aIndexTableHouse") +
                " has no index of the valuation year column " + std::to_string(column) + " and the house-price region " +
                std::to_string(region));
        throw;
    }
}

void AlgoGER::CalcLTV(int row) {
    DataContainerGER& dc = Ger();
    const double marketValue = LUMO_COLUMN(dc, cPropMarketVal, row).GetValue(row);
    const double internalPrior = LUMO_COLUMN(dc, loanInternalPriorCharge, row).GetNumber(row);
    const double externalPrior = LUMO_COLUMN(dc, loanPriorChargeAmt, row).GetNumber(row);

    DataFieldDecimal& oltv = LUMO_COLUMN(dc, cOLTV, row);
    oltv.SetNumber(row, CappedLTV(((LUMO_COLUMN(dc, loanBalOrig, row).GetNumber(row) + internalPrior) + externalPrior) /
                                  marketValue));
    LUMO_COLUMN(dc, cOLTVPriorCharges, row).SetNumber(row, (internalPrior + externalPrior) / marketValue);

    // The tape's current loan-to-value is taken as it is, above the cap too.
    const DataFieldBase& tapeCLTV = LUMO_COLUMN(dc, loanCLTV, row);
    DataFieldDecimal& cltv = LUMO_COLUMN(dc, cCLTV, row);
    if (!tapeCLTV.IsNull(row) && tapeCLTV.GetNumber(row) > 0)
        cltv.SetNumber(row, tapeCLTV.GetNumber(row));
    else
        cltv.SetNumber(row, CappedLTV(LUMO_COLUMN(dc, cLoanBalCurrInclPrior, row).GetValue(row) / marketValue));
    LUMO_COLUMN(dc, cCLTVIndexed, row)
        .SetNumber(row, CappedLTV(cltv.GetValue(row) / LUMO_COLUMN(dc, cIndexation, row).GetValue(row)));
}

void AlgoGER::CalcDTIClass(int row) {
    DataContainerGER& dc = Ger();
    const SpectrumClass& classes = BoundSpectrum(assumptions_->lstDTIClass, "lstDTIClass", row);
    // The base default ratio, not the German valuation divisor "aDTIDefault".
    const DataFieldBase& tapeDTI = LUMO_COLUMN(dc, borrDTI, row);
    DataFieldDecimal& dti = LUMO_COLUMN(dc, cDTIBorr, row);
    dti.SetNumber(row, !tapeDTI.IsNull(row) && tapeDTI.GetNumber(row) != 0 ? tapeDTI.GetNumber(row)
                                                                          : assumptions_->aDefaultDTI);
    LUMO_COLUMN(dc, cDTIClass, row).SetNumber(row, std::trunc(classes.GetBandID(dti.GetValue(row))));
}
