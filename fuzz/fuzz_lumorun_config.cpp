// Lumorun's configuration readers: the input is a run configuration. Its run
// options are read; the country it selects (the UK model when it selects
// none that is built) is set up from it, its Reports read once; a chunk
// manager reads its field definitions, overridden fields and calculated
// fields and builds its reports; and the deal result XML is written from it
// as lumorun writes it, with made-up report values and without.

#include <omp.h>

#include <unistd.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "config/assumptions.h"
#include "config/config_parser.h"
#include "engine/report_set_reader.h"
#include "core/data_container.h"
#include "engine/algo_manager.h"
#include "engine/algo_state.h"
#include "engine/country_registry.h"
#include "engine/run_outputs.h"
#include "fuzz/fuzz_support.h"
#include "results/algo_country_base_super.h"
#include "results/result_catalog.h"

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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One input is small: a thread team would cost more than the input.
    omp_set_num_threads(1);
    // Relative file names of the configuration stay in the scratch folder.
    return ::chdir(fuzz::ScratchDir().c_str()) == 0 ? 0 : 1;
}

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
    const CountryClasses& classes = *country_registry::Find(code);

    std::unique_ptr<Assumptions> assumptions = classes.makeAssumptions();
    std::unique_ptr<AlgoState> state = classes.makeAlgoState ? classes.makeAlgoState() : nullptr;
    std::unique_ptr<AlgoCountryBaseSuper> algorithm = classes.makeAlgorithm(*assumptions, state.get());
    try {
        parser.ReadCountryConfig(*assumptions, code, selection);
        assumptions->RegisterLargeAssumptions();
        const auto manager = country_registry::MakeRunManager(assumptions.get(), algorithm.get(), 2, code);
        algorithm->SetDataContainer(manager->GetDataContainer());
        ResultCatalog catalog(manager->GetDataContainer(), assumptions.get(), algorithm.get());
        parser.ReadModelDefinition(*manager, code);
        // The run-level catalogue and the chunk's, from the one reading.
        const report_definitions::ReportDefinitions& reports =
            report_definitions::Held(assumptions->computedReports_);
        manager->ReadReports(reports);
        report_sets::ReadInto(catalog, reports);
        manager->GetDataContainer()->InputFieldsBound();
        // Written as lumorun writes it (Model::WriteDealResults): from the
        // run's reading, into a file of the run's outputs, committed; with
        // figures, and without (a run that includes no loan).
        Values values;
        const std::string deal = fuzz::ScratchFile("deal.xml");
        DealResultValues* const figures[] = {&values, nullptr};
        for (DealResultValues* each : figures) {
            RunOutputs outputs;
            ConfigParser::WriteDealResults(*assumptions, each, deal, [&]() -> lumo::files::OutputFile& {
                return outputs.Replace(deal, lumo::files::CommitOrder::kLast);
            });
            outputs.CommitAll();
        }
    } catch (const std::exception&) {
        // A run that ends with its error record.
    }
    return 0;
}
