#pragma once
// A hand-made run context and XML helpers for the catalogue tests.

#include "config/testing/config_fragment.h"
#include "core/xml_dom.h"
#include "results/result_catalog.h"
#include "results/testing/test_leaves.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace catalogtest {

// Columns by name, a two-item list, a two-bound spectrum, constant
// assumptions and a recording algorithm leaf.
class Context : public ReportContext {
public:
    int StressScenarioCount() override { return scenarios; }
    std::vector<int> ScenariosRun() override { return scenariosRun; }
    std::unique_ptr<ResultFunctorBase> MakeVar(const std::string& column) override {
        auto it = columns.find(column);
        if (it == columns.end()) return nullptr;
        return std::make_unique<testleaves::Column>(it->second, 2);
    }
    std::unique_ptr<ResultFunctorBase> MakeSpectrum(const std::string&) override {
        return std::make_unique<testleaves::Spectrum>(std::vector<double>{0, 10});
    }
    std::unique_ptr<ResultFunctorBase> MakeList(const std::string&) override {
        return std::make_unique<testleaves::List>(std::vector<std::string>{"a", "b"});
    }
    std::unique_ptr<ResultFunctorBase> MakeAssumption(const std::string&) override {
        return std::make_unique<testleaves::Numbers>(std::vector<double>{}, 0.5);
    }
    std::unique_ptr<ResultFunctorBase> MakeAlgoMethod(const std::string&) override {
        auto algo = std::make_unique<testleaves::Algo>();
        algos.push_back(algo.get());
        return algo;
    }
    int scenarios = 3;
    // The scenario Values the run runs; none: a catalogue told no run.
    std::vector<int> scenariosRun;
    // What the Filters of the run say (the reading of the Reports takes them).
    bool filterOn = false;
    std::set<std::string> filterRefs;
    std::map<std::string, std::vector<double>> columns = {{"bal", {1, 2, 3}}, {"flag", {0, 1, 0}},
                                                          {"zero", {0, 0, 0}}, {"two", {2, 2, 2}}};
    std::vector<testleaves::Algo*> algos;
};

// A "Result" element: Code, optional Run, ExecuteFor and calculations.
inline std::string Report(const std::string& code, const std::string& executeFor, const std::string& calculations,
                          const std::string& run = "TRUE") {
    std::string xml = "<Result><Code>" + code + "</Code>";
    if (!run.empty()) xml += "<Run>" + run + "</Run>";
    xml += "<Datatype>DECIMAL</Datatype><Calculations><ExecuteFor>" + executeFor + "</ExecuteFor>" + calculations +
           "</Calculations></Result>";
    return xml;
}

// A "Calculation" with a trigger and one operator over "Arg" children.
inline std::string Calc(const std::string& code, const std::string& trigger, const std::string& op,
                        const std::string& args) {
    return "<Calculation><Code>" + code + "</Code><Trigger>" + trigger + "</Trigger><Operator>" + op +
           "</Operator><Args>" + args + "</Args></Calculation>";
}

inline std::string Arg(const std::string& kind, const std::string& text) {
    return "<Arg><" + kind + ">" + text + "</" + kind + "></Arg>";
}

// Parses documents and keeps them alive for the test.
class Xml {
public:
    config_test::Fragment operator()(const std::string& xml) {
        return parser_.ParseMemory("<?xml version=\"1.0\"?>" + xml, "t")->getDocumentElement();
    }

private:
    xmldom::SafeParser parser_;
};

// The run's reading of a Reports element that holds `results` in the set
// `set`, with the Filters of `context`.
inline report_definitions::ReportDefinitions ReadReports(const std::string& results, const Context& context,
                                                         const std::string& set = "MainResults") {
    xmldom::SafeParser parser;
    const config_test::Fragment reports =
        parser.ParseMemory("<?xml version=\"1.0\"?><Reports><" + set + ">" + results + "</" + set + "></Reports>", "t")
            ->getDocumentElement();
    return report_definitions::Read(reports, {0, context.filterOn, context.filterRefs});
}

// A catalogue over a context the test keeps a pointer to.
struct Catalog {
    Catalog() : context(new Context), catalog(std::unique_ptr<ReportContext>(context)) {}
    // Reads one "Result" as the run reads a Result of MainResults (or of
    // FilterResults) and builds it when the run computes it.
    void Read(const std::string& result, bool filterSection = false) {
        for (const auto& report : ReadReports(result, *context, filterSection ? "FilterResults" : "MainResults").reports)
            if (report.computed) catalog.ReadResult(report);
    }
    Context* context;
    ResultCatalog catalog;
};

}  // namespace catalogtest
