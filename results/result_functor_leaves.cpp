#include "results/result_functor_leaves.h"

#include <cstdlib>

double LeadingNumber(const std::string& text) {
    // strtod skips leading white space and takes the longest valid prefix;
    // the program never changes the C locale, so the decimal point is ".".
    return std::strtod(text.c_str(), nullptr);
}

ResultFunctorVal::ResultFunctorVal(const std::string& text) {
    if (text == "TRUE") {
        flag_ = true;
        number_ = 1.0;
    } else if (text == "FALSE") {
        flag_ = false;
        number_ = 0.0;
    } else {
        number_ = LeadingNumber(text);
    }
}
