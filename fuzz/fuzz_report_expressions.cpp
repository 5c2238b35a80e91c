// Report expressions through lumorun's own reading and evaluation: the input
// is the content of MainResults of the UK fixture's configuration (the
// Results, their Calculations, operators and arguments). The Reports are read
// once, a run catalogue and a chunk's are built from the reading, every
// calculation is evaluated for two rows of an empty loan table (start and end
// of each row), the chunk's results are merged into the run's, and the deal
// result XML is written from the run catalogue's figures. A definition the
// run refuses ends with its error record; nothing may crash, whatever the
// operators are given.

#include <omp.h>

#include <unistd.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "config/assumptions.h"
#include "config/config_parser.h"
#include "config/deal_results_writer.h"
#include "core/data_container.h"
#include "engine/algo_manager.h"
#include "engine/algo_state.h"
#include "engine/country_registry.h"
#include "engine/report_set_reader.h"
#include "engine/run_outputs.h"
#include "fuzz/fuzz_support.h"
#include "results/algo_country_base_super.h"
#include "results/result_catalog.h"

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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    omp_set_num_threads(1);
    return ::chdir(fuzz::ScratchDir().c_str()) == 0 ? 0 : 1;
}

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
    const CountryClasses& classes = *country_registry::Find(kUK);
    std::unique_ptr<Assumptions> assumptions = classes.makeAssumptions();
    std::unique_ptr<AlgoState> state = classes.makeAlgoState ? classes.makeAlgoState() : nullptr;
    std::unique_ptr<AlgoCountryBaseSuper> algorithm = classes.makeAlgorithm(*assumptions, state.get());
    try {
        parser.ReadCountryConfig(*assumptions, kUK, selection);
        const auto manager = country_registry::MakeRunManager(assumptions.get(), algorithm.get(), kRows, kUK);
        DataContainer& table = *manager->GetDataContainer();
        algorithm->SetDataContainer(&table);
        ResultCatalog run(&table, assumptions.get(), algorithm.get());
        parser.ReadModelDefinition(*manager, kUK);
        const report_definitions::ReportDefinitions& reports =
            report_definitions::Held(assumptions->computedReports_);
        manager->ReadReports(reports);
        report_sets::ReadInto(run, reports);
        table.InputFieldsBound();
        table.AllocateColumnStorage();
        // Each scenario of the run, as the pool run evaluates the reports.
        ResultCatalog& chunk = *manager->GetResultCatalog();
        for (int scenario = 1; scenario <= 2; ++scenario) {
            assumptions->aScenario = scenario;
            for (int k = 0; k < chunk.ReportCount(); ++k) chunk.GetReport(k)->SetScenario(scenario);
            for (int row = 0; row < kRows; ++row) {
                chunk.NotifyStartDatarow(row);
                if (chunk.IsDatarowIncluded(row)) chunk.NotifyEndDatarow(row);
            }
            for (int k = 0; k < chunk.ReportCount(); ++k) chunk.GetReport(k)->EndScenario(scenario);
        }
        run.MergeResults(chunk);
        CatalogDealResults<ResultCatalog> values(run);
        // Written as lumorun writes it: from the run's reading, into a file
        // of the run's outputs, committed.
        const std::string deal = fuzz::ScratchFile("deal.xml");
        RunOutputs outputs;
        ConfigParser::WriteDealResults(*assumptions, &values, deal, [&]() -> lumo::files::OutputFile& {
            return outputs.Replace(deal, lumo::files::CommitOrder::kLast);
        });
        outputs.CommitAll();
        run.NotifyEndModel();
    } catch (const std::exception&) {
        // A run that ends with its error record.
    }
    return 0;
}
