#include "tapevet/transformation_function.h"

#include <stdexcept>

// Stands in for the engine's exception family until it is available.
void ThrowTransformRuleException(const std::string& detail) {
    throw std::runtime_error("class TransformRuleException - With TransformationRule\n--> " + detail);
}
