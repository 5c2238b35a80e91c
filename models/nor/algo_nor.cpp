#include "models/nor/algo_nor.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/dates.h"
#include "core/lookup_list.h"
#include "core/spectrum.h"
#include "engine/algo_step_checks.h"

// What the index look-ups read by a loan's value (engine/loan_reads.h): the
// region's column of the index, by quarter.
namespace nor_reads {
using namespace loan_read;
const SlotRead kIndexTable{&AssumptionsNOR::List, "aIndexTable", {ByBand(), ByCode("cRegionIndex")}};
}  // namespace nor_reads

AlgoNOR::AlgoNOR(AssumptionsNOR* assumptions) : AlgoCountryBase(assumptions), norwegian_(assumptions) {}

void AlgoNOR::SetCountryDataContainer(DataContainer* table) {
    norTable_ = dynamic_cast<DataContainerNOR*>(table);
    if (table != nullptr && norTable_ == nullptr)
        throw std::runtime_error("The Norwegian model needs the Norwegian loan table");
    postcodes_ = Norwegian().FindLookupList("lstPostcode");
}

std::string_view AlgoNOR::PostcodeKey(std::string_view postcode) {
    const std::size_t blank = postcode.find(' ');
    // A postcode that starts with a blank is looked up whole.
    if (blank == std::string_view::npos || blank == 0) return postcode;
    return postcode.substr(0, blank);
}

int AlgoNOR::OriginationIndexRow(int dayNumber, int indexStartDay) {
    return 4 * (YearOfDayNumber(dayNumber) - YearOfDayNumber(indexStartDay)) + QuarterOfDayNumber(dayNumber) - 3;
}

int AlgoNOR::IndexRow(int dayNumber, int indexStartDay) {
    return 4 * (YearOfDayNumber(dayNumber) - YearOfDayNumber(indexStartDay)) - QuarterOfDayNumber(indexStartDay) +
           QuarterOfDayNumber(dayNumber) + 1;
}

double AlgoNOR::IndexAt(int quarterRow, loan_read::Index region, int row) const {
    return nor_reads::kIndexTable(Norwegian().aIndexTable, loan_read::Band(quarterRow), region, row);
}

double AlgoNOR::OriginationIndex(int dayNumber, loan_read::Index region, int row) const {
    const AssumptionsNOR& a = Norwegian();
    const int quarter = std::max(1, std::min(OriginationIndexRow(dayNumber, a.aIndexStartDate.GetDayNumber()),
                                             a.indexTableLast_));
    return IndexAt(quarter, region, row);
}

// Norway keeps no foreign-exchange hit and takes its debt-to-income ratio in
// the class step.
void AlgoNOR::CalcFXHit(int /*row*/) {}
void AlgoNOR::CalcDTIBorr(int /*row*/) {}
