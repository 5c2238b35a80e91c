#include "results/result_functor_leaves.h"

#include <cstdlib>

double LeadingNumber(const std::string& text) {
    // strtod skips leading white space and takes the longest valid prefix;
    // the program never changes the C locale, so the decimal point is ".".
    return std::strtod(text.c_str(), nullptr);
}
