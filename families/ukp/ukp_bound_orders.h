#pragma once
// How the UKP rules bound the pool figures of the steps the family shares
// with EDW (families/common): the bound named first every time, so a figure
// that is not a number gives the bound. A pool without a unique property
// then has no geographic exposure, a pool without balances an expected
// WAFF of 1 (and so a portfolio adjustment factor), and a WAFF of 0 a
// floored WARR of 0.

#include "families/common/bound_order.h"

struct UkpBoundOrders {
    // An area's threshold: the smaller of 1 and its population share x the
    // factor.
    using GeoThreshold = BoundFirst;
    // The exposure adds the larger of 0 and the area's share less its
    // threshold.
    using GeoExposure = BoundFirst;
    // WAFFPerformingUnadj_, WAFFArrear_, ExpWAFF_, WAFFPerforming_ and
    // WAFF_: the smaller of 1 and the figure.
    using Waff = BoundFirst;
    // FlooredWARR_: the larger of 0 and 1 - FlooredLoss_ / WAFF_.
    using FlooredWarr = BoundFirst;
};
