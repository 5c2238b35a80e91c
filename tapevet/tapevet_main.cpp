// Tapevet: the data-tape validator.

#include <exception>
#include <iostream>

#include "tapevet/tapevet_run.h"

int main(int argc, char* argv[]) {
    try {
        return RunTapevet(argc, argv);
    } catch (const std::exception& e) {
        // A data file that is not a CSV file stops the program before any log exists.
        std::cerr << e.what() << std::endl;
        return 2;
    }
}
