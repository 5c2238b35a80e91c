// The four foreclosure-frequency steps the Dutch model shares with the
// Belgian one, through the Dutch algorithm: the shared cases of
// models/common/testing/benelux_steps_cases.h.

#include "models/common/testing/benelux_steps_cases.h"
#include "models/ned/testing/ned_test_support.h"

namespace benelux_steps_cases {

INSTANTIATE_TYPED_TEST_SUITE_P(Dutch, BeneluxSteps, nedtest::Chunk);

}  // namespace benelux_steps_cases
