#include "families/common/family_deal_result.h"

#include <cstddef>
#include <vector>

#include "families/common/pool_sums.h"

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
    if (index < 1) return 0.0;
    const int position = index % 17 == 0 ? 17 : index % 17;
    return At(s.RRVec_, (index - 1) / 17, position);
}

std::optional<double> FamilyDealResult(const AlgoState& s, std::map<int, int>& positionOfValue, int index,
                                       int resultId) {
    // Reports may ask on several threads at once.
    const auto byValue = [&positionOfValue](int value) { return pool_sums::EntryOf(positionOfValue, value); };
    const auto loss = [&s](int position) { return (1.0 - At(s.WARR_, position)) * At(s.WAFF_, position); };
    switch (resultId) {
        case 1:
            return At(s.WAFF_, index);
        case 2:
            return At(s.WAMVD_, index);
        case 3:
            return At(s.WARR_, index);
        case 85:
            return At(s.WAFFPerforming_, index);
        case 86:
            return At(s.WAFFArrear_, index);
        case 87:
            return At(s.WAFFPerforming_, byValue(index));
        case 88:
            return At(s.WAFFArrear_, byValue(index));
        case 90:
            return At(s.WAFF_, byValue(index));
        case 91:
            return At(s.WAMVD_, byValue(index));
        case 92:
            return At(s.WARR_, byValue(index));
        case 94:
        case 95:
        case 96:
        case 97:
        case 98:
            return At(s.RecTimingOutDefault_, resultId - 93, index);
        case 99:
        case 100:
        case 101:
        case 102:
        case 103:
            return At(s.RemRecoveriesOutDefault_, resultId - 98, index);
        case 108: {
            double total = 0.0;
            for (int row = 1; row <= 5; ++row) total += At(s.RemRecoveriesOutDefault_, row, index);
            return total;
        }
        case 119:
            return At(s.AmortisationProfile_, index);
        case 120:
            return loss(index);
        case 121:
            return loss(byValue(index));
        case 122:
            return At(s.WAFFConcentrationIO_, index);
        case 123:
            return At(s.FlooredWARR_, index);
        case 124:
            return At(s.FlooredLoss_, index);
        default:
            return std::nullopt;
    }
}
