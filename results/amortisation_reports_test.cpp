// A scripted deal: the amortisation operators and the amortisation getters
// written into the deal result XML by the real writer, in document order,
// each cell reaching the algorithm exactly once although the writer reads
// some cells twice (text, then number) and a Result without calculations
// reads the first report again.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "config/config_element.h"
#include "config/assumptions.h"
#include "config/config_document.h"
#include "config/config_parser.h"
#include "config/report_definitions.h"
#include "config/deal_results_writer.h"
#include "core/xml_dom.h"
#include "results/algo_country_base_super.h"
#include "results/result_catalog.h"

namespace {

namespace fs = std::filesystem;

class AmortisationSet : public Assumptions {
public:
    std::string GetMissingAssumptions() override { return {}; }
    void SetDerivedAssumptions() override {}
};

// Records every call in order; result sets are numbered as a German pool's
// are: AMORTSETCOMMON starts them again, each AMORTSET makes the next one,
// and a getter answers the WAFF its key was given (0 for none).
class AmortisationAlgo : public AlgoCountryBaseSuper {
public:
    explicit AmortisationAlgo(Assumptions* a) : AlgoCountryBaseSuper(a) {}
    void SetCountryDataContainer(DataContainer*) override {}
    void AmortSetCommon(double value) override {
        calls.push_back("common " + Text(value));
        key = 0;
        waffByKey.clear();
    }
    void AmortSet(double index, double waff, double, double, double) override {
        ++key;
        calls.push_back("set " + Text(index) + " key " + std::to_string(key));
        waffByKey.resize(static_cast<std::size_t>(key) + 1, 0.0);
        waffByKey[static_cast<std::size_t>(key)] = waff;
    }
    double getWAFF_AM(int k) override { return Get("getWAFF_AM", k); }
    double getWAGL_AM(int k) override { return Get("getWAGL_AM", k); }
    std::vector<std::string> calls;

private:
    static std::string Text(double v) { return std::to_string(static_cast<int>(v)); }
    double Get(const char* name, int k) {
        calls.push_back(std::string(name) + " " + std::to_string(k));
        return k >= 1 && static_cast<std::size_t>(k) < waffByKey.size() ? waffByKey[static_cast<std::size_t>(k)] : 0;
    }
    int key = 0;
    std::vector<double> waffByKey;
};

std::string Arg(const std::string& kind, const std::string& text) {
    return "<Arg><" + kind + ">" + text + "</" + kind + "></Arg>";
}
std::string Calculation(const std::string& op, const std::string& args) {
    return "<Calculations><ExecuteFor>FirstScenario</ExecuteFor><Calculation><Code>c</Code><Operator>" + op +
           "</Operator><Args>" + args + "</Args></Calculation></Calculations>";
}
std::string Cells(const std::string& type, int count) {
    std::string xml = "<Matrix1D><CellDatatype>" + type + "</CellDatatype>";
    for (int i = 1; i <= count; ++i) xml += "<Cell><IDX1>" + std::to_string(i) + "</IDX1><Value>x</Value></Cell>";
    return xml + "</Matrix1D>";
}
const std::string kAlgo = Arg("AlgoMethod", "getWAFF_AM");

const std::string kReports =
    // AMORTSETCOMMON(150000), a scalar.
    "<Result><Code>rCommon</Code><Datatype>DECIMAL</Datatype><Run>TRUE</Run><Value>x</Value>" +
    Calculation("AMORTSETCOMMON", kAlgo + Arg("Val", "150000")) + "</Result>" +
    // AMORTSET with a WAFF of 0.05 in cell 1 and 0.1 in cell 2 (the WAFF
    // argument read by index: a SCALARTOMATRIX1D of the two).
    "<Result><Code>rSets</Code><Datatype>MATRIX1D</Datatype><Run>TRUE</Run>" +
    Calculation("AMORTSET", kAlgo + Arg("Val", "0") +
                                "<Arg><Operator>SCALARTOMATRIX1D</Operator><Args>" + Arg("Val", "0.05") +
                                Arg("Val", "0.1") + "</Args></Arg>" + Arg("Val", "0.7") + Arg("Val", "0.65") +
                                Arg("Val", "0")) +
    Cells("DECIMAL", 2) + "</Result>" +
    // A label without calculations: it has no figure and stays as written.
    "<Result><Code>rLabel</Code><Datatype>DECIMAL</Datatype><Run>TRUE</Run><Value>x</Value></Result>" +
    // A third set, a cell typed TEXT.
    "<Result><Code>rTextSet</Code><Datatype>TEXT</Datatype><Run>TRUE</Run><Value>x</Value>" +
    Calculation("AMORTSET", kAlgo + Arg("Val", "3") + Arg("Val", "0.2") + Arg("Val", "0.7") + Arg("Val", "0.65") +
                                Arg("Val", "0")) +
    "</Result>" +
    // The getters of keys 1 to 3, and one of key 2 as a scalar.
    "<Result><Code>rWAFF</Code><Datatype>MATRIX1D</Datatype><Run>TRUE</Run>" +
    Calculation("GETASSUMPTION", Arg("AlgoMethod", "getWAFF_AM")) + Cells("DECIMAL", 3) + "</Result>" +
    "<Result><Code>rWAGL</Code><Datatype>DECIMAL</Datatype><Run>TRUE</Run><Value>x</Value>" +
    Calculation("GETASSUMPTION", Arg("AlgoMethod", "getWAGL_AM") + Arg("Val", "2")) + "</Result>";

class AmortisationReports : public ::testing::Test {
protected:
    AmortisationReports()
        : dir(fs::temp_directory_path() / ("lumo_amort_reports_" + std::to_string(::getpid()))), algo(&set) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        set.stressScenarioCount_ = 1;
        std::ofstream(dir / "config.xml")
            << "<?xml version=\"1.0\"?><Configuration><Country><Code>GER</Code><Model><Reports><MainResults>"
            << kReports << "</MainResults></Reports></Model></Country></Configuration>";
    }
    ~AmortisationReports() override { fs::remove_all(dir); }

    // Reads the reports as the run does, then writes the deal result XML.
    std::string Write() {
        ResultCatalog catalog(nullptr, &set, &algo);
        const ConfigParser parser((dir / "config.xml").string());
        const ConfigElement country = SelectedCountry(ConfigElement::Root(parser.RunDocument()), 6);
        const auto reading = report_definitions::Read(country.Child("Model").Child("Reports"), {});
        for (const auto& report : reading.reports) catalog.ReadResult(report);
        CatalogDealResults<ResultCatalog> values(catalog);
        return ConfigParser::DealResultsText(reading, country.Child("Lists"), &values,
                                             {(dir / "deal.xml").string(), {}, 0});
    }

    fs::path dir;
    AmortisationSet set;
    AmortisationAlgo algo;
};

TEST_F(AmortisationReports, EachCellReachesTheAlgorithmOnceInDocumentOrder) {
    const std::string deal = Write();
    const std::vector<std::string> expected = {
        "common 150000", "set 1 key 1", "set 2 key 2", "set 3 key 3",
        "getWAFF_AM 1",  "getWAFF_AM 2", "getWAFF_AM 3", "getWAGL_AM 2",
    };
    EXPECT_EQ(algo.calls, expected);
    // The getters read the sets the cells before them made.
    for (const char* value : {"<Value>0.0500000000</Value>", "<Value>0.1000000000</Value>",
                              "<Value>0.2000000000</Value>"})
        EXPECT_NE(deal.find(value), std::string::npos) << value << "\n" << deal;
}

}  // namespace
