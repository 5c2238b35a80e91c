// The registration of the EDW family: the checks every family passes.

#include "families/common/testing/family_registration_test_support.h"
#include "families/edw/testing/edw_test_support.h"

INSTANTIATE_TYPED_TEST_SUITE_P(EDW, FamilyRegistration, edwtest::Traits);
