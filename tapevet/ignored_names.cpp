#include "tapevet/ignored_names.h"

#include <iostream>

#include "core/timestamp.h"

void WarnIgnoredName(const std::string& text) {
    std::cout << Timestamp() << ",Warning," << text << "\n";
    std::cerr << "Warning: " << text << std::endl;
}

std::string UnknownElementText(const std::string& name, const std::string& where, int line) {
    return "unknown element " + name + " in " + where + (line > 0 ? " (line " + std::to_string(line) + ")" : "") +
           " is ignored";
}
