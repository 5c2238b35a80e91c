#pragma once
// The two orders in which a family's rules bound a pool figure by a fixed
// value ("the smaller of x and 1" or "the smaller of 1 and x", "the larger
// of x and 0" or "the larger of 0 and x"). Each is std::min / std::max with
// the arguments in the order the rules name them, so that with a figure
// that is not a number the first-named value wins. The pool steps the
// families share take the family's order as a policy type, so one step
// gives each family what its own rules give.

#include <algorithm>

// The figure named first: a figure that is not a number stays one.
struct FigureFirst {
    static double AtMost(double figure, double bound) { return std::min(figure, bound); }
    static double AtLeast(double figure, double bound) { return std::max(figure, bound); }
};

// The bound named first: a figure that is not a number gives the bound.
struct BoundFirst {
    static double AtMost(double figure, double bound) { return std::min(bound, figure); }
    static double AtLeast(double figure, double bound) { return std::max(bound, figure); }
};
