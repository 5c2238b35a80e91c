// Tapevet's configuration reader: the input is a configuration document,
// read into the run settings and the engine; when it defines fields, the
// test tape is validated with it and the result document written.

#include <unistd.h>

#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "tapevet/configuration.h"
#include "tapevet/data_pass.h"
#include "tapevet/result_document.h"
#include "tapevet/run_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The documentation is written only beside audit marker files: work
    // where there are none. The parser's reports go to standard error.
    if (::chdir(fuzz::ScratchDir().c_str()) != 0) return 1;
    std::cerr.setstate(std::ios::badbit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string config = fuzz::ScratchFile("config.xml");
    fuzz::WriteFile(config, std::string_view(reinterpret_cast<const char*>(data), size));
    Settings().Reset();
    try {
        LoadConfiguration(config);
        if (!Settings().engine) return 0;
        Settings().RowLimit = 50;
        std::uint32_t rows = 0;
        std::uint64_t sizeBytes = 0;
        RunDataPass(fuzz::FixturePath("tapevet/validation_tape.csv"), fuzz::ScratchFile("tapeNorm.csv"), "", rows,
                    sizeBytes);
        WriteResultDocument(rows, sizeBytes, fuzz::ScratchFile("result.xml"));
    } catch (const std::exception&) {
        // A run that ends with its log line.
    }
    return 0;
}
