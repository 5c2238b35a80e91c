#include "results/result_functor_leaves.h"

#include <algorithm>
#include <cstdlib>

double LeadingNumber(const std::string& text) {
    // strtod skips leading white space and takes the longest valid prefix;
    // the program never changes the C locale, so the decimal point is ".".
    return std::strtod(text.c_str(), nullptr);
}

std::vector<std::string> SortedUnion(const std::vector<std::vector<std::string>>& lists) {
    std::vector<std::string> all;
    for (const std::vector<std::string>& list : lists) all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}
