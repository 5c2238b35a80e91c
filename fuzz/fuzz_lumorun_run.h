#pragma once
// What the lumorun harnesses share: a country's run set up from a
// configuration as the pool run sets it up before it reads a chunk's loans,
// and the deal result XML written by lumorun's one path. Header-only, like
// fuzz_support.h: each harness is one translation unit.

#include <omp.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "config/assumptions.h"
#include "config/config_parser.h"
#include "core/data_container.h"
#include "engine/algo_manager.h"
#include "engine/algo_state.h"
#include "engine/country_registry.h"
#include "engine/report_set_reader.h"
#include "engine/run_outputs.h"
#include "fuzz/fuzz_support.h"
#include "results/algo_country_base_super.h"
#include "results/result_catalog.h"

namespace fuzz {

// One input is small: a thread team would cost more than the input; and
// relative file names of a configuration stay in the scratch folder.
inline int InitializeLumorunHarness() {
    omp_set_num_threads(1);
    return ::chdir(ScratchDir().c_str()) == 0 ? 0 : 1;
}

// A country's objects as lumorun makes them for a run.
struct CountryRun {
    explicit CountryRun(int country) : code(country) {
        const CountryClasses& classes = *country_registry::Find(code);
        assumptions = classes.makeAssumptions();
        state = classes.makeAlgoState ? classes.makeAlgoState() : nullptr;
        algorithm = classes.makeAlgorithm(*assumptions, state.get());
    }

    // Reads the country's configuration; builds a chunk manager of `rows`
    // loans and the run's report catalogue from the one reading of the
    // Reports; binds the input columns. `largeAssumptions`: the large
    // assumptions are registered for the cache, as a run that caches them.
    void Read(const ConfigParser& parser, RunSelection& selection, int rows, bool largeAssumptions) {
        parser.ReadCountryConfig(*assumptions, code, selection);
        if (largeAssumptions) assumptions->RegisterLargeAssumptions();
        manager = country_registry::MakeRunManager(assumptions.get(), algorithm.get(), rows, code);
        DataContainer& table = *manager->GetDataContainer();
        algorithm->SetDataContainer(&table);
        catalog = std::make_unique<ResultCatalog>(&table, assumptions.get(), algorithm.get());
        parser.ReadModelDefinition(*manager, code);
        const report_definitions::ReportDefinitions& reports =
            report_definitions::Held(assumptions->computedReports_);
        manager->ReadReports(reports);
        report_sets::ReadInto(*catalog, reports);
        table.InputFieldsBound();
    }

    int code;
    std::unique_ptr<Assumptions> assumptions;
    std::unique_ptr<AlgoState> state;
    std::unique_ptr<AlgoCountryBaseSuper> algorithm;
    std::shared_ptr<AlgoManager> manager;
    std::unique_ptr<ResultCatalog> catalog;
};

// Writes the deal result XML at `path` as lumorun writes it
// (Model::WriteDealResults): from the run's reading, into a file of the
// run's outputs, committed; `figures` null for a run that includes no loan.
inline void WriteDealResults(const Assumptions& assumptions, DealResultValues* figures, const std::string& path) {
    RunOutputs outputs;
    ConfigParser::WriteDealResults(assumptions, figures, path, [&]() -> lumo::files::OutputFile& {
        return outputs.Replace(path, lumo::files::CommitOrder::kLast);
    });
    outputs.CommitAll();
}

}  // namespace fuzz
