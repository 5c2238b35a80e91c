#pragma once
// How the LTM rules bound the figures of the geographic concentration, the
// one pool step the family shares (families/common): the threshold is its
// population share x the factor, at most 1; the exposure adds the larger of
// 0 and the share less the threshold, so a pool without a counted loan
// (0 / 0 shares) has no exposure.

#include "families/common/bound_order.h"

struct LtmBoundOrders {
    using GeoThreshold = FigureFirst;
    using GeoExposure = BoundFirst;
};
