#pragma once
// Test doubles for the family drivers: algorithms that record every
// operation the driver calls (name and arguments), a report that records its
// hooks into the same trace, and a chunk of a test model whose rows carry
// "iBorr_id", "iProperty_id", "iLoanId" and an inclusion "flag"; and the
// traces the drivers of the pipeline families give for a small tape.

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/codes.h"
#include "core/data_container.h"
#include "engine/algo_manager.h"
#include "engine/testing/run_test_support.h"
#include "families/common/algo_family_pipeline.h"
#include "results/result_algo.h"
#include "results/result_catalog.h"

namespace familytest {

using Trace = std::vector<std::string>;

// The model code of the test model: one that no model or family has, so that
// the registrations of a family's own test binary stay in place.
inline constexpr int kTestModelCode = 90;

inline std::string Rows(const LoanGroup& group) {
    std::string text = "[";
    for (std::size_t i = 0; i < group.size(); ++i) text += (i ? "," : "") + std::to_string(group[i]);
    return text + "]";
}
inline std::string Flag(bool value) { return value ? "true" : "false"; }

// What every family's recording algorithm shares: keys from the input
// columns, the first pass and the scenario start. `Base` is the family's
// algorithm interface.
template <class Base>
class Recording : public Base {
public:
    Recording(Assumptions& assumptions, Trace& trace) : Base(&assumptions, nullptr), trace_(trace) {}

    std::string GetDTIGroupKey(int row) override { return Text(keyColumn_, row); }
    std::string GetBorrowerGroupKey(int row) override { return Text(keyColumn_, row); }
    std::string GetPropertyGroupKey(int row) override {
        return propertyColumn_.empty() ? Text(keyColumn_, row) : Text(keyColumn_, row) + Text(propertyColumn_, row);
    }
    void CheckRequiredAssumptions() override { Add("CheckRequiredAssumptions"); }
    void PrepareBorrowerGroup(const LoanGroup& g) override { Add("PrepareBorrowerGroup" + Rows(g)); }
    void PreparePropertyGroup(const LoanGroup& g) override { Add("PreparePropertyGroup" + Rows(g)); }
    void PrepareLoan(int row) override { Add("PrepareLoan", row); }
    void CalcGeoConcentration() override { Add("CalcGeoConcentration"); }
    void PrepareScenario(bool first) override { Add("PrepareScenario(" + Flag(first) + ")"); }

    // A step whose trace text is this throws std::runtime_error "CALC,boom".
    std::string throwAt;

protected:
    void Add(const std::string& text) {
        trace_.push_back(text);
        if (text == throwAt) throw std::runtime_error("CALC,boom");
    }
    void Add(const std::string& step, int row) { Add(step + "(" + std::to_string(row) + ")"); }
    std::string keyColumn_ = "iBorr_id";
    std::string propertyColumn_ = "iProperty_id";

private:
    std::string Text(const std::string& column, int row) const {
        const DataFieldBase* field = this->GetDataContainer()->GetInputField(column);
        return field ? field->GetText(row) : std::string();
    }
    Trace& trace_;
};

// An algorithm of a family with the shared pipeline: `Family` derives from
// AlgoFamilyPipeline.
template <class Family>
class RecordingPipeline : public Recording<Family> {
public:
    using Recording<Family>::Recording;
    using Recording<Family>::Add;

