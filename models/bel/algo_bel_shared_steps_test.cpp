// The four foreclosure-frequency steps the Belgian model shares with the Dutch
// one, through the Belgian algorithm: the shared cases of
// models/common/testing/benelux_steps_cases.h.

#include "models/bel/testing/bel_test_support.h"
#include "models/common/testing/benelux_steps_cases.h"

namespace benelux_steps_cases {

INSTANTIATE_TYPED_TEST_SUITE_P(Belgian, BeneluxSteps, beltest::Chunk);

}  // namespace benelux_steps_cases
