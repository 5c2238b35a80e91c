#pragma once
// Test doubles for the run framework: a concrete assumption set, a tracing
// algorithm that records the steps the pipeline calls, and the registration
// of both under a model code for the duration of a test.

#include "config/report_definitions.h"
#include "config/testing/config_fragment.h"
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "core/xml_dom.h"
#include "results/algo_country_base_super.h"
#include "engine/algo_state.h"
#include "engine/country_registry.h"
#include "core/parallel_groups.h"

namespace runtest {

// Reports nothing missing, so a check of the assumptions passes, and counts the derivations
// instead of deriving anything. The counter is a plain int without a lock.
class TestAssumptions : public Assumptions {
public:
    std::string GetMissingAssumptions() override { return {}; }
    void SetDerivedAssumptions() override { ++derivedCalls; }
    int derivedCalls = 0;
};

// Records the steps it is given as "Step:row" or "Step:[rows]". Keys come
// from the input columns "borrowerID" and "propertyID". A step named in
// `throwAt` with the row in `throwRow` throws std::runtime_error "CALC,boom".
class TraceAlgorithm : public AlgoCountryBaseSuper {
public:
    TraceAlgorithm(Assumptions& assumptions, AlgoState* state) : AlgoCountryBaseSuper(&assumptions, state) {}

    // Left empty because the steps here read their columns through the inherited dataContainer_.
    void SetCountryDataContainer(DataContainer*) override {}

    // Returns a copy made under the lock, so the caller can walk through it while other threads
    // still record.
    std::vector<std::string> Trace() {
        std::lock_guard<std::mutex> lock(mutex_);
        return trace_;
    }
    // Empties the trace only; poolSum and the throw settings keep their values.
    void ClearTrace() {
        std::lock_guard<std::mutex> lock(mutex_);
        trace_.clear();
    }

    // Uses the same column as GetBorrowerGroupKey, so two rows have equal DTI keys exactly when
    // they have equal borrower keys.
    std::string GetDTIGroupKey(int row) override { return Text("borrowerID", row); }
    std::string GetBorrowerGroupKey(int row) override { return Text("borrowerID", row); }
    std::string GetPropertyGroupKey(int row) override { return Text("propertyID", row); }
    // Reads the column "region". Where an input lacks it, every row gets the empty key and the
    // rows can't be told apart by it.
    std::string GetLogicalGroupKey(int row) override { return Text("region", row); }
    void IncludeLoan(int row) override { Record("IncludeLoan", row); }
    void ExcludeLoan(int row) override { Record("ExcludeLoan", row); }

    void CheckRequiredAssumptions() override { Record("CheckRequiredAssumptions"); }
    void PrepareLoan(int row) override { Record("PrepareLoan", row); }
    void CalcGeoConcentration() override { Record("CalcGeoConcentration"); }
    // The flag becomes part of the recorded name, so a test can tell the first scenario's
    // preparation from later ones.
    void PrepareScenario(bool first) override { Record(first ? "PrepareScenario:first" : "PrepareScenario:later"); }
    void CalcLoanPre(int row) override {
        // Recording comes first: when this row is the one set to throw, it adds nothing to poolSum
        // either.
        Record("CalcLoanPre", row);
        // A pool figure added from the parallel loop: its total must not
        // depend on the number of threads.
        const DataFieldBase* balance = dataContainer_->GetInputField("balance");
        // The division and the square root give values that are mostly not exact in binary, so a
        // sum taken in another order could differ in its last digits. With a balance of 300, row 0
        // adds 300 / 3 + 1e-7 * 1 = 100.0000001. Without the column nothing is added.
        if (balance) OrderedPoolSum::Add(poolSum, balance->GetNumber(row) / 3.0 + 1e-7 * std::sqrt(row + 1.0));
    }
    void CalcLoanTerm(int row) override { Record("CalcLoanTerm", row); }
    void CalcGroupTotalBalBorr(const LoanGroup& g) override { Record("CalcGroupTotalBalBorr", g); }
    void CalcGroupSumMthlyIntPmt(const LoanGroup& g) override { Record("CalcGroupSumMthlyIntPmt", g); }
    // The count takes the place of a row in the text: n = 3 gives "CalcPropertyGroups:3". As this
    // calls the one-argument Record, throwAt has no effect here.
    void CalcPropertyGroups(int n) override { Record("CalcPropertyGroups:" + std::to_string(n)); }
    // The bool is not recorded, here and in the other steps that take one, so a trace can't show
    // which value was passed.
    void CalcPoolConcentration(int n, bool) override { Record("CalcPoolConcentration:" + std::to_string(n)); }
    void CalcGroupTotalPropValueBorr(const LoanGroup& g) override { Record("CalcGroupTotalPropValueBorr", g); }
    void CalcGroupTotalMDIBorr(const LoanGroup& g) override { Record("CalcGroupTotalMDIBorr", g); }
    void CalcNetIncome(int row) override { Record("CalcNetIncome", row); }
    void CalcDTIBorr(int row) override { Record("CalcDTIBorr", row); }
    void CalcDTIClass(int row) override { Record("CalcDTIClass", row); }
    void CalcPropValueLatestAdj(int row) override { Record("CalcPropValueLatestAdj", row); }
    void CalcPropertyGroupCLTV(const LoanGroup& g) override { Record("CalcPropertyGroupCLTV", g); }
    void CalcGroupPropValueLatestAdj(const LoanGroup& g) override { Record("CalcGroupPropValueLatestAdj", g); }
    void CalcPropIndex(int row) override { Record("CalcPropIndex", row); }
    void CalcLTVBand(int row) override { Record("CalcLTVBand", row); }
    void CalcGroupAggregOLTV(const LoanGroup& g) override { Record("CalcGroupAggregOLTV", g); }
    void CalcBaseFoF(int row) override { Record("CalcBaseFoF", row); }
    void CalcFoFHitTotal(int row) override { Record("CalcFoFHitTotal", row); }
    void CalcFoFAdjperLoan(int row) override { Record("CalcFoFAdjperLoan", row); }
    void CalcBaseMVD(int row) override { Record("CalcBaseMVD", row); }
    void CalcJumboAdj(const LoanGroup& g) override { Record("CalcJumboAdj", g); }
    void CalcMVDHits(int row) override { Record("CalcMVDHits", row); }
    void CalcPropValuePostMVDAdj(int row) override { Record("CalcPropValuePostMVDAdj", row); }
    void CalcLoanRecovery(int row, bool) override { Record("CalcLoanRecovery", row); }
    void CalcPerBorrowerTotals(const LoanGroup& g) override { Record("CalcPerBorrowerTotals", g); }
    void CalcBorrowerRRAndLS(const LoanGroup& g) override { Record("CalcBorrowerRRAndLS", g); }
    void CalcLoanRRAndLS(int row) override { Record("CalcLoanRRAndLS", row); }
    void CheckLoanEligibility(int row, bool) override { Record("CheckLoanEligibility", row); }
    void CheckPoolEligibility(int n) override { Record("CheckPoolEligibility:" + std::to_string(n)); }
    void CalcLoanAmortisation(int row, bool) override { Record("CalcLoanAmortisation", row); }
    void CalcDealResults() override { Record("CalcDealResults"); }

