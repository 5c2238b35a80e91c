#pragma once
// The numeric helpers in one include: rounding, annuities, regression, the
// inverse normal, integer texts, checked reads, matrices, line counting and
// the time stamp. None of them keeps state; all are safe in parallel loops.

#include "core/annuity.h"
#include "core/checked_read.h"
#include "core/file_lines.h"
#include "core/int_text.h"
#include "core/inverse_normal.h"
#include "core/matrix.h"
#include "core/max_of_fields.h"
#include "core/regression.h"
#include "core/rounding.h"
#include "core/timestamp.h"