    void PrepareLoanData(int row) override { Add("PrepareLoanData", row); }
    void CalcApplLoanInterestRate(int row) override { Add("CalcApplLoanInterestRate", row); }
    void CalcBorrowerFields_B(const LoanGroup& g, bool first) override {
        Add("CalcBorrowerFields_B" + Rows(g) + Flag(first));
    }
    void CalcPropertyFields_BP(const LoanGroup& g, bool first) override {
        Add("CalcPropertyFields_BP" + Rows(g) + Flag(first));
    }
    void CalcOLTVAndDTI_B(int row) override { Add("CalcOLTVAndDTI_B", row); }
    void CalcPropValueIndexed_BP(int row) override { Add("CalcPropValueIndexed_BP", row); }
    void CalcCLTVIndexedIO(int row) override { Add("CalcCLTVIndexedIO", row); }
    void CalcGeoConcentrationAdj(bool first) override { Add("CalcGeoConcentrationAdj(" + Flag(first) + ")"); }
    void CalcBaseFoF_B(int row) override { Add("CalcBaseFoF_B", row); }
    void CalcBaseFofLenderAdj_B(int row) override { Add("CalcBaseFofLenderAdj_B", row); }
    void CalcBorrowerHits(int row) override { Add("CalcBorrowerHits", row); }
    void CalcLoanHits(int row) override { Add("CalcLoanHits", row); }
    void CalcRestructuringArrangmentHit(int row) override { Add("CalcRestructuringArrangmentHit", row); }
    void CalcOtherHits(int row) override { Add("CalcOtherHits", row); }
    void CalcFoFAdjperLoan_B(int row) override { Add("CalcFoFAdjperLoan_B", row); }
    void CalcLoanFF_B(int row) override { Add("CalcLoanFF_B", row); }
    void CalcJumboFactor_BP(int row) override { Add("CalcJumboFactor_BP", row); }
    void CalcMVD_BP(int row) override { Add("CalcMVD_BP", row); }
    void CalcNetProceeds_BP(int row) override { Add("CalcNetProceeds_BP", row); }
    void CalcCLTVIndexed_B(const LoanGroup& g) override { Add("CalcCLTVIndexed_B" + Rows(g)); }
    void FillYearlyResults() override { Add("FillYearlyResults"); }
    void CalcPariPassuNetProceeds_BP(const LoanGroup& g, bool first) override {
        Add("CalcPariPassuNetProceeds_BP" + Rows(g) + Flag(first));
    }
    void ReservedPipelineStep() override { Add("ReservedPipelineStep"); }
    void CalcFinalRR_B(int row, bool first) override {
        Add("CalcFinalRR_B(" + std::to_string(row) + "," + Flag(first) + ")");
    }
    void AddFloatingBalance(int row) override { Add("AddFloatingBalance", row); }
    void AccumulatePoolResults(bool first, int row) override {
        Add("AccumulatePoolResults(" + Flag(first) + "," + std::to_string(row) + ")");
    }
    void CalcFinalScenarioResults(int value, bool last) override { Final("CalcFinalScenarioResults", value, last); }
    void CalcIOMaturityConcentration(int value, bool last) override {
        Final("CalcIOMaturityConcentration", value, last);
    }
    void CalcScenarioWAFF(bool first) override { Add("CalcScenarioWAFF(" + Flag(first) + ")"); }
    void CalcAmortisationProfile(bool first) override { Add("CalcAmortisationProfile(" + Flag(first) + ")"); }
    void CalcPortfolioAdjFactor(int value, bool last) override { Final("CalcPortfolioAdjFactor", value, last); }
    void InterpolateScenarioScale(std::vector<double>&) override { Add("InterpolateScenarioScale"); }
    void CopyScenarioScale(std::vector<double>&) override { Add("CopyScenarioScale"); }

private:
    void Final(const char* step, int value, bool last) {
        Add(std::string(step) + "(" + std::to_string(value) + "," + Flag(last) + ")");
    }
};

// A report that records its hooks.
class RecordingReport : public ResultAlgo {
public:
    explicit RecordingReport(Trace& trace) : trace_(trace) {}
    void SetScenario(int scenario) override { trace_.push_back("SetScenario(" + std::to_string(scenario) + ")"); }
    void EndScenario(int scenario) override { trace_.push_back("EndScenario(" + std::to_string(scenario) + ")"); }
    void NotifyEndDatarow(int row) override { trace_.push_back("NotifyEndDatarow(" + std::to_string(row) + ")"); }

private:
    Trace& trace_;
};

// A start-of-row report that includes the rows whose "flag" is not 0.
inline const char* const kFlagFilter =
    "<Reports><MainResults><Result><Code>rFlag</Code><Run>TRUE</Run><Datatype>DECIMAL</Datatype>"
    "<Calculations><ExecuteFor>FirstScenario</ExecuteFor><Calculation><Code>f</Code><Trigger>StartDatarow</Trigger>"
    "<Operator>+</Operator><Args><Arg><Var>flag</Var></Arg><Arg><Val>0</Val></Arg></Args></Calculation>"
    "</Calculations></Result></MainResults></Reports>";

// A chunk of tape lines "iBorr_id,iProperty_id,iLoanId,flag" run by the
// driver `Manager` over the recording algorithm `Algo`, with the recording
// report last in the catalogue; the trace starts after the rows are filed.
template <class Manager, class Algo>
struct RecordingChunk {
    static constexpr int kTestCode = kTestModelCode;

