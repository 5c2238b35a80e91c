/*
 * Keeps the throw of TransformRuleException behind one plain function taking the detail text.
 */
#include "tapevet/tapevet_exceptions.h"
#include "tapevet/transformation_function.h"

void ThrowTransformRuleException(const std::string& detail) { throw TransformRuleException(detail); }
