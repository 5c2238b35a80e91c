// Tapevet: the data-tape validator.

#include <exception>
#include <iostream>

#include "core/commit/standard_streams.h"
#include "core/commit/temporary_files.h"
#include "tapevet/tapevet_run.h"

int main(int argc, char* argv[]) {
    lumo::files::OpenClosedStandardStreams();
    lumo::files::RemoveTemporariesOnStop();
    try {
        return RunTapevet(argc, argv);
    } catch (const std::exception& e) {
        // A failure before the log exists has nowhere else to go.
        std::cerr << e.what() << std::endl;
        return 2;
    }
}