    // Compared with the bare step name, without row or colon, as in "CalcNetIncome". Only steps
    // recorded with a row are compared.
    std::string throwAt;
    // Must match together with throwAt; at -1 no row counted from 0 matches, so nothing throws.
    int throwRow = -1;
    double poolSum = 0.0;
    // Steps recorded; others are only checked for throwAt.
    std::set<std::string> quiet;

private:
    // A missing container or column gives an empty text rather than an error, so inputs can leave
    // out columns a test doesn't need.
    std::string Text(const char* column, int row) const {
        const DataFieldBase* field = dataContainer_ ? dataContainer_->GetInputField(column) : nullptr;
        return field ? field->GetText(row) : std::string();
    }
    // Throws before recording, so the failing row leaves no entry. With throwAt "CalcNetIncome"
    // and throwRow 2, rows 0 and 1 are recorded and row 2 throws "CALC,boom,Loan: 2".
    void Record(const std::string& step, int row) {
        if (step == throwAt && row == throwRow) throw std::runtime_error("CALC,boom,Loan: " + std::to_string(row));
        Record(step + ":" + std::to_string(row));
    }
    // Lists the rows in the group's own order: rows 0 and 2 under CalcJumboAdj give
    // "CalcJumboAdj:[0,2]", and an empty group gives "[]". It never throws for throwAt.
    void Record(const std::string& step, const LoanGroup& group) {
        std::string text = step + ":[";
        for (std::size_t i = 0; i < group.size(); ++i) text += (i ? "," : "") + std::to_string(group[i]);
        Record(text + "]");
    }
    // Both other overloads end here. The lock covers just the append, so entries of rows handled
    // in parallel may come in any order; compare those without regard to order.
    void Record(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        trace_.push_back(text);
    }
    std::mutex mutex_;
    std::vector<std::string> trace_;
};

// The test country under a model code while the object lives.
class ScopedTestCountry {
public:
    // `needs` sets the named needs of the registration.
    explicit ScopedTestCountry(int modelCode, bool withRunState = true,
                               const std::function<void(CountryClasses&)>& needs = {})
        : modelCode_(modelCode) {
        CountryClasses classes;
        classes.makeAssumptions = [] { return std::make_unique<TestAssumptions>(); };
        if (withRunState) classes.makeAlgoState = [] { return std::make_unique<AlgoState>(); };
        classes.makeAlgorithm = [](Assumptions& a, AlgoState* s) -> std::unique_ptr<AlgoCountryBaseSuper> {
            return std::make_unique<TraceAlgorithm>(a, s);
        };
        classes.makeDataContainer = [](Assumptions* a, int rows) { return std::make_unique<DataContainer>(a, rows); };
        // Runs after the factories are set, so a test can replace them as well as add needs. The
        // default argument is an empty function and is skipped.
        if (needs) needs(classes);
        // Clears an earlier registration of this code first. The destructor doesn't bring that one
        // back, so two objects with the same code must not overlap.
        country_registry::Unregister(modelCode);
        country_registry::Register(modelCode, classes, 1000);
    }
    ~ScopedTestCountry() { country_registry::Unregister(modelCode_); }
    // A copy would unregister the code when it ends, while the first object still relies on it.
    ScopedTestCountry(const ScopedTestCountry&) = delete;
    ScopedTestCountry& operator=(const ScopedTestCountry&) = delete;

private:
    int modelCode_;
};

// Parses XML texts and keeps their documents alive for the test.
class Xml {
public:
    // Puts the XML declaration in front, so the text passed must not bring its own and must have a
    // single root element. The result points into a document held by parser_, so keep this object
    // alive as long as the element is used.
    config_test::Fragment operator()(const std::string& xml) {
        return parser_.ParseMemory("<?xml version=\"1.0\"?>" + xml, "fragment")->getDocumentElement();
    }
    // A "Reports" element as the run reads it in the run mode `runMode`.
    report_definitions::ReportDefinitions Reports(const std::string& xml, int runMode = 0) {
        return report_definitions::Read((*this)(xml), {runMode, false, {}});
    }

private:
    xmldom::SafeParser parser_;
};

}  // namespace runtest
