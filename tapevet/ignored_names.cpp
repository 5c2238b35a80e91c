/*
 * Sends one warning text to both standard output and standard error.
 */
#include "tapevet/ignored_names.h"

#include <iostream>

#include "core/timestamp.h"

void WarnIgnoredName(const std::string& text) {
    std::cout << Timestamp() << ",Warning," << text << "\n";
    std::cerr << "Warning: " << text << std::endl;
}
