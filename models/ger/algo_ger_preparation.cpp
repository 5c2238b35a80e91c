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
#include "models/ger/algo_ger.h"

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

// The map's value of a post code, or the default when the map lacks it.
int Region(const IntIntMap& map, int postCode, int fallback) {
    const auto it = map.find(postCode);
    return it == map.end() ? fallback : it->second;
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
            const int property = LUMO_COLUMN(dc, propPostCodeGer, row).GetInt(row);
            DataFieldInteger& regionIndex = LUMO_COLUMN(dc, cRegionIndex, row);
            DataFieldInteger& regionMVD = LUMO_COLUMN(dc, cRegionMVD, row);
            DataFieldInteger& propertyState = LUMO_COLUMN(dc, cPropRegionState, row);
            const auto index = a.aMapZipToHPI.find(property);
            if (index == a.aMapZipToHPI.end()) {
                regionIndex.SetInt(row, kDefaultRegionIndex);
                regionMVD.SetInt(row, kDefaultRegionMVD);
                propertyState.SetInt(row, kDefaultState);
            } else {
                regionIndex.SetInt(row, index->second);
                regionMVD.SetInt(row, Region(a.aMapZipToPPI, property, kDefaultRegionMVD));
                propertyState.SetInt(row, Region(a.aMapZipToState, property, kDefaultState));
            }

            // The borrower's regions hang on the MVD-region map; the report
            // region keeps its value for a post code that map does not know.
            const int borrower = LUMO_COLUMN(dc, borrPostCodeGer, row).GetInt(row);
            DataFieldInteger& borrowerRegion = LUMO_COLUMN(dc, cBorrRegion, row);
            DataFieldInteger& borrowerState = LUMO_COLUMN(dc, cBorrRegionState, row);
            const auto mvdRegion = a.aMapZipToPPI.find(borrower);
            if (mvdRegion == a.aMapZipToPPI.end()) {
                borrowerRegion.SetInt(row, kDefaultRegionMVD);
                borrowerState.SetInt(row, kDefaultState);
            } else {
                borrowerRegion.SetInt(row, mvdRegion->second);
                LUMO_COLUMN(dc, cBorrRegionRpt, row)
                    .SetInt(row, Region(a.aMapZipToHPI, borrower, kDefaultRegionIndex));
                borrowerState.SetInt(row, Region(a.aMapZipToState, borrower, kDefaultState));
            }
        }
    });
}

void AlgoGER::CalcLoanPreCountry(int row) {
    DataContainerGER& dc = Ger();
    const AssumptionsGER& a = German();

    const int propertyType = LUMO_COLUMN(dc, propPropertyType, row).GetInt(row);
    LUMO_COLUMN(dc, cPropertyIndex, row)
        .SetNumber(row, TableEntry(a.aPropTypetoMap, propertyType, "aPropTypetoMap", row));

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
    const int region = LUMO_COLUMN(dc, cRegionIndex, row).GetInt(row);
    DataFieldDecimal& indexation = LUMO_COLUMN(dc, cIndexation, row);
    try {
        Guarded("aIndexTablePropType", row,
                [&] { indexation.SetNumber(row, TableEntry(table, column, region, "aIndexTablePropType", row)); });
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