    RecordingChunk(const std::vector<std::string>& lines, int dataFiles = 1) {
        assumptions.dataFileInputs_.assign(static_cast<std::size_t>(dataFiles), "tape.csv");
        manager = std::make_unique<Manager>(&assumptions, &algo, static_cast<int>(lines.size()), kTestCode);
        for (const char* name : {"iBorr_id", "iProperty_id", "iLoanId"})
            manager->AddInputField(DataTypeCode("TEXT"), name, "", "");
        manager->AddInputField(DataTypeCode("DECIMAL"), "flag", "", "");
        algo.SetDataContainer(manager->GetDataContainer());
        manager->ReadReports(xml.Reports(kFlagFilter));
        manager->GetResultCatalog()->AddResultAlgo(std::make_unique<RecordingReport>(trace), "rRecording");
        for (const auto& line : lines) manager->AddDataRow(line + "\n");
        trace.clear();
    }
    // One scenario run of value `scenario`.
    Trace Run(int scenario, bool first, int dataFileIndex = 0) {
        trace.clear();
        assumptions.aScenario = scenario;
        manager->Run(first, dataFileIndex);
        return trace;
    }
    Trace Prepare(int dataFileIndex = 0) {
        trace.clear();
        manager->PrepareLoans(dataFileIndex);
        return trace;
    }

