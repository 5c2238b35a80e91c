// Partell's key scan against a plain reading of its rule: the key is the
// sixth field, where a comma separates only while the quotes since the last
// separator are even in number.

#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "partell/fileutil.h"

namespace {

std::string_view ReferenceKey(std::string_view line) {
    int separators = 0;
    int quotes = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            ++quotes;
        } else if (line[i] == ',' && quotes % 2 == 0) {
            quotes = 0;
            if (++separators == 5) {
                start = i + 1;
            } else if (separators == 6) {
                return line.substr(start, i - start);
            }
        }
    }
    return separators < 5 ? line.substr(0, 0) : line.substr(start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::string_view key = ExtractKeyField(line);
    const std::string_view expected = ReferenceKey(line);
    FUZZ_CHECK(key == expected);
    // The key is a view into the line, where the rule finds it.
    FUZZ_CHECK(key.empty() || key.data() == expected.data());
    return 0;
}
