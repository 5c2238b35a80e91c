// Report expressions through lumorun's own reading and evaluation: the input
// is the content of MainResults of the UK fixture's configuration (the
// Results, their Calculations, operators and arguments). The Reports are read
// once, a run catalogue and a chunk's are built from the reading, every
// calculation is evaluated for two rows of an empty loan table (start and end
// of each row), the chunk's results are merged into the run's, and the deal
// result XML is written from the run catalogue's figures. A definition the
// run refuses ends with its error record; nothing may crash, whatever the
// operators are given.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "config/deal_results_writer.h"
#include "fuzz/fuzz_lumorun_run.h"

namespace {

constexpr int kUK = 0;
constexpr int kRows = 2;

// The UK fixture's configuration with its placeholders filled, cut where
// MainResults holds its Results.
struct Template {
    std::string before, after;
};

const Template& UkTemplate() {
    static const Template cut = [] {
        std::string config = fuzz::ReadFile(fuzz::FixturePath("uk/config.xml"));
        const std::pair<const char*, const char*> settings[] = {
            {"@CHUNK@", "100"},        {"@COLLATERAL_UK@", "PRIME"}, {"@COLLATERAL_BTL@", "PRIME"},
            {"@OVERRIDDEN@", "TRUE"},  {"@GEOHIT@", "0"},            {"@BOE@", "FALSE"},
            {"@REPAYTEXT@", "REPAY"},  {"@DRAWN@", "FALSE"},         {"@AAARUN@", "TRUE"},
            {"@RUNMODE@", "StandardModel"}, {"@SERIALIZE@", "FALSE"}, {"@USEBIN@", "FALSE"},
            {"@TAPE@", "tape.csv"}};
        for (const auto& [placeholder, text] : settings)
            for (std::size_t at = config.find(placeholder); at != std::string::npos; at = config.find(placeholder))
                config.replace(at, std::string_view(placeholder).size(), text);
        const std::string open = "<MainResults>";
        const std::size_t start = config.find(open);
        const std::size_t end = config.find("</MainResults>");
        FUZZ_CHECK(start != std::string::npos && end != std::string::npos && config.find('@') == std::string::npos);
        return Template{config.substr(0, start + open.size()), config.substr(end)};
    }();
    return cut;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::InitializeLumorunHarness(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Template& cut = UkTemplate();
    const std::string path = fuzz::ScratchFile("config.xml");
    fuzz::WriteFile(path, cut.before + std::string(reinterpret_cast<const char*>(data), size) + cut.after);
    const ConfigParser parser(path);
    RunSelection selection;
    try {
        parser.ReadRunOptions(selection);
    } catch (const std::exception&) {
        return 0;
    }
    fuzz::CountryRun run(kUK);
    try {
        run.Read(parser, selection, kRows, false);
        run.manager->GetDataContainer()->AllocateColumnStorage();
        // Each scenario of the run, as the pool run evaluates the reports.
        ResultCatalog& chunk = *run.manager->GetResultCatalog();
        for (int scenario = 1; scenario <= 2; ++scenario) {
            run.assumptions->aScenario = scenario;
            for (int k = 0; k < chunk.ReportCount(); ++k) chunk.GetReport(k)->SetScenario(scenario);
            for (int row = 0; row < kRows; ++row) {
                chunk.NotifyStartDatarow(row);
                if (chunk.IsDatarowIncluded(row)) chunk.NotifyEndDatarow(row);
            }
            for (int k = 0; k < chunk.ReportCount(); ++k) chunk.GetReport(k)->EndScenario(scenario);
        }
        run.catalog->MergeResults(chunk);
        CatalogDealResults<ResultCatalog> values(*run.catalog);
        fuzz::WriteDealResults(*run.assumptions, &values, fuzz::ScratchFile("deal.xml"));
        run.catalog->NotifyEndModel();
    } catch (const std::exception&) {
        // A run that ends with its error record.
    }
    return 0;
}
