// Lumorun's configuration readers: the input is a run configuration. Its run
// options are read; the country it selects (the UK model when it selects
// none that is built) is set up from it, its Reports read once; a chunk
// manager reads its field definitions, overridden fields and calculated
// fields and builds its reports; and the deal result XML is written from it
// as lumorun writes it, with made-up report values and without.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz/fuzz_lumorun_run.h"

namespace {

constexpr int kUK = 0;

// Report values of every kind the writer handles, deleted and sorted cells
// included.
class Values : public DealResultValues {
public:
    std::string FormatResult(const std::string& code, const std::string&) override {
        return code.size() % 2 ? "1.5000000000" : "";
    }
    std::string FormatResultCell(int idx1, const std::string&, const std::string&) override {
        switch ((idx1 % 4 + 4) % 4) {
            case 0: return "DELETE";
            case 1: return "SORT " + std::to_string(idx1 / 2);
            case 2: return "-1e+300";
            default: return "x<&>\"y";
        }
    }
    std::string FormatSortedResultCell(int index, const std::string&, const std::string&) override {
        return std::to_string(index);
    }
    std::string FormatResultCell2D(int idx1, int idx2, const std::string&) override {
        return std::to_string(idx1 * 100 + idx2);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::InitializeLumorunHarness(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::ScratchFile("config.xml");
    fuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    const ConfigParser parser(path);
    RunSelection selection;
    try {
        parser.ReadRunOptions(selection);
    } catch (const std::exception&) {
        return 0;
    }
    int code = selection.countryCodes.empty() ? kUK : selection.countryCodes.front();
    if (!country_registry::Find(code)) code = kUK;
    fuzz::CountryRun run(code);
    try {
        run.Read(parser, selection, 2, true);
        // With figures, and without (a run that includes no loan).
        Values values;
        const std::string deal = fuzz::ScratchFile("deal.xml");
        fuzz::WriteDealResults(*run.assumptions, &values, deal);
        fuzz::WriteDealResults(*run.assumptions, nullptr, deal);
    } catch (const std::exception&) {
        // A run that ends with its error record.
    }
    return 0;
}
