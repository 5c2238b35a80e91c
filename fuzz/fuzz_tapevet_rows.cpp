// Tapevet's row engine: a tape is validated and normalised against one of
// the two test configurations (field checks, lists, transformation rules,
// business rules, automatic lists) and the result document written. The
// input's first byte chooses the configuration and whether the tape's first
// line is given as the header file; the rest is the tape.

#include <unistd.h>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "tapevet/configuration.h"
#include "tapevet/data_pass.h"
#include "tapevet/result_document.h"
#include "tapevet/run_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The documentation is written only beside audit marker files: work
    // where there are none.
    if (::chdir(fuzz::ScratchDir().c_str()) != 0) return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string config = fuzz::FixturePath(data[0] & 1 ? "tapevet_transform/config.xml"
                                                              : "tapevet/validation_config.xml");
    std::string_view tape(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string header;
    if (data[0] & 2) {
        const std::size_t feed = tape.find('\n');
        header = fuzz::ScratchFile("header.csv");
        fuzz::WriteFile(header, tape.substr(0, feed));
        tape = feed == std::string_view::npos ? std::string_view() : tape.substr(feed + 1);
    }
    const std::string tapePath = fuzz::ScratchFile("tape.csv");
    fuzz::WriteFile(tapePath, tape);

    Settings().Reset();
    try {
        LoadConfiguration(config);
        std::uint32_t rows = 0;
        std::uint64_t sizeBytes = 0;
        RunDataPass(tapePath, fuzz::ScratchFile("tapeNorm.csv"), header, rows, sizeBytes);
        WriteResultDocument(rows, sizeBytes, fuzz::ScratchFile("result.xml"));
    } catch (const std::exception&) {
        // A run that ends with its log line.
    }
    return 0;
}
