/*
 * Both fills work in place from p - 1 down to q + 1, reading the results already stored at p and
 * q.
 */
#include "families/common/scenario_scale.h"

#include <cstddef>

#include "core/checked_read.h"

namespace {

double& At(std::vector<double>& scale, int position) {
    // A negative position wraps to a huge index, so the bounds check rejects it too.
    return CheckedAt(scale, static_cast<std::size_t>(position));
}

}  // namespace

void InterpolateScenarioScale(std::vector<double>& r, int p, int q) {
    if (!(q < p - 1)) return;
    const double step = (At(r, q) - At(r, p)) / 3.0;
    // Must descend: the general case builds on the entry just filled above.
    for (int k = p - 1; k > q; --k) {
        if (k == 2)
            At(r, k) = At(r, p) + step;
        else if (k == 16)
            At(r, k) = At(r, q) - step;
        else
            At(r, k) = At(r, k + 1) + step;
    }
}

void CopyScenarioScale(std::vector<double>& r, int p, int q) {
    if (!(q < p - 1)) return;
    for (int k = p - 1; k > q; --k) {
        // With p = 7 and q = 3, position 6 copies r[7], while 5 and 4 copy r[3].
        if (k == 2)
            At(r, k) = At(r, p);
        else if (k == 16)
            At(r, k) = At(r, q);
        else
            At(r, k) = k == p - 1 ? At(r, p) : At(r, q);
    }
}
