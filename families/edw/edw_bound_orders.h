#pragma once
// How the EDW rules bound the pool figures of the steps the family shares
// with UKP (families/common): the figure named first every time, so a
// figure that is not a number (the shares of a pool without a unique
// property or without balances, 1 - 0 / 0 of a WAFF of 0) is stored and
// flows on.

#include "families/common/bound_order.h"

struct EdwBoundOrders {
    // An area's threshold: the smaller of its population share x the
    // factor and 1.
    using GeoThreshold = FigureFirst;
    // The exposure adds the larger of the area's share less its threshold
    // and 0.
    using GeoExposure = FigureFirst;
    // WAFFPerformingUnadj_, WAFFArrear_, ExpWAFF_, WAFFPerforming_ and
    // WAFF_: the smaller of the figure and 1.
    using Waff = FigureFirst;
    // FlooredWARR_: the larger of 1 - FlooredLoss_ / WAFF_ and 0.
    using FlooredWarr = FigureFirst;
};
