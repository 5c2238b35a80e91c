/*
 * Looks up one pool figure by result id in the vectors and tables of the state. The index is used
 * as a position directly, or for the Short ids is first turned into one through the map. A
 * position outside the stored figures reads as 0, whereas an id not handled here gives an empty
 * optional, so a caller can tell the two apart. Losses and the recovery total are worked out on
 * each request and not stored.
 */
#include "families/common/family_deal_result.h"

#include <cstddef>
#include <vector>

#include "families/common/pool_sums.h"
#include "results/deal_result_ids.h"

namespace {

// Entry i of a vector; 0 outside it.
double At(const std::vector<double>& values, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : 0.0;
}

// Entry i of a row of a table; 0 outside it.
double At(const std::vector<std::vector<double>>& rows, int row, int i) {
    return row >= 0 && static_cast<std::size_t>(row) < rows.size() ? At(rows[static_cast<std::size_t>(row)], i) : 0.0;
}

}  // namespace

double RecoveryRateVectorAt(const AlgoState& s, int index) {
    // Without this guard index 0 would pass the remainder test below and read row 0, position 17,
    // the entry that belongs to index 17.
    if (index < 1) return 0.0;
    // The index runs from 1 through rows of 17 positions: 17 is row 0, position 17, and 18 is row
    // 1, position 1. Position 0 of a row is never read.
    const int position = index % 17 == 0 ? 17 : index % 17;
    return At(s.RRVec_, (index - 1) / 17, position);
}

std::optional<double> FamilyDealResult(const AlgoState& s, std::map<int, int>& positionOfValue, int index,
                                       int resultId) {
    // Reports may ask on several threads at once.
    const auto byValue = [&positionOfValue](int value) { return pool_sums::EntryOf(positionOfValue, value); };
    // A recovery rate of 0.6 and a WAFF of 0.1 give 0.4 x 0.1 = 0.04. Where only the recovery rate
    // is missing it counts as 0, so the loss is the whole WAFF.
    const auto loss = [&s](int position) { return (1.0 - At(s.WARR_, position)) * At(s.WAFF_, position); };
    using namespace deal_result;
    switch (resultId) {
        case kWaff:
            return At(s.WAFF_, index);
        case kWamvd:
            return At(s.WAMVD_, index);
        case kWarr:
            return At(s.WARR_, index);
        case kWaffPerforming:
            return At(s.WAFFPerforming_, index);
        case kWaffArrear:
            return At(s.WAFFArrear_, index);
        case kWaffPerformingShort:
            return At(s.WAFFPerforming_, byValue(index));
        case kWaffArrearShort:
            return At(s.WAFFArrear_, byValue(index));
        case kWaffShort:
            return At(s.WAFF_, byValue(index));
        case kWamvdShort:
            return At(s.WAMVD_, byValue(index));
        case kWarrShort:
            return At(s.WARR_, byValue(index));
        case kRecTimingOutDefaultTime1:
        case kRecTimingOutDefaultTime2:
        case kRecTimingOutDefaultTime3:
        case kRecTimingOutDefaultTime4:
        case kRecTimingOutDefaultTime5:
            // The row comes from the distance to the first id, so the five ids must stay
            // consecutive: Time1 reads row 1 and Time5 row 5.
            return At(s.RecTimingOutDefault_, resultId - kRecTimingOutDefaultTime1 + 1, index);
        case kRemRecoveriesOutDefaultTime1:
        case kRemRecoveriesOutDefaultTime2:
        case kRemRecoveriesOutDefaultTime3:
        case kRemRecoveriesOutDefaultTime4:
        case kRemRecoveriesOutDefaultTime5:
            return At(s.RemRecoveriesOutDefault_, resultId - kRemRecoveriesOutDefaultTime1 + 1, index);
        case kRemRecoveriesOutDefaultTotal: {
            double total = 0.0;
            // Adds the same rows 1 to 5 that the single results return; a missing row adds 0.
            for (int row = 1; row <= 5; ++row) total += At(s.RemRecoveriesOutDefault_, row, index);
            return total;
        }
        case kAmortizationProfile:
            return At(s.AmortisationProfile_, index);
        case kLoss:
            return loss(index);
        case kLossShort:
            return loss(byValue(index));
        case kWaffConcentrationIO:
            return At(s.WAFFConcentrationIO_, index);
        case kFlooredWarr:
            return At(s.FlooredWARR_, index);
        case kFlooredLoss:
            return At(s.FlooredLoss_, index);
        default:
            return std::nullopt;
    }
}
