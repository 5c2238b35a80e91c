// The registration of the LTM family: the checks every family passes.

#include "families/common/testing/family_registration_test_support.h"
#include "families/ltm/testing/ltm_test_support.h"

INSTANTIATE_TYPED_TEST_SUITE_P(LTM, FamilyRegistration, ltmtest::Traits);
