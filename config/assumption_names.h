#pragma once
// The names the base set binds, each with its kind and member. A name is
// bound only under the data type code of its kind; the members that only the
// country hooks bind, the run values and the texts the reports ask for are
// listed for reading by name.

#include "config/assumption_binder.h"
#include "config/assumptions.h"

namespace assumption_names {

const AssumptionBinder<Assumptions>& Binder();

}  // namespace assumption_names
