#pragma once
// The US fixture of the end-to-end tests (tests/fixtures/us) for the unit
// tests: its configuration loaded into a US assumption set (lists, spectra,
// every model assumption and the external tables), a US loan table with the
// fixture's field definitions, and the algorithm with its run state. Rows
// come from the fixture's tapes or from copies of loan L1 that a test then
// changes cell by cell. The steps run as the chunk manager calls them.
//
// The fixture's loan L1 (product variant "_P", run date 2020-01-15): a
// fixed-rate 30-year purchase in California, 200000 lent on 2015-01-10
// against 250000 (postcode 90210), 180000 owed at 4 %, bureau scores
// 720 / 740 / 700, a clean twelve-month history, 30000 of reserves, one
// borrower; its figures are worked out by hand in the tests.

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/testing/config_fragment.h"
#include "core/codes.h"
#include "core/testing/loan_table_test_support.h"
#include "core/xml_dom.h"
#include "models/us/algo_us.h"

namespace ustest {

// Unit tests run in their source folder.
inline const std::string kFixture = std::string(LUMO_SOURCE_DIR) + "/tests/fixtures/us/";

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fixture's configuration with its placeholders filled: the defaults
// below, replaced by `settings`.
inline std::string FixtureConfig(const std::map<std::string, std::string>& settings = {}) {
    std::map<std::string, std::string> values = {
        {"@CHUNK@", "100"},     {"@TAPE@", "tape.csv"},     {"@TABLES@", kFixture + "tables"},
        {"@SERIALIZE@", "FALSE"}, {"@USEBIN@", "FALSE"},    {"@SERLARGE@", "FALSE"},
        {"@USELARGE@", "FALSE"},  {"@BRUN@", "TRUE"},       {"@OUTPUTS@", ""},
        {"@EXCLUSION@", "TRUE"},  {"@GROUPS@", "FALSE"},    {"@MINCOUNT@", "1"},
        {"@FOFLIMIT@", "1"},      {"@REPORTS@", ""},
    };
    for (const auto& [key, value] : settings) values[key] = value;
    std::string text = ReadText(kFixture + "config.xml");
    for (const auto& [key, value] : values)
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    return text;
}

// The lines of one of the fixture's tapes.
inline std::vector<std::string> TapeLines(const std::string& name = "tape.csv") {
    std::vector<std::string> lines;
    std::istringstream in(ReadText(kFixture + name));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

struct FieldDefinition {
    std::string code;
    int datatype;
    std::string listCode;
};

// The fixture's assumption set and field definitions.
class Deal {
public:
    // `tables` is the folder of the external tables and of their cache; the
    // cache settings of the configuration apply.
    explicit Deal(const std::map<std::string, std::string>& settings = {}, const std::string& tables = "") {
        set.largeAssumptionFilesPath_ = tables.empty() ? kFixture + "tables" : tables;
        const std::string config = FixtureConfig(settings);
        set.serializeLargeAssumptionsData_ = config.find("<SerializeLargeAssumptionsData>TRUE") != std::string::npos;
        set.useBinaryLargeAssumptionsData_ = config.find("<UseBinaryLargeAssumptionsData>TRUE") != std::string::npos;
        const xercesc::DOMDocument* document = parser_.ParseMemory(config, "fixture");
        const xercesc::DOMElement* country = xmldom::FirstChild(document->getDocumentElement(), "Country");
        for (const xercesc::DOMElement* element : xmldom::Children(xmldom::FirstChild(country, "Lists"))) {
            if (xmldom::Name(element) == "List") set.AddLookupList(config_test::Fragment(element));
            if (xmldom::Name(element) == "Spectrum") set.SetSpectrum(config_test::Fragment(element));
        }
        const xercesc::DOMElement* assumptions =
            xmldom::FirstChild(xmldom::FirstChild(country, "Model"), "Assumptions");
        for (const xercesc::DOMElement* group :
             xmldom::Children(xmldom::FirstChild(assumptions, "ModelAssumptions"), "AssumptionGroup"))
            for (const xercesc::DOMElement* assumption : xmldom::Children(group, "Assumption"))
                set.LoadAssumption(config_test::Fragment(assumption), false);
        set.RegisterLargeAssumptions();
        set.SetDerivedAssumptions();
        const xercesc::DOMElement* fieldsElement =
            xmldom::FirstChild(xmldom::FirstChild(country, "RezaDedi"), "FieldsAndBaseValidation");
        for (const xercesc::DOMElement* field : xmldom::Children(fieldsElement))
            fields.push_back({xmldom::ChildText(field, "Code"), DataTypeCode(xmldom::ChildText(field, "Datatype")),
                              xmldom::ChildText(field, "ListCode")});
    }

    AssumptionsUS set;
    std::vector<FieldDefinition> fields;

private:
    xmldom::SafeParser parser_;
};

// One chunk of rows of the fixture deal, with the US algorithm bound to it.
// It moves whole: what the algorithm and the table point to stays put.
class Chunk {
public:
    // The given tape lines, or `copies` copies of loan L1.
    explicit Chunk(std::vector<std::string> lines, const std::map<std::string, std::string>& settings = {})
        : deal_(std::make_unique<Deal>(settings)),
          lines_(std::move(lines)),
          state_(std::make_unique<AlgoStateUS>()) {
        table_ = std::make_unique<DataContainerUS>(&deal_->set, static_cast<int>(lines_.size()));
        table_->CreateCalculatedFields(0);
        for (const FieldDefinition& f : deal_->fields)
            loantabletest::Define(*table_, f.datatype, f.code, "", f.listCode);
        table_->InputFieldsBound();
        algo_ = std::make_unique<AlgoUS>(&deal_->set, state_.get());
        algo_->SetDataContainer(table_.get());
        for (int row = 0; row < static_cast<int>(lines_.size()); ++row) {
            table_->ParseDataRow(lines_[static_cast<std::size_t>(row)], row);
            algo_->IncludeLoan(row);
        }
    }
    explicit Chunk(int copies = 1, const std::map<std::string, std::string>& settings = {})
        : Chunk(std::vector<std::string>(static_cast<std::size_t>(copies), TapeLines().front()), settings) {}

    AssumptionsUS& set() { return deal_->set; }
    DataContainerUS& table() { return *table_; }
    AlgoUS& algo() { return *algo_; }
    AlgoStateUS& state() { return *state_; }
    int Rows() const { return static_cast<int>(lines_.size()); }

    // A tape cell by its column name, as a fresh tape line would give it: an
    // empty cell holds 0 (or the empty text) and is marked missing.
    void Cell(const std::string& name, const std::string& text, int row = 0) {
        DataFieldBase* column = table_->GetInputField(name);
        if (column == nullptr) throw std::runtime_error("no tape column " + name);
        if (text.empty()) {
            if (auto* textColumn = dynamic_cast<DataFieldText*>(column))
                textColumn->SetString(row, "");
            else
                column->StoreNumber(row, 0.0);
        }
        column->SetText(text, row);
    }
    // A column's number by name (calculated columns first, as reports read).
    double Number(const std::string& name, int row = 0) const {
        DataFieldBase* column = table_->GetCalculatedField(name);
        if (column == nullptr) column = table_->GetInputField(name);
        if (column == nullptr) throw std::runtime_error("no column " + name);
        return column->GetNumber(row);
    }
    std::string Text(const std::string& name, int row = 0) const {
        DataFieldBase* column = table_->GetCalculatedField(name);
        if (column == nullptr) column = table_->GetInputField(name);
        if (column == nullptr) throw std::runtime_error("no column " + name);
        return column->GetText(row);
    }

    // The pre-loan phase of one scenario run: every row its own borrower.
    void Prepare(int scenario = 1, bool first = true) {
        set().aScenario = scenario;
        if (!first) table_->ResetCalculatedFields();
        table_->LockOverriddenFields();
        algo_->PrepareScenario(first);
        for (int row = 0; row < Rows(); ++row) {
            algo_->CalcLoanPre(row);
            algo_->CalcGroupTotalBalBorr(LoanGroup{row});
        }
    }

    // The pre-loan phase, then the foreclosure frequency of every row.
    void Frequency(int scenario = 1, bool first = true) {
        Prepare(scenario, first);
        for (int row = 0; row < Rows(); ++row) algo_->CalcBaseFoF(row);
    }

    // One scenario run of the chunk as the chunk manager calls the US steps:
    // pre-loan, foreclosure frequency, loss severity (sequential), loan
    // checks, pool checks and the deal results.
    void Run(int scenario = 1, bool first = true) {
        Frequency(scenario, first);
        for (int row = 0; row < Rows(); ++row) algo_->CalcLoanRecovery(row, first);
        for (int row = 0; row < Rows(); ++row) algo_->CheckLoanEligibility(row, first);
        algo_->CheckPoolEligibility(Rows());
        algo_->CalcDealResults();
    }

private:
    std::unique_ptr<Deal> deal_;
    std::vector<std::string> lines_;
    std::unique_ptr<AlgoStateUS> state_;
    std::unique_ptr<DataContainerUS> table_;
    std::unique_ptr<AlgoUS> algo_;
};

}  // namespace ustest
