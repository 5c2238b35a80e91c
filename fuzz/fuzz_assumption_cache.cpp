// The large-assumption cache reader: the input's first byte chooses one of
// the eight table kinds, the rest is its ".dat" file. A file the reader takes
// must hold a table that is written and read back unchanged. The rest is
// also read as a record of what a table was made from: one the reader takes
// is written back as the bytes it took.

#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <string>

#include "config/assumptions.h"
#include "config/large_table_codec.h"
#include "fuzz/fuzz_support.h"

namespace {

class CachedTables : public Assumptions {
public:
    std::string GetMissingAssumptions() override { return {}; }
    void SetDerivedAssumptions() override {}
    void RegisterLargeAssumptions() override {
        largeAssumptions_["aTextDouble"] = &textDouble;
        largeAssumptions_["aTextText"] = &textText;
        largeAssumptions_["aTextInt"] = &textInt;
        largeAssumptions_["aIntDouble"] = &intDouble;
        largeAssumptions_["aIntInt"] = &intInt;
        largeAssumptions_["aIntText"] = &intText;
        largeAssumptions_["aUIntULong"] = &uintULong;
        largeAssumptions_["aVector"] = &vector;
    }
    void Collect(const std::string& name) { cachedLargeAssumptions_ = {name}; }

    TextDoubleMap textDouble;
    TextTextMap textText;
    TextIntMap textInt;
    IntDoubleMap intDouble;
    IntIntMap intInt;
    IntTextMap intText;
    UIntULongMap uintULong;
    DoubleVector vector;
};

const char* const kNames[] = {"aTextDouble", "aTextText", "aTextInt",   "aIntDouble",
                              "aIntInt",     "aIntText",  "aUIntULong", "aVector"};

// Values compare by their bytes, so that a NaN equals itself.
template <class T>
bool Same(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, double>) return std::memcmp(&a, &b, sizeof a) == 0;
    return a == b;
}

// The table's bytes decode to the same table.
template <class Table>
void CheckRoundTrip(Table* table) {
    const std::string bytes = EncodeLargeTable(table);
    Table copy;
    DecodeLargeTable(bytes, &copy);
    FUZZ_CHECK(copy.size() == table->size());
    if constexpr (std::is_same_v<Table, DoubleVector>) {
        FUZZ_CHECK(bytes == EncodeLargeTable(&copy));
    } else {
        for (const auto& [key, value] : *table) {
            const auto found = copy.find(key);
            FUZZ_CHECK(found != copy.end() && Same(found->second, value));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string name = kNames[data[0] % 8];
    const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        std::string_view rest = file;
        const LargeTableRecord record = DecodeLargeTableRecord(rest);
        FUZZ_CHECK(EncodeLargeTableRecord(record) == file.substr(0, file.size() - rest.size()));
    } catch (const LargeTableFormatError&) {
    }
    fuzz::WriteFile(fuzz::ScratchFile(name + ".dat"), file);

    CachedTables set;
    set.largeAssumptionFilesPath_ = fuzz::ScratchDir();
    set.RegisterLargeAssumptions();
    set.Collect(name);
    try {
        set.deserialise();
    } catch (const std::runtime_error&) {
        return 0;
    }
    std::visit(
        [](auto table) {
            if constexpr (!std::is_same_v<decltype(table), std::monostate>) CheckRoundTrip(table);
        },
        set.LargeAssumptions().at(name));
    return 0;
}