    runtest::ScopedTestCountry country{kTestCode};
    runtest::TestAssumptions assumptions;
    Trace trace;
    Algo algo{assumptions, trace};
    runtest::Xml xml;
    std::unique_ptr<Manager> manager;
};

// An algorithm interface with the shared pipeline that no family driver
// claims: a pipeline family's manager refuses its algorithms as it refuses
// those of the other pipeline family.
class UnclaimedPipelineFamily : public AlgoFamilyPipeline {
public:
    using AlgoFamilyPipeline::AlgoFamilyPipeline;
};

// Tape lines "iBorr_id,iProperty_id,iLoanId,flag". Borrower B1 has rows 0, 2
// and 4 (property P1 twice), B2 row 1; row 3 is excluded by the report.
// Borrower groups: B1 [0,2,4], B2 [1]. Property groups, in filing order:
// B1P1 [0,4], B2P2 [1], B1P3 [2].
inline const std::vector<std::string> kTape = {"B1,P1,L1,1", "B2,P2,L2,1", "B1,P3,L3,1", "B3,P4,L4,0",
                                               "B1,P1,L5,1"};

// Appends `steps(row)` for each row, all steps of one row before the next.
inline void PerRow(Trace& trace, std::initializer_list<int> rows, std::initializer_list<const char*> steps) {
    for (int row : rows)
        for (const char* step : steps) trace.push_back(std::string(step) + "(" + std::to_string(row) + ")");
}

inline void Append(Trace& trace, std::initializer_list<const char*> texts) {
    trace.insert(trace.end(), texts.begin(), texts.end());
}

// The first pass of kTape in a pipeline family's chunk of the last data file.
inline Trace PreparedTape() {
    return {"CheckRequiredAssumptions", "PrepareBorrowerGroup[0,2,4]", "PrepareBorrowerGroup[1]",
            "PreparePropertyGroup[0,4]", "PrepareLoan(0)", "PrepareLoan(4)",
            "PreparePropertyGroup[1]", "PrepareLoan(1)", "PreparePropertyGroup[2]",
            "PrepareLoan(2)", "CalcGeoConcentration"};
}

// The final steps at the scenario value 7 of the pipeline families.
inline void FinalSteps(Trace& trace, bool isLast) {
    const std::string last = isLast ? "true" : "false";
    trace.push_back("CalcPortfolioAdjFactor(7," + last + ")");
    for (int v = 1; v <= 7; ++v) trace.push_back("CalcFinalScenarioResults(" + std::to_string(v) + "," + last + ")");
    for (int v = 1; v <= 7; ++v) trace.push_back("CalcIOMaturityConcentration(" + std::to_string(v) + "," + last + ")");
}

// The scenario run of kTape at value `scenario` (first run) in a pipeline
// family's chunk.
inline Trace PipelineRun(int scenario) {
    const std::string s = std::to_string(scenario);
    Trace t = {"SetScenario(" + s + ")", "PrepareScenario(true)"};
    // Property groups: the two preparation steps row by row, then the group.
    PerRow(t, {0, 4}, {"PrepareLoanData", "CalcApplLoanInterestRate"});
    Append(t, {"CalcPropertyFields_BP[0,4]true"});
    PerRow(t, {1}, {"PrepareLoanData", "CalcApplLoanInterestRate"});
    Append(t, {"CalcPropertyFields_BP[1]true"});
    PerRow(t, {2}, {"PrepareLoanData", "CalcApplLoanInterestRate"});
    Append(t, {"CalcPropertyFields_BP[2]true"});
    // Borrower groups: indexation of every row, the group, then per row.
    PerRow(t, {0, 2, 4}, {"CalcPropValueIndexed_BP"});
    Append(t, {"CalcBorrowerFields_B[0,2,4]true"});
    PerRow(t, {0, 2, 4}, {"CalcCLTVIndexedIO", "CalcOLTVAndDTI_B"});
    PerRow(t, {1}, {"CalcPropValueIndexed_BP"});
    Append(t, {"CalcBorrowerFields_B[1]true"});
    PerRow(t, {1}, {"CalcCLTVIndexedIO", "CalcOLTVAndDTI_B"});
    Append(t, {"CalcGeoConcentrationAdj(true)"});
    PerRow(t, {0, 2, 4, 1},
           {"CalcBaseFoF_B", "CalcBaseFofLenderAdj_B", "CalcBorrowerHits", "CalcLoanHits",
            "CalcRestructuringArrangmentHit", "CalcOtherHits", "CalcFoFAdjperLoan_B", "CalcLoanFF_B"});
    PerRow(t, {0, 4}, {"CalcJumboFactor_BP", "CalcMVD_BP", "CalcNetProceeds_BP"});
    Append(t, {"CalcPariPassuNetProceeds_BP[0,4]true"});
    PerRow(t, {1}, {"CalcJumboFactor_BP", "CalcMVD_BP", "CalcNetProceeds_BP"});
    Append(t, {"CalcPariPassuNetProceeds_BP[1]true"});
    PerRow(t, {2}, {"CalcJumboFactor_BP", "CalcMVD_BP", "CalcNetProceeds_BP"});
    Append(t, {"CalcPariPassuNetProceeds_BP[2]true", "CalcCLTVIndexed_B[0,2,4]"});
    for (int row : {0, 2, 4}) {
        const std::string r = std::to_string(row);
        t.insert(t.end(), {"CalcFinalRR_B(" + r + ",true)", "AddFloatingBalance(" + r + ")",
                           "AccumulatePoolResults(true," + r + ")"});
    }
    Append(t, {"CalcCLTVIndexed_B[1]", "CalcFinalRR_B(1,true)", "AddFloatingBalance(1)",
               "AccumulatePoolResults(true,1)", "FillYearlyResults"});
    // The end-of-row reports of the included rows, by borrower group.
    PerRow(t, {0, 2, 4, 1}, {"NotifyEndDatarow"});
    Append(t, {"CalcAmortisationProfile(true)", "CalcScenarioWAFF(true)"});
    if (scenario == 7) FinalSteps(t, true);
    t.push_back("EndScenario(" + s + ")");
    return t;
}

}  // namespace familytest
